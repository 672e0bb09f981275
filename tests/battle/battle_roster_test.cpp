// The battle's one roster of checked handles: stacks that the board removes as the armies are placed (one off
// the board, one far outside it, one on a tile another stack holds) leave every list of the battle at once,
// and the summons mission played to its end by the computer for both sides, its wolves called and its fallen
// raised, never reaches a removed stack. Run under the address sanitizer, this is where a list that kept a
// stack's raw pointer would read freed memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/ai/ai_logic_state.h"
#include "battle/battle_hand_over.h"
#include "battle/battle_scene.h"
#include "battle/result/battle_end_popup.h"
#include "battle/stack_roster.h"
#include "engine/core/resources.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::CreatureStack;

class BattleRosterTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (const char* kind :
             {"Denmother", "Gravecaller", "Digger", "Houndmaster", "Warden", "Alchemist", "Drummer", "Shaman"})
            Kestrava::GameData::Save::Current()->Progress().encounteredCreatures.Add(kind);
    }
    void TearDown() override {
        Kestrava::BattleHandOver::autoplay() = false;
        BattleTest::TearDown();
    }
    // The summons mission with the hero's drummer far outside the board, the enemy's drummer just past the
    // board's right edge and the enemy's warden on the tile of the enemy's houndmaster.
    BattleScene* LoadMisplaced() {
        nlohmann::json mission =
            nlohmann::json::parse(std::ifstream(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/b1_mission_summons.json"));
        for (auto& side : MissionRoot(mission)["children"])
            for (auto& builder : side["children"]) {
                const bool hero = side["name"] == "Hero";
                if (builder["name"] == "Drummer")
                    builder["position"] = hero ? nlohmann::json{-5000, 3000, 0} : nlohmann::json{900, -172, 0};
                if (!hero && builder["name"] == "Warden") builder["position"] = {400, -108, 0};
            }
        engine::Resources::Override("scenes/b1_mission_misplaced", mission.dump());
        return LoadMission("b1_mission_misplaced");
    }
    static std::vector<CreatureStack*> Joined(const std::vector<std::vector<CreatureStack*>>& lists) {
        std::vector<CreatureStack*> all;
        for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
        return all;
    }
    // Every stack in the battle's lists and its sides' lists stands on a tile of the board as its own.
    static void EveryListedStackStandsOnTheBoard(BattleScene& battle) {
        std::vector<std::vector<CreatureStack*>> lists{battle.totalCreatures(), battle.aliveCreatures(),
                                                       battle.aliveCreatures()};
        for (const auto& side : battle.roster().players)
            if (side) {
                lists.push_back(side->totalArmy());
                lists.push_back(side->aliveArmy());
            }
        for (CreatureStack* stack : Joined(lists)) {
            ASSERT_NE(stack, nullptr);
            EXPECT_FALSE(stack->object()->destroying()) << stack->object()->name();
            ASSERT_NE(stack->tile(), nullptr) << stack->object()->name();
            EXPECT_EQ(stack->tile()->creature, stack) << stack->object()->name();
        }
    }
};

TEST_F(BattleRosterTest, AStackLeavesTheRosterWhenItIsMarkedForDestructionAndAHandleNeverAnswersForAnother) {
    LoadPlainScene();
    engine::Object* a = engine::Object::Create("A");
    engine::Object* b = engine::Object::Create("B");
    auto* first = a->AddComponent<CreatureStack>();
    auto* second = b->AddComponent<CreatureStack>();
    Kestrava::StackRoster roster({first, second, first, nullptr});
    EXPECT_EQ(roster.stacks(), (std::vector<CreatureStack*>{first, second})) << "in order, once each, no empty one";
    EXPECT_FALSE(roster.Add(second));
    engine::Destroy(a);
    EXPECT_EQ(roster.stacks(), (std::vector<CreatureStack*>{second})) << "gone as soon as it is marked";
    EXPECT_FALSE(roster.Contains(first));
    EXPECT_EQ(roster.size(), 1u);
    Frames(1);
    // The freed slot is used again; the old handle does not answer for the new stack.
    auto* again = engine::Object::Create("C")->AddComponent<CreatureStack>();
    EXPECT_FALSE(roster.Contains(again));
    EXPECT_EQ(roster.stacks(), (std::vector<CreatureStack*>{second}));
    EXPECT_TRUE(roster.Remove(second));
    EXPECT_FALSE(roster.Remove(second));
    EXPECT_TRUE(roster.empty());
}

TEST_F(BattleRosterTest, StacksTheBoardRemovesLeaveEveryListAndTheBattlePlaysToItsEndWithoutThem) {
    Kestrava::BattleHandOver::autoplay() = true;
    BattleScene* battle = LoadMisplaced();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(CountLogged("stands off the board; it is removed from the battle"), 2);
    EXPECT_EQ(CountLogged("which is taken; it is removed from the battle"), 1);
    ASSERT_EQ(battle->roster().players.size(), 2u);
    EXPECT_EQ(battle->userPlayer()->totalArmy().size(), 6u);
    EXPECT_EQ(battle->cpuPlayer()->totalArmy().size(), 5u);
    EXPECT_EQ(battle->totalCreatures().size(), 11u);
    EXPECT_EQ(battle->aliveCreatures(), battle->totalCreatures());
    EveryListedStackStandsOnTheBoard(*battle);

    // The computer decides for both sides until the end window opens; its enemies are the other side's
    // living stacks on the board at every decision.
    const std::size_t before = battle->totalCreatures().size();
    const int frames = FramesUntil(
        [&] {
            if (auto* ai = dynamic_cast<Kestrava::AILogicState*>(battle->turns().computerState); ai && ai->mover())
                for (CreatureStack* enemy : ai->enemies()) {
                    EXPECT_NE(enemy->player(), ai->mover()->player());
                    EXPECT_NE(enemy->tile(), nullptr);
                }
            return battle->outcome().winPopup.get() != nullptr;
        },
        60 * 60 * 10);
    ASSERT_GE(frames, 0) << "the battle did not end; round " << battle->currentRound() << ", "
                         << CountLogged("battle log: ") << " decisions";
    EXPECT_GT(CountLogged("acts OrcShamanSummon"), 0) << "the shaman called its wolves";
    EXPECT_GT(CountLogged("acts SkeletonHardRaise"), 0) << "a gravecaller raised the fallen";
    EXPECT_GT(battle->totalCreatures().size(), before) << "the called and the raised joined the battle";
    for (CreatureStack* stack : battle->totalCreatures()) EXPECT_FALSE(stack->object()->destroying());
    // The window reads the battle's stacks when it opens, frames after the battle handed them over.
    EXPECT_GE(FramesUntil([&] { return battle->outcome().winPopup->isAnimationDone(); }, 60 * 30), 0);
    EXPECT_FALSE(battle->outcome().winPopup->heroSlots().empty() && battle->outcome().winPopup->enemySlots().empty())
        << "losses are shown";
}

}  // namespace
