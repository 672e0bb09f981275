// The walk of a stack on the forest mission: along a shortest path to whole units at the standing depth, one
// point a tile (none for a forced move), and never to a tile no walk reaches.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_scene.h"
#include "battle/input/move_to_tile_state.h"
#include "engine/core/random.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using Kestrava::MoveToTileState;

// Keeps the battle's loop waiting in whatever phase it reports.
class Hold final : public Kestrava::IBattleTutorial {
public:
    bool ProcessPhase(BattleScene&, Kestrava::BattleTutorialPhase) override { return true; }
};

class MoveToTileStateTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The same draws however many tests ran before in this process.
        engine::Random::Seed(1);
        Equip(0, "Footman", 10);
        battle = LoadMission();
        ASSERT_NE(battle, nullptr);
        // The round loop waits at its first phase: the walks below are the only ones.
        battle->tutorials().tutorial = &hold;
        for (CreatureStack* s : battle->aliveCreatures())
            if (s->player() == battle->userPlayer()) footmen = s;
        ASSERT_NE(footmen, nullptr);
        battle->roster().currentStack = footmen;
    }
    void TearDown() override {
        walk().useActionPoints = true;
        if (battle) battle->tutorials().tutorial = nullptr;
        BattleTest::TearDown();
    }
    static MoveToTileState& walk() { return MoveToTileState::instance(); }
    // Walks the footmen to the tile and runs until the walk is over.
    bool WalkTo(FieldTile* tile) {
        battle->roster().currentStack = footmen;
        battle->decision().Aim(tile);
        const engine::WaitHandle done = battle->turns().ProcessState(&walk());
        return FramesUntil([&] { return done.finished(); }, 600) >= 0;
    }
    FieldTile* TileAt(int steps) const {
        for (FieldTile* tile : battle->field()->tiles())
            if (tile->IsFreeFor(footmen) &&
                battle->search().GetDistance(footmen->tile()->index(), tile->index(), false) == steps)
                return tile;
        return nullptr;
    }

    Hold hold;
    BattleScene* battle = nullptr;
    CreatureStack* footmen = nullptr;
};

TEST_F(MoveToTileStateTest, AWalkFollowsAShortestPathAndEndsOnTheTileAtWholeUnits) {
    FieldTile* start = footmen->tile();
    FieldTile* target = TileAt(3);
    ASSERT_NE(target, nullptr);
    const std::int32_t spent = footmen->actionPointsSpent;
    ASSERT_TRUE(WalkTo(target));
    EXPECT_EQ(footmen->tile(), target);
    EXPECT_EQ(target->creature.get(), footmen);
    EXPECT_EQ(start->creature.get(), nullptr);
    EXPECT_EQ(footmen->actionPointsSpent, spent + 3) << "one point a tile";
    ASSERT_EQ(walk().points().size(), 4u) << "the target, two tiles between and the start";
    EXPECT_EQ(walk().points().front().get(), target);
    EXPECT_EQ(walk().points().back().get(), start);
    const engine::Vec3 at = footmen->transform().position();
    EXPECT_EQ(at.x, std::nearbyint(target->transform().position().x));
    EXPECT_EQ(at.y, std::nearbyint(target->transform().position().y));
    EXPECT_EQ(at.z, 45);
}

TEST_F(MoveToTileStateTest, AForcedMoveSpendsNoPoints) {
    FieldTile* target = TileAt(2);
    ASSERT_NE(target, nullptr);
    const std::int32_t spent = footmen->actionPointsSpent;
    walk().useActionPoints = false;
    ASSERT_TRUE(WalkTo(target));
    EXPECT_EQ(footmen->tile(), target);
    EXPECT_EQ(footmen->actionPointsSpent, spent);
}

TEST_F(MoveToTileStateTest, ATileNoWalkReachesIsRefusedAndTheStackStays) {
    FieldTile* start = footmen->tile();
    const engine::Vec3 before = footmen->transform().position();
    // A tile with another stack on it: no path ends there.
    CreatureStack* orcs = nullptr;
    for (CreatureStack* s : battle->aliveCreatures())
        if (s->player() == battle->cpuPlayer()) orcs = s;
    ASSERT_NE(orcs, nullptr);
    const std::int32_t spent = footmen->actionPointsSpent;
    const std::size_t warnings = logged.size();
    ASSERT_TRUE(WalkTo(orcs->tile()));
    EXPECT_EQ(footmen->tile(), start);
    EXPECT_EQ(footmen->transform().position(), before) << "no straight walk through the board";
    EXPECT_EQ(footmen->actionPointsSpent, spent);
    EXPECT_EQ(orcs->tile()->creature.get(), orcs);
    bool refused = false;
    for (std::size_t i = warnings; i < logged.size(); ++i)
        refused = refused || logged[i].find("no way leads to tile") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST_F(MoveToTileStateTest, AWalkWithoutSpeedOrWithoutItsStartEventStillArrives) {
    Kestrava::Creature* creature = footmen->creature();
    ASSERT_NE(creature, nullptr);
    // No walking speed: the walk goes at the default one.
    creature->moveSpeed = 0;
    FieldTile* target = TileAt(2);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(WalkTo(target));
    EXPECT_EQ(footmen->tile(), target);

    // A start event the move animation never raises: the walk waits its bound, then goes, logged.
    creature->moveSpeed = -40;
    creature->moveStartEvent = "never raised";
    FieldTile* next = TileAt(1);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(WalkTo(next));
    EXPECT_EQ(footmen->tile(), next);
    EXPECT_TRUE(Logged("the move animation never raised its start event \"never raised\"; the walk starts without it"));
}

}  // namespace
