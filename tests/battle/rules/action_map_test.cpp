// The action map: step counts along walkable tiles, the move, last-move and activation types within the
// points left, and the walk back to a tile the stack can stop on; on drawn boards and on a live board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/rules/action_map.h"
#include "battle/rules/board_view.h"
#include "model/board/activatables/activatable.h"
#include "model/board/field_object.h"
#include "tests/battle/rules/board_pictures.h"
#include "tests/model/board/board_fixture.h"

namespace {

using Kestrava::ActionMap;
using Kestrava::BattleTileType;
using Kestrava::TileActivation;
using rulestest::Draw;
using rulestest::Types;
using rulestest::Values;
using VoTech::IntVector2;
using Rows = std::vector<std::string>;

// A stack at the lower left, a stack, two obstacles and a chest in its way.
const Rows kCamp = {
    ". . . . .",
    ". # # . .",
    ". S . C .",
    "@ . . . .",
};

TEST(ActionMapTest, StepCountsGoAroundStacksAndObjectsAndPastTheReach) {
    const auto camp = Draw(kCamp);
    ActionMap map;
    map.Calculate(camp.board, camp.acting, 3);
    EXPECT_EQ(Values(map), (Rows{
                               "3 3 4 4 4",
                               "2 -1 -1 3 4",
                               "1 -1 2 -1 4",
                               "0 1 2 3 4",
                           }));
    EXPECT_EQ(Types(map), (Rows{
                              "L L . . .",
                              "M . . L .",
                              "M . M A .",
                              "@ M M L .",
                          }));
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) EXPECT_TRUE(map.at({x, y}).marked) << x << ", " << y;
}

TEST(ActionMapTest, NoPointsLeftTypesOnlyTheStacksOwnTileButCountsEverySteps) {
    const auto camp = Draw(kCamp);
    ActionMap map;
    map.Calculate(camp.board, camp.acting, 0);
    EXPECT_EQ(Types(map), (Rows{
                              ". . . . .",
                              ". . . . .",
                              ". . . . .",
                              "@ . . . .",
                          }));
    EXPECT_EQ(map.at({4, 3}).value, 4);
    EXPECT_EQ(map.at({2, 1}).value, 2);
}

TEST(ActionMapTest, ObjectsAreActivatedWithinReachOnly) {
    struct Case {
        const char* board;
        int points;
        const char* values;
        const char* types;
    };
    const Case cases[] = {
        // A trap shown as a target is stepped onto and walked through.
        {"@ . T . .", 4, "0 1 2 3 4", "@ M V M L"},
        // A chest is activated from beside and stops the search.
        {"@ . C . .", 4, "0 1 -1 -1 -1", "@ M A . ."},
        // Out of reach, a chest is nothing at all.
        {"@ . . C", 2, "0 1 2 -1", "@ M L ."},
        // The trap beyond the points left is walked through but not typed.
        {"@ . T .", 1, "0 1 2 3", "@ L . ."},
        // A stack is never entered.
        {"@ . S . .", 9, "0 1 -1 -1 -1", "@ M . . ."},
        // A tile that is not on the board is skipped.
        {"@ - .", 9, "0 -1 -1", "@ . ."},
    };
    for (const Case& c : cases) {
        const auto row = Draw({c.board});
        ActionMap map;
        map.Calculate(row.board, row.acting, c.points);
        EXPECT_EQ(Values(map), Rows{c.values}) << c.board;
        EXPECT_EQ(Types(map), Rows{c.types}) << c.board;
    }
}

TEST(ActionMapTest, EveryRecomputationClearsTheHintsAndTheOldEntries) {
    auto camp = Draw(kCamp);
    ActionMap map;
    map.Calculate(camp.board, camp.acting, 3);
    map.at({4, 0}).hint = true;
    camp.board.PutStack({1, 0});
    map.Calculate(camp.board, camp.acting, 3);
    EXPECT_FALSE(map.at({4, 0}).hint);
    EXPECT_EQ(map.at({1, 0}).value, -1);
    EXPECT_EQ(map.at({1, 0}).type, BattleTileType::None);
    // Both stacks beside the start now send the walk the long way round, over the top of the obstacles.
    EXPECT_EQ(map.at({2, 0}).value, 8);
}

TEST(ActionMapTest, AStartOffTheBoardLeavesEveryEntryCleared) {
    const auto camp = Draw(kCamp);
    ActionMap map;
    map.Calculate(camp.board, {7, 7}, 3);
    EXPECT_EQ(map.width(), 5);
    EXPECT_EQ(map.at({0, 0}).value, -1);
    EXPECT_FALSE(map.at({0, 0}).marked);
}

TEST(ActionMapTest, TrimPathWalksBackToTheFirstTileTheStackCanStopOn) {
    const auto camp = Draw(kCamp);
    ActionMap map;
    map.Calculate(camp.board, camp.acting, 3);
    struct Case {
        IntVector2 from;
        bool answer;
        IntVector2 result;
    };
    const Case cases[] = {
        // Within reach and free: the tile itself.
        {{2, 1}, true, {2, 1}},
        {{3, 0}, true, {3, 0}},
        // Beyond the reach: back along the first neighbour one step nearer, in direction order.
        {{4, 3}, true, {3, 2}},
        {{2, 3}, true, {1, 3}},
        {{4, 0}, true, {3, 0}},
        // A stack's tile, an obstacle and a chest were never entered: refused, unchanged.
        {{1, 1}, false, {1, 1}},
        {{2, 2}, false, {2, 2}},
        {{3, 1}, false, {3, 1}},
        // The stack's own tile is given back with a refusal.
        {{0, 0}, false, {0, 0}},
        // Off the map: refused, unchanged.
        {{9, 0}, false, {9, 0}},
    };
    for (const Case& c : cases) {
        std::int32_t x = c.from.x, y = c.from.y;
        EXPECT_EQ(map.TrimPath(camp.board, x, y, 3), c.answer) << c.from.ToString();
        EXPECT_EQ((IntVector2{x, y}), c.result) << c.from.ToString();
    }
}

TEST(ActionMapTest, TrimPathWithFewerPointsStopsEarlier) {
    const auto camp = Draw(kCamp);
    ActionMap map;
    map.Calculate(camp.board, camp.acting, 3);
    std::int32_t x = 4, y = 3;
    EXPECT_TRUE(map.TrimPath(camp.board, x, y, 1));
    EXPECT_EQ((IntVector2{x, y}), (IntVector2{1, 0}));
    // With no points the walk comes back to the stack's own tile.
    x = 4, y = 3;
    EXPECT_FALSE(map.TrimPath(camp.board, x, y, 0));
    EXPECT_EQ((IntVector2{x, y}), (IntVector2{0, 0}));
}

// A free tile walled in on all six sides: the map never reaches it.
const Rows kPocket = {
    ". . # # .",
    ". # . # .",
    "@ # # . .",
};

TEST(ActionMapTest, AFreeTileTheMapDidNotReachIsNoPlaceToStop) {
    const auto pocket = Draw(kPocket);
    ActionMap map;
    map.Calculate(pocket.board, pocket.acting, 9);
    ASSERT_EQ(map.at({2, 1}).value, -1);
    ASSERT_TRUE(pocket.board.IsFree({2, 1}));
    std::int32_t x = 2, y = 1;
    EXPECT_FALSE(map.TrimPath(pocket.board, x, y, 9));
    EXPECT_EQ((IntVector2{x, y}), (IntVector2{2, 1}));
}

// The live board reads its tiles: stacks, obstacles and activatables as the searches see them.
class Boulder final : public Kestrava::Activatable {
public:
    bool isPassable() const override { return false; }
};
class HiddenPlate final : public Kestrava::Activatable {
public:
    bool markAsTarget() const override { return false; }
};

class LiveBoardTest : public boardtest::BoardTest {
protected:
    template <class T>
    T* Put(Kestrava::Field* field, IntVector2 at) {
        auto* p = engine::Object::Create("Object")->AddComponent<T>();
        field->AssignPlaceable(p, field->GetTileAtIndex(at));
        return p;
    }
};

TEST_F(LiveBoardTest, TheLiveBoardAnswersFromItsTiles) {
    Kestrava::Field* field = LoadBoard();
    Frames(1);
    Kestrava::CreatureStack* stack = MakeStack("Orcs", {0, 0, 0}, enemy);
    field->AssignStackToTile(stack, field->GetTileAtIndex(2, 1));
    Put<Kestrava::Obstacle>(field, {1, 1});
    Put<Boulder>(field, {2, 0});
    Put<Kestrava::Activatable>(field, {3, 1});
    Put<HiddenPlate>(field, {2, 2});

    const Kestrava::FieldBoardView view(field);
    EXPECT_EQ(view.width(), field->tilesWidth());
    EXPECT_EQ(view.height(), 3);
    EXPECT_TRUE(view.Contains({0, 0}));
    EXPECT_FALSE(view.Contains({0, 2}));  // row 2 starts at x 1
    EXPECT_FALSE(view.IsPassableThrough({2, 1}));
    EXPECT_FALSE(view.IsFree({2, 1}));
    EXPECT_FALSE(view.IsPassableThrough({1, 1}));
    EXPECT_TRUE(view.IsFree({1, 0}));
    EXPECT_EQ(view.Activation({2, 0}), TileActivation::FromBeside);
    EXPECT_EQ(view.Activation({3, 1}), TileActivation::StepOn);
    EXPECT_EQ(view.Activation({2, 2}), TileActivation::None);
    EXPECT_EQ(view.Activation({1, 0}), TileActivation::None);
    EXPECT_FALSE(view.Contains({9, 9}));

    // From (0, 0) with 2 points: the obstacle, the stack and the boulder block the middle.
    ActionMap map;
    map.Calculate(view, {0, 0}, 2);
    EXPECT_EQ(map.at({1, 0}).type, BattleTileType::Move);
    EXPECT_EQ(map.at({0, 1}).type, BattleTileType::Move);
    EXPECT_EQ(map.at({2, 0}).type, BattleTileType::Activate);
    EXPECT_EQ(map.at({2, 0}).value, -1);
    EXPECT_EQ(map.at({1, 1}).value, -1);
    EXPECT_EQ(map.at({2, 1}).value, -1);
    // Row 2 is reached over (0, 1): (1, 2) is two steps, the hidden plate three, the far right five.
    EXPECT_EQ(map.at({1, 2}).value, 2);
    EXPECT_EQ(map.at({1, 2}).type, BattleTileType::MoveLast);
    EXPECT_EQ(map.at({2, 2}).value, 3);
    EXPECT_EQ(map.at({3, 2}).value, 4);
    EXPECT_EQ(map.at({3, 1}).value, 5);
}

}  // namespace
