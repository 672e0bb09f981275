// Campaign saves through the save manager: each slot created, stored, read back and deleted; one write per
// frame however often a save is stored; writing held while switched off; failed writes kept; documents
// written to the slot they were stored for; unreadable slots kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "framework/ref_count.h"
#include "framework/storage/default_storage.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::Json;
using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;
using platformtest::FilesIn;
using platformtest::TempFolder;

// Files on disk under a temporary folder, with each write counted and writes refused on demand.
class CountingStorage final : public VoTech::SaveStorage {
public:
    explicit CountingStorage(const fs::path& dir) : files_(dir.string()) {}
    std::optional<VoTech::SaveData> Read(std::string_view name) override { return files_.Read(name); }
    bool Write(std::string_view name, const std::optional<VoTech::SaveData>& data) override {
        ++writes[std::string(name)];
        if (failing) return false;
        return files_.Write(name, data);
    }
    std::map<std::string, int> writes;
    bool failing = false;

private:
    VoTech::DefaultStorage files_;
};

class SaveManagerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = SaveManager::current();
        ASSERT_NE(manager, nullptr);
        auto counting = std::make_unique<CountingStorage>(tmp_.path());
        storage = counting.get();
        manager->UseStorage(std::move(counting));
    }
    void SelectSlot(int slot) {
        manager->SetCurrentSlot(slot);
        manager->ReloadSlotData();
    }
    bool HasFile(std::string_view name) const { return fs::exists(tmp_ / (std::string(name) + ".dat")); }
    static Json WithoutDate(Json record) {
        record["player"].erase("dateSaved");
        return record;
    }

    TempFolder tmp_;
    SaveManager* manager = nullptr;
    CountingStorage* storage = nullptr;
};

TEST_F(SaveManagerTest, EachSlotIsCreatedStoredReadBackAndDeleted) {
    for (int slot = 0; slot < Save::SlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const std::string name = std::to_string(slot) + "-Save";
        SelectSlot(slot);
        Save* save = Save::Current();
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->Player().level(), 1);
        EXPECT_EQ(save->Player().DateSaved(), Kestrava::GameData::Player::NeverSaved());
        EXPECT_EQ(Save::PeekSaveAtSlot(slot), nullptr);

        save->Player().SetGold(100 + slot);
        save->Progress().InitializeDifficulty(2);
        save->Variables().SetFlag("metTheFerryman", true);
        save->WorldMap().SetEnabled("harbour", true);
        save->Store();
        EXPECT_FALSE(HasFile(name));
        Frames(1);
        ASSERT_TRUE(HasFile(name));
        const Json written = save->ToElementary();

        // Read back both ways: peeked straight from the file, and as the current save after a reload.
        auto peeked = Save::PeekSaveAtSlot(slot);
        ASSERT_NE(peeked, nullptr);
        EXPECT_TRUE(peeked->IsLocal());
        EXPECT_EQ(peeked->Player().gold(), 100 + slot);
        Save::Reload();
        Save* again = Save::Current();
        EXPECT_EQ(again->Player().gold(), 100 + slot);
        EXPECT_NE(again->Player().DateSaved(), Kestrava::GameData::Player::NeverSaved());
        EXPECT_EQ(WithoutDate(again->ToElementary()), WithoutDate(written));

        // Deleting the slot leaves it empty, and the current save a new game.
        EXPECT_TRUE(manager->Save(SaveManager::MakeSlotName(Save::Id(), slot), std::nullopt));
        manager->ReloadSlotData();
        EXPECT_FALSE(HasFile(name));
        EXPECT_EQ(Save::PeekSaveAtSlot(slot), nullptr);
        EXPECT_EQ(Save::Current()->Player().gold(), 0);
    }
}

TEST_F(SaveManagerTest, TheRecordHoldsTheFourPartsInOrder) {
    Save* save = Save::Current();
    save->Store();
    Frames(1);
    auto stored = storage->Read("0-Save");
    ASSERT_TRUE(stored);
    std::vector<std::string> keys;
    for (auto it = stored->begin(); it != stored->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"player", "progress", "variables", "worldMap"}));
}

TEST_F(SaveManagerTest, ThreeStoresInOneFrameGiveOneWrite) {
    Save* save = Save::Current();
    save->Store();
    save->Player().SetGold(5);
    save->Store();
    save->Store();
    EXPECT_EQ(manager->pendingCount(), 1u);
    Frames(1);
    EXPECT_EQ(storage->writes["0-Save"], 1);
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 5);
    Frames(2);
    EXPECT_EQ(storage->writes["0-Save"], 1);
}

TEST_F(SaveManagerTest, WritingSwitchedOffHoldsTheQueueUntilItIsSwitchedOn) {
    manager->SetStoreEnabled(false);
    Save::Current()->Store();
    Frames(3);
    EXPECT_EQ(storage->writes["0-Save"], 0);
    EXPECT_TRUE(manager->IsPending(Save::Current()));
    manager->SetStoreEnabled(true);
    EXPECT_EQ(storage->writes["0-Save"], 0);
    Frames(1);
    EXPECT_EQ(storage->writes["0-Save"], 1);
    EXPECT_EQ(manager->pendingCount(), 0u);
}

TEST_F(SaveManagerTest, ClearingTheQueueWritesWhatIsPendingFirst) {
    manager->SetStoreEnabled(false);
    Save::Current()->Player().SetGold(40);
    Save::Current()->Store();
    manager->ClearPending();
    EXPECT_EQ(manager->pendingCount(), 0u);
    ASSERT_NE(Save::PeekSaveAtSlot(0), nullptr);
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 40);
}

TEST_F(SaveManagerTest, AFailedWriteIsLoggedAndStaysQueuedForTheNextFrame) {
    storage->failing = true;
    Save::Current()->Player().SetGold(7);
    Save::Current()->Store();
    Frames(1);
    EXPECT_EQ(storage->writes["0-Save"], 1);
    EXPECT_TRUE(manager->IsPending(Save::Current()));
    EXPECT_TRUE(Logged("could not write 0-Save"));
    EXPECT_FALSE(HasFile("0-Save"));
    storage->failing = false;
    Frames(1);
    EXPECT_EQ(storage->writes["0-Save"], 2);
    EXPECT_FALSE(manager->IsPending(Save::Current()));
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 7);
}

TEST_F(SaveManagerTest, ASaveIsWrittenToTheSlotItWasStoredFor) {
    SelectSlot(0);
    Save::Current()->Player().SetGold(11);
    Save::Current()->Store();
    manager->SetCurrentSlot(1);
    Frames(1);
    EXPECT_TRUE(HasFile("0-Save"));
    EXPECT_FALSE(HasFile("1-Save"));
}

TEST_F(SaveManagerTest, ChangingSlotWritesTheOldSlotsPendingSaveBeforeReading) {
    SelectSlot(0);
    Save::Current()->Player().SetGold(21);
    Save::Current()->Store();
    SelectSlot(1);
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 21);
    EXPECT_EQ(Save::Current()->Player().gold(), 0);
    Frames(1);
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 21);
    EXPECT_FALSE(HasFile("1-Save"));
}

TEST_F(SaveManagerTest, PeekedAndArenaSavesAreNeverWritten) {
    Save::Current()->Store();
    Frames(1);
    auto peeked = Save::PeekSaveAtSlot(0);
    ASSERT_NE(peeked, nullptr);
    peeked->Store();
    EXPECT_EQ(manager->pendingCount(), 0u);

    struct Session final : ArenaSession {
        Save own{true, 0, 0};
        Save& save() override { return own; }
    } session;
    ArenaSession::SetCurrent(&session);
    EXPECT_EQ(Save::Current(), &session.own);
    EXPECT_EQ(Kestrava::Tome1::GameData::Player::Current(), &session.own.Player());
    Save::Current()->Store();
    EXPECT_EQ(manager->pendingCount(), 0u);
    ArenaSession::SetCurrent(nullptr);
    EXPECT_NE(Save::Current(), &session.own);
}

TEST_F(SaveManagerTest, AnUnreadableSlotIsKeptAsideAndReadsAsEmpty) {
    {
        std::ofstream broken(tmp_ / "1-Save.dat", std::ios::binary);
        broken << "not a save at all";
    }
    EXPECT_EQ(Save::PeekSaveAtSlot(1), nullptr);
    SelectSlot(1);
    EXPECT_EQ(Save::Current()->Player().level(), 1);
    Save::Current()->Store();
    Frames(1);
    int keptAside = 0;
    for (const auto& f : FilesIn(tmp_.path())) keptAside += f.rfind("1-Save.dat.corrupt-", 0) == 0;
    EXPECT_EQ(keptAside, 1);
    EXPECT_NE(Save::PeekSaveAtSlot(1), nullptr);
}

TEST_F(SaveManagerTest, OnlySlottedDocumentsCanBeRegisteredForSlotReloads) {
    struct Settings final : Kestrava::GameData::IPersistentData {
        std::string DataId() const override { return "Settings"; }
        bool HasSlot() const override { return false; }
        bool IsLocal() const override { return false; }
        Json ToElementary() override { return Json::object(); }
        void FromElementary(const Json&) override {}
    } settings;
    try {
        manager->AddSlot(&settings);
        FAIL() << "no error";
    } catch (const VoTech::InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Provided data is not slotted");
    }
    manager->Save(&settings);
    Frames(1);
    EXPECT_EQ(storage->writes["Settings"], 1);
}

}  // namespace
