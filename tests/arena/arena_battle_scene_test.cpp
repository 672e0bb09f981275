// The arena's battle scenes with a run: the enemy army placed by the placement table and capped at what the
// hero could lead, no enemy at all without a run, and the end of a battle settled for the run (survivors
// kept, fallen stacks gone, gold at the wave's factor, the wave won with its score, the experience to the next
// level, or the run lost) with the scene that follows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/arena_tables.h"
#include "arena/battle/arena_battle_rules.h"
#include "arena/battle/arena_battle_script.h"
#include "arena/screens/arena_screens.h"
#include "battle/battle_hand_over.h"
#include "battle/result/battle_result.h"
#include "model/board/board_geometry.h"
#include "model/saves/arena_session.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattlePlayer;
using Kestrava::BattleResult;
using Kestrava::BattleScene;
using Kestrava::CreatureStack;
using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::ArenaSessionState;
using Kestrava::GameData::PlayerArmy;
using Kestrava::GameData::PlayerAttribute;

using battletest::Settle;

// Loads real arena battle scenes for a fresh run and checks both how they are built and what their
// end does to the run. A test first sets the run's wave, hero and enemy army, then loads the
// mission, because the scene takes its stacks from the run as it is built. It then writes the
// losses with Settle, ends the battle with End or Exit, and reads the outcome from the run, the
// hero, BattleResult and the scene to return to. The run, the previous scene and the battle result
// are global, so SetUp and TearDown reset them around each test.
class ArenaBattleTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Kestrava::RegisterArenaComponents();
        // The new run stands at wave 0 with score 0; tests that need a later wave set it
        // themselves. A null run fails here, and GoogleTest then skips the test body, so the
        // bodies use the pointer without checking it.
        run = ArenaSession::StartNew();
        ASSERT_NE(run, nullptr);
        for (const char* kind : {"Peasant", "Wolf", "Bandit", "Footman", "Archer"})
            run->save().Progress().encounteredCreatures.Add(kind);
        Kestrava::BattleHandOver::previousScene() = "arena";
        // The result is global too, so it is emptied here; otherwise the gold or experience of an
        // earlier battle could satisfy a check.
        BattleResult::current() = {};
    }
    void TearDown() override {
        ArenaSession::Clear();
        Kestrava::BattleHandOver::previousScene().clear();
        BattleTest::TearDown();
    }
    Kestrava::GameData::Player& hero() { return run->save().Player(); }
    // Replaces the run's whole enemy army. The order matters: the position in this list is the
    // stack number that the placement table refers to.
    void Enemies(const std::vector<std::pair<std::string, std::int32_t>>& stacks) {
        run->EnemyArmy().clear();
        for (const auto& [kind, count] : stacks) run->EnemyArmy().push_back(PlayerArmy{Kind(kind), count});
    }
    void SetLeadership(std::int32_t value) {
        auto& bonuses = hero().AttributeBonuses();
        // The attribute cannot be set directly, so the bonus is moved by the difference. With a
        // bonus of 50 and a total of 450, asking for 600 makes the bonus 50 + 600 - 450 = 200.
        bonuses.Set(PlayerAttribute::Leadership, bonuses.Get(PlayerAttribute::Leadership) + value -
                                                     hero().GetAttributeValue(PlayerAttribute::Leadership));
        bonuses.IsDirty = true;
        // Confirms that the total followed the changed bonus. A failure here leaves only this
        // helper, so the calling test still goes on.
        ASSERT_EQ(hero().GetAttributeValue(PlayerAttribute::Leadership), value);
    }
    static BattlePlayer& heroSide(BattleScene* battle) { return *battle->userPlayer(); }
    static BattlePlayer& enemySide(BattleScene* battle) { return *battle->cpuPlayer(); }
    // Writes a side's stacks as text such as "Wolf x5" in the order of totalArmy, so one
    // comparison covers kinds, counts and order.
    static std::vector<std::string> Kinds(const BattlePlayer& side) {
        std::vector<std::string> out;
        for (const CreatureStack* stack : side.totalArmy())
            out.push_back(stack->creature()->metadata()->className + " x" + std::to_string(stack->count));
        return out;
    }
    // The end of the battle with this winner, run until its window has opened.
    void End(BattleScene* battle, BattlePlayer* winner) {
        // Win runs as a coroutine on the battle, so its effects come over several frames. Waiting
        // for the window lets the checks that follow see the settled result. The same window is
        // awaited after a defeat, with the enemy side passed as the winner.
        battle->StartRoutine(battle->outcome().Win(winner), "Win");
        EXPECT_GE(FramesUntil([&] { return battle->outcome().winPopup.get() != nullptr; }), 0);
    }

    // Borrowed from ArenaSession and not deleted here. Once ArenaSession::Clear has run, neither
    // this pointer nor hero() may be used.
    ArenaSession* run = nullptr;
};

// Three stacks fill three of the seven enemy slots, and the slots without a stack must add nothing
// to the army.
TEST_F(ArenaBattleTest, ThreeEnemyStacksStandAtThePlacementRowsPositionsAndTheOtherSlotsGo) {
    hero().AddCreatures(Kind("Footman"), 5);
    Enemies({{"Peasant", 10}, {"Wolf", 5}, {"Bandit", 7}});
    BattleScene* battle = LoadMission("arena_battle_1");
    ASSERT_NE(battle, nullptr);
    // Builders stand in slot order: slot 0 takes stack 1, slot 3 stack 0 and slot 4 stack 2.
    EXPECT_EQ(Kinds(enemySide(battle)), (std::vector<std::string>{"Wolf x5", "Peasant x10", "Bandit x7"}));
    std::vector<float> rows;
    for (const CreatureStack* stack : enemySide(battle).totalArmy()) {
        rows.push_back(stack->creature()->object()->transform().position().y);
        // Survivors matches stacks by their army slot, so an index on an enemy stack could make it
        // count as one of the hero's.
        EXPECT_FALSE(stack->originalIndex.has_value()) << "an enemy stack comes from no army slot";
    }
    // The rows lie 128 apart: the Wolves at 20 in the middle, the Peasants at 148 and the Bandits
    // at -108 on either side.
    EXPECT_EQ(rows, (std::vector<float>{20, 148, -108}));
    EXPECT_EQ(Kinds(heroSide(battle)), (std::vector<std::string>{"Footman x5"}));
}

// The cap applies to each stack on its own, not to the army as a whole. With 600 leadership the 40
// Footmen are cut to 30, which fits a cost of 20 each, and the 50 Wolves stay whole although the
// Footmen alone use up the 600.
TEST_F(ArenaBattleTest, AnEnemyStackHasNoMoreCreaturesThanTheHeroCouldLead) {
    SetLeadership(600);
    hero().AddCreatures(Kind("Peasant"), 5);
    Enemies({{"Footman", 40}, {"Wolf", 50}});
    BattleScene* battle = LoadMission("arena_battle_3");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(Kinds(enemySide(battle)), (std::vector<std::string>{"Footman x30", "Wolf x50"}));
}

TEST_F(ArenaBattleTest, WithoutARunNoEnemyStandsOnTheField) {
    Equip(0, "Peasant", 5);
    // The run must be gone before the mission loads, since the enemy side is built during loading.
    ArenaSession::Clear();
    BattleScene* battle = LoadMission("arena_battle_2");
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(enemySide(battle).totalArmy().empty());
}

TEST_F(ArenaBattleTest, AWonWaveKeepsTheSurvivorsPaysTheWavesGoldAndLeadsToTheNextLevelAndTheLobby) {
    // Waves are stored from 0, so this is the third wave, and winning it moves the stored number
    // to 3.
    run->SetWave(2);
    hero().AddCreatures(Kind("Footman"), 12);
    hero().AddCreatures(Kind("Archer"), 10);
    const auto archers = hero().GetEquippedArmy(1);
    // The checks below rely on the Archers being in slot 1, so a change in how AddCreatures fills
    // the slots stops the test here.
    ASSERT_TRUE(archers && archers->Creature == Kind("Archer"));
    Enemies({{"Bandit", 30}, {"Wolf", 5}});
    BattleScene* battle = LoadMission("arena_battle_4");
    ASSERT_NE(battle, nullptr);
    const std::int32_t gold = hero().gold();
    // Each pair is a stack's count at the start and the count left, in army order: 12 Footmen end
    // with 7 and 10 Archers with none.
    Settle(heroSide(battle), {{12, 7}, {10, 0}});
    Settle(enemySide(battle), {{30, 0}, {5, 0}});
    End(battle, &heroSide(battle));

    EXPECT_EQ(hero().GetEquippedArmy(0)->Count, 7);
    EXPECT_EQ(hero().GetEquippedArmy(1), nullptr) << "the fallen archers' slot is empty";
    EXPECT_EQ(hero().AvailableArmy().size(), 1u) << "and the archers are no longer owned";
    // Enemy power lost 340 at the wave's factor 2.0; no healing is charged.
    EXPECT_EQ(BattleResult::current().goldPlus, 680);
    EXPECT_EQ(BattleResult::current().goldMinus, 0);
    EXPECT_TRUE(battle->outcome().hideHealing);
    // The gold must reach the hero as well as the result window. It is compared with the amount
    // read after loading, so the hero's starting gold does not matter.
    EXPECT_EQ(hero().gold(), gold + 680);
    // Score: floor(340 x 0.42) - floor(242 x 0.27) = 142 - 65.
    EXPECT_EQ(run->Wave(), 3);
    EXPECT_EQ(run->Score(), 77);
    EXPECT_EQ(run->State(), ArenaSessionState::InPlay);
    EXPECT_FALSE(run->Variables().contains("enemies")) << "the next wave draws its own";
    EXPECT_EQ(hero().ShouldLevelUp(), 1) << "the experience paid is what the next level needs";
    EXPECT_EQ(battle->outcome().sceneToReturn, "arena");
}

// Wave 9 counted from 0 is the tenth and last one. Winning it sets the run to Won instead of
// preparing another wave, so no experience towards a next level is paid, while the wave's gold
// still is.
TEST_F(ArenaBattleTest, TheTenthWaveWonEndsTheRunWithoutExperience) {
    run->SetWave(9);
    hero().AddCreatures(Kind("Footman"), 12);
    Enemies({{"Bandit", 30}});
    BattleScene* battle = LoadMission("arena_battle_5");
    ASSERT_NE(battle, nullptr);
    const std::int32_t xp = hero().xp();
    Settle(enemySide(battle), {{30, 0}});
    End(battle, &heroSide(battle));
    EXPECT_EQ(run->State(), ArenaSessionState::Won);
    EXPECT_EQ(BattleResult::current().xp, 0);
    EXPECT_EQ(hero().xp(), xp);
    // Wave 10's factor is 1.4: 300 x 1.4 = 420.
    EXPECT_EQ(BattleResult::current().goldPlus, 420);
    EXPECT_EQ(battle->outcome().sceneToReturn, "arena_finish");
}

// The run is still at wave 0, so it has not advanced, and the defeat leaves it in play with its
// army, gold and score untouched.
TEST_F(ArenaBattleTest, ADefeatInTheFirstWaveLeavesTheRunAsItWasForTheMainMenu) {
    hero().AddCreatures(Kind("Footman"), 12);
    Enemies({{"Bandit", 30}});
    BattleScene* battle = LoadMission("arena_battle_6");
    ASSERT_NE(battle, nullptr);
    const std::int32_t gold = hero().gold();
    Settle(heroSide(battle), {{12, 0}});
    // Ten Bandits fall, so the unchanged gold shows that a defeat pays nothing even for enemies
    // killed.
    Settle(enemySide(battle), {{30, 20}});
    End(battle, &enemySide(battle));
    EXPECT_EQ(run->State(), ArenaSessionState::InPlay);
    EXPECT_EQ(run->Score(), 0);
    EXPECT_EQ(hero().GetEquippedArmy(0)->Count, 12) << "no casualties after a defeat";
    EXPECT_EQ(hero().gold(), gold);
    EXPECT_EQ(battle->outcome().sceneToReturn, "mainmenu");
}

// With three waves behind it the same defeat ends the run. The battle still adds its score to the
// 500 already earned, but pays neither gold nor experience.
TEST_F(ArenaBattleTest, ADefeatLaterLosesTheRunWithItsScoreForTheFinishScreen) {
    run->SetWave(3);
    run->SetScore(500);
    hero().AddCreatures(Kind("Footman"), 12);
    Enemies({{"Bandit", 30}});
    BattleScene* battle = LoadMission("arena_battle_1");
    ASSERT_NE(battle, nullptr);
    Settle(heroSide(battle), {{12, 0}});
    Settle(enemySide(battle), {{30, 10}});
    End(battle, &enemySide(battle));
    EXPECT_EQ(run->State(), ArenaSessionState::Lost);
    // The battle's score is added: floor(200 x 0.42) - floor(264 x 0.27) = 84 - 71.
    EXPECT_EQ(run->Score(), 513);
    EXPECT_EQ(BattleResult::current().goldPlus, 0);
    EXPECT_EQ(BattleResult::current().xp, 0);
    EXPECT_EQ(battle->outcome().sceneToReturn, "arena_finish");
}

TEST_F(ArenaBattleTest, LeavingInTheFirstRoundOfTheFirstWaveGoesBackToTheMainMenuAsItWas) {
    hero().AddCreatures(Kind("Footman"), 12);
    Enemies({{"Bandit", 30}});
    BattleScene* battle = LoadMission("arena_battle_2");
    ASSERT_NE(battle, nullptr);
    // Exit is called right after loading and its effects are checked at once, with no frames run
    // and no result window awaited.
    battle->outcome().Exit();
    EXPECT_EQ(run->State(), ArenaSessionState::InPlay);
    EXPECT_EQ(battle->outcome().sceneToReturn, "mainmenu");
}

// Leaving counts as a defeat once a wave has been won. No creature has fallen on either side, so
// the battle adds 0 to the score.
TEST_F(ArenaBattleTest, LeavingInTheFirstRoundOfALaterWaveLosesTheRun) {
    run->SetWave(2);
    hero().AddCreatures(Kind("Footman"), 12);
    Enemies({{"Bandit", 30}});
    BattleScene* battle = LoadMission("arena_battle_2");
    ASSERT_NE(battle, nullptr);
    battle->outcome().Exit();
    EXPECT_EQ(run->State(), ArenaSessionState::Lost);
    EXPECT_EQ(run->Score(), 0) << "nothing was lost yet";
    EXPECT_EQ(battle->outcome().sceneToReturn, "arena_finish");
}

// The tiles a walk reaches from `from` over the board's tiles that no obstacle holds.
std::set<std::pair<int, int>> Reachable(const Kestrava::BoardGeometry& board,
                                        const std::set<std::pair<int, int>>& blocked, std::pair<int, int> from) {
    // A tile is marked as seen when it is found, not when it is visited, so each one enters the
    // open list once and the loop ends.
    std::set<std::pair<int, int>> seen{from};
    std::vector<std::pair<int, int>> open{from};
    while (!open.empty()) {
        // The coordinates are copied out, so they stay valid after the pop and the pushes below.
        const auto [x, y] = open.back();
        open.pop_back();
        // A tile has six neighbours: the four straight ones and the diagonals (1, 1) and (-1, -1).
        // The other two diagonals are no steps, so two obstacles can close a gap that would be
        // open with eight neighbours.
        constexpr std::pair<int, int> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
        for (const auto& [dx, dy] : steps) {
            const std::pair<int, int> next{x + dx, y + dy};
            // The insertion comes last, so tiles off the board or under an obstacle do not enter
            // the result, whose size is compared with the number of free tiles.
            if (!board.Contains({next.first, next.second}) || blocked.count(next) || !seen.insert(next).second)
                continue;
            open.push_back(next);
        }
    }
    return seen;
}

// Every arena board: a script reference that starts the arena script's three routines, the seven hero and
// seven enemy slots, numbered 0 to 6, each on the centre of a tile of its own, the two sides apart, and its
// obstacles (the builder's placeables) each on the centre of a tile no slot holds, leaving every other tile
// of the board, every slot's among them, within a walk of every slot.
TEST(ArenaBattleScenes, EachBoardHasTheArenaHooksSevenSlotsASideAndObstaclesThatCloseNoTile) {
    for (const std::string_view name : Kestrava::Arena::Arenas) {
        SCOPED_TRACE(std::string(name));
        std::ifstream in(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/" + std::string(name) + ".json");
        // With exceptions turned off, a file that is absent or malformed gives a discarded value,
        // which the next check reports under the arena's name.
        const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(scene.is_object());
        // The board and the mission may sit on different root objects in any order, so both are
        // gathered first and checked after the loop. The mission pointer points into the parsed
        // scene and is valid only as long as that is.
        std::optional<Kestrava::BoardGeometry> board;
        const nlohmann::json* mission = nullptr;
        for (const auto& root : scene["objects"]) {
            if (root["name"] == "Mission") mission = &root;
            for (const auto& c : root.value("components", nlohmann::json::array()))
                if (c["type"] == "Field") {
                    const auto& p = root["position"];
                    board.emplace(Kestrava::BoardShape{c["tileWidth"], c["tileHeight"], c["tileThickness"], c["rows"],
                                                       c["columns"]},
                                  engine::Vec3{p[0], p[1], p[2]});
                }
        }
        ASSERT_TRUE(board && mission);
        bool hooks = false;
        for (const auto& c : (*mission)["components"])
            if (c["type"] == "BattleSceneScriptReference")
                hooks =
                    c["onConfigureBattleResult"] == Kestrava::Arena::ArenaBattleScript::ConfigureBattleResultRoutine &&
                    c["onWin"] == Kestrava::Arena::ArenaBattleScript::WinRoutine &&
                    c["onExit"] == Kestrava::Arena::ArenaBattleScript::ExitRoutine;
        EXPECT_TRUE(hooks);
        // Tiles are kept by board index. Slots and obstacles have separate sets because a walk may
        // cross a slot's tile but not an obstacle's.
        std::set<std::pair<int, int>> tiles, obstacles;
        std::map<std::string, std::set<int>> numbers;
        for (const auto& child : (*mission)["children"]) {
            for (const auto& slot : child.value("children", nlohmann::json::array())) {
                // The first component alone decides what the object is, so an obstacle or slot
                // component must stay first in the scene file.
                const auto& c = slot["components"][0];
                if (c["type"] == "Obstacle") {
                    const auto& p = slot["position"];
                    const VoTech::IntVector2 tile = board->IndexAt(engine::Vec2{p[0].get<float>(), p[1].get<float>()});
                    EXPECT_TRUE(board->Contains(tile)) << slot["name"];
                    // Turning the position into a tile and back gives that tile's centre, so exact
                    // equality means the object stands on the centre. An object slightly off would
                    // find the same tile but fail here.
                    EXPECT_EQ(board->PositionAt(tile).x, p[0].get<float>()) << slot["name"];
                    EXPECT_EQ(board->PositionAt(tile).y, p[1].get<float>()) << slot["name"];
                    EXPECT_TRUE(obstacles.insert({tile.x, tile.y}).second) << slot["name"] << " shares its tile";
                    // An obstacle has no slot number to read, and its tile must not be counted
                    // among the slots.
                    continue;
                }
                numbers[c["type"]].insert(c["slotNumber"].get<int>());
                const auto& p = slot["position"];
                const VoTech::IntVector2 tile = board->IndexAt(engine::Vec2{p[0].get<float>(), p[1].get<float>()});
                EXPECT_TRUE(board->Contains(tile)) << slot["name"];
                const engine::Vec3 centre = board->PositionAt(tile);
                EXPECT_EQ(centre.x, p[0].get<float>()) << slot["name"];
                EXPECT_EQ(centre.y, p[1].get<float>()) << slot["name"];
                // Both sides share this set, so a hero slot and an enemy slot on one tile fail as
                // well as two of the same side.
                EXPECT_TRUE(tiles.insert({tile.x, tile.y}).second) << slot["name"] << " shares its tile";
            }
        }
        const std::set<int> seven{0, 1, 2, 3, 4, 5, 6};
        EXPECT_EQ(numbers["CreatureStackPlayerSlot"], seven);
        EXPECT_EQ(numbers["CreatureStackArenaEnemySlot"], seven);
        EXPECT_GE(obstacles.size(), 2u) << "the board has obstacles of its own";
        bool placeables = false;
        for (const auto& c : (*mission)["components"])
            if (c["type"] == "BattleSceneBuilder")
                placeables = c.value("placeables", nlohmann::json()) == nlohmann::json{{"ref", "Mission/Obstacles"}};
        EXPECT_TRUE(placeables) << "the builder puts the obstacles on the board";
        // Each obstacle takes one tile, so a board of 100 tiles with 6 obstacles has 94 open ones.
        // Slot tiles count as open.
        const std::size_t open = board->Tiles().size() - obstacles.size();
        for (const auto& slot : tiles) {
            // Reachable includes its start without testing it, so a slot under an obstacle has to
            // be caught here for the count below to mean anything.
            EXPECT_FALSE(obstacles.count(slot)) << "an obstacle stands on a slot's tile";
            EXPECT_EQ(Reachable(*board, obstacles, slot).size(), open)
                << "a tile out of the reach of the slot at " << slot.first << ", " << slot.second;
        }
    }
}

}  // namespace
