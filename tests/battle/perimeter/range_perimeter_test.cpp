// The outline of an action's reach: closed loops round a disc inside the board, open chains with a dot at
// each end where the board's edge cuts the disc, nothing when the whole board is in reach, chains shorter
// than the dot spacing without a bad value, and a second outline that replaces the first and reuses the
// list of sides. The battle shows it for a ranged action that asks for it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/perimeter/range_perimeter.h"
#include "engine/core/object.h"
#include "engine/core/scene_builder.h"
#include "model/actions/action_ranged.h"
#include "model/actions/action_targeted.h"
#include "model/actions/targeting.h"
#include "model/board/board_utilities.h"
#include "model/board/field.h"
#include "model/board/hex.h"
#include "render/sprites/sprite.h"
#include "tests/battle/scripted_battle.h"

namespace {

using Kestrava::Field;
using Kestrava::RangePerimeter;
using Kestrava::UtilityMap;
using VoTech::IntVector2;

// Tolerance in board units for comparing positions and lengths, which come out of float sums; the
// smallest hexes used here have sides of about 2, so 0.01 cannot confuse two corners.
constexpr float Near = 0.01f;

// Builds outlines on a bare board, without a battle. Board() has to run first, since it sets the
// field and the grid that Build, Side and Corner work on.
class RangePerimeterTest : public boardtest::BoardTest {
protected:
    // A board of `rows` rows with hexes `size` wide and high and vertical edges half as long.
    Field* Board(int rows, int columns, float size) {
        // The board stands away from the origin, so a mix-up of board-local and world positions
        // shows as a wrong corner. With size 80 the vertical edges are 40 long and the slanted
        // ones, 40 across and 20 up, about 44.7.
        const std::string scene = R"({"objects": [{"name": "Board", "position": [300, -200, 0], "components": [
            {"type": "Field", "tileWidth": )" +
                                  std::to_string(size) + R"(, "tileHeight": )" + std::to_string(size) +
                                  R"(, "tileThickness": )" + std::to_string(size / 2) + R"(, "rows": )" +
                                  std::to_string(rows) + R"(, "columns": )" + std::to_string(columns) +
                                  R"(, "tilePrototype": "Battle/FieldTile"}]}]})";
        engine_->builder().LoadSceneNow("perimeter", nlohmann::json::parse(scene));
        field = engine_->FindObject("Board")->GetComponent<Field>();
        // Tiles are named by diagonal index, where x can run past the column count, as with (9, 3)
        // on a board of 9 columns, so the grid takes its size from the field and not from the
        // arguments.
        grid = UtilityMap(field->tilesWidth(), field->tilesHeight());
        return field;
    }
    // Successive calls in one test share the same grid and perimeter, so whatever one outline
    // leaves behind is there when the next one is built.
    void Build(IntVector2 center, int range) { perimeter.BuildPerimeter(*field, grid, center, range); }
    float Side(int direction) const { return field->GetBorderLength(direction); }
    // The border line is relative to the tile's centre, so the centre is added to give a world
    // position. `end` picks the second point of that side instead of the first.
    engine::Vec3 Corner(IntVector2 tile, int direction, bool end) const {
        const auto line = field->GetBorderLine(direction);
        const engine::Vec3 c = field->GetPositionAtIndex(tile.x, tile.y);
        const engine::Vec2 p = end ? line.second : line.first;
        return {c.x + p.x, c.y + p.y, c.z};
    }
    // Compares x and y only; depth is checked separately on the drawing and its dots.
    static void ExpectAt(const engine::Vec3& actual, const engine::Vec3& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, Near) << what;
        EXPECT_NEAR(actual.y, expected.y, Near) << what;
    }
    int PerimeterObjects() const {
        int n = 0;
        // A drawing that is already being destroyed can still be listed among the children, so it
        // is left out of the count.
        for (std::size_t i = 0; i < field->object()->childCount(); ++i)
            if (engine::Object* c = field->object()->child(i); c && c->name() == "Perimeter" && !c->destroying()) ++n;
        return n;
    }

    Field* field = nullptr;
    UtilityMap grid;
    RangePerimeter perimeter;
};

TEST_F(RangePerimeterTest, RangeZeroInsideTheBoardIsOneClosedLoopOfSixSides) {
    Board(7, 9, 80);
    // Tile (5, 3) lies in the middle row of 7, with three rows on either side, so discs of up to
    // range 2 round it stay clear of the board's edge.
    const IntVector2 center{5, 3};
    Build(center, 0);
    ASSERT_EQ(perimeter.chains().size(), 1u);
    const RangePerimeter::Chain& loop = perimeter.chains()[0];
    float length = 0;
    // The sides are not equally long, so the rim is summed by direction: two of 40 and four of
    // about 44.7 give roughly 258.9.
    for (int d = 0; d < 6; ++d) length += Side(d);
    EXPECT_TRUE(loop.closed);
    EXPECT_EQ(loop.sides, 6);
    EXPECT_NEAR(loop.length, length, Near);
    // A closed loop gets no extra dot for its end, because that dot would fall on the first one.
    const int dots = static_cast<int>(std::floor(length / RangePerimeter::DotSpacing));
    EXPECT_EQ(loop.dots, dots);
    ASSERT_EQ(perimeter.dots().size(), static_cast<std::size_t>(dots));
    // The loop starts at the side after the first one found (direction 1) and goes round evenly.
    ExpectAt(perimeter.dots().front(), Corner(center, 1, false), "first dot");
    EXPECT_EQ(perimeter.sideCount(), 0) << "the list is free again between outlines";

    engine::Object* drawing = perimeter.drawing();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->name(), "Perimeter");
    EXPECT_EQ(drawing->parent(), field->object());
    EXPECT_EQ(drawing->transform().localPosition(), RangePerimeter::DrawingPosition);
    ASSERT_EQ(drawing->childCount(), static_cast<std::size_t>(dots));
    for (std::size_t i = 0; i < drawing->childCount(); ++i) {
        engine::Object* dot = drawing->child(i);
        EXPECT_EQ(dot->name(), "Dot");
        // The dots lie flat within the drawing, so their depth comes from the drawing's own
        // position.
        EXPECT_EQ(dot->transform().localPosition().z, 0);
        // The dot objects are expected in the same order as the list of positions, so index i
        // names the same dot in both.
        ExpectAt(dot->transform().position(), perimeter.dots()[i], "dot " + std::to_string(i));
        const auto* sprite = dot->GetComponent<VoTech::VoSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->spriteBundlePath, "SpriteBundles/BattleTiles");
        EXPECT_EQ(sprite->startSprite, "dot");
        EXPECT_EQ(sprite->startColor, RangePerimeter::DotColor);
        EXPECT_FLOAT_EQ(sprite->startOpacity, 0.8f);
    }
}

TEST_F(RangePerimeterTest, ADiscInsideTheBoardIsOneClosedLoopRoundItsRim) {
    Board(7, 9, 80);
    for (int range : {1, 2}) {
        SCOPED_TRACE(range);
        Build({5, 3}, range);
        ASSERT_EQ(perimeter.chains().size(), 1u);
        EXPECT_TRUE(perimeter.chains()[0].closed);
        // The six corner tiles of the disc's rim show three sides each and the 6 * (range - 1)
        // tiles between them two: 18 sides for range 1, and 18 + 12 = 30 for range 2.
        EXPECT_EQ(perimeter.chains()[0].sides, 6 * (2 * range + 1));
        // Evenly spaced: no two neighbouring dots further apart than the spacing along the outline.
        const float spacing = perimeter.chains()[0].length / static_cast<float>(perimeter.chains()[0].dots);
        // Rounding the dot count down stretches the gaps. With n dots the length is less than n +
        // 1 spacings, so a gap stays under (1 + 1/n) spacings, at most double when n is 1.
        EXPECT_LE(spacing, 2 * RangePerimeter::DotSpacing);
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number if the list
        // were empty.
        for (std::size_t i = 0; i + 1 < perimeter.dots().size(); ++i) {
            const engine::Vec3 a = perimeter.dots()[i];
            const engine::Vec3 b = perimeter.dots()[i + 1];
            // The straight line between two dots is as long as the gap on a straight stretch and
            // shorter where the outline bends, hence an upper bound and no equality.
            EXPECT_LE(std::hypot(b.x - a.x, b.y - a.y), spacing + Near) << i;
            EXPECT_GT(std::hypot(b.x - a.x, b.y - a.y), 0) << i;
        }
        EXPECT_FALSE(Logged("algorithm bug"));
    }
}

TEST_F(RangePerimeterTest, TheBoardsEdgeCutsTheOutlineIntoOpenChainsWithADotAtEachEnd) {
    Board(7, 9, 80);
    // (1, 3) is the first tile of its row: the sides facing left lie off the board.
    for (const IntVector2 center : {IntVector2{1, 3}, IntVector2{0, 0}, IntVector2{9, 3}}) {
        SCOPED_TRACE(center.ToString());
        Build(center, 1);
        ASSERT_FALSE(perimeter.chains().empty());
        float total = 0;
        for (const RangePerimeter::Chain& chain : perimeter.chains()) {
            EXPECT_FALSE(chain.closed);
            // An open chain has one more dot than it has gaps, so both ends are dotted; a chain
            // shorter than the spacing has floor 0 and still gets one dot.
            EXPECT_EQ(chain.dots, static_cast<int>(std::floor(chain.length / RangePerimeter::DotSpacing)) + 1);
            total += static_cast<float>(chain.dots);
        }
        // The dots of all chains share one list, so its size must be the sum over the chains.
        EXPECT_EQ(perimeter.dots().size(), static_cast<std::size_t>(total));
        for (const engine::Vec3& dot : perimeter.dots()) {
            EXPECT_TRUE(std::isfinite(dot.x) && std::isfinite(dot.y));
            const engine::Rect board = field->GetBoundingRect();
            // Dots may sit exactly on the board's rim, so the bounds are widened by the tolerance.
            EXPECT_GE(dot.x, board.x - Near);
            EXPECT_LE(dot.x, board.x + board.width + Near);
        }
    }
    // The corner tile (0, 0) alone: its three sides into the board form one open chain from the right side
    // to the upper left one, dotted at both ends.
    Build({0, 0}, 0);
    ASSERT_EQ(perimeter.chains().size(), 1u);
    EXPECT_EQ(perimeter.chains()[0].sides, 3);
    // Directions 0, 1 and 2 follow one another round the hex, so the chain runs from the first
    // point of side 0 to the second point of side 2.
    ExpectAt(perimeter.dots().front(), Corner({0, 0}, 0, false), "start");
    ExpectAt(perimeter.dots().back(), Corner({0, 0}, 2, true), "end");
}

TEST_F(RangePerimeterTest, ChainsShorterThanTheSpacingGetADotWhenOpenAndNoneWhenClosed) {
    // Hexes of size 4 have sides of 2 and about 2.24, which makes a whole loop only about 12.9
    // long.
    Board(7, 9, 4);
    float loop = 0;
    for (int d = 0; d < 6; ++d) loop += Side(d);
    ASSERT_LT(loop, RangePerimeter::DotSpacing) << "the board's hexes are small enough";
    Build({5, 3}, 0);
    ASSERT_EQ(perimeter.chains().size(), 1u);
    EXPECT_TRUE(perimeter.chains()[0].closed);
    EXPECT_EQ(perimeter.chains()[0].dots, 0);
    EXPECT_TRUE(perimeter.dots().empty());
    // An outline without dots still has its drawing object, only an empty one; a null drawing
    // means that no chain was found.
    ASSERT_NE(perimeter.drawing(), nullptr);
    EXPECT_EQ(perimeter.drawing()->childCount(), 0u);

    Build({0, 0}, 0);
    ASSERT_EQ(perimeter.chains().size(), 1u);
    EXPECT_FALSE(perimeter.chains()[0].closed);
    ASSERT_EQ(perimeter.dots().size(), 1u);
    // With a single dot there are no gaps, so dividing the length by their number would give an
    // infinite or undefined position.
    EXPECT_TRUE(std::isfinite(perimeter.dots()[0].x) && std::isfinite(perimeter.dots()[0].y));
    ExpectAt(perimeter.dots()[0], Corner({0, 0}, 0, false), "the open chain's start");
}

TEST_F(RangePerimeterTest, WithTheWholeBoardInReachNothingIsDrawn) {
    Board(3, 4, 80);
    // Sides on the board's edge do not count as outline, so once every tile is within reach there
    // is no side left to draw.
    Build({2, 1}, 10);
    EXPECT_TRUE(perimeter.chains().empty());
    EXPECT_EQ(perimeter.drawing(), nullptr);
    EXPECT_EQ(PerimeterObjects(), 0);
    Build({-5, 1}, 1);
    EXPECT_EQ(perimeter.drawing(), nullptr) << "a centre off the board";
}

TEST_F(RangePerimeterTest, ASecondOutlineReplacesTheFirstAndReusesTheListOfSides) {
    Board(7, 9, 80);
    Build({5, 3}, 2);  // 30 sides: the list of 20 grows to 30
    EXPECT_EQ(perimeter.sideCapacity(), 30u);
    // Kept for comparing addresses only; the object must not be read after the next Build, which
    // replaces it.
    engine::Object* first = perimeter.drawing();
    Build({5, 3}, 0);
    EXPECT_EQ(perimeter.sideCapacity(), 30u) << "kept, used again from its start";
    EXPECT_EQ(perimeter.chains().size(), 1u);
    EXPECT_EQ(perimeter.chains()[0].sides, 6);
    EXPECT_NE(perimeter.drawing(), first);
    // A frame passes before the count so that the replaced drawing can leave the field's children.
    Frames(1);
    EXPECT_EQ(PerimeterObjects(), 1) << "the first drawing is gone";
    perimeter.Clear();
    Frames(1);
    EXPECT_EQ(PerimeterObjects(), 0);
    EXPECT_EQ(perimeter.drawing(), nullptr);
}

class RangeOutlineTest : public scriptedbattle::ScriptedBattleTest {};

TEST_F(RangeOutlineTest, TheBattleOutlinesTheReachOfARangedActionThatAsksForIt) {
    Slot("Archers", heroSide, {0, 1}, 5, 1);
    Slot("Orcs", enemySide, {3, 1}, 6, 2);
    human = std::make_unique<scriptedbattle::ScriptedState>(log, std::deque<scriptedbattle::Decision>{});
    computer = std::make_unique<scriptedbattle::ScriptedState>(log, std::deque<scriptedbattle::Decision>{});
    Begin();
    Kestrava::CreatureStack* archers = StackNamed("Archers");
    // The bow is added beside the creature's default action, so the same stack offers one action
    // that can ask for an outline and one that does not.
    auto* bow = archers->creature()->object()->AddComponent<Kestrava::ActionRanged>();
    bow->SetOwner(archers);
    struct Case {
        int range;
        int rangeMin;
        bool outlined;
    };
    // The board has 3 rows of up to 4 tiles; from (0, 1) every tile is within 3 steps, so that reach asks
    // for an outline but none shows.
    const Case cases[] = {{1, 0, true}, {2, 0, true}, {3, 0, false}, {4, 0, false}, {-1, 0, false}, {2, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.range) + " from " + std::to_string(c.rangeMin));
        bow->range = c.range;
        bow->rangeMin = c.rangeMin;
        // Cleared before each case, or the drawing of {2, 0} could still be there when {3, 0}
        // expects none.
        scene->turns().rangeOutline().Clear();
        EXPECT_EQ(scene->turns().rangeOutline().ShowFor(*scene, bow), c.outlined);
        EXPECT_EQ(scene->turns().rangeOutline().drawing() != nullptr, c.outlined);
    }
    // The last case left a minimum range of 1, with which no outline shows, so the bow is set back
    // to a reach that has one.
    bow->range = 1;
    bow->rangeMin = 0;
    ASSERT_TRUE(scene->turns().rangeOutline().ShowFor(*scene, bow));
    EXPECT_FALSE(scene->turns().rangeOutline().chains().empty());
    EXPECT_FALSE(scene->turns().rangeOutline().ShowFor(*scene, archers->creature()->GetDefaultAction()))
        << "the blow asks for no outline";
    EXPECT_FALSE(scene->turns().rangeOutline().ShowFor(*scene, nullptr));

    // A targeted action outlines the reach its targeting component gives.
    engine::Object* holder = archers->creature()->object();
    auto* buff = holder->AddComponent<Kestrava::TargetedCreatureAction>();
    auto* targeting = holder->AddComponent<Kestrava::ActionTargetingBuff>();
    buff->SetOwner(archers);
    EXPECT_FALSE(scene->turns().rangeOutline().ShowFor(*scene, buff)) << "without its component";
    // From here the action takes its reach from the targeting component, which is initialised with
    // the action before it is asked.
    buff->targeting = targeting;
    targeting->targetType = Kestrava::ActionTargetType::Ally;
    targeting->Initialize(buff);
    targeting->range = 1;
    EXPECT_TRUE(buff->NeedsRangeOutline());
    EXPECT_EQ(buff->outlineRange(), 1);
    EXPECT_TRUE(scene->turns().rangeOutline().ShowFor(*scene, buff));
    // Only the component's range changes, so the action must work out its answer anew on each
    // call. The furthest tile is 3 steps away, so a reach of 4 leaves nothing outside it.
    targeting->range = 4;
    EXPECT_FALSE(buff->NeedsRangeOutline()) << "the whole board is in reach";
}

}  // namespace
