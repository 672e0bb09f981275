// The battle board component: its tiles, their table and neighbours, hit tests on a board away from the
// origin, pregenerated tiles, and the placing of stacks and placeables (refusals logged).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_builder.h"
#include "model/board/field_object.h"
#include "tests/model/board/board_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::Field;
using Kestrava::FieldTile;
using VoTech::IntVector2;

class FieldTest : public boardtest::BoardTest {};

// Keeps the order of the tiles, so a comparison of the result checks the order as well as the set.
std::vector<IntVector2> Indexes(const std::vector<FieldTile*>& tiles) {
    std::vector<IntVector2> out;
    for (FieldTile* t : tiles) out.push_back(t->index());
    return out;
}

TEST_F(FieldTest, ThreeRowsOfFourColumnsHold3And4And3Tiles) {
    Field* field = LoadBoard();
    EXPECT_TRUE(field->initialized());
    // The table is wider than the longest row of 4, because the x indexes shift to the right as
    // the rows go up: row 0 uses 0 to 2, row 1 uses 0 to 3 and row 2 uses 1 to 3. The table spans
    // x 0 to 4.
    EXPECT_EQ(field->tilesWidth(), 5);
    EXPECT_EQ(field->tilesHeight(), 3);
    // The tiles come row by row from the bottom, and from left to right within a row.
    const std::vector<IntVector2> expected{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1},
                                           {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
    EXPECT_EQ(Indexes(field->tiles()), expected);
    // The table has 5 * 3 = 15 places for 10 tiles. These are the five places left empty; the two
    // lookups after the loop fall outside the table. Both kinds answer null.
    for (IntVector2 hole : {IntVector2{0, 2}, IntVector2{4, 0}, IntVector2{4, 1}, IntVector2{4, 2}, IntVector2{3, 0}})
        EXPECT_EQ(field->GetTileAtIndex(hole), nullptr) << hole.ToString();
    EXPECT_EQ(field->GetTileAtIndex(-1, 0), nullptr);
    EXPECT_EQ(field->GetTileAtIndex(0, 3), nullptr);
    // Each tile is a child of the board at its exact centre, knows its board and its index.
    FieldTile* t = field->GetTileAtIndex(3, 2);
    ASSERT_NE(t, nullptr);
    // The tile itself sits at the board's z of 0. The row depth (120 for this row) belongs to
    // GetPositionAtIndex and to the things placed on tiles.
    EXPECT_EQ(t->transform().position(), (engine::Vec3{1080, -440, 0}));
    EXPECT_EQ(t->object()->parent(), field->object());
    EXPECT_EQ(t->field.get(), field);
    EXPECT_EQ(t->index(), (IntVector2{3, 2}));
    EXPECT_EQ(field->GetTileAtIndex(0, 1)->transform().position(), (engine::Vec3{880, -500, 0}));
}

// The order starts at the right and goes round counter-clockwise: (1, 0), (1, 1), (0, 1), (-1, 0),
// (-1, -1), (0, -1). A missing tile leaves no null in the list, so a position in it is not a
// direction. For (0, 1) the third step leads to the hole (0, 2) and the next two leave the table,
// so (0, 0) comes third.
TEST_F(FieldTest, NeighboursComeInDirectionOrderAndSkipMissingTiles) {
    Field* field = LoadBoard();
    struct Case {
        IntVector2 tile;
        std::vector<IntVector2> neighbours;
    };
    const Case cases[] = {
        {{1, 1}, {{2, 1}, {2, 2}, {1, 2}, {0, 1}, {0, 0}, {1, 0}}},  // all six
        {{0, 0}, {{1, 0}, {1, 1}, {0, 1}}},                          // the bottom left corner
        {{0, 1}, {{1, 1}, {1, 2}, {0, 0}}},                          // the left end of the long row
        {{3, 2}, {{2, 2}, {2, 1}, {3, 1}}},                          // the top right corner
        {{3, 1}, {{3, 2}, {2, 1}, {2, 0}}},
    };
    for (const Case& c : cases) {
        FieldTile* tile = field->GetTileAtIndex(c.tile);
        ASSERT_NE(tile, nullptr);
        std::vector<IntVector2> found;
        for (FieldTile* n : tile->neighbours()) found.push_back(n->index());
        EXPECT_EQ(found, c.neighbours) << c.tile.ToString();
        // The enumerator form gives the same and starts again after a reset.
        FieldTile::Enumerator e = tile->GetEnumerator();
        // The count indexes the expected list while the enumerator runs, and the check after the
        // loop catches an enumerator that stops early.
        std::size_t count = 0;
        while (e.MoveNext()) EXPECT_EQ(e.current()->index(), c.neighbours[count++]);
        EXPECT_EQ(count, c.neighbours.size());
        // An enumerator at its end stays there until it is reset.
        EXPECT_FALSE(e.MoveNext());
        e.Reset();
        ASSERT_TRUE(e.MoveNext());
        EXPECT_EQ(e.current()->index(), c.neighbours[0]);
    }
}

TEST_F(FieldTest, PointsFindTheirTilesAndTheBoardsPositionIsHonoured) {
    Field* field = LoadBoard();
    struct Case {
        float x, y;
        FieldTile* tile;
    };
    // The pairs of points straddle slanted edges. The lower-left edge of (1, 1) runs from (920,
    // -520) to (960, -540), so at x 930 it lies at y -525: -530 is below it, in (0, 0), and -524
    // is above it, in (1, 1). In the same way the lower-right edge of (2, 2) lies at y -465 at x
    // 1030.
    const Case cases[] = {
        {960, -500, field->GetTileAtIndex(1, 1)},
        {930, -530, field->GetTileAtIndex(0, 0)},
        {930, -524, field->GetTileAtIndex(1, 1)},
        {1030, -470, field->GetTileAtIndex(2, 1)},
        {1030, -464, field->GetTileAtIndex(2, 2)},
        {850, -560, nullptr},
        {845, -440, nullptr},  // the hole at (0, 2)
        {0, 0, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(field->GetTileAtPosition({c.x, c.y}), c.tile) << c.x << ", " << c.y;
    // The board moves with its tiles; a point is turned into a tile where the board is now.
    field->transform().SetPosition({1300, -300, 0});
    // The board moved by (300, 200), so the centre of this tile goes from (960, -500) to (1260,
    // -300), and its old place is now off the board.
    FieldTile* t = field->GetTileAtIndex(1, 1);
    EXPECT_EQ(t->transform().position(), (engine::Vec3{1260, -300, 0}));
    EXPECT_EQ(field->GetTileAtPosition({1260, -300}), t);
    EXPECT_EQ(field->GetTileAtPosition({960, -500}), nullptr);
    // Unlike the tile's own position, this one carries the depth of its row: 100 for row 0 and 10
    // more for each row up, so 110 here.
    EXPECT_EQ(field->GetPositionAtIndex(1, 1), (engine::Vec3{1260, -300, 110}));
    // The left edge was 840 and moves by the same 300. The top row is now at y -240 and keeps its
    // depth of 120, so depth follows the row and not the world height.
    EXPECT_FLOAT_EQ(field->GetBoundingRect().x, 1140);
    EXPECT_FLOAT_EQ(field->GetZForY(-240), 120);
}

TEST_F(FieldTest, ASecondInitKeepsTheFirstAndNoRowsMakeNoTiles) {
    Field* field = LoadBoard();
    field->tileWidth = 500;
    // The board is already initialized, so this call returns with the old sizes: the offset is
    // half a tile width and stays 80 / 2 = 40. The forced call takes the new width, 500 / 2 = 250.
    field->Init(false);
    EXPECT_FLOAT_EQ(field->offset().x, 40);
    field->Init(true);  // the editor form always recomputes
    EXPECT_FLOAT_EQ(field->offset().x, 250);

    // The added "rows" comes after the fixture's own "rows": 3 in the same JSON object, and the
    // later value wins. The load replaces the scene, so the first board must not be used from here
    // on.
    Field* empty = LoadBoard(R"(, "rows": 0)");
    EXPECT_TRUE(empty->tiles().empty());
    EXPECT_EQ(empty->object()->childCount(), 0u);
    Field* negative = LoadBoard(R"(, "rows": -2)");
    EXPECT_TRUE(negative->tiles().empty());
}

TEST_F(FieldTest, PregeneratedTilesWithABadOrRepeatedIndexAreLoggedAndRemoved) {
    // %X and %Y are placeholders that make() fills in on a copy, so the template serves each tile.
    const std::string tile = R"({"type": "FieldTile", "tileX": %X, "tileY": %Y})";
    auto make = [&](const char* name, int x, int y) {
        std::string c = tile;
        c.replace(c.find("%X"), 2, std::to_string(x));
        c.replace(c.find("%Y"), 2, std::to_string(y));
        return std::string(R"({"name": ")") + name + R"(", "components": [)" + c + "]}";
    };
    // The scene is written out here because LoadBoard describes a board that builds its tiles from
    // a prototype. With "pregenerated" the board takes the tiles among its children and reads
    // their places from tileX and tileY.
    const std::string scene = R"({"objects": [{"name": "Board", "position": [1000, -500, 0],
        "components": [{"type": "Field", "tileWidth": 80, "tileHeight": 80, "tileThickness": 40, "rows": 3,
                        "columns": 4, "pregenerated": true}],
        "children": [)" + make("A", 1, 1) +
                              ", " + make("B", 2, 0) + ", " + make("Twin", 1, 1) + ", " + make("Far", 5, 1) + ", " +
                              make("Below", 0, -1) + "]}]}";
    engine_->builder().LoadSceneNow("pregenerated", nlohmann::json::parse(scene));
    Field* field = engine_->FindObject("Board")->GetComponent<Field>();
    // Children are taken in order, so "A" claims (1, 1) and "Twin", which comes later with the
    // same index, is refused.
    EXPECT_EQ(field->GetTileAtIndex(1, 1)->object()->name(), "A");
    EXPECT_EQ(field->GetTileAtIndex(2, 0)->object()->name(), "B");
    EXPECT_EQ(field->GetTileAtIndex(1, 1)->field.get(), field);
    // Refused tiles are missing from the list at once, while their objects are only counted as
    // gone after a frame has run.
    EXPECT_EQ(field->tiles().size(), 2u);
    EXPECT_TRUE(Logged("tile \"Twin\" at (1, 1) repeats a taken index"));
    // The table is 5 wide, so x 5 is the first column past its end.
    EXPECT_TRUE(Logged("tile \"Far\" at (5, 1) lies outside the board's table"));
    EXPECT_TRUE(Logged("tile \"Below\" at (0, -1) lies outside"));
    Frames(1);
    EXPECT_EQ(field->object()->childCount(), 2u);
}

TEST_F(FieldTest, StacksArePlacedOrRefusedWithAMessage) {
    Field* field = LoadBoard(R"(, "newFlyoutDistance": 30)");
    // Stands a little off the centre at (960, -500), so the position checked below shows that it
    // was moved there.
    MakeStack("Knight", {962, -497, 0}, hero);      // inside (1, 1)
    MakeStack("Nobody", {1000, -560, 0}, nullptr);  // no player
    MakeStack("Wanderer", {400, 0, 0}, enemy);      // off the board
    MakeStack("Second", {955, -505, 0}, enemy);     // also on (1, 1)
    MakeStack("Blocked", {1080, -560, 0}, enemy);   // on the obstacle's tile
    engine::Object* rock = engine::Object::Create("Rock");
    rock->transform().SetPosition({1080, -560, 0});
    auto* obstacle = rock->AddComponent<Kestrava::Obstacle>();
    // The obstacle has to hold its tile before AssignStacks runs, or "Blocked" would find (2, 0)
    // free.
    field->AssignPlaceable(obstacle, field->GetTileAtIndex(2, 0));

    // "Knight" was made before "Second" and gets the tile that both stand on.
    field->AssignStacks();
    FieldTile* tile = field->GetTileAtIndex(1, 1);
    CreatureStack* knight = engine_->FindObject("Knight")->GetComponent<CreatureStack>();
    EXPECT_EQ(tile->creature.get(), knight);
    EXPECT_EQ(knight->tile(), tile);
    // The stack's object takes a fixed z of 45, and its creature child carries the row depth
    // instead.
    EXPECT_EQ(knight->transform().position(), (engine::Vec3{960, -500, 45}));
    EXPECT_FLOAT_EQ(knight->creatureObject()->transform().position().z, 110);  // row 1's depth
    EXPECT_TRUE(Logged("stack \"Nobody\" has no player; it is removed from the battle"));
    EXPECT_TRUE(Logged("stack \"Wanderer\" stands off the board"));
    EXPECT_TRUE(Logged("stack \"Second\" stands on tile (1, 1), which is taken"));
    EXPECT_TRUE(Logged("stack \"Blocked\" stands on tile (2, 0), which is taken"));
    // The accepted stack must not appear in any message.
    EXPECT_FALSE(Logged("\"Knight\""));
    // The refused stacks are looked up after a frame, when their removal has taken effect.
    Frames(1);
    for (const char* gone : {"Nobody", "Wanderer", "Second", "Blocked"})
        EXPECT_EQ(engine_->FindObject(gone), nullptr) << gone;
    EXPECT_NE(engine_->FindObject("Knight"), nullptr);
}

TEST_F(FieldTest, PlacingAStackRoundsHalvesToEvenAndMovingItClearsItsOldTile) {
    // Moved by half a unit, every tile centre lies on halves.
    Field* field = LoadBoard();
    // Rounding halves up would give 961 and -499 for the first tile. Rounding to even gives 960
    // and -500, and for the second tile 1000 and -440.
    field->transform().SetPosition({1000.5f, -499.5f, 0});
    FieldTile* from = field->GetTileAtIndex(1, 1);  // (960.5, -499.5)
    FieldTile* to = field->GetTileAtIndex(2, 2);    // (1000.5, -439.5)
    CreatureStack* stack = MakeStack("Archer", {0, 0, 0}, hero);
    field->AssignStackToTile(stack, from);
    EXPECT_EQ(stack->transform().position(), (engine::Vec3{960, -500, 45}));
    EXPECT_EQ(from->creature.get(), stack);
    field->AssignStackToTile(stack, to);
    EXPECT_EQ(stack->transform().position(), (engine::Vec3{1000, -440, 45}));
    EXPECT_EQ(to->creature.get(), stack);
    EXPECT_EQ(from->creature.get(), nullptr);
    // The move replaces the old tile in the stack's own list too, so both sides of the link agree.
    ASSERT_EQ(stack->tiles().size(), 1u);
    EXPECT_EQ(stack->tile(), to);
    // A tile that another stack has taken since is left alone.
    CreatureStack* other = MakeStack("Other", {0, 0, 0}, enemy);
    from->creature = other;
    field->AssignStackToTile(stack, from);
    EXPECT_EQ(to->creature.get(), nullptr);
    EXPECT_EQ(from->creature.get(), stack);
    // No tile to go to is refused with a message and does not crash.
    field->AssignStackToTile(stack, nullptr);
    EXPECT_TRUE(Logged("a stack cannot be put on no tile"));
}

TEST_F(FieldTest, PlaceablesCoverTheTilesThatExistAndOffBoardOnesStayUnattached) {
    // The parent has no position of its own, so the children's positions are also world positions.
    Field* field = LoadBoard("", R"({"name": "Placeables", "children": [
        {"name": "Wall", "position": [1085, -495, 0],
         "components": [{"type": "Obstacle", "additionalTiles": [[0, 1], [1, 0], [1, 1], [-1, -1]]}]},
        {"name": "Well", "position": [920, -560, 0], "components": [{"type": "Placeable"}]},
        {"name": "Lost", "position": [0, 0, 0], "components": [{"type": "Placeable", "additionalTiles": [[0, 0]]}]},
        {"name": "Bad", "position": [1000, -560, 0], "components": [{"type": "Placeable", "additionalTiles": [[1], "x", [1, 0]]}]}
      ]})");
    field->AssignPlaceables(engine_->FindObject("Placeables"));
    auto* wall = engine_->FindObject("Wall")->GetComponent<Kestrava::Obstacle>();
    // Anchor (3, 1) with (3, 2) and (2, 0) on the board; (4, 1) and (4, 2) are not.
    std::vector<IntVector2> covered;
    for (const auto& t : wall->tiles()) covered.push_back(t->index());
    // The anchor comes first, then the offsets in the order they are listed. Added to (3, 1), they
    // give (3, 2), (4, 1), (4, 2) and (2, 0), and the middle two are dropped without losing the
    // rest.
    EXPECT_EQ(covered, (std::vector<IntVector2>{{3, 1}, {3, 2}, {2, 0}}));
    // A placeable is moved to the centre of its anchor and takes the row depth itself, where a
    // stack leaves that to its child.
    EXPECT_EQ(wall->transform().position(), (engine::Vec3{1120, -500, 110}));
    // An obstacle hides and blocks the extra tiles it covers, not just its anchor. The plain
    // placeable below leaves its tile visible.
    EXPECT_TRUE(field->GetTileAtIndex(3, 2)->isHidden());
    EXPECT_FALSE(field->GetTileAtIndex(3, 2)->isPassableThrough());
    auto* well = engine_->FindObject("Well")->GetComponent<Kestrava::Placeable>();
    EXPECT_EQ(well->tile(), field->GetTileAtIndex(0, 0));
    EXPECT_FALSE(field->GetTileAtIndex(0, 0)->isHidden());
    auto* lost = engine_->FindObject("Lost")->GetComponent<Kestrava::Placeable>();
    // Its extra offset [0, 0] does not help: without an anchor tile it covers nothing and stays
    // where it was.
    EXPECT_EQ(lost->tile(), nullptr);
    EXPECT_EQ(lost->transform().position(), (engine::Vec3{0, 0, 0}));
    EXPECT_TRUE(Logged("placeable \"Lost\" stands off the board"));
    // Offsets that are not two integers are logged and skipped.
    auto* bad = engine_->FindObject("Bad")->GetComponent<Kestrava::Placeable>();
    // The bad entries "[1]" and "x" are dropped one by one, and the good entry after them is kept.
    EXPECT_EQ(bad->additionalTiles, (std::vector<IntVector2>{{1, 0}}));
    EXPECT_TRUE(Logged("additionalTiles"));
}

}  // namespace

namespace {

TEST(BattleSeamTest, TheLatestBindingWinsAndEachUnbindsOnlyItself) {
    // The binding is a member of the battle, so it ends when the battle is destroyed.
    boardtest::FakeBattle first;  // binds itself
    EXPECT_EQ(Kestrava::BattleSeam::current(), &first);
    {
        boardtest::FakeBattle second;
        EXPECT_EQ(Kestrava::BattleSeam::current(), &second);
    }
    // The end of the newer binding leaves no battle at all: "first" still lives, but a binding
    // that was replaced does not come back. That is why it is bound again below.
    EXPECT_EQ(Kestrava::BattleSeam::current(), nullptr);
    engine::Connection again = Kestrava::BattleSeam::Bind(first);
    // Held by pointer so that the test can end this battle, and with it the binding, at a chosen
    // moment.
    auto third = std::make_unique<boardtest::FakeBattle>();
    again.Disconnect();  // an older binding ends: the newer one stays
    EXPECT_EQ(Kestrava::BattleSeam::current(), third.get());
    third.reset();
    EXPECT_EQ(Kestrava::BattleSeam::current(), nullptr);
}

TEST_F(FieldTest, AStandInBattleLogsEachQuestionItHasNoAnswerForOnceAndAnswersWithNothing) {
    // This battle hides the fixture's member of the same name and starts with an empty list of
    // unanswered questions.
    boardtest::FakeBattle battle;
    EXPECT_EQ(battle.currentRound(), 0);
    // The repeated question gets the same answer but must add neither a second entry to the list
    // nor a second message.
    EXPECT_EQ(battle.currentRound(), 0);
    EXPECT_EQ(battle.InstantiateCreature({}, nullptr, nullptr, 3), nullptr);
    battle.ShowMiss(nullptr, nullptr);
    // The names stand in the order in which they were first asked.
    EXPECT_EQ(battle.unanswered(), (std::vector<std::string>{"currentRound", "InstantiateCreature", "ShowMiss"}));
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& l) {
                                return l.find("battle stand-in FakeBattle: currentRound is not implemented here") !=
                                       std::string::npos;
                            }),
              1)
        << "once per question";
    EXPECT_TRUE(Logged("battle stand-in FakeBattle: ShowMiss is not implemented here"));
}

TEST_F(FieldTest, AStackWhosePlayerIsGoneIsRefused) {
    Field* field = LoadBoard();
    engine::Object* side = engine::Object::Create("Deserters");
    // The player gets an object of its own, so it can be destroyed while the stack lives on; the
    // fixture's two sides stay for the whole test.
    auto* player = side->AddComponent<boardtest::FakePlayer>();
    CreatureStack* stack = MakeStack("Deserter", {960, -500, 0}, player);
    EXPECT_EQ(stack->player(), player);
    // The player is gone before the next line, with no frame in between. The stack must then
    // answer null and not a stale pointer, which makes AssignStacks treat it like a stack that
    // never had a player.
    engine::DestroyAtOnce(side);
    EXPECT_EQ(stack->player(), nullptr);
    field->AssignStacks();
    EXPECT_TRUE(Logged("stack \"Deserter\" has no player"));
    EXPECT_EQ(field->GetTileAtIndex(1, 1)->creature.get(), nullptr);
}

}  // namespace
