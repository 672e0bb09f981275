// Localization: choosing the locale, looking messages up with their fallbacks, flattening message files,
// surviving broken ones, replacements, formatted lookups and the locale factors.
#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/prefs.h"
#include "framework/localization/localization.h"
#include "tests/framework/localization/localization_fixture.h"

namespace {

using engine::SystemLanguage;
using VoTech::LoadLocalesEventArgs;
using VoTech::Localization;
using VoTech::LocalizationInfo;

// These tests settle which locale a run uses. A test fills the in-memory configuration, the device
// locale and perhaps the stored preference, then makes its first call on Localization, which
// builds the table of locales and picks one from it. The order tried is the stored code, then the
// device language, then English, then the first locale of the table. Because the table is built on
// first use, whatever should influence it has to be in place before that call.
class LocaleChoiceTest : public localizationtest::LocalizationTest {};

// German is neither configured nor close to a configured language, so the choice falls to English.
// The missing "Language" key matters: a locale that was derived and not chosen by the player must
// not be stored, or it would win over the device in later runs.
TEST_F(LocaleChoiceTest, AnUnofferedDeviceLanguageGivesEnglishAndIsNotRemembered) {
    ConfigureEnglishAndRussian();
    SetDeviceLocale("de_DE");
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::English);
    EXPECT_FALSE(engine::Prefs::HasKey("Language"));
}

// Ukrainian and Belarusian devices are given Russian although their own languages are not in the
// table; ru_RU is the plain case beside them. The first device name also carries an encoding
// suffix, which must not disturb the language part.
TEST_F(LocaleChoiceTest, EastSlavicDevicesGetRussian) {
    for (const char* device : {"uk_UA.UTF-8", "be_BY", "ru_RU"}) {
        SCOPED_TRACE(device);
        // The locale picked for the previous device would still be current, so the engine is
        // started anew before the next lookup.
        NewRun();
        ConfigureEnglishAndRussian();
        SetDeviceLocale(device);
        EXPECT_EQ(Localization::currentLocale(), SystemLanguage::Russian);
        EXPECT_FALSE(engine::Prefs::HasKey("Language"));
    }
}

// With "ru" stored and an en_GB device, Russian comes out, so the preference is looked at before
// the device. Reading currentLocale is not a pure read here: resolving a valid stored code also
// writes to the preference store.
TEST_F(LocaleChoiceTest, TheStoredCodeWinsOverTheDeviceAndIsWrittenAgain) {
    ConfigureEnglishAndRussian();
    SetDeviceLocale("en_GB");
    engine::Prefs::SetString("Language", "ru");
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::Russian);
    EXPECT_EQ(engine::Prefs::GetString("Language"), "ru");
    // Written again and saved: the store has nothing left unsaved.
    EXPECT_FALSE(engine::Prefs::store().unsaved());
}

// "xx" matches no code in the table, so the device decides as if nothing were stored. The key is
// also removed, so the useless code is not tried again in the next run.
TEST_F(LocaleChoiceTest, AnUnknownStoredCodeFollowsTheDevice) {
    ConfigureEnglishAndRussian();
    SetDeviceLocale("ru_RU");
    engine::Prefs::SetString("Language", "xx");
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::Russian);
    EXPECT_FALSE(engine::Prefs::HasKey("Language"));
}

// This is the last step of the choice: German is not offered and neither is English, which leaves
// the first entry, French. The order of the configured list therefore has a meaning.
TEST_F(LocaleChoiceTest, WithoutEnglishOrTheDeviceLanguageTheFirstLocaleIsTaken) {
    Configure({{"locales", {Locale("French", "fr"), Locale("Russian", "ru")}}});
    SetDeviceLocale("de_DE");
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::French);
}

// The fixture points the resources at a folder that does not exist, so there is no configuration
// to find and a built-in table with English alone is used. The ru_RU device cannot change that,
// since Russian is not in that table.
TEST_F(LocaleChoiceTest, WithoutAConfigurationThereIsEnglishAlone) {
    SetDeviceLocale("ru_RU");
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::English);
    ASSERT_EQ(Localization::languages().size(), 1u);
    EXPECT_EQ(Localization::GetLocaleCode(SystemLanguage::English), "en");
    EXPECT_EQ(Localization::GetLocaleName(SystemLanguage::English), "English");
    // The message file can be added after the locale is settled because it is read at the first
    // lookup of one of its ids.
    File("Localization/en/Common.json", R"({"Yes": "Yes"})");
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Yes");
}

// With useJsonTxtExtension off, the id Common.Yes leads to the resource "Localization/en/Common"
// instead of "Localization/en/Common.json". The ids themselves stay the same.
TEST_F(LocaleChoiceTest, TheConfigurationCanNameFilesWithoutTheirExtension) {
    Configure({{"useJsonTxtExtension", false}, {"locales", {Locale("English", "en")}}});
    File("Localization/en/Common", R"({"Yes": "Yes"})");
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Yes");
}

// The device is Russian throughout, so an English result can come only from the explicit choice or
// from the fallback for a language that is not offered, and a Russian one shows that the device
// decides again.
TEST_F(LocaleChoiceTest, ChoosingALocaleRemembersItAndUnknownForgetsIt) {
    ConfigureEnglishAndRussian();
    SetDeviceLocale("ru_RU");
    Localization::SetCurrentLocale(SystemLanguage::English);
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::English);
    EXPECT_EQ(engine::Prefs::GetString("Language"), "en");
    // A language that is not offered falls back to English.
    Localization::SetCurrentLocale(SystemLanguage::German);
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::English);
    // Unknown hands the choice back to the device. The stored code has to go with it, because a
    // leftover "en" would win over ru_RU in the next run.
    Localization::SetCurrentLocale(SystemLanguage::Unknown);
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::Russian);
    EXPECT_FALSE(engine::Prefs::HasKey("Language"));
}

// A language used for one run (the program's --language) leaves the player's choice as it was stored.
TEST_F(LocaleChoiceTest, ALocaleUsedForTheRunLeavesThePlayersChoiceAlone) {
    ConfigureEnglishAndRussian();
    File("Localization/ru/Common.json", R"({"Yes": "Да"})");
    SetDeviceLocale("en_GB");
    engine::Prefs::SetString("Language", "en");
    // Lookups switch to Russian at once while the stored "en" stays untouched, which is how this
    // call differs from SetCurrentLocale.
    Localization::UseLocaleForRun(SystemLanguage::Russian);
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::Russian);
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Да");
    EXPECT_EQ(engine::Prefs::GetString("Language"), "en");
    // Following the device for the run forgets nothing either.
    Localization::UseLocaleForRun(SystemLanguage::Unknown);
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::English);
    EXPECT_EQ(engine::Prefs::GetString("Language"), "en");
}

// A text, a nested text, a number and a second file are read in both locales. The tables loaded
// for English must be dropped on the switch; if one were kept, it would show here as an English
// text or as the size 20 instead of 24.
TEST_F(LocaleChoiceTest, SwitchingTheLocaleChangesEveryLookedUpText) {
    ConfigureEnglishAndRussian();
    File("Localization/en/Common.json", R"({"Yes": "Yes", "Size": 20, "Menu": {"Start": "Start"}})");
    File("Localization/ru/Common.json", R"({"Yes": "Да", "Size": 24, "Menu": {"Start": "Начать"}})");
    File("Localization/en/MainMenu.json", R"({"Title": "Main menu"})");
    File("Localization/ru/MainMenu.json", R"({"Title": "Главное меню"})");
    Localization::SetCurrentLocale(SystemLanguage::English);
    int size = 0;
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Yes");
    EXPECT_EQ(Localization::GetMessage("Common.Menu.Start"), "Start");
    EXPECT_EQ(Localization::GetMessage("MainMenu.Title"), "Main menu");
    EXPECT_TRUE(Localization::TryGetInt("Common.Size", size));
    EXPECT_EQ(size, 20);

    Localization::SetCurrentLocale(SystemLanguage::Russian);
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Да");
    EXPECT_EQ(Localization::GetMessage("Common.Menu.Start"), "Начать");
    EXPECT_EQ(Localization::GetMessage("MainMenu.Title"), "Главное меню");
    EXPECT_TRUE(Localization::TryGetInt("Common.Size", size));
    EXPECT_EQ(size, 24);
    // ResolveCode goes from a code of the table to its language. An empty code and one that is not
    // offered both give Unknown, the value that SetCurrentLocale takes as a request to follow the
    // device.
    EXPECT_EQ(Localization::ResolveCode("ru"), SystemLanguage::Russian);
    EXPECT_EQ(Localization::ResolveCode(""), SystemLanguage::Unknown);
    EXPECT_EQ(Localization::ResolveCode("de"), SystemLanguage::Unknown);
}

// A handler gets the locales read from the configuration and may change them before one is chosen.
// Here it removes Russian, so the ru_RU device finds its language not offered and English is
// taken.
TEST_F(LocaleChoiceTest, HandlersEditTheTableOnceWhileItIsBuilt) {
    ConfigureEnglishAndRussian();
    int calls = 0;
    // The pointer starts out non-null so that the later check for nullptr proves the handler was
    // really given a null sender.
    const void* seenSender = &calls;
    auto dropRussian = Localization::LoadLanguagesHandler::Bind([&](const void* sender, LoadLocalesEventArgs& args) {
        ++calls;
        seenSender = sender;
        args.locales().Remove(SystemLanguage::Russian);
    });
    EXPECT_TRUE(Localization::AddLoadLanguages(dropRussian));
    SetDeviceLocale("ru_RU");
    EXPECT_EQ(Localization::currentLocale(), SystemLanguage::English);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenSender, nullptr);
    EXPECT_FALSE(Localization::languages().Contains(SystemLanguage::Russian));
    // Too late now.
    auto late = Localization::LoadLanguagesHandler::Bind([&](const void*, LoadLocalesEventArgs&) { ++calls; });
    // The first use has built the table, so a handler added now could have no effect; the false
    // result tells the caller so. Both handlers share the counter, and its final value of 1 shows
    // that neither ran during the lookup below.
    EXPECT_FALSE(Localization::AddLoadLanguages(late));
    Localization::GetMessage("Common.Yes");
    EXPECT_EQ(calls, 1);
}

// The check for an empty table comes after the handlers, not just after reading the configuration.
// The built-in English entry then fills the table, so front() has an element to return even in
// this case.
TEST_F(LocaleChoiceTest, ATableEmptiedByTheHandlersFallsBackToEnglish) {
    ConfigureEnglishAndRussian();
    auto dropAll = Localization::LoadLanguagesHandler::Bind(
        [](const void*, LoadLocalesEventArgs& args) { args.locales().Clear(); });
    Localization::AddLoadLanguages(dropAll);
    ASSERT_EQ(Localization::languages().size(), 1u);
    EXPECT_EQ(Localization::languages().front().first, SystemLanguage::English);
    EXPECT_EQ(Localization::GetLocaleCode(SystemLanguage::English), "en");
}

// The second Russian entry replaces the value at the place of the first, so the order stays
// Russian, English while the code becomes "ru2". The null entry is passed over, and "Klingon",
// which names no known language, is logged and left out.
TEST_F(LocaleChoiceTest, LocalesOfTheSameLanguageKeepTheFirstPlaceAndTheLastValue) {
    Configure({{"locales",
                {Locale("Russian", "ru"), Locale("English", "en"), Locale("Russian", "ru2"), nullptr,
                 Locale("Klingon", "tlh")}}});
    // The languages are gathered in a vector because their positions count here, not just their
    // presence.
    std::vector<SystemLanguage> order;
    for (const auto& [language, info] : Localization::languages()) order.push_back(language);
    EXPECT_EQ(order, (std::vector<SystemLanguage>{SystemLanguage::Russian, SystemLanguage::English}));
    EXPECT_EQ(Localization::GetLocaleCode(SystemLanguage::Russian), "ru2");
    EXPECT_TRUE(Logged("Klingon"));
}

// A value is multiplied by the factor of its locale and rounded, with halves going to the even
// neighbour. The values are picked to land on halves: 3 * 1.5 = 4.5 gives 4, where rounding halves
// up would give 5. A factor of 0 or below and a language outside the table return the value
// unchanged.
TEST_F(LocaleChoiceTest, LocaleFactorsRoundHalvesToEven) {
    Configure({{"locales",
                {{{"language", "English"}, {"code", "en"}, {"wrapFactor", 1.5}, {"fontSizeFactor", 0.5}},
                 {{"language", "Russian"}, {"code", "ru"}, {"wrapFactor", 0.5}, {"fontSizeFactor", 1.5}},
                 {{"language", "German"}, {"code", "de"}, {"wrapFactor", 0}, {"fontSizeFactor", -2}}}}});
    struct Case {
        SystemLanguage language;
        int value;
        int wrap;
        int fontSize;
    };
    const Case cases[] = {
        {SystemLanguage::English, 5, 8, 2},  // 7.5 to the even 8; 2.5 to the even 2
        {SystemLanguage::English, 3, 4, 2},  // 4.5 to 4; 1.5 to 2
        {SystemLanguage::Russian, 1, 1, 2},  // 0.5 rounds to 0, raised to 1 for a wrap only
        {SystemLanguage::Russian, 5, 2, 8},  // 2.5 to 2; 7.5 to 8
        {SystemLanguage::German, 7, 7, 7},   // factors at most 0 change nothing
        {SystemLanguage::French, 7, 7, 7},   // not in the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::SystemLanguageName(c.language)) + " " + std::to_string(c.value));
        EXPECT_EQ(Localization::CalculateLocaleWrap(c.language, c.value), c.wrap);
        EXPECT_EQ(Localization::CalculateLocaleFontSize(c.language, c.value), c.fontSize);
    }
    // 2000000000 * 1.5 is 3000000000, more than an int can hold, so the result stops at the
    // largest int instead of wrapping around to a negative number.
    EXPECT_EQ(Localization::CalculateLocaleWrap(SystemLanguage::English, 2000000000), 2147483647);
}

// The base fixture sets the device to en_US, so with this configuration ids are read from the "en"
// folder until a test switches the locale.
class LookupTest : public localizationtest::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        ConfigureEnglishAndRussian();
    }
};

// GetMessage returns the id itself in red markup, so a missing text can be seen on screen; the
// other forms let the caller decide what to do.
TEST_F(LookupTest, MissingIdsShowInRedAndTheTryFormsSayNo) {
    File("Localization/en/Common.json", R"({"Yes": "Yes"})");
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Yes");
    EXPECT_EQ(Localization::GetMessage("Common.Nope"), "<color=red>Common.Nope</color>");
    EXPECT_EQ(Localization::GetMessageDefault("Common.Nope", "fallback"), "fallback");
    EXPECT_EQ(Localization::GetMessageDefault("Common.Yes", "fallback"), "Yes");
    EXPECT_EQ(Localization::TryGetMessage("Common.Nope"), std::nullopt);
    // The out parameters start with other values to show that a failed lookup overwrites them with
    // an empty text or zero. A caller therefore cannot put its default into the variable
    // beforehand.
    std::string message = "stale";
    EXPECT_FALSE(Localization::TryGetMessage("Common.Nope", message));
    EXPECT_EQ(message, "");
    int integer = 5;
    float fraction = 5;
    EXPECT_FALSE(Localization::TryGetInt("Common.Nope", integer));
    EXPECT_FALSE(Localization::TryGetFloat("Common.Nope", fraction));
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(fraction, 0.0f);
}

// The part before the first dot names the file, here Spells, and the rest is the id within it. Two
// different ids of the file give one warning, so a file that was not found is remembered and not
// searched for again.
TEST_F(LookupTest, AMissingFileWarnsOnceAndItsIdsShowInRed) {
    EXPECT_EQ(Localization::GetMessage("Spells.Fire.Title"), "<color=red>Spells.Fire.Title</color>");
    EXPECT_EQ(Localization::GetMessage("Spells.Ice.Title"), "<color=red>Spells.Ice.Title</color>");
    EXPECT_EQ(Count("Asset Localization/en/Spells.json not found"), 1);
}

// "Common" has no dot and ".Yes" has nothing before it, so there is no file name to build a path
// from. The lookup ends without touching the resources, which is why no "not found" warning
// appears.
TEST_F(LookupTest, AnIdWithoutAFilePartLoadsNothing) {
    EXPECT_EQ(Localization::GetMessage("Common"), "<color=red>Common</color>");
    EXPECT_EQ(Localization::GetMessage(".Yes"), "<color=red>.Yes</color>");
    EXPECT_EQ(Count("not found"), 0);
}

// An id is the file name followed by the member names on the way down: in F.json the members A, B
// and C give F.A.B.C. Numbers follow the same scheme, while an inner object is just a step on the
// path.
TEST_F(LookupTest, NestedObjectsFlattenIntoIdsJoinedByDots) {
    File("Localization/en/F.json", R"({"A": {"B": {"C": "deep", "N": 3}, "D": "mid"}, "E": "top"})");
    EXPECT_EQ(Localization::GetMessage("F.A.B.C"), "deep");
    EXPECT_EQ(Localization::GetMessage("F.A.D"), "mid");
    EXPECT_EQ(Localization::GetMessage("F.E"), "top");
    int n = 0;
    EXPECT_TRUE(Localization::TryGetInt("F.A.B.N", n));
    EXPECT_EQ(n, 3);
    // The objects themselves are no messages.
    EXPECT_FALSE(Localization::TryGetMessage("F.A").has_value());
}

// Integers and fractions are stored apart and converted when asked for. A fraction read as an int
// loses its decimals toward zero, so 2.9 gives 2 and -2.9 gives -2, and stops at the largest int
// when too big. An integer keeps its low 32 bits: 4294967298 is 2 to the power of 32 plus 2, hence
// 2. N.Max is held as a fraction, so it stops at the limit where its low bits would have given -1.
TEST_F(LookupTest, NumbersKeepTheirKindAndConvertOnTheWayOut) {
    File(
        "Localization/en/N.json",
        R"({"Pos": 2.9, "Neg": -2.9, "Whole": 3, "Exp": 1e2, "Big": 4294967298, "Huge": 1e300, "Max": 18446744073709551615})");
    struct Case {
        const char* id;
        int integer;
        float fraction;
    };
    const Case cases[] = {
        {"N.Pos", 2, 2.9f},
        {"N.Neg", -2, -2.9f},
        {"N.Whole", 3, 3.0f},
        {"N.Exp", 100, 100.0f},
        {"N.Big", 2, 4294967298.0f},  // the low 32 bits of the integer
        {"N.Huge", 2147483647, std::numeric_limits<float>::infinity()},
        {"N.Max", 2147483647, 18446744073709551615.0f},  // beyond 64 bits signed: a fraction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        int integer = 0;
        float fraction = 0;
        EXPECT_TRUE(Localization::TryGetInt(c.id, integer));
        EXPECT_TRUE(Localization::TryGetFloat(c.id, fraction));
        EXPECT_EQ(integer, c.integer);
        EXPECT_EQ(fraction, c.fraction);
    }
    // A number is no text.
    EXPECT_EQ(Localization::GetMessage("N.Whole"), "<color=red>N.Whole</color>");
}

// Both spellings of the first member flatten to Dup.A.B, and the one further down in the file
// overwrites the other, so the order of members counts. The repeated X behaves the same way for
// numbers.
TEST_F(LookupTest, ALaterMemberWithTheSameIdWins) {
    File("Localization/en/Dup.json", R"({"A": {"B": "first"}, "A.B": "second", "X": 1, "X": 2})");
    EXPECT_EQ(Localization::GetMessage("Dup.A.B"), "second");
    int x = 0;
    EXPECT_TRUE(Localization::TryGetInt("Dup.X", x));
    EXPECT_EQ(x, 2);
}

TEST_F(LookupTest, BrokenMessageFilesAreLoggedAndNeverThrow) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> found;    // ids that still read
        std::vector<std::string> missing;  // ids that read in red
        const char* logged;                // a part of the error, or "" for a silent file
    };
    // Two kinds of damage are told apart. A member with an unusable value is skipped and reading
    // goes on, so "B" after the array or the boolean is still found; nothing inside the array
    // becomes an id. Malformed JSON ends the reading but keeps what came before: in Garbage "A"
    // survives while "B" and "C" are lost. A root that is no object and an empty text simply give
    // no ids, and a leading byte order mark is skipped.
    const Case cases[] = {
        {"Array", R"({"A": "a", "L": ["x", {"Y": "y"}], "B": "b"})", {"A", "B"}, {"L", "L.Y", "Y"}, "holds an array"},
        {"Bool", R"({"A": "a", "T": true, "B": "b"})", {"A", "B"}, {"T"}, "holds a boolean"},
        {"Null",
         R"({"A": "a", "Z": null, "Sub": {"Q": null, "B": "b"}})",
         {"A", "Sub.B"},
         {"Z", "Sub.Q"},
         "holds null"},
        {"Truncated", R"({"A": "a", "B":)", {"A"}, {"B"}, "malformed JSON"},
        {"Garbage", R"({"A": "a", "B" "b", "C": "c"})", {"A"}, {"B", "C"}, "malformed JSON"},
        {"NotAnObject", R"(["A", "a"])", {}, {"A"}, ""},
        {"Empty", "", {}, {"A"}, ""},
        {"Bom", "\xEF\xBB\xBF{\"A\": \"a\"}", {"A"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors of the previous case must not count for this one, above all for the silent files,
        // which expect no error at all.
        logged.clear();
        const std::string file = std::string("Broken") + c.name;
        File("Localization/en/" + file + ".json", c.text);
        // In these files a text is the lower-case last letter of its id, so the expected value is
        // computed from the key: "Sub.B" reads "b".
        for (const std::string& key : c.found)
            EXPECT_EQ(Localization::GetMessage(file + "." + key),
                      std::string(1, static_cast<char>(std::tolower(key.back()))));
        for (const std::string& key : c.missing)
            EXPECT_EQ(Localization::GetMessage(file + "." + key), "<color=red>" + file + "." + key + "</color>");
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged));
            EXPECT_TRUE(Logged("Localization/en/" + file + ".json"));
        } else {
            EXPECT_EQ(Count("error"), 0);
        }
    }
}

// A found id, a skipped one and one that does not exist are asked for in turn. Neither failure
// makes the file be read again, or the boolean would be logged more than once.
TEST_F(LookupTest, ABrokenFileIsNotReadAgainInTheSameLocale) {
    File("Localization/en/Once.json", R"({"A": "a", "T": true})");
    Localization::GetMessage("Once.A");
    Localization::GetMessage("Once.T");
    Localization::GetMessage("Once.B");
    EXPECT_EQ(Count("holds a boolean"), 1);
    // After a switch the file is read again.
    Localization::SetCurrentLocale(SystemLanguage::Russian);
    Localization::SetCurrentLocale(SystemLanguage::English);
    // Nothing was looked up while Russian was current, so the second error can come only from this
    // new read of the English file.
    Localization::GetMessage("Once.A");
    EXPECT_EQ(Count("holds a boolean"), 2);
}

TEST_F(LookupTest, LoadReadsAWholeFileOnceAndClearForgetsIt) {
    Localization::GetMessage("Common.Yes");  // resolves the locale
    File("Localization/en/Actions.json", R"({"Bite": "Bite"})");
    Localization::Load("Actions");
    Localization::Load("Actions");
    // The content changes after the file was loaded, so the answer "Bite" must come from the
    // tables in memory. Once Clear has emptied them, the next lookup reads the new content.
    File("Localization/en/Actions.json", R"({"Bite": "Changed"})");
    EXPECT_EQ(Localization::GetMessage("Actions.Bite"), "Bite");
    Localization::Clear();
    EXPECT_EQ(Localization::GetMessage("Actions.Bite"), "Changed");
}

TEST_F(LookupTest, UpdatePhraseChangesOnlyLoadedMessagesOfTheCurrentLocale) {
    File("Localization/en/Common.json", R"({"Yes": "Yes", "No": "No"})");
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Yes");
    // The update names "ru" while English is current, so it is ignored and does not wait for a
    // later switch to Russian.
    Localization::UpdatePhrase("ru", "Common.Yes", "Да");
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Yes");
    Localization::UpdatePhrase("en", "Common.Yes", "Sure");
    EXPECT_EQ(Localization::GetMessage("Common.Yes"), "Sure");
    // An update without a text removes the message, and the id then reads as missing.
    Localization::UpdatePhrase("en", "Common.No", std::nullopt);
    EXPECT_EQ(Localization::GetMessage("Common.No"), "<color=red>Common.No</color>");
    // The file of Popups has not been read: its own text comes with it.
    File("Localization/en/Popups.json", R"({"Ok": "OK"})");
    Localization::UpdatePhrase("en", "Popups.Ok", "Okay");
    EXPECT_EQ(Localization::GetMessage("Popups.Ok"), "OK");
}

TEST_F(LookupTest, FormattedLookupsFillTheirArguments) {
    File("Localization/en/Arena.json",
         R"({"BattleTitle": "Wave {0} of {1}", "Time": "{0:0.0} s", "Bad": "Wave {0} of {2}", "Empty": ""})");
    EXPECT_EQ(Localization::GetMessageFormat("Arena.BattleTitle", 3, 10), "Wave 3 of 10");
    // 2.25 is exact in binary, so this is a true half: it goes up to 2.3, unlike the locale
    // factors, which would round to the even digit.
    EXPECT_EQ(Localization::GetMessageFormat("Arena.Time", 2.25f), "2.3 s");
    // An empty text is a message that was found, so it stays empty and does not turn into the red
    // id.
    EXPECT_EQ(Localization::GetMessageFormat("Arena.Empty", 1), "");
    EXPECT_EQ(Localization::GetMessageFormat("Arena.Missing", 1), "<color=red>Arena.Missing</color>");
    // A text that names an argument it was not given is logged and shown unformatted.
    EXPECT_EQ(Localization::GetMessageFormat("Arena.Bad", 3, 10), "Wave {0} of {2}");
    EXPECT_TRUE(Logged("Arena.Bad cannot be formatted"));
}

class ReplacementTest : public localizationtest::LocalizationTest {
protected:
    // Replacements sit beside the locales in the configuration and are read together with them, so
    // this has to run before the first lookup.
    static void ConfigureReplacements(const nlohmann::json& replacements) {
        Configure({{"locales", {Locale("English", "en")}}, {"replacements", replacements}});
    }
};

// A localized value is an id to look up, so {Tap} becomes the text of Common.TapCapImp at both of
// its places. Without isLocalized the value is inserted as it stands, markup included, and a null
// value removes the template from the text.
TEST_F(ReplacementTest, TemplatesAreReplacedInListOrder) {
    ConfigureReplacements({{{"template", "{Tap}"}, {"value", "Common.TapCapImp"}, {"isLocalized", true}},
                           {{"template", "{Gold}"}, {"value", "<color=#fc0>gold</color>"}},
                           {{"template", "{Empty}"}, {"value", nullptr}}});
    File("Localization/en/Common.json",
         R"({"TapCapImp": "Tap", "Hint": "{Tap} to get {Gold}{Empty}, {Tap}!", "Plain": "No templates"})");
    EXPECT_EQ(Localization::GetMessage("Common.Hint"), "Tap to get <color=#fc0>gold</color>, Tap!");
    EXPECT_EQ(Localization::GetMessage("Common.Plain"), "No templates");
}

// The lookup of a localized value goes through the replacements too: "<{A}>" brings in "a{B}",
// that brings in "b{C}", and that brings in "c", which makes "<abc>". Three levels stay below the
// depth limit, so nothing is logged.
TEST_F(ReplacementTest, ALocalizedValueBringsItsOwnReplacements) {
    ConfigureReplacements({{{"template", "{A}"}, {"value", "Common.A"}, {"isLocalized", true}},
                           {{"template", "{B}"}, {"value", "Common.B"}, {"isLocalized", true}},
                           {{"template", "{C}"}, {"value", "Common.C"}, {"isLocalized", true}}});
    File("Localization/en/Common.json", R"({"A": "a{B}", "B": "b{C}", "C": "c", "Text": "<{A}>"})");
    EXPECT_EQ(Localization::GetMessage("Common.Text"), "<abc>");
    EXPECT_EQ(Count("nest deeper"), 0);
}

// Common.A and Common.B contain each other's template and Common.Self contains its own, so without
// a limit on the depth these lookups would not end.
TEST_F(ReplacementTest, ReplacementsThatReferToEachOtherStopAtAFixedDepth) {
    ConfigureReplacements({{{"template", "{A}"}, {"value", "Common.A"}, {"isLocalized", true}},
                           {{"template", "{B}"}, {"value", "Common.B"}, {"isLocalized", true}},
                           {{"template", "{Self}"}, {"value", "Common.Self"}, {"isLocalized", true}}});
    File("Localization/en/Common.json", R"({"A": "a{B}", "B": "b{A}", "Self": "x{Self}", "Text": "[{A}]"})");
    // Each level of lookups adds one letter; at the eighth the template is left in place.
    EXPECT_EQ(Localization::GetMessage("Common.Text"), "[abababab{A}]");
    EXPECT_EQ(Count("nest deeper than 8"), 1);
    // The text asked for brings one x of its own before the first replacement, and the eight
    // nested lookups add one more each, which makes nine.
    EXPECT_EQ(Localization::GetMessage("Common.Self"), "xxxxxxxxx{Self}");
    EXPECT_EQ(Count("nest deeper than 8"), 2);
}

TEST_F(ReplacementTest, HandlersMayEditTheReplacementsAndEmptyTemplatesAreDropped) {
    ConfigureReplacements({{{"template", ""}, {"value", "everywhere"}}});
    auto add = Localization::LoadLanguagesHandler::Bind([](const void*, LoadLocalesEventArgs& args) {
        args.replacements().push_back({"{Name}", "Ivar", false});
        // The handler's empty template is dropped like the configured one, so the list is checked
        // after the handlers have run. An empty search text is found at the start of any string,
        // so it could not serve as a template.
        args.replacements().push_back({"", "nowhere", false});
    });
    Localization::AddLoadLanguages(add);
    File("Localization/en/Common.json", R"({"Hello": "Hello, {Name}!"})");
    EXPECT_EQ(Localization::GetMessage("Common.Hello"), "Hello, Ivar!");
    EXPECT_TRUE(Logged("a replacement without a template is left out"));
}

}  // namespace
