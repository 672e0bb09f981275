// The battle event on a node: its danger icon follows the hero's army; firing runs its hook, asks before a
// difficult battle on the easiest difficulty and hands the node, the event and the checkpoint to the battle;
// a victory completes it when its hook first pauses (or once the hook has ended, with processManual) and
// stores the save after the hook; a defeat counts the run, offers the lower difficulty and pays or hints.
#include <gtest/gtest.h>

#include "battle/battle_hand_over.h"
#include "campaign/events/battle_rules.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "tests/campaign/events_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::BattleEvent;
using Kestrava::GameData::Save;

// Each test drives the event's routines by hand: StartRoutine runs the coroutine up to its first
// pause and returns a handle, and frames are then stepped until that handle has finished. The
// `battle` pointer is looked up in the loaded scene and is not owned here.
class BattleEventTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        // Nothing is written during the test: what was stored stays queued.
        Kestrava::GameData::SaveManager::current()->SetStoreEnabled(false);
    }
    // `fields` is raw JSON spliced into the event's object, so it is a list of members without
    // braces and may be empty. Meadow and the mill's Shop start disabled, which makes it visible
    // when the battle opens them; the mill itself is the camp that only holds Shop.
    void LoadBattle(const std::string& fields) {
        Load(Camp("forest", Event("Battle", "BattleEvent", fields)) + "," + Camp("meadow", "", false) + "," +
             Camp("mill", Event("Shop", "NodeEvent", R"("startEnabled": false)"), true));
        battle = E<BattleEvent>("forest", "Battle");
        ASSERT_NE(battle, nullptr);
    }
    // Has no trailing comma, so it has to come last, after fields that end in ", ".
    static constexpr const char* Opens =
        R"("enableNodes": [{"ref": "meadow"}], "enableEvents": [{"ref": "mill/Shop"}])";
    // Because storing is switched off in SetUp, the queue is not drained, and a true answer means
    // that a store was asked for earlier in the test.
    bool Pending() { return Kestrava::GameData::SaveManager::current()->IsPending(Save::Current()); }
    // The danger icon's animation, by its name in the bundle; empty when it shows none.
    std::string IconShown() {
        VoTech::VoSprite* sprite = battle->battleIcon();
        if (!sprite || !sprite->spriteBundle()) return {};
        // Apply comes before the animation is read, so a test can check the icon right after a
        // change without stepping a frame.
        sprite->Apply();
        auto shown = sprite->currentAnimation();
        // The sprite yields only the animation itself, so its name is found by comparing it with
        // the entries of the bundle.
        for (const auto& [name, animation] : sprite->spriteBundle()->EnumerateAnimations())
            if (shown && animation == shown) return name;
        return {};
    }

    BattleEvent* battle = nullptr;
};

// The first expectation goes through DangerIcon with the player's real army power: a battle power
// of 0 gives icon_battle_1 against an army, but icon_battle_5 when the army power is 0, and the
// test need not know which holds.
TEST_F(BattleEventTest, TheDangerIconGradesTheBattleAgainstTheArmyAndFollowsIt) {
    LoadBattle(R"("battlePower": 0)");
    Frames(1);
    auto& player = Save::Current()->Player();
    EXPECT_EQ(battle->battleIcon()->object()->name(), "Icon");
    EXPECT_EQ(IconShown(), Kestrava::BattleRules::DangerIcon(0, player.ArmyPower()));
    // Large enough for the top grade against any army below about 769 million, since 1e9 / 1.3 is
    // the limit.
    battle->battlePower = 1e9f;
    // The army itself is unchanged; firing the event by hand shows that the handler grades again
    // with the present battlePower.
    player.EquippedArmyChanged.Fire(player);
    EXPECT_EQ(IconShown(), "icon_battle_5") << "the icon follows the army while the event shows";
    EXPECT_EQ(battle->GetSpotSprite(), "spot_battle");
    battle->isBoss = true;
    EXPECT_EQ(battle->GetSpotSprite(), "spot_battle_boss");
}

// The checks before FramesUntil all describe the moment of the hook's first pause, with no frame
// stepped; those after it describe the finished routine. Moving one across that line changes what
// it proves.
TEST_F(BattleEventTest, AVictoryCompletesTheEventWhenItsHookFirstPausesAndStoresAfterTheHook) {
    LoadBattle(std::string(R"("onComplete": "Celebrate", )") + Opens);
    // A run above 0 and a waiting flag are set first, so that the victory's reset of both can be
    // seen.
    Save::Current()->Progress().consecutiveLosses = 3;
    Save::Current()->Variables().Data()["dungeonEventsWait"] = true;
    engine::WaitHandle done = battle->StartRoutine(battle->ProcessNotification(nlohmann::json{{"win", true}}));
    EXPECT_EQ(story->steps, std::vector<std::string>{"start Battle"}) << "the hook's first step runs at once";
    EXPECT_FALSE(battle->isEnabled()) << "completed as the hook first paused";
    EXPECT_TRUE(N("meadow")->isEnabled());
    EXPECT_TRUE(E<Kestrava::NodeEvent>("mill", "Shop")->isEnabled());
    EXPECT_EQ(Save::Current()->Progress().consecutiveLosses, 0);
    // The key has to be gone from the data, not merely false.
    EXPECT_FALSE(Save::Current()->Variables().Data().contains("dungeonEventsWait"));
    EXPECT_FALSE(Pending()) << "not stored while the hook runs";
    // FramesUntil reports a condition not met within the limit as a negative number, hence the
    // comparison with 0.
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 20), 0);
    // The middle entry is written by the hook as it resumes: "completed yes" confirms from inside
    // the hook that completion did not wait for its end.
    EXPECT_EQ(story->steps, (std::vector<std::string>{"start Battle", "paused, completed yes", "end"}));
    EXPECT_TRUE(Pending()) << "stored after the hook";
}

TEST_F(BattleEventTest, AHookThatTakesTheCompletionOverCompletesOnceItHasEnded) {
    LoadBattle(std::string(R"("onComplete": "CelebrateManually", )") + Opens);
    // A bare "+" is the short form of a victory, without gold or round, so this test also covers
    // the notification that is not an object.
    engine::WaitHandle done = battle->StartRoutine(battle->ProcessNotification(nlohmann::json("+")));
    // At this same point an ordinary hook would already have disabled the event; here both the
    // event and the nodes it opens wait for the hook's last step.
    EXPECT_TRUE(battle->isEnabled());
    EXPECT_FALSE(N("meadow")->isEnabled());
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 20), 0);
    EXPECT_EQ(story->steps, (std::vector<std::string>{"start Battle", "paused, completed no", "end"}));
    EXPECT_FALSE(battle->isEnabled());
    EXPECT_TRUE(N("meadow")->isEnabled());
    // Completed once per loaded scene: an event opened again by the story stays open.
    battle->SetEnabled(true);
    battle->ProcessComplete();
    EXPECT_TRUE(battle->isEnabled());
}

// stayEnabled spares only the event itself. The listed nodes still open and the save is still
// stored, even though there is no hook whose end could trigger it.
TEST_F(BattleEventTest, AnEventThatStaysEnabledOpensWhatItListsWithoutAHook) {
    LoadBattle(std::string(R"("stayEnabled": true, )") + Opens);
    engine::WaitHandle done = battle->StartRoutine(battle->ProcessNotification(nlohmann::json{{"win", true}}));
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 5), 0);
    EXPECT_TRUE(battle->isEnabled());
    EXPECT_TRUE(N("meadow")->isEnabled());
    EXPECT_TRUE(Pending());
}

TEST_F(BattleEventTest, ASecondDefeatOffersTheLowerDifficultyAndTakingItPaysTheCompensation) {
    LoadBattle("");
    auto& progress = Save::Current()->Progress();
    progress.SetDifficulty(2);
    // One earlier loss makes this defeat the second, and offers come on even counts.
    progress.consecutiveLosses = 1;
    const int gold = Save::Current()->Player().gold();
    engine::WaitHandle done =
        battle->StartRoutine(battle->ProcessNotification(nlohmann::json{{"win", false}, {"gold", 30}, {"round", 1}}));
    // Answer returns the text of the prompt it closes. The offer has to be answered first, because
    // the choice decides which alert follows.
    EXPECT_EQ(Answer(true), Text("Popups.DifficultyFallback"));
    ASSERT_TRUE(AlertOpens());
    EXPECT_EQ(progress.difficulty(), 1);
    EXPECT_EQ(progress.consecutiveLosses, 2) << "not reset by the lower difficulty";
    EXPECT_EQ(Save::Current()->Player().gold(), gold + 30) << "paid even for a retreat in the first round";
    // Exactly one text is expected: the compensation stands alone, without a hint for the lost
    // first round.
    EXPECT_EQ(CloseAlerts(),
              std::vector<std::string>{VoTech::Localization::GetMessageFormat("Popups.GoldCompensation", 30)});
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 10), 0);
    EXPECT_TRUE(battle->isEnabled()) << "a defeat leaves the event as it was";
    EXPECT_TRUE(Pending());
}

TEST_F(BattleEventTest, ARefusedOfferIsCountedAndTheDefeatStillHints) {
    LoadBattle("");
    auto& progress = Save::Current()->Progress();
    progress.SetDifficulty(1);
    // The run goes from 3 to 4, an even count again, and difficulty 1 is the lowest that still has
    // an easier one to offer.
    progress.consecutiveLosses = 3;
    auto& player = Save::Current()->Player();
    // 1000 is the lowest amount that brings the hint to spend gold; with 999 the defeat would pay
    // its 30 instead.
    player.SetGold(1000);
    ASSERT_TRUE(player.AddCreatures(Kestrava::GameData::CreatureMetadata::Find("Peasant"), 1));
    engine::WaitHandle done =
        battle->StartRoutine(battle->ProcessNotification(nlohmann::json{{"win", false}, {"gold", 30}, {"round", 4}}));
    EXPECT_EQ(Answer(false), Text("Popups.DifficultyFallback"));
    ASSERT_TRUE(AlertOpens());
    EXPECT_EQ(progress.difficulty(), 1);
    // One refusal of the three after which offers stop.
    EXPECT_EQ(progress.difficultyFallbackSkipped, 1);
    const std::vector<std::string> shown = CloseAlerts();
    ASSERT_EQ(shown.size(), 1u);
    // A stack below its maximum: the gold decides.
    EXPECT_EQ(shown[0], Text("Popups.SpendGold"));
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 10), 0);
    EXPECT_EQ(Save::Current()->Player().gold(), 1000) << "no compensation after a hint";
}

TEST_F(BattleEventTest, FiringHandsTheBattleItsNodeEventAndCheckpoint) {
    LoadBattle(R"("levelName": "b1_mission_tutorial1", "isCheckpoint": true, "onFire": "Celebrate")");
    // Above the easiest difficulty no question comes before the battle, whatever the powers, so
    // the routine reaches the hand-over without an answer.
    Save::Current()->Progress().SetDifficulty(1);
    // The hand-over is static and may hold an earlier test's node; once cleared, a name in it can
    // only come from this Fire.
    Kestrava::BattleHandOver::missionNode().clear();
    engine::WaitHandle done = battle->StartRoutine(battle->Fire());
    EXPECT_TRUE(Kestrava::BattleHandOver::missionNode().empty()) << "the hook runs first and is waited for";
    ASSERT_GE(FramesUntil([&] { return !Kestrava::BattleHandOver::missionNode().empty(); }, 10), 0);
    EXPECT_EQ(Kestrava::BattleHandOver::missionNode(), "forest");
    EXPECT_EQ(Kestrava::BattleHandOver::missionEvent(), "Battle");
    // With isCheckpoint set, the checkpoint is the level's name.
    EXPECT_EQ(Kestrava::BattleHandOver::checkpoint(), "b1_mission_tutorial1");
    EXPECT_EQ(story->steps.back(), "end");
}

// Two ways to step back, tried on the same event: the hook cancels, then the player declines. Both
// end with stopExecution set and nothing handed over.
TEST_F(BattleEventTest, ACancelledHookOrARefusedDifficultBattleStepsBack) {
    LoadBattle(R"("levelName": "b1_mission_tutorial1", "onFire": "Refuse")");
    Kestrava::BattleHandOver::missionNode().clear();
    engine::WaitHandle done = battle->StartRoutine(battle->Fire());
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 5), 0);
    EXPECT_TRUE(battle->stopExecution);
    EXPECT_TRUE(battle->cancelled());
    EXPECT_TRUE(Kestrava::BattleHandOver::missionNode().empty()) << "no battle";

    // Without the hook and with the flag lowered, the second Fire is judged on its own answer and
    // not on what the first one left behind.
    battle->onFire.clear();
    battle->stopExecution = false;
    // Both this power and difficulty 0 are needed for the question to appear.
    battle->battlePower = 1e9f;
    Save::Current()->Progress().SetDifficulty(0);
    done = battle->StartRoutine(battle->Fire());
    EXPECT_EQ(Answer(false), Text("Popups.DifficultBattle"));
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 60), 0);
    EXPECT_TRUE(battle->stopExecution);
    EXPECT_TRUE(Kestrava::BattleHandOver::missionNode().empty());
}

}  // namespace
}  // namespace campaigntest
