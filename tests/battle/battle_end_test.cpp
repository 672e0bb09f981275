// The end of a battle on the forest mission: the winner by starting side, the result of a victory, a defeat
// and a flawless victory paid into the hero and left for the world-map event (and read back from the stored
// save), the early exit, and the end-of-battle window with its loss slots, counters, level-up and return.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/battle_hand_over.h"
#include "battle/result/battle_end_popup.h"
#include "battle/result/battle_result.h"
#include "battle/result/dungeon_battle_script.h"
#include "campaign/map/world_map.h"
#include "engine/audio/audio_source.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/achievements/achievements.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleEndPopup;
using Kestrava::BattlePlayer;
using Kestrava::BattleResult;
using Kestrava::BattleScene;
using Kestrava::CreatureStack;
using Kestrava::GameData::Json;
using Kestrava::GameData::Save;

// A scene script that records its end hooks; its configure hook sets a result of its own, and its return
// hook takes `returnFrames` frames.
class RecordingScript final : public Kestrava::BattleSceneScript {
public:
    // The hooks' names in the order they were called, so a test can compare the whole sequence at
    // once.
    std::vector<std::string> calls;
    // When false, the configure hook just notes its call and leaves the result unconfigured, so
    // the default result applies.
    bool configures = false;
    int returnFrames = 0;
    bool returned = false;

protected:
    // A plain function rather than a coroutine: the call is recorded and the result set as soon as
    // the hook is called, and the empty routine it returns leaves nothing to wait for.
    engine::Routine OnConfigureBattleResult() override {
        calls.push_back("configure");
        if (!configures) return {};
        BattleResult& result = BattleResult::current();
        result.isConfigured = true;
        result.goldPlus = 7;
        result.goldMinus = 0;
        result.xp = 3;
        // Replaces the scene to return to, which SetUp's hand-over would otherwise make the world
        // map.
        BattleScene::current()->outcome().sceneToReturn = "mainmenu";
        return {};
    }
    engine::Routine OnWin() override {
        calls.push_back("win");
        return {};
    }
    engine::Routine OnLose() override {
        calls.push_back("lose");
        return {};
    }
    engine::Routine OnExit() override {
        calls.push_back("exit");
        return {};
    }
    engine::Routine OnReturnToWorldMap() override {
        calls.push_back("return");
        // The waiting sits in a coroutine of its own, so that "return" is noted at the call
        // itself, while `returned` turns true only when the frames have passed.
        return Return();
    }

private:
    engine::Routine Return() {
        // With returnFrames at 0 nothing is yielded and the routine finishes the first time it
        // runs.
        for (int i = 0; i < returnFrames; ++i) co_yield engine::NextFrame{};
        returned = true;
    }
};

using battletest::Fate;
using battletest::Settle;

class BattleEndTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The hand-over values are shared state that stands in for a start from the map. The node
        // and event named here are the path under which Notifications looks for the result.
        Kestrava::BattleHandOver::previousScene() = "worldmap";
        Kestrava::BattleHandOver::missionNode() = "forest";
        Kestrava::BattleHandOver::missionEvent() = "ambush";
        Kestrava::BattleHandOver::checkpoint().clear();
        BattleResult::current() = {};
        Save::Current()->Progress().SetDifficulty(1);  // normal: gold 0.42, compensation 0.1, healing 0.27
    }
    void TearDown() override {
        // Cleared again because these values outlive the test, and a later one would otherwise
        // seem to have been started from the map.
        Kestrava::BattleHandOver::previousScene().clear();
        Kestrava::BattleHandOver::missionNode().clear();
        Kestrava::BattleHandOver::missionEvent().clear();
        BattleTest::TearDown();
    }

    // The forest mission with the hero's peasants (slot 0) and archers (slot 2) against its orcs, wolves,
    // bandits and bandit archers, every stack placed.
    BattleScene* LoadForest() {
        // The army is equipped before the scene loads, since the battle takes the hero's stacks
        // from it while loading.
        Equip(0, "Peasant", 12);
        Equip(2, "Archer", 5);
        EXPECT_TRUE(eng().LoadScene("b1_mission_forest"));
        EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mission_forest"; }), 0);
        BattleScene* battle = eng().FindComponent<BattleScene>();
        EXPECT_NE(battle, nullptr);
        if (!battle) return nullptr;
        EXPECT_GE(FramesUntil([&] { return battle->roster().armiesPlaced; }), 0);
        // The tests address stacks by position, so the sizes are checked here. The order is
        // peasants, archers for the hero and orcs, wolves, bandits, bandit archers for the enemy,
        // and the rows given to Settle follow it as {start, left}.
        EXPECT_EQ(hero(battle).totalArmy().size(), 2u);
        EXPECT_EQ(enemy(battle).totalArmy().size(), 4u);
        return battle;
    }
    static BattlePlayer& hero(BattleScene* battle) { return *battle->roster().players[0].get(); }
    static BattlePlayer& enemy(BattleScene* battle) { return *battle->roster().players[1].get(); }
    // Runs the end routine for the winner until the window has played its sequence.
    BattleEndPopup* End(BattleScene* battle, BattlePlayer* winner) {
        battle->StartRoutine(battle->outcome().Win(winner), "Win");
        // Read without running a frame, so Win has to get as far as making the window within
        // StartRoutine. This helper is therefore of no use to a test that hides the window.
        BattleEndPopup* popup = battle->outcome().winPopup.get();
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        EXPECT_GE(FramesUntil([&] { return popup->isAnimationDone(); }), 0);
        return popup;
    }
    static std::vector<std::pair<std::string, std::int32_t>> Slots(
        const std::vector<engine::Ref<Kestrava::BattleEndPopupSlot>>& slots) {
        std::vector<std::pair<std::string, std::int32_t>> out;
        for (const auto& held : slots)
            if (const auto* slot = held.get())
                out.emplace_back(slot->creature ? slot->creature->className : "?", slot->count);
        return out;
    }
    static std::string Text(const engine::Ref<VoTech::VoTextMesh>& label) {
        return label ? label.get()->text() : "(none)";
    }
    static Json Notifications(Save& save) {
        return save.WorldMap().data()["nodes"]["forest"]["events"]["ambush"]["notifications"];
    }
    // OK, back on the map, and the save as the storage holds it once the map has started (nothing is written
    // during a battle, nor while the map starts).
    std::unique_ptr<Save> ReturnAndReadStored(BattleEndPopup* popup) {
        // The hero's first words on the map heard, so that it opens with its controls on.
        Save::Current()->WorldMap().SetEventEnabled("start", "Intro", false);
        popup->OnButtonOKTap(nullptr);
        // The scene's name changes before the map is ready, so the wait also asks for its
        // controls. Two more frames then leave time for the save to be written.
        EXPECT_GE(FramesUntil([&] {
                      const Kestrava::WorldMap* map = Kestrava::WorldMap::current();
                      return eng().activeScene().name() == "b1_worldmap" && map && map->mapControlsEnabled();
                  }),
                  0);
        Frames(2);
        // Reads the slot's stored save as a separate object, so the checks prove what was written
        // and not just what Save::Current() holds in memory.
        return Save::PeekSaveAtSlot(Kestrava::GameData::SaveManager::current()->currentSlot());
    }
};

TEST_F(BattleEndTest, TheWinnerIsDecidedByTheSideEachStackStartedWith) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->outcome().CheckWinConditions(), nullptr);
    // A bandit won over by the hero still counts for the enemy.
    CreatureStack* bandit = enemy(battle).totalArmy()[2];
    // Just the bandits (index 2) are left standing, so the answer hangs on that one stack: no
    // winner while it lives, even under the hero's control, and the hero once it is dead.
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 5}, {3, 0}});
    bandit->SetEffectivePlayer(&hero(battle));
    EXPECT_EQ(battle->outcome().CheckWinConditions(), nullptr);
    bandit->isDead = true;
    EXPECT_EQ(battle->outcome().CheckWinConditions(), &hero(battle));
    // The borrowed control is taken back so that it cannot influence the cases that follow.
    bandit->SetEffectivePlayer(nullptr);
    // Both sides wiped out: a defeat.
    Settle(hero(battle), {{12, 0}, {5, 0}});
    EXPECT_EQ(battle->outcome().CheckWinConditions(), &enemy(battle));
    // A winner set by hand decides only while both sides stand.
    Settle(hero(battle), {{12, 12}, {5, 5}});
    Settle(enemy(battle), {{4, 4}, {4, 4}, {5, 5}, {3, 3}});
    battle->outcome().SetWinner(&enemy(battle));
    EXPECT_EQ(battle->outcome().CheckWinConditions(), &enemy(battle));
}

TEST_F(BattleEndTest, AVictoryPaysKillGoldLessHealingAndLeavesAWinForTheMapEvent) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    auto& player = Save::Current()->Player();
    ASSERT_EQ(player.level(), 1);
    // Experience from before the battle, so that the bar starts part of the way along and the
    // total of 252 shows that 152 was added rather than set.
    player.AddXP(100);
    const std::int32_t goldBefore = player.gold();
    // Gold found during the battle is registered before the end and joins the kill gold: 90 + 15 =
    // 105, less 4 for healing leaves the 101 that is paid.
    battle->outcome().AddReward({15});
    Settle(hero(battle), {{12, 8}, {5, 5}});
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    ASSERT_EQ(battle->outcome().CheckWinConditions(), &hero(battle));
    BattleEndPopup* popup = End(battle, &hero(battle));
    ASSERT_NE(popup, nullptr);

    // Lost by the enemy: power 1.15 x 100 + 32 + 50 + 1.05 x 36 = 234.8 at 0.42 gives 90, plus the 15 found;
    // 218 leadership gives 152 experience. The hero's 4 peasants (power 20) at 0.27 in steps of 2 cost 4.
    const BattleResult& result = BattleResult::current();
    EXPECT_TRUE(result.isConfigured);
    EXPECT_TRUE(result.win);
    // Kill gold is cut down to a whole step of 10: 234.8 x 0.42 is 98.6, which gives 90. The
    // healing works alike with its step of 2: 20 x 0.27 is 5.4, which gives 4.
    EXPECT_EQ(result.goldPlus, 105);
    EXPECT_EQ(result.goldMinus, 4);
    EXPECT_EQ(result.xp, 152);
    EXPECT_EQ(player.gold(), goldBefore + 101);
    EXPECT_EQ(player.xp(), 252);
    EXPECT_EQ(Notifications(*Save::Current()).dump(), R"([{"win":true}])");

    EXPECT_EQ(Slots(popup->heroSlots()), (std::vector<std::pair<std::string, std::int32_t>>{{"Peasant", 4}}));
    EXPECT_EQ(Slots(popup->enemySlots()), (std::vector<std::pair<std::string, std::int32_t>>{
                                              {"Orc", 4}, {"Wolf", 4}, {"Bandit", 5}, {"ArcherBandit", 3}}));
    EXPECT_FALSE(popup->usesLargeLayout());
    EXPECT_EQ(Text(popup->titleText), VoTech::Localization::GetMessage(BattleEndPopup::VictoryId));
    EXPECT_EQ(Text(popup->goldText), "101");
    EXPECT_EQ(Text(popup->rewardText), "105");
    EXPECT_EQ(Text(popup->recoveryText), "-4");
    EXPECT_TRUE(popup->heroSlots()[0].get()->healed);
    // 100 of 400 before, 252 after: the bar ends 148 / 400 of its width short of full.
    const float width = popup->xpFill.get()->GetSpriteArea().width;
    ASSERT_GT(width, 0);
    EXPECT_EQ(popup->experienceBar().span, 400);
    // The crop is the part cut off at the right: 400 - 252 = 148 of 400, or 37% of the width,
    // converted to whole pixels.
    EXPECT_EQ(popup->xpFill.get()->crop.right, static_cast<int>(width * 148 / 400));
    EXPECT_FLOAT_EQ(popup->newLevelText.get()->opacity(), 0);  // no level gained
    EXPECT_FALSE(Kestrava::GameData::Achievements::Current().IsUnlocked(BattleResult::FlawlessAchievement))
        << "four peasants were lost";

    const auto stored = ReturnAndReadStored(popup);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Player().xp(), 252);
    EXPECT_EQ(Notifications(*stored).dump(), R"([{"win":true}])");
}

TEST_F(BattleEndTest, ABattleThatHidesTheHealingChargesNone) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    // Set before the end routine starts, because the cost of healing is worked out there. The
    // losses match the victory test above, where the same four peasants cost 4 gold.
    battle->outcome().hideHealing = true;
    auto& player = Save::Current()->Player();
    const std::int32_t goldBefore = player.gold();
    Settle(hero(battle), {{12, 8}, {5, 5}});
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    BattleEndPopup* popup = End(battle, &hero(battle));
    ASSERT_NE(popup, nullptr);
    const BattleResult& result = BattleResult::current();
    EXPECT_EQ(result.goldPlus, 90);
    EXPECT_EQ(result.goldMinus, 0) << "four peasants were lost, and nothing is charged for them";
    EXPECT_EQ(player.gold(), goldBefore + 90);
    EXPECT_TRUE(popup->noHealing);
}

TEST_F(BattleEndTest, TheVictoryWindowStopsTheBattleMusicAndPlaysTheVictorySound) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    // Sounds load over several frames; until they have, there would be no music to see stopping.
    ASSERT_GE(FramesUntil([&] { return !sounds->isLoading(); }), 0);
    ASSERT_NE(sounds->music(), nullptr) << "the battle music plays";
    const auto victory = sounds->RequestSound("battle_victory");
    ASSERT_GE(FramesUntil([&] { return victory->clip && victory->clip->audio; }), 0);
    // Looks through the manager's sources for one that is playing this very clip. Comparing clips
    // needs the victory sound loaded, hence the wait above.
    const auto victoryPlays = [&] {
        for (std::size_t i = 0; i < sounds->sourceCount(); ++i)
            if (const engine::AudioSource* source = sounds->source(i))
                if (source->isPlaying() && source->clip() == victory->clip->audio) return true;
        return false;
    };
    // Must be false before the battle ends, otherwise the later check would prove nothing about
    // the window.
    ASSERT_FALSE(victoryPlays());
    Settle(hero(battle), {{12, 8}, {5, 5}});
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    // Win is started directly instead of through End, which would run on to the end of the
    // animation; here the sound has to be caught while it is still playing, within 120 frames.
    battle->StartRoutine(battle->outcome().Win(&hero(battle)), "Win");
    ASSERT_GE(FramesUntil([&] { return battle->outcome().winPopup.get() != nullptr && victoryPlays(); }, 120), 0);
    EXPECT_EQ(sounds->music(), nullptr) << "the battle music stopped";
    // Gives back the sound requested above, so that the test keeps no hold on it.
    sounds->ReleaseSound(victory);
}

TEST_F(BattleEndTest, AFlawlessVictoryChargesNothingAndReportsTheAchievement) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    // The archers are wounded but all there; a summoned stack that died does not count.
    Settle(hero(battle), {{12, 12}, {5, 5}});
    // Flawless is a matter of creatures lost, not of wounds: the archers are down to 1 hit point
    // but still five.
    hero(battle).totalArmy()[1]->hitPoints = 1;
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    enemy(battle).totalArmy()[1]->isSummoned = true;  // summoned wolves still give experience, not gold
    BattleEndPopup* popup = End(battle, &hero(battle));
    ASSERT_NE(popup, nullptr);
    const BattleResult& result = BattleResult::current();
    EXPECT_EQ(result.goldMinus, 0);
    // Leaving out the summoned wolves' 32 takes the power from 234.8 to 202.8; times 0.42 that is
    // 85.2, cut to 80. The experience stays at the 152 of a full victory.
    EXPECT_EQ(result.goldPlus, 80);  // 202.8 x 0.42
    EXPECT_EQ(result.xp, 152);
    EXPECT_TRUE(Kestrava::GameData::Achievements::Current().IsUnlocked(BattleResult::FlawlessAchievement));
    EXPECT_TRUE(popup->heroSlots().empty());
    EXPECT_EQ(Slots(popup->enemySlots()).size(), 3u);  // the summoned wolves are not shown
    EXPECT_EQ(Text(popup->goldText), "80");
}

TEST_F(BattleEndTest, ADefeatPaysAThirdOfTheExperienceAndLeavesCompensationForTheMapEvent) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    const std::int32_t goldBefore = Save::Current()->Player().gold();
    Settle(hero(battle), {{12, 0}, {5, 0}});
    // Only the orcs and the bandits fall, which is where the 165 power and 150 leadership come
    // from: 1.15 x 100 + 50 = 165.
    Settle(enemy(battle), {{4, 0}, {4, 4}, {5, 0}, {3, 3}});
    ASSERT_EQ(battle->outcome().CheckWinConditions(), &enemy(battle));
    BattleEndPopup* popup = End(battle, &enemy(battle));
    ASSERT_NE(popup, nullptr);
    // 150 leadership lost x 0.7 x 0.3 = 31 experience; compensation 165 power x 0.1 = 16.5 gives one step.
    const BattleResult& result = BattleResult::current();
    EXPECT_FALSE(result.win);
    EXPECT_EQ(result.goldPlus, 0);
    EXPECT_EQ(result.xp, 31);
    // The compensation of 10 is not paid here. It travels in the notification, for the map event
    // to deal with, so the hero's gold must be unchanged.
    EXPECT_EQ(Save::Current()->Player().gold(), goldBefore);
    EXPECT_EQ(Save::Current()->Player().xp(), 31);
    EXPECT_EQ(Notifications(*Save::Current()).dump(), R"([{"win":false,"gold":10,"round":1}])");
    EXPECT_EQ(Text(popup->titleText), VoTech::Localization::GetMessage(BattleEndPopup::DefeatId));
    EXPECT_EQ(Slots(popup->heroSlots()),
              (std::vector<std::pair<std::string, std::int32_t>>{{"Peasant", 12}, {"Archer", 5}}));

    const auto stored = ReturnAndReadStored(popup);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Notifications(*stored).dump(), R"([{"win":false,"gold":10,"round":1}])");
}

TEST_F(BattleEndTest, ExperienceOverSeveralThresholdsShowsEveryLevelGained) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    auto& player = Save::Current()->Player();
    // Adding experience does not raise the level by itself: the hero stays at level 1 with 990,
    // and ShouldLevelUp reports how many levels are due.
    player.AddXP(990);  // 10 short of level 3's threshold, at level 1
    Settle(hero(battle), {{12, 12}, {5, 5}});
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    BattleEndPopup* popup = End(battle, &hero(battle));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(player.xp(), 1142);
    // 990 + 152 = 1142 passes the 1000 needed for level 3, so two levels are due at once. The
    // window goes from 1 straight to 3, with the old label faded out and the new one in.
    EXPECT_EQ(player.ShouldLevelUp(), 2);
    EXPECT_EQ(Text(popup->levelText), VoTech::Localization::GetMessageFormat(BattleEndPopup::LevelId, 1));
    EXPECT_EQ(Text(popup->newLevelText), VoTech::Localization::GetMessageFormat(BattleEndPopup::LevelId, 3));
    EXPECT_FLOAT_EQ(popup->newLevelText.get()->opacity(), 1);
    EXPECT_FLOAT_EQ(popup->levelText.get()->opacity(), 0);
    EXPECT_EQ(popup->xpFill.get()->crop.right, 0);  // full
}

TEST_F(BattleEndTest, OkRunsTheReturnToTheSceneTheBattleCameFrom) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    BattleEndPopup* popup = End(battle, &hero(battle));
    ASSERT_NE(popup, nullptr);
    popup->OnButtonOKTap(nullptr);
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }), 0);
    // The hand-over's "worldmap" is the name that is logged, while the scene that loads is
    // b1_worldmap.
    EXPECT_TRUE(Logged("battle: returning to worldmap"));
}

TEST_F(BattleEndTest, LeavingInTheFirstRoundPaysNothingAndLeavesADefeatForTheMapEvent) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    auto& player = Save::Current()->Player();
    const std::int32_t gold = player.gold(), xp = player.xp();
    // The same enemy losses as in the defeat test, so the compensation is again 10, but leaving
    // this early must bring no experience and no window.
    Settle(enemy(battle), {{4, 0}, {4, 4}, {5, 0}, {3, 3}});
    battle->outcome().Exit();
    // The second call must do nothing; were it to count, the list of notifications below would
    // hold two entries.
    battle->outcome().Exit();  // once only
    EXPECT_TRUE(battle->outcome().hasEnded());
    EXPECT_EQ(player.gold(), gold);
    EXPECT_EQ(player.xp(), xp);
    EXPECT_EQ(battle->outcome().winPopup.get(), nullptr);
    EXPECT_EQ(Notifications(*Save::Current()).dump(), R"([{"win":false,"gold":10,"round":1}])");
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_worldmap"; }), 0);
}

TEST_F(BattleEndTest, ABattleNotStartedFromTheMapLeavesNoResultThere) {
    // Cleared after SetUp has filled it and before the battle loads. Without a node there is
    // nowhere to put a notification, though the experience is still paid.
    Kestrava::BattleHandOver::missionNode().clear();
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    ASSERT_NE(End(battle, &hero(battle)), nullptr);
    EXPECT_GT(Save::Current()->Player().xp(), 0);
    EXPECT_FALSE(Save::Current()->WorldMap().data().contains("nodes"));
}

TEST_F(BattleEndTest, ADungeonBattleScalesTheDefaultResultBeforeTheOtherScripts) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    auto* dungeon = battle->object()->AddComponent<Kestrava::DungeonBattleScript>();
    EXPECT_EQ(dungeon->priority(), -1);
    // The script is added after the roster was gathered, so the test puts it at the front itself,
    // where its priority of -1 would place it. It then scales the default result before other
    // scripts see it: 152 x 0.5 = 76.
    battle->roster().scripts.insert(battle->roster().scripts.begin(),
                                    engine::Ref<Kestrava::BattleSceneScriptBase>(dungeon));
    Settle(hero(battle), {{12, 12}, {5, 5}});
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    ASSERT_NE(End(battle, &hero(battle)), nullptr);
    // Normal difficulty: the dungeon's experience factor is 0.5 and its gold factor exactly 1.
    EXPECT_EQ(BattleResult::current().xp, 76);
    EXPECT_EQ(BattleResult::current().goldPlus, 90);
    EXPECT_EQ(Save::Current()->Player().xp(), 76);
}

// Works on a result and a difficulty row of its own, so it needs neither a scene nor the battle
// fixture.
TEST(DungeonBattleScriptTest, TheDungeonFactorsScaleOnlyWhenTheyAreNotOne) {
    struct Case {
        float goldFactor, xpFactor;
        std::int32_t goldPlus, xp, expectedGold, expectedXP;
    };
    // Scaled values lose their fraction instead of being rounded: 101 x 0.4 = 40.4 gives 40, 33 x
    // 0.5 = 16.5 gives 16, and 9 x 0.1 = 0.9 gives 0. A factor of 0 wipes the value out, and a
    // factor of 1 leaves it as it was.
    const Case cases[] = {
        {1, 1, 101, 33, 101, 33},   {0.4f, 1, 101, 33, 40, 33}, {1, 0.5f, 101, 33, 101, 16},
        {0.4f, 0.1f, 95, 9, 38, 0}, {0, 0, 101, 33, 0, 0},
    };
    for (const Case& c : cases) {
        BattleResult result;
        result.goldPlus = c.goldPlus;
        result.xp = c.xp;
        Kestrava::GameData::DifficultyInfo row;
        row.dungeonGoldFactor = c.goldFactor;
        row.dungeonXPFactor = c.xpFactor;
        Kestrava::DungeonBattleScript::ScaleResult(result, row);
        EXPECT_EQ(result.goldPlus, c.expectedGold) << c.goldFactor;
        EXPECT_EQ(result.xp, c.expectedXP) << c.xpFactor;
    }
}

TEST_F(BattleEndTest, AScriptsResultReplacesTheDefaultAndWithoutTheWindowItsReturnIsWaitedFor) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    auto* script = battle->object()->AddComponent<RecordingScript>();
    script->configures = true;
    script->returnFrames = 5;
    battle->roster().scripts.push_back(engine::Ref<Kestrava::BattleSceneScriptBase>(script));
    // With no window there is no OK to tap, so Win has to go on to the return hook by itself. It
    // is started directly because End expects a window.
    battle->outcome().hideWinPopup = true;
    const std::int32_t gold = Save::Current()->Player().gold();
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    battle->StartRoutine(battle->outcome().Win(&hero(battle)), "Win");
    // Paid as the script said: 7 gold (below the level's minimum of 11, so nothing is charged) and 3 experience.
    EXPECT_EQ(Save::Current()->Player().gold(), gold + 7);
    EXPECT_EQ(Save::Current()->Player().xp(), 3);
    EXPECT_EQ(battle->outcome().winPopup.get(), nullptr);
    // All three hooks have been called before a single frame has run. The return routine is still
    // waiting out its 5 frames at this point, so `returned` is false and nothing is logged yet.
    EXPECT_EQ(script->calls, (std::vector<std::string>{"configure", "win", "return"}));
    EXPECT_FALSE(script->returned);
    EXPECT_FALSE(Logged("battle: returning to"));
    // At least 3 frames must pass before the log line appears; a return that did not wait for the
    // script would log it at once.
    EXPECT_GE(FramesUntil([&] { return Logged("battle: returning to mainmenu"); }), 3);
    EXPECT_TRUE(script->returned);
}

TEST_F(BattleEndTest, LeavingInTheFirstRoundRunsTheExitAndReturnHooksButNoResultHooks) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    auto* script = battle->object()->AddComponent<RecordingScript>();
    battle->roster().scripts.push_back(engine::Ref<Kestrava::BattleSceneScriptBase>(script));
    battle->outcome().Exit();
    EXPECT_EQ(script->calls, (std::vector<std::string>{"exit", "return"}));
    // returnFrames is 0 here, so the return routine has nothing to wait for and the line is logged
    // within the call to Exit.
    EXPECT_TRUE(Logged("battle: returning to worldmap"));
}

TEST_F(BattleEndTest, TheRoundLoopEndsTheBattleOnceASideHasNoLivingStack) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    // Waits for the loop to be under way before the enemy is wiped out. Nothing here calls Win, so
    // the window can come from the loop's own check alone.
    ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 1; }), 0);
    Settle(enemy(battle), {{4, 0}, {4, 0}, {5, 0}, {3, 0}});
    ASSERT_GE(FramesUntil([&] { return battle->outcome().winPopup.get() != nullptr; }), 0);
    EXPECT_TRUE(battle->outcome().hasEnded());
    EXPECT_TRUE(BattleResult::current().win);
    EXPECT_EQ(Notifications(*Save::Current()).dump(), R"([{"win":true}])");
}

TEST_F(BattleEndTest, LeavingAfterTheFirstRoundIsAFullDefeat) {
    BattleScene* battle = LoadForest();
    ASSERT_NE(battle, nullptr);
    // Without decision states every stack defends, a frame a turn, and the rounds go by.
    battle->turns().humanState = nullptr;
    battle->turns().computerState = nullptr;
    // Round 2 has to be reached first: leaving in round 1 takes the other path, without window or
    // experience.
    ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 2; }), 0);
    Settle(enemy(battle), {{4, 0}, {4, 4}, {5, 0}, {3, 3}});
    // Noted just before leaving, because the number of the round goes into the notification and
    // the wait above promises no more than 2 or later.
    const std::int32_t round = battle->currentRound();
    battle->outcome().Exit();
    ASSERT_NE(battle->outcome().winPopup.get(), nullptr);
    EXPECT_FALSE(BattleResult::current().win);
    // The same 31 as in a lost battle with these enemy losses, so leaving late is paid like a
    // defeat.
    EXPECT_EQ(BattleResult::current().xp, 31);
    EXPECT_EQ(Save::Current()->Player().xp(), 31);
    EXPECT_EQ(Notifications(*Save::Current()).dump(),
              R"([{"win":false,"gold":10,"round":)" + std::to_string(round) + "}]");
}

}  // namespace
