// Campaign saves through the save manager: each slot created, stored, read back and deleted; one write per
// frame however often a save is stored; writing held while switched off, also across a reload or a slot change;
// failed writes kept and retried after growing pauses; documents written to the slot they were stored for;
// unreadable slots kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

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

// Files on disk under a temporary folder, with each write counted, writes refused and reads broken on demand.
class CountingStorage final : public VoTech::SaveStorage {
public:
    explicit CountingStorage(const fs::path& dir) : files_(dir.string()) {}
    std::optional<VoTech::SaveData> Read(std::string_view name) override {
        // Breaks the read before the files are touched, which lets a test see what a load leaves
        // behind when it ends in an exception.
        if (throwing) throw std::runtime_error("the storage broke");
        return files_.Read(name);
    }
    bool Write(std::string_view name, const std::optional<VoTech::SaveData>& data) override {
        // Counted before the refusal below, so the number is of attempts, not successes; the retry
        // test reads its timing from this.
        ++writes[std::string(name)];
        if (failing) return false;
        return files_.Write(name, data);
    }
    // Looking up a name that was never written adds it with 0, so tests can compare with 0 without
    // checking for the entry first.
    std::map<std::string, int> writes;
    bool failing = false;
    bool throwing = false;

private:
    VoTech::DefaultStorage files_;
};

class SaveManagerTest : public enginetest::EngineTest {
protected:
    // The base class has to be set up before the manager is looked up, and the storage is
    // exchanged before any test body touches a save, so what the tests write lands in the
    // temporary folder.
    void SetUp() override {
        EngineTest::SetUp();
        manager = SaveManager::current();
        ASSERT_NE(manager, nullptr);
        auto counting = std::make_unique<CountingStorage>(tmp_.path());
        // Kept before the move because the manager owns the storage from then on; the pointer only
        // serves to switch faults on and to read the counts.
        storage = counting.get();
        manager->UseStorage(std::move(counting));
    }
    // Setting the number alone leaves the current save as it was; the reload is what exchanges its
    // content. Tests about the gap between the two steps call the first one directly.
    void SelectSlot(int slot) {
        manager->SetCurrentSlot(slot);
        manager->ReloadSlotData();
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int LoggedCount(const std::string& part) const {
        int n = 0;
        for (const std::string& line : logged) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // The frames it took until the condition held; -1 after `limit` frames.
    template <class Condition>
    int RunFramesUntil(Condition condition, int limit) {
        // The condition is tested before each frame, so one that already holds gives 0 and runs no
        // frame; the test after the loop covers the last frame.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return i;
            Frames(1);
        }
        return condition() ? limit : -1;
    }
    bool HasFile(std::string_view name) const { return fs::exists(tmp_ / (std::string(name) + ".dat")); }
    // Takes the record by value, so the date is erased from a copy and the caller's record stays
    // whole.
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
        // An empty slot still gives a playable new game as the current save, but nothing is stored
        // for it, so peeking finds nothing.
        EXPECT_EQ(Save::PeekSaveAtSlot(slot), nullptr);

        save->Player().SetGold(100 + slot);
        save->Progress().InitializeDifficulty(2);
        save->Variables().SetFlag("metTheFerryman", true);
        save->WorldMap().SetEnabled("harbour", true);
        save->Store();
        // Storing only queues the save; the file appears when the next frame runs.
        EXPECT_FALSE(HasFile(name));
        Frames(1);
        ASSERT_TRUE(HasFile(name));
        // Taken from memory before the reload, so the comparison further down sets what was read
        // from disk against what was held.
        const Json written = save->ToElementary();

        // Read back both ways: peeked straight from the file, and as the current save after a reload.
        auto peeked = Save::PeekSaveAtSlot(slot);
        ASSERT_NE(peeked, nullptr);
        EXPECT_TRUE(peeked->IsLocal());
        EXPECT_EQ(peeked->Player().gold(), 100 + slot);
        Save::Reload();
        // Fetched anew after the reload; the earlier pointer is not used again.
        Save* again = Save::Current();
        EXPECT_EQ(again->Player().gold(), 100 + slot);
        EXPECT_NE(again->Player().DateSaved(), Kestrava::GameData::Player::NeverSaved());
        EXPECT_EQ(WithoutDate(again->ToElementary()), WithoutDate(written));

        // Deleting the slot leaves it empty, and the current save a new game.
        EXPECT_TRUE(manager->Save(SaveManager::MakeSlotName(Save::Id(), slot), std::nullopt));
        // Deleting removes only what is stored. The save in memory would keep its gold without
        // this reload.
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
    // Reads the storage directly, past the save classes, to see the record as it was written.
    auto stored = storage->Read("0-Save");
    ASSERT_TRUE(stored);
    std::vector<std::string> keys;
    for (auto it = stored->begin(); it != stored->end(); ++it) keys.push_back(it.key());
    // Comparing the whole list also catches a part that is missing or added.
    EXPECT_EQ(keys, (std::vector<std::string>{"player", "progress", "variables", "worldMap"}));
}

TEST_F(SaveManagerTest, ThreeStoresInOneFrameGiveOneWrite) {
    Save* save = Save::Current();
    save->Store();
    // Changed after the first store, so the value read back shows that the one write holds the
    // later state.
    save->Player().SetGold(5);
    save->Store();
    save->Store();
    EXPECT_EQ(manager->pendingCount(), 1u);
    Frames(1);
    EXPECT_EQ(storage->writes["0-Save"], 1);
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 5);
    // Further frames must write nothing more: the save left the queue with its write.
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
    // Switching writing on does not write by itself; the queue waits for the next frame.
    EXPECT_EQ(storage->writes["0-Save"], 0);
    Frames(1);
    EXPECT_EQ(storage->writes["0-Save"], 1);
    EXPECT_EQ(manager->pendingCount(), 0u);
}

TEST_F(SaveManagerTest, ClearingTheQueueWritesWhatIsPendingFirst) {
    manager->SetStoreEnabled(false);
    Save::Current()->Player().SetGold(40);
    Save::Current()->Store();
    // Writes even while writing is switched off, since dropping the entry would lose the 40 gold.
    // The count is checked before the peek because a save still in the queue can be peeked as
    // well.
    manager->ClearPending();
    EXPECT_EQ(manager->pendingCount(), 0u);
    ASSERT_NE(Save::PeekSaveAtSlot(0), nullptr);
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 40);
}

TEST_F(SaveManagerTest, AFailingWriteIsRetriedAfterGrowingPausesAndLoggedOncePerStreak) {
    storage->failing = true;
    Save::Current()->Player().SetGold(7);
    Save::Current()->Store();
    Frames(1);
    EXPECT_EQ(storage->writes["0-Save"], 1);
    EXPECT_TRUE(manager->IsPending(Save::Current()));
    EXPECT_TRUE(manager->writeFailing());
    EXPECT_TRUE(Logged("could not write 0-Save"));
    EXPECT_FALSE(HasFile("0-Save"));
    // Each pause doubles: the tries come 0.5, 1, 2 and 4 seconds apart (at 60 frames a second).
    std::vector<std::int64_t> tries;
    // Eight seconds are 480 frames. The tries fall near frames 30, 90, 210 and 450, and a fifth
    // would come well after the end, so exactly four are expected.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        const int before = storage->writes["0-Save"];
        Frames(1);
        // The loop starts right after the first failed write, so this is the number of frames
        // since then.
        if (storage->writes["0-Save"] > before) tries.push_back(frame + 1);
    }
    ASSERT_EQ(tries.size(), 4u);
    // One frame of tolerance allows for the rounding of summed frame times.
    EXPECT_NEAR(tries[0], 30, 1);
    EXPECT_NEAR(tries[1] - tries[0], 60, 1);
    EXPECT_NEAR(tries[2] - tries[1], 120, 1);
    EXPECT_NEAR(tries[3] - tries[2], 240, 1);
    EXPECT_EQ(LoggedCount("could not write 0-Save"), 1);

    storage->failing = false;
    // The last try was about 30 frames ago. If the pause doubles again, to 8 seconds, the next is
    // about 450 frames away, well within the limit of 600.
    ASSERT_GE(RunFramesUntil([&] { return !manager->IsPending(Save::Current()); }, 60 * 10), 0);
    EXPECT_FALSE(manager->writeFailing());
    // Five is the first write and the four retries counted above.
    EXPECT_TRUE(Logged("saves are written again after 5 failed attempt(s)"));
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 7);

    // A new streak is logged again, and its first pause is the shortest again.
    storage->failing = true;
    Save::Current()->Store();
    Frames(1);
    EXPECT_EQ(LoggedCount("could not write 0-Save"), 2);
    const int before = storage->writes["0-Save"];
    // The shortest pause is about 30 frames and the one after it 60, so 31 frames have room for
    // exactly one retry. A pause carried over from the earlier streak would give none.
    Frames(31);
    EXPECT_EQ(storage->writes["0-Save"], before + 1);
}

TEST_F(SaveManagerTest, ASaveIsWrittenToTheSlotItWasStoredFor) {
    SelectSlot(0);
    Save::Current()->Player().SetGold(11);
    Save::Current()->Store();
    // Only the slot number changes, with the save still in the queue. The write must go by the
    // slot noted when it was stored, not by the one current when the frame runs.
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
    // No frame has run since the store, so the slot change itself must have kept the old save's
    // gold.
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 21);
    EXPECT_EQ(Save::Current()->Player().gold(), 0);
    Frames(1);
    EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), 21);
    // Moving to an empty slot makes a new game in memory but stores nothing for it.
    EXPECT_FALSE(HasFile("1-Save"));
}

TEST_F(SaveManagerTest, ASaveStoredAgainAfterASlotChangeWithoutAReloadGoesOnlyToItsOwnSlot) {
    SelectSlot(1);
    Save::Current()->Player().SetGold(3);
    Save::Current()->Store();
    manager->SetCurrentSlot(0);
    // The current slot is 0 by now, but this save was loaded for slot 1. Storing it again must
    // meet its earlier entry in the queue, not add a second one under the new slot.
    Save::Current()->Store();
    EXPECT_EQ(manager->pendingCount(), 1u);
    Frames(1);
    EXPECT_TRUE(HasFile("1-Save"));
    EXPECT_FALSE(HasFile("0-Save"));
}

// While writing is off (a battle), letting go of the current save, or changing the slot, writes nothing: what
// the save held waits in the queue, reads back as the slot's content, and is written once writing is on.
TEST_F(SaveManagerTest, ReleasingOrReloadingWhileWritingIsOffWritesNothingAndLosesNothing) {
    struct Case {
        const char* name;
        bool changeSlot;
    };
    for (const Case& c : {Case{"reload", false}, Case{"slot change", true}}) {
        SCOPED_TRACE(c.name);
        SelectSlot(0);
        manager->SetStoreEnabled(false);
        // The slot was written in the round before, so the counts start afresh here.
        storage->writes.clear();
        // The amounts differ between the rounds, so gold left over from the first cannot satisfy
        // the second.
        Save::Current()->Player().SetGold(c.changeSlot ? 60 : 50);
        Save::Current()->Store();
        if (c.changeSlot) SelectSlot(1);
        else Save::Reload();
        Frames(2);
        EXPECT_EQ(storage->writes["0-Save"], 0);
        EXPECT_FALSE(HasFile("0-Save"));
        // There is no file yet, as checked just above, so this content can only come from the
        // queue.
        ASSERT_NE(Save::PeekSaveAtSlot(0), nullptr);
        EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), c.changeSlot ? 60 : 50);
        // Only after a reload is slot 0 still the current one; after the slot change the current
        // save belongs to slot 1.
        if (!c.changeSlot) { EXPECT_EQ(Save::Current()->Player().gold(), 50); }
        manager->SetStoreEnabled(true);
        Frames(1);
        EXPECT_EQ(storage->writes["0-Save"], 1);
        EXPECT_EQ(manager->pendingCount(), 0u);
        ASSERT_TRUE(HasFile("0-Save"));
        EXPECT_EQ(Save::PeekSaveAtSlot(0)->Player().gold(), c.changeSlot ? 60 : 50);
        // Deletes the slot so that the next round again starts without a file, which its check
        // before writing depends on.
        EXPECT_TRUE(manager->Save(SaveManager::MakeSlotName(Save::Id(), 0), std::nullopt));
    }
}

TEST_F(SaveManagerTest, PeekedAndArenaSavesAreNeverWritten) {
    Save::Current()->Store();
    Frames(1);
    auto peeked = Save::PeekSaveAtSlot(0);
    ASSERT_NE(peeked, nullptr);
    // A peeked save is a copy for looking at; queueing it could overwrite the slot with old
    // content.
    peeked->Store();
    EXPECT_EQ(manager->pendingCount(), 0u);

    ArenaSession* session = ArenaSession::StartNew();
    // The arena session brings its own save, which takes over as the current one, and the current
    // player follows it. Storing it is accepted but queues nothing.
    Save* own = &session->save();
    EXPECT_EQ(Save::Current(), own);
    EXPECT_EQ(Kestrava::Tome1::GameData::Player::Current(), &own->Player());
    Save::Current()->Store();
    EXPECT_EQ(manager->pendingCount(), 0u);
    ArenaSession::Stop(false);
    // After the stop the pointer is only compared, never followed, as the session that held the
    // save has ended.
    EXPECT_NE(Save::Current(), own);
}

TEST_F(SaveManagerTest, AnUnreadableSlotIsKeptAsideAndReadsAsEmpty) {
    {
        // The inner block closes the stream, so the text is on disk before the slot is read.
        std::ofstream broken(tmp_ / "1-Save.dat", std::ios::binary);
        broken << "not a save at all";
    }
    EXPECT_EQ(Save::PeekSaveAtSlot(1), nullptr);
    SelectSlot(1);
    EXPECT_EQ(Save::Current()->Player().level(), 1);
    Save::Current()->Store();
    Frames(1);
    int keptAside = 0;
    // Searching backwards from position 0 can only match at the start of the name, and each match
    // adds 1.
    for (const auto& f : FilesIn(tmp_.path())) keptAside += f.rfind("1-Save.dat.corrupt-", 0) == 0;
    // The slot is read twice, by the peek and by the slot change, yet only one file may be set
    // aside.
    EXPECT_EQ(keptAside, 1);
    // The new game was written under the ordinary name and reads normally, so the broken content
    // does not block the slot.
    EXPECT_NE(Save::PeekSaveAtSlot(1), nullptr);
}

TEST_F(SaveManagerTest, OnlySlottedDocumentsCanBeRegisteredForSlotReloads) {
    // The smallest document without a slot: it holds nothing and exists to be refused here and
    // then saved by its plain name.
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
    } catch (const VoTech::InvalidOperationError& e) { EXPECT_STREQ(e.what(), "Provided data is not slotted"); }
    // A document without a slot may still be saved; it is written under its id alone, with no slot
    // number in front.
    manager->Save(&settings);
    Frames(1);
    EXPECT_EQ(storage->writes["Settings"], 1);
}

TEST_F(SaveManagerTest, ASaveWhoseReadFailsLeavesNoRegistrationBehind) {
    // Loads the current save while the storage still works, so that the failure below concerns a
    // second one.
    ASSERT_NE(Save::Current(), nullptr);
    storage->throwing = true;
    // The exception has to reach the caller, and the half-made save must be out of the manager's
    // list by then.
    EXPECT_THROW(Save::Load(), std::runtime_error);
    storage->throwing = false;
    // The slot change refills the registered saves: none of them may be the one that was never kept (the
    // address sanitizer reports a read of it).
    SelectSlot(1);
    Save* save = Save::Current();
    ASSERT_NE(save, nullptr);
    save->Player().AddGold(5);
    save->Store();
    Frames(1);
    // One write shows that the surviving save is still registered, moved to slot 1 and can be
    // stored as usual.
    EXPECT_EQ(storage->writes["1-Save"], 1);
}

}  // namespace
