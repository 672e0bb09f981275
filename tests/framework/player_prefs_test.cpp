// Player preferences: the facade over the engine's store, and the provider kept in the "settings" document.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/crypto.h"
#include "engine/platform/prefs.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/storage/default_storage.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using VoTech::DefaultStorage;
using VoTech::SaveData;
using VoTech::VoPlayerPrefs;
using VoTech::VoPLayerPrefsStorageProvider;

// Runs the same get, set, delete and save calls against two preference stores: the facade, whose
// values land in the engine's store, and the provider, which holds its values in memory until Save
// writes them as one JSON document. What one object wrote is checked through another, either
// engine::Prefs directly or a second storage over the same temporary folder. The installed engine
// store is static state shared by the whole process, so it is replaced before and after each test.
// The two differ for an absent string without a default: the facade gives "", the provider
// nullopt.
class PlayerPrefsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(nullptr);
    }
    void TearDown() override {
        // Comes before tmp_ is destroyed, so that a PreferenceStore over a file in that folder
        // does not stay installed once the folder is gone.
        engine::Prefs::Install(nullptr);
        EngineTest::TearDown();
    }
    VoPlayerPrefs& prefs() { return *VoPlayerPrefs::current(); }
    platformtest::TempFolder tmp_;
};

TEST_F(PlayerPrefsTest, MissingKeysReadAsTheStoresDefaults) {
    EXPECT_EQ(prefs().GetString("Language"), std::optional<std::string>(""));
    EXPECT_EQ(prefs().GetString("Language", "English"), "English");
    EXPECT_EQ(prefs().GetInt("MusicVolume"), 0);
    EXPECT_EQ(prefs().GetInt("MusicVolume", 7), 7);
    EXPECT_EQ(prefs().GetFloat("SoundVolume"), 0.0f);
    EXPECT_EQ(prefs().GetFloat("SoundVolume", 0.5f), 0.5f);
    // The reads above passed defaults for this key; none of them may have created it.
    EXPECT_FALSE(prefs().HasKey("Language"));
}

TEST_F(PlayerPrefsTest, ValuesReachTheEnginesStoreUnderTheirOwnKeys) {
    prefs().SetInt("Arena.GoldBonus", 3);
    prefs().SetFloat("MusicVolume", 0.3f);
    prefs().SetString("Language", "Russian");
    // Visible before any save, under exactly the key given.
    EXPECT_EQ(prefs().GetInt("Arena.GoldBonus"), 3);
    // Reads past the facade, so a prefix or any other change to the key would show here.
    EXPECT_EQ(engine::Prefs::GetInt("Arena.GoldBonus"), 3);
    EXPECT_EQ(engine::Prefs::GetFloat("MusicVolume"), 0.3f);
    EXPECT_EQ(engine::Prefs::GetString("Language"), "Russian");
    EXPECT_TRUE(prefs().HasKey("Language"));
    prefs().DeleteKey("Language");
    EXPECT_FALSE(engine::Prefs::HasKey("Language"));
    prefs().DeleteAll();
    EXPECT_FALSE(engine::Prefs::HasKey("Arena.GoldBonus"));
    EXPECT_FALSE(engine::Prefs::HasKey("MusicVolume"));
}

TEST_F(PlayerPrefsTest, SavedValuesSurviveARestartUnchanged) {
    const fs::path file = tmp_ / "prefs.json";
    engine::Prefs::Install(std::make_unique<engine::PreferenceStore>(file));
    prefs().SetFloat("SoundVolume", 0.1f);
    prefs().SetInt("EyeModeActive", 1);
    prefs().SetString("Language", "English");
    ASSERT_TRUE(prefs().Save());
    // A second store over the same file stands for the restart: what is read below can only have
    // come from the file.
    engine::Prefs::Install(std::make_unique<engine::PreferenceStore>(file));
    // 0.1f has no exact binary form, so exact equality holds only if saving and loading lose no
    // digits that matter to a float.
    EXPECT_EQ(prefs().GetFloat("SoundVolume"), 0.1f);
    EXPECT_EQ(prefs().GetInt("EyeModeActive"), 1);
    EXPECT_EQ(prefs().GetString("Language"), std::optional<std::string>("English"));
}

class SettingsProviderTest : public PlayerPrefsTest {
protected:
    std::unique_ptr<VoPLayerPrefsStorageProvider> Provider() {
        // Each provider owns a storage of its own, so a second one sees only what the first has
        // saved.
        return std::make_unique<VoPLayerPrefsStorageProvider>(std::make_unique<DefaultStorage>(tmp_.path().string()));
    }
    // Goes past the provider to the file, so the tests compare what was written and not what the
    // provider holds in memory.
    std::optional<SaveData> Document() { return DefaultStorage(tmp_.path().string()).Read("settings"); }
};

TEST_F(SettingsProviderTest, AbsentKeysGiveTheDefaultOrNothing) {
    auto p = Provider();
    EXPECT_EQ(p->GetString("Language", "English"), "English");
    EXPECT_EQ(p->GetString("Language"), std::nullopt);
    EXPECT_EQ(p->GetInt("k"), 0);
    EXPECT_EQ(p->GetInt("k", 7), 7);
    EXPECT_EQ(p->GetFloat("f"), 0.0f);
    EXPECT_FALSE(p->HasKey("k"));
}

TEST_F(SettingsProviderTest, NothingIsWrittenBeforeSaveAndSavedValuesReadBack) {
    auto p = Provider();
    p->SetInt("MusicVolume", 4);
    p->SetFloat("SoundVolume", 0.3f);
    p->SetString("Language", "Russian");
    p->SetInt("MusicVolume", 5);  // replaces the earlier member
    EXPECT_EQ(p->GetInt("MusicVolume"), 5);
    EXPECT_FALSE(fs::exists(tmp_ / "settings.dat"));
    ASSERT_TRUE(p->Save());
    // The expected 0.3 is parsed as a double. A float merely widened before writing would be
    // stored as about 0.3000000119 and would not compare equal.
    EXPECT_EQ(Document(), SaveData::parse(R"({"MusicVolume": 5, "SoundVolume": 0.3, "Language": "Russian"})"));

    auto again = Provider();
    EXPECT_EQ(again->GetInt("MusicVolume"), 5);
    EXPECT_EQ(again->GetFloat("SoundVolume"), 0.3f);
    EXPECT_EQ(again->GetString("Language"), std::optional<std::string>("Russian"));
    again->DeleteKey("Language");
    EXPECT_FALSE(again->HasKey("Language"));
}

TEST_F(SettingsProviderTest, DeleteAllThenSaveWritesAnEmptyObject) {
    auto p = Provider();
    p->SetInt("a", 1);
    ASSERT_TRUE(p->Save());
    p->DeleteAll();
    ASSERT_TRUE(p->Save());
    ASSERT_TRUE(fs::exists(tmp_ / "settings.dat"));
    // An empty object is still a document, so the file stays; only writing std::nullopt removes
    // it.
    EXPECT_EQ(Document(), SaveData::object());
}

TEST_F(SettingsProviderTest, ADocumentThatIsNotAnObjectReadsAsEmpty) {
    for (const char* text : {"[1, 2]", "\"text\"", "3", "null"}) {
        SCOPED_TRACE(text);
        logged.clear();
        ASSERT_TRUE(DefaultStorage(tmp_.path().string()).Write("settings", SaveData::parse(text)));
        auto p = Provider();
        // In the array [1, 2] the position 0 exists; it must not pass for a member named "0".
        EXPECT_FALSE(p->HasKey("0"));
        EXPECT_EQ(p->json(), SaveData::object());
        EXPECT_TRUE(Logged("the save document \"settings\" is not an object"));
        p->SetInt("a", 1);
        ASSERT_TRUE(p->Save());
        EXPECT_EQ(Document(), SaveData::parse(R"({"a": 1})"));
    }
}

TEST_F(SettingsProviderTest, MembersOfAnotherKindGiveTheDefault) {
    ASSERT_TRUE(
        DefaultStorage(tmp_.path().string())
            .Write("settings", SaveData::parse(R"({"s": "abc", "d": 2.5, "i": 3, "big": 5000000000, "o": {"x": 1}})")));
    auto p = Provider();
    EXPECT_EQ(p->GetInt("s", 9), 9);
    EXPECT_EQ(p->GetFloat("s", 1.5f), 1.5f);
    // 5000000000 is above the int maximum of 2147483647. Cut to 32 bits it would read as
    // 705032704; the default 9 is expected instead.
    EXPECT_EQ(p->GetInt("big", 9), 9);
    EXPECT_EQ(p->GetInt("d"), 2);  // halves to even
    EXPECT_EQ(p->GetFloat("i"), 3.0f);
    EXPECT_EQ(p->GetString("i"), std::optional<std::string>("3"));
    EXPECT_EQ(p->GetString("o"), std::optional<std::string>("{\"x\":1}"));
    EXPECT_TRUE(Logged("is not a number of that kind"));
}

TEST_F(SettingsProviderTest, AnUnreadableDocumentReadsAsEmptyAndIsKept) {
    {
        // The inner scope closes the stream, so the bytes are in the file before the provider
        // reads it.
        std::ofstream out(tmp_ / "settings.dat", std::ios::binary);
        out << "not a save file";
    }
    auto p = Provider();
    EXPECT_EQ(p->json(), SaveData::object());
    bool kept = false;
    for (const auto& f : platformtest::FilesIn(tmp_.path())) kept = kept || f.rfind("settings.dat.corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
}

}  // namespace
