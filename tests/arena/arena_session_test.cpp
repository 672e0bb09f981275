// The arena run: its wave, score and state, the stored document and when it goes, the start gold and the
// bonus, the record and whether the arena is open, the run's save standing in for the campaign's, and a stored
// run that cannot be read kept aside instead of lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "arena_fixture.h"
#include "model/saves/save.h"
#include "shell/game.h"

namespace {

using namespace arenatest;
using Kestrava::GameData::ArenaSessionState;
using Kestrava::GameData::Save;
namespace fs = std::filesystem;

// Drives a run through ArenaSession's static calls (start, win, lose, store, stop, continue,
// clear) and checks what each leaves in three places: the session in memory, the preferences, and
// the documents in the fixture's folder. StartNew or Continue makes the current session, Store
// writes it, and Stop or Clear ends it, with or without its document. Several tests write
// preferences or raw documents directly, so that they see what the session does with values its
// own setters would not have produced.
class ArenaSessionTest : public ArenaTest {
protected:
    // Starts a new run, so whatever run was current is replaced. The empty shop and enemies
    // records give the tests something to look for when they check whether a win has dropped them.
    // The reference is to the session that StartNew made; do not use it after a Stop.
    ArenaSession& RunAt(int wave, ArenaSessionState state = ArenaSessionState::InPlay) {
        ArenaSession* run = ArenaSession::StartNew();
        run->SetWave(wave);
        run->SetState(state);
        run->Variables()["shop"] = Json::array();
        run->Variables()["enemies"] = Json::array();
        return *run;
    }
    // A failed ASSERT inside a helper returns from the helper only, so the test itself would go on
    // without the slot.
    void StoreSlot(int slot, const Json& record) {
        ASSERT_TRUE(saves->Save(SaveManager::MakeSlotName(Save::Id(), slot), record));
    }
    // A campaign document that opens the arena: the Battle event of node 7 is present and
    // disabled, and the availability check needs nothing else from it.
    static Json OpenedSlot() {
        return Json::parse(R"({"worldMap": {"nodes": {"7": {"events": {"Battle": {"enabled": false}}}}}})");
    }
    // rfind with a start position of 0 can match only at the beginning, so this is a prefix test
    // and any suffix after the prefix counts. Subfolders are not entered.
    int FilesStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder_.path()))
            n += entry.path().filename().string().rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Waves count from 0, so 9 is the tenth and last. Win answers whether the run is over, not whether
// it was won: on a run already lost it still answers true. Once a run has ended, neither call
// changes its wave, state or score.
TEST_F(ArenaSessionTest, WinAndLoseMoveTheRunOnUntilItEnds) {
    struct Case {
        const char* name;
        int wave;
        ArenaSessionState state;
        bool win;  // else a loss
        bool answer;
        int waveAfter;
        ArenaSessionState stateAfter;
        int scoreAfter;
        bool recordsKept;
    };
    // In the first row, Win(10) at wave 8 moves to wave 9 with score 100 + 10 = 110 and drops both
    // records, since they belonged to the wave just finished. In the second row the wave has
    // nowhere to go: it stays 9, the state becomes Won, and the records remain.
    const Case cases[] = {
        {"a win at the ninth wave goes on to the last", 8, ArenaSessionState::InPlay, true, false, 9,
         ArenaSessionState::InPlay, 110, false},
        {"a win at the last wave wins the run", 9, ArenaSessionState::InPlay, true, true, 9, ArenaSessionState::Won,
         110, true},
        {"a win after the end changes nothing", 9, ArenaSessionState::Won, true, true, 9, ArenaSessionState::Won, 100,
         true},
        {"a loss after the end changes nothing", 9, ArenaSessionState::Won, false, false, 9, ArenaSessionState::Won,
         100, true},
        {"a win after a loss changes nothing", 4, ArenaSessionState::Lost, true, true, 4, ArenaSessionState::Lost, 100,
         true},
        {"a loss ends a run in play", 4, ArenaSessionState::InPlay, false, false, 4, ArenaSessionState::Lost, 110,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaSession& run = RunAt(c.wave, c.state);
        run.SetScore(100);
        bool answer = false;
        if (c.win) {
            answer = run.Win(10);
        } else {
            run.Lose(10);
        }
        // Lose gives no answer here, so the loss rows expect the initial false.
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(run.Wave(), c.waveAfter);
        EXPECT_EQ(run.State(), c.stateAfter);
        EXPECT_EQ(run.Score(), c.scoreAfter);
        EXPECT_EQ(run.Variables().contains("shop"), c.recordsKept);
        EXPECT_EQ(run.Variables().contains("enemies"), c.recordsKept);
    }
}

// Stop(true) spares the stored run in just one situation: a session exists, is still in play and
// stands at wave 0. Whatever the arguments, no session is current afterwards.
TEST_F(ArenaSessionTest, StopDeletesTheStoredRunOnlyWhenAskedAndTheRunHadAdvanced) {
    struct Case {
        const char* name;
        bool session;
        int wave;
        ArenaSessionState state;
        bool deleteSave;
        bool kept;
    };
    const Case cases[] = {
        {"the first wave in play is resumed later", true, 0, ArenaSessionState::InPlay, true, true},
        {"a run at the fourth wave is over", true, 3, ArenaSessionState::InPlay, true, false},
        {"a run won is over", true, 0, ArenaSessionState::Won, true, false},
        {"without a run the stored one goes", false, 0, ArenaSessionState::InPlay, true, false},
        {"Stop(false) never deletes", true, 3, ArenaSessionState::InPlay, false, true},
        {"Stop(false) never deletes a won run", true, 9, ArenaSessionState::Won, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaSession& run = RunAt(c.wave, c.state);
        ASSERT_TRUE(run.Store());
        // The first Stop drops the session but leaves its document, so the next one runs with no
        // session at all. The document then goes even though its run was at wave 0 and in play,
        // which would have saved it had the session existed.
        if (!c.session) ArenaSession::Stop(false);
        ArenaSession::Stop(c.deleteSave);
        EXPECT_EQ(ArenaSession::Current(), nullptr);
        EXPECT_EQ(HasRun(), c.kept);
    }
    RunAt(2).Store();
    ArenaSession::Clear();
    EXPECT_EQ(ArenaSession::Current(), nullptr);
    EXPECT_FALSE(HasRun()) << "Clear deletes whatever the state";
}

// The start gold is 1500. A positive bonus is added (1500 + 250 = 1750) while a negative one is
// not subtracted, but the key is removed in each case, a stored 0 included, so nothing is left for
// the next run.
TEST_F(ArenaSessionTest, ANewRunStartsWithTheStartGoldAndTakesThePendingBonusOnce) {
    struct Case {
        const char* name;
        int bonus;
        int gold;
    };
    const Case cases[] = {{"a bonus of 250", 250, 1750}, {"a negative bonus", -40, 1500}, {"no bonus", 0, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().SetInt(ArenaSession::GoldBonusKey, c.bonus);
        ArenaSession* run = ArenaSession::StartNew();
        EXPECT_EQ(run->save().Player().gold(), c.gold);
        EXPECT_EQ(run->Wave(), 0);
        EXPECT_EQ(run->State(), ArenaSessionState::InPlay);
        EXPECT_FALSE(prefs().HasKey(ArenaSession::GoldBonusKey));
        EXPECT_EQ(ArenaSession::StartNew()->save().Player().gold(), 1500) << "the bonus is taken once";
    }
    // The setter filters as well: a negative amount is not stored, and it also clears the 250 put
    // there by the call before.
    ArenaSession::SetGoldBonus(250);
    EXPECT_EQ(prefs().GetInt(ArenaSession::GoldBonusKey, 0), 250);
    ArenaSession::SetGoldBonus(-5);
    EXPECT_FALSE(prefs().HasKey(ArenaSession::GoldBonusKey));
}

// The pending bonus is used up but not added: the gold stays at the stored 333 instead of becoming
// 583.
TEST_F(ArenaSessionTest, ContinueResumesTheStoredRunWithItsOwnGoldAndTakesTheBonus) {
    EXPECT_EQ(ArenaSession::Continue(), nullptr) << "nothing stored";
    ArenaSession& run = RunAt(3);
    run.SetScore(420);
    run.save().Player().SetGold(333);
    ASSERT_TRUE(run.Store());
    // The session is dropped while its document stays, so the values checked below come from the
    // stored run.
    ArenaSession::Stop(false);
    prefs().SetInt(ArenaSession::GoldBonusKey, 250);
    ArenaSession* resumed = ArenaSession::Continue();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(ArenaSession::Current(), resumed);
    EXPECT_EQ(resumed->Wave(), 3);
    EXPECT_EQ(resumed->Score(), 420);
    EXPECT_EQ(resumed->save().Player().gold(), 333);
    EXPECT_FALSE(prefs().HasKey(ArenaSession::GoldBonusKey));
    EXPECT_TRUE(resumed->IsAdvanced());
}

// The range is kept on both sides: SetRecord(-5) writes 0, and a -9 put straight into the
// preferences reads as 0. The default of -1 in the first check tells a stored 0 from a missing
// key.
TEST_F(ArenaSessionTest, TheRecordNeverGoesBelowZero) {
    ArenaSession::SetRecord(-5);
    EXPECT_EQ(prefs().GetInt(ArenaSession::RecordKey, -1), 0);
    prefs().SetInt(ArenaSession::RecordKey, -9);
    EXPECT_EQ(ArenaSession::Record(), 0);
    ArenaSession::SetRecord(3500);
    EXPECT_EQ(ArenaSession::Record(), 3500);
}

// The notice belongs to the call that finds the arena newly open. That call also writes 1 to the
// preference.
TEST_F(ArenaSessionTest, TheArenaOpensFromACampaignSaveOnceAndIsAnsweredFromTheCacheAfterwards) {
    StoreSlot(1, OpenedSlot());
    bool notify = false;
    EXPECT_TRUE(ArenaSession::CheckAvailable(notify));
    EXPECT_TRUE(notify);
    EXPECT_EQ(prefs().GetInt(ArenaSession::IsAvailableKey, -1), 1);
    // Saving no document into the slot takes away what opened the arena, so the second true cannot
    // come from looking at the slots again.
    ASSERT_TRUE(saves->Save(SaveManager::MakeSlotName(Save::Id(), 1), std::nullopt));
    EXPECT_TRUE(ArenaSession::CheckAvailable(notify));
    EXPECT_FALSE(notify) << "from the cache";
}

TEST_F(ArenaSessionTest, AClosedArenaLooksAtTheSlotsOnceARun) {
    prefs().SetInt(ArenaSession::IsAvailableKey, 0);
    // Starts as true so that the false expected below proves that the call writes it.
    bool notify = true;
    EXPECT_FALSE(ArenaSession::CheckAvailable(notify));
    EXPECT_FALSE(notify);
    // This slot would open the arena, but the check above has already looked at the slots and
    // found nothing. SetAvailable does not depend on that look and takes effect at once.
    StoreSlot(0, OpenedSlot());
    EXPECT_FALSE(ArenaSession::IsAvailable()) << "the slots are not looked at again";
    ArenaSession::SetAvailable(true);
    EXPECT_TRUE(ArenaSession::IsAvailable());
    EXPECT_EQ(prefs().GetInt(ArenaSession::IsAvailableKey, -1), 1);
}

TEST_F(ArenaSessionTest, AStoredPreferenceOpensTheArenaWithoutNotice) {
    prefs().SetInt(ArenaSession::IsAvailableKey, 1);
    bool notify = true;
    EXPECT_TRUE(ArenaSession::CheckAvailable(notify));
    EXPECT_FALSE(notify);
}

TEST_F(ArenaSessionTest, WhileARunExistsItsSaveIsTheCurrentOneAndTheCampaignSlotsAreNotWritten) {
    Save* campaign = Save::Current();
    ASSERT_NE(campaign, nullptr);
    EXPECT_TRUE(Kestrava::Game::IsStoryMode());
    ArenaSession* run = ArenaSession::StartNew();
    EXPECT_EQ(Save::Current(), &run->save());
    EXPECT_FALSE(Kestrava::Game::IsStoryMode());
    EXPECT_EQ(run->save().Player().SlotCount(), ArenaSession::SlotCount);
    EXPECT_EQ(run->save().Player().MaxStars(), ArenaSession::MaxStars);
    // The gold goes through Save::Current() on purpose: it must land in the run, giving 1500 + 10
    // = 1510 in the stored document, and leave the campaign's slots unwritten.
    Save::Current()->Player().AddGold(10);
    Save::Current()->Store();
    ASSERT_TRUE(run->Store());
    // Some frames pass before the slots are read, so a write put off to a later frame would be
    // noticed too.
    Frames(3);
    for (int slot = 0; slot < Save::SlotCount; ++slot)
        EXPECT_FALSE(saves->Read(SaveManager::MakeSlotName(Save::Id(), slot))) << "slot " << slot;
    const Json stored = *saves->Read(ArenaSession::SaveName);
    EXPECT_EQ(stored["player"]["gold"], 1510);
    EXPECT_EQ(stored["variables"]["wave"], 0);
    ArenaSession::Stop(false);
    // The same campaign object comes back, so pointers taken before the run still match.
    EXPECT_EQ(Save::Current(), campaign);
    EXPECT_TRUE(Kestrava::Game::IsStoryMode());
}

TEST_F(ArenaSessionTest, TheCurrentHeroIsTheRunsOneEvenWhenNoSaveWasReadBeforeTheRun) {
    // A program that starts at the arena makes its run before anything reads the campaign's save: the offers
    // and cards that ask for the current hero still find the run's hero.
    ArenaSession* run = ArenaSession::StartNew();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Kestrava::GameData::Player::Current(), &run->save().Player());
    EXPECT_EQ(Save::Current(), &run->save());
    ArenaSession::Stop(false);
    EXPECT_EQ(Kestrava::GameData::Player::Current(), &Save::Current()->Player());
}

TEST_F(ArenaSessionTest, AStoredRunThatCannotBeDecryptedIsKeptAsideAndANewRunLeavesIt) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Continue reads it.
    std::ofstream(folder_ / "Arena.dat", std::ios::binary) << "not a save at all";
    EXPECT_EQ(ArenaSession::Continue(), nullptr);
    EXPECT_TRUE(Logged("\"Arena\" cannot be read"));
    EXPECT_EQ(FilesStartingWith("Arena.dat.corrupt"), 1);
    ASSERT_NE(ArenaSession::StartNew(), nullptr);
    ASSERT_TRUE(ArenaSession::Current()->Store());
    // Clear deletes the new run's document under the normal name. The file set aside has another
    // name and must survive.
    ArenaSession::Clear();
    EXPECT_EQ(FilesStartingWith("Arena.dat.corrupt"), 1) << "the unreadable run is never deleted";
}

// Here the document can be read but is not shaped like a run: an array, a player that is no
// object, or variables that are text. It is moved to a name of its own, so the normal name is free
// again and Continue answers null.
TEST_F(ArenaSessionTest, AStoredDocumentThatIsNoRunIsKeptAsideAsADocumentOfItsOwn) {
    const Json cases[] = {Json::parse("[1, 2, 3]"), Json::parse(R"({"player": 5})"),
                          Json::parse(R"({"player": {}, "variables": "wave 3"})")};
    for (const Json& stored : cases) {
        SCOPED_TRACE(stored.dump());
        ASSERT_TRUE(saves->Save(ArenaSession::SaveName, stored));
        EXPECT_EQ(ArenaSession::Continue(), nullptr);
        EXPECT_FALSE(HasRun());
        ASSERT_NE(ArenaSession::StartNew(), nullptr);
        EXPECT_TRUE(ArenaSession::Current()->Store());
        // The new run's document stays stored, and the next case overwrites it. It is a valid run,
        // so it is not set aside, and three cases give exactly three files.
        ArenaSession::Stop(false);
    }
    EXPECT_TRUE(Logged("kept aside as the document \"Arena-unreadable-"));
    EXPECT_EQ(FilesStartingWith("Arena-unreadable-"), 3);
    // A new run straight over such a document keeps it aside too.
    ASSERT_TRUE(saves->Save(ArenaSession::SaveName, cases[0]));
    // No Continue comes first this time: StartNew must itself move the unusable document away
    // before a Store could overwrite it.
    ArenaSession::StartNew();
    EXPECT_EQ(FilesStartingWith("Arena-unreadable-"), 4);
}

// The values are written straight into the variables, past the setters, as an edited document
// could hold them. The wave is clamped at both ends (57 to 9, -3 to 0), an unknown state falls
// back to InPlay, and a score that is text reads as 0.
TEST_F(ArenaSessionTest, NumbersOutOfRangeInTheRecordReadWithinTheirRange) {
    ArenaSession* run = ArenaSession::StartNew();
    run->Variables()["wave"] = 57;
    run->Variables()["state"] = 9;
    EXPECT_EQ(run->Wave(), 9);
    EXPECT_EQ(run->State(), ArenaSessionState::InPlay);
    run->Variables()["wave"] = -3;
    run->Variables()["score"] = "lots";
    EXPECT_EQ(run->Wave(), 0);
    EXPECT_EQ(run->Score(), 0);
}

}  // namespace
