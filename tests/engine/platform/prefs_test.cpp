// The preference store: defaults, kinds, the round trip through its file, and unusable files.
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/engine.h"
#include "engine/platform/file_io.h"
#include "engine/platform/json.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using platformtest::FilesIn;
using platformtest::LogCapture;
using platformtest::TempFolder;

// Compares the bytes because == is too loose for a round trip: 0.0f == -0.0f holds although the
// sign was lost. It also never holds for a NaN.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Binary mode keeps line ends as given, so content can later be compared byte for byte. The stream
// closes on return, which puts the text on disk before a store opens the file. The parent folder
// must already exist, as a failed open is not reported here.
void WriteRaw(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
}

// A store built without a path works in memory. The last check follows two reads of "Language"
// with and without a default, so it also shows that reading with a default does not create the
// key.
TEST(PrefsTest, MissingKeysReadAsTheDefaults) {
    PreferenceStore store;
    EXPECT_EQ(store.GetInt("MusicVolume"), 0);
    EXPECT_EQ(store.GetInt("MusicVolume", 7), 7);
    EXPECT_EQ(store.GetFloat("SoundVolume"), 0.0f);
    EXPECT_EQ(store.GetFloat("SoundVolume", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("Language"), "");
    EXPECT_EQ(store.GetString("Language", "en"), "en");
    EXPECT_FALSE(store.HasKey("Language"));
}

TEST(PrefsTest, ValuesAreVisibleBeforeSaveAndKindsAreKept) {
    PreferenceStore store;
    store.SetInt("a", 3);
    store.SetFloat("b", 0.25f);
    store.SetString("c", "ru");
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_EQ(store.GetFloat("a"), 3.0f);  // an integer reads as a float too
    // The conversion goes one way: the integer 3 reads as 3.0f, but 0.25f is not cut to 0.
    // Defaults such as -1 differ from the stored values, so a mismatch of kinds can be told from a
    // real read.
    EXPECT_EQ(store.GetInt("b", -1), -1);  // a float is not an integer
    EXPECT_EQ(store.GetString("a", "x"), "x");
    EXPECT_EQ(store.GetInt("c", -1), -1);
    store.SetString("a", "now text");  // one key space: the new kind replaces the old
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.GetString("a"), "now text");
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    // "a" is already gone here, so this has to clear the remaining float and string together.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST(PrefsTest, SavedValuesSurviveAReopenUnchanged) {
    TempFolder tmp;
    const fs::path file = tmp / "config" / "prefs.json";  // the folder is made by the first save
    // NaN and infinity have no number form in JSON, so they need their own way through the file,
    // and they must come back as floats.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        PreferenceStore store(file);
        // The smallest 32-bit int. It is written as a subtraction because 2147483648 does not fit
        // an int, so negating that literal would not give an int expression.
        store.SetInt("Arena.GoldBonus", -2147483647 - 1);
        store.SetInt("EyeModeActive", 1);
        store.SetFloat("MusicVolume", 0.1f);
        store.SetFloat("SoundVolume", 1.0f);
        // The smallest positive float there is; a writer with too few digits or a reader that
        // flushes tiny numbers would turn it into 0.
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negativeZero", -0.0f);
        store.SetFloat("nan", nan);
        store.SetFloat("inf", -std::numeric_limits<float>::infinity());
        store.SetString("Language", "ru");
        store.SetString("unicode", "Ключ \"quoted\"\n");
        store.SetString("", "an empty key is a key");
        EXPECT_FALSE(fs::exists(file));  // nothing is written before Save
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.unsaved());
    }
    // The first store is gone by now, so everything below comes from the file.
    PreferenceStore again(file);
    EXPECT_EQ(again.GetInt("Arena.GoldBonus"), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("EyeModeActive"), 1);
    EXPECT_TRUE(SameBits(again.GetFloat("MusicVolume"), 0.1f));
    EXPECT_TRUE(SameBits(again.GetFloat("SoundVolume"), 1.0f));
    EXPECT_TRUE(SameBits(again.GetFloat("tiny"), std::numeric_limits<float>::denorm_min()));
    EXPECT_TRUE(SameBits(again.GetFloat("negativeZero"), -0.0f));
    // Only NaN-ness is checked, not the bits, so the file need not keep which NaN it was.
    EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
    EXPECT_EQ(again.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // The value 1.0f is the risky one: written as a bare 1 it would come back as an integer and
    // this would read 1. The default of -1 shows that the kind was kept.
    EXPECT_EQ(again.GetInt("SoundVolume", -1), -1);  // still a float after the round trip
    EXPECT_EQ(again.GetString("Language"), "ru");
    EXPECT_EQ(again.GetString("unicode"), "Ключ \"quoted\"\n");
    EXPECT_EQ(again.GetString(""), "an empty key is a key");
    // The listing must hold this one name: a save may not leave a temporary file behind in the
    // folder it made.
    EXPECT_EQ(FilesIn(file.parent_path()), std::vector<std::string>{"prefs.json"});
    // Floats are written as people write them.
    EXPECT_NE(engine::ReadFileString(file)->find("\"MusicVolume\":0.1,"), std::string::npos);
}

// Saving an empty store rewrites the file as an empty object and does not delete it. The first
// Save matters: without it there would be no old member "a" on disk that has to disappear.
TEST(PrefsTest, DeleteAllThenSaveLeavesAnEmptyObject) {
    TempFolder tmp;
    const fs::path file = tmp / "prefs.json";
    PreferenceStore store(file);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(engine::ReadFileString(file), "{}\n");
}

TEST(PrefsTest, UnusableFilesReadAsEmptyAndAreKeptAside) {
    const std::string whole = R"({"Language":"ru","MusicVolume":0.5})";
    // The truncated case keeps 17 of 35 characters, which is {"Language":"ru", with the pair
    // itself complete. The store must still not pick up "ru" from it: a file is used whole or not
    // at all. The last two cases are valid JSON whose top level is not an object, and they count
    // as unusable too.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"empty", ""},
        {"not JSON", "Language=ru"},
        {"an array", "[1,2,3]"},
        {"a string", "\"ru\""},
    };
    for (const auto& [what, content] : cases) {
        // Each case gets its own folder and log, so the file counts and the "unusable" message
        // cannot come from the case before.
        TempFolder tmp;
        LogCapture log;
        const fs::path file = tmp / "prefs.json";
        WriteRaw(file, content);
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("Language")) << what;
        EXPECT_TRUE(log.Has("unusable")) << what;
        auto names = FilesIn(tmp.path());
        // One name, and not prefs.json: opening the store already moved the bad file away, before
        // any save.
        ASSERT_EQ(names.size(), 1u) << what;
        EXPECT_TRUE(names[0].starts_with("prefs.json.corrupt-")) << what;
        EXPECT_EQ(engine::ReadFileString(tmp / names[0]), content) << what;
        // The store works on: the next save writes a new file and keeps the old one.
        store.SetString("Language", "en");
        ASSERT_TRUE(store.Save()) << what;
        EXPECT_EQ(PreferenceStore(file).GetString("Language"), "en") << what;
        // The two files are the one kept aside and the new prefs.json.
        EXPECT_EQ(FilesIn(tmp.path()).size(), 2u) << what;
    }
}

TEST(PrefsTest, MembersOfOtherKindsAreWrittenBackUnchanged) {
    TempFolder tmp;
    const fs::path file = tmp / "prefs.json";
    // Valid members that are neither a string, a float nor a 32-bit integer. The numbers
    // 3000000000 and -3000000000 are whole but lie outside the int range, which ends at 2147483647
    // and -2147483648.
    const std::string others = R"({"list":[1,{"a":[true]}],"flag":true,"none":null,"huge":3000000000,"obj":{"x":1},)"
                               R"("tiny":-3000000000})";
    // substr(1) drops the opening brace of others, so its members continue the object begun by
    // "ok" and "f" and its closing brace ends the whole.
    WriteRaw(file, R"({"ok":3,"f":2.0,)" + others.substr(1));
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("ok"), 3);
    EXPECT_EQ(store.GetFloat("f"), 2.0f);
    // The text 2.0 makes a float although its value is whole, so an integer read falls back to the
    // default.
    EXPECT_EQ(store.GetInt("f", -1), -1);
    // HasKey and the getters disagree on purpose here: the key exists, but reads give the default
    // since no kind matches. Code that uses HasKey to expect a readable value must allow for this.
    for (const char* key : {"list", "flag", "none", "huge", "obj", "tiny"}) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -7), -7) << key;
        EXPECT_EQ(store.GetString(key, "d"), "d") << key;
    }
    EXPECT_EQ(FilesIn(tmp.path()), std::vector<std::string>{"prefs.json"});  // the file itself is usable

    store.SetInt("ok", 4);
    ASSERT_TRUE(store.Save());
    // Parsed values are compared, not text, so spacing may differ from the original while each
    // foreign member must keep its value.
    auto written = engine::ReadJson(*engine::ReadFileString(file));
    ASSERT_TRUE(written);
    const auto expected = engine::OrderedJson::parse(others);
    for (const auto& [key, value] : expected.items()) EXPECT_EQ((*written)[key], value) << key;
    EXPECT_EQ((*written)["ok"], 4);

    // Setting or deleting such a member replaces it like any other.
    PreferenceStore again(file);
    again.SetString("list", "now a string");
    again.DeleteKey("obj");
    ASSERT_TRUE(again.Save());
    PreferenceStore last(file);
    EXPECT_EQ(last.GetString("list"), "now a string");
    EXPECT_FALSE(last.HasKey("obj"));
    // "huge" was not touched and has now passed through two saves by two stores.
    EXPECT_TRUE(last.HasKey("huge"));
}

TEST(PrefsTest, AFolderInTheFilesPlaceReadsAsEmptyAndIsNotWrittenOver) {
    TempFolder tmp;
    LogCapture log;
    const fs::path file = tmp / "prefs.json";
    // The subfolder makes the folder non-empty, so replacing or clearing it during Save would show
    // in the last check.
    fs::create_directories(file / "inside");
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("inside"));
    EXPECT_TRUE(log.Has("is not a file"));
    store.SetInt("a", 1);
    // A refused save returns false and leaves the store marked as unsaved, so the caller can tell
    // that "a" exists in memory only.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.unsaved());
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST(PrefsTest, AnUnusableFileThatCannotBeKeptAsideIsNotWrittenOver) {
    TempFolder tmp;
    LogCapture log;
    const fs::path file = tmp / "prefs.json";
    WriteRaw(file, "Language=ru");
    // A program-wide switch that makes keeping a file aside fail. It is set before the store
    // opens, since opening already tries to move a bad file away. It is set back straight after
    // the save, so that the later save and other tests work normally.
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Nothing);
    PreferenceStore store(file);
    store.SetString("Language", "en");
    const bool saved = store.Save();
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Any);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(store.unsaved());
    EXPECT_TRUE(log.Has("could not be kept aside"));
    // Losing the new value is preferred to losing the old file: with no copy made, the bad content
    // must stay as it was.
    EXPECT_EQ(engine::ReadFileString(file), "Language=ru");
    // The next save keeps the old file aside first, then writes.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetString("Language"), "en");
    EXPECT_EQ(FilesIn(tmp.path()).size(), 2u);
}

TEST(PrefsTest, AFailedSaveKeepsTheValuesForTheNextSave) {
    TempFolder tmp;
    LogCapture log;
    // A plain file named "config" stands where the store needs a folder, so the folder cannot be
    // made and the save must fail.
    const fs::path blocker = tmp / "config";
    WriteRaw(blocker, "a file where the folder should be");
    PreferenceStore store(blocker / "prefs.json");
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.unsaved());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(log.Has("not saved"));
    // Removing the blocker is the only change before the retry. Nothing is set again, so the 1
    // that is read back must be the value held since before the failure.
    fs::remove(blocker);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(blocker / "prefs.json").GetInt("a"), 1);
}

TEST(PrefsTest, TheProgramStoreCanBeOpenedAndReplaced) {
    TempFolder tmp;
    engine::Prefs::Open(tmp / "prefs.json");
    engine::Prefs::SetFloat("MusicVolume", 0.75f);
    ASSERT_TRUE(engine::Prefs::Save());
    // Installing null swaps the opened store for one without its values. The missing key proves
    // this, and so the second Open has to get 0.75 from the file.
    engine::Prefs::Install(nullptr);
    EXPECT_FALSE(engine::Prefs::HasKey("MusicVolume"));
    engine::Prefs::Open(tmp / "prefs.json");
    EXPECT_EQ(engine::Prefs::GetFloat("MusicVolume"), 0.75f);
    engine::Prefs::Install(nullptr);
}

TEST(PrefsTest, ARunsEndWritesWhatChangedAndTheNextRunStartsWithAFreshStore) {
    TempFolder tmp;
    // Opened before the Engine exists, so starting a run must keep the store it finds; otherwise
    // the 1 set below would never reach this file.
    engine::Prefs::Open(tmp / "prefs.json");  // before the run, as the program opens it
    {
        engine::Engine run;
        engine::Prefs::SetInt("SpeedModeActive", 1);
    }  // ended without a Save
    EXPECT_FALSE(engine::Prefs::HasKey("SpeedModeActive")) << "the next run reads nothing the last one set";
    {
        // Starting a run does not reopen the last file by itself: the key stays missing until Open
        // names the path again.
        engine::Engine run;
        EXPECT_FALSE(engine::Prefs::HasKey("SpeedModeActive"));
        engine::Prefs::Open(tmp / "prefs.json");
        EXPECT_EQ(engine::Prefs::GetInt("SpeedModeActive"), 1) << "the run's end wrote it into the file";
    }
}

}  // namespace
