// The shipped localization content: both locales load, every message file reads cleanly, and the two
// locales carry the same ids.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/resources.h"
#include "framework/localization/localization.h"
#include "framework/localization/message_tables.h"
#include "tests/framework/localization/localization_fixture.h"

namespace {

using engine::SystemLanguage;
using VoTech::Localization;

class LocalizationContentTest : public localizationtest::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    }

    // Every id of every file of one locale; with textsOnly, only the texts (not the numbers that set a text's
    // size or wrap, which two locales may well share).
    static std::set<std::string> Ids(const std::string& code, bool textsOnly = false) {
        std::set<std::string> ids;
        const std::string folder = "Localization/" + code;
        for (const std::string& file : engine::Resources::List(folder)) {
            auto text = engine::Resources::LoadText(folder + "/" + file + ".json");
            if (!text) continue;
            VoTech::MessageTables tables;
            VoTech::MessageFileReader::Read(*text, file, folder + "/" + file, tables);
            for (const auto& [id, value] : tables.texts) ids.insert(id);
            if (textsOnly) continue;
            for (const auto& [id, value] : tables.integers) ids.insert(id);
            for (const auto& [id, value] : tables.doubles) ids.insert(id);
        }
        return ids;
    }
};

TEST_F(LocalizationContentTest, EnglishAndRussianAreOfferedInThatOrder) {
    const auto& table = Localization::languages();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.front().first, SystemLanguage::English);
    EXPECT_EQ(Localization::GetLocaleCode(SystemLanguage::Russian), "ru");
    EXPECT_EQ(Localization::GetLocaleName(SystemLanguage::Russian), "Русский");
    // The start-up screens offer a locale only when its Common file exists.
    for (const auto& [language, info] : table)
        EXPECT_TRUE(engine::Resources::Exists("Localization/" + info.code + "/Common.json")) << info.code;
}

TEST_F(LocalizationContentTest, BothLocalesCarryTheSameIdsAndReadCleanly) {
    const std::set<std::string> english = Ids("en");
    const std::set<std::string> russian = Ids("ru");
    EXPECT_FALSE(english.empty());
    EXPECT_EQ(english, russian);
    EXPECT_EQ(Count("error"), 0);
    for (const char* id :
         {"Common.TapCapImp", "MainMenu.AcceptNewSettings", "MainMenu.SlotDeletePrompt", "MainMenu.TutorialPrompt",
          "MainMenu.ArenaNotAvailable", "Arena.AvailableMessage", "Arena.ElementalistAvailableMessage"})
        EXPECT_TRUE(english.contains(id)) << id;
}

TEST_F(LocalizationContentTest, EveryTextReadsInBothLocalesAndDiffersBetweenThem) {
    const std::set<std::string> ids = Ids("en", true);
    EXPECT_LT(ids.size(), Ids("en").size());
    std::map<std::string, std::string> englishTexts;
    Localization::SetCurrentLocale(SystemLanguage::English);
    for (const std::string& id : ids) {
        auto text = Localization::TryGetMessage(id);
        ASSERT_TRUE(text.has_value()) << id;
        englishTexts[id] = *text;
    }
    Localization::SetCurrentLocale(SystemLanguage::Russian);
    for (const std::string& id : ids) {
        auto text = Localization::TryGetMessage(id);
        ASSERT_TRUE(text.has_value()) << id;
        // "-" marks a creature without a special ability in every locale; its card shows the locale's own
        // "no special properties" line instead.
        if (englishTexts[id] == "-") continue;
        EXPECT_NE(*text, englishTexts[id]) << id;
    }
    EXPECT_EQ(Count("not found"), 0);
}

}  // namespace
