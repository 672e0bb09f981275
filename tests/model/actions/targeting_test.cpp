// Targeting components as small scenarios on the board: the zone rule, the side test of the buff kinds and
// their refinements, the free-tile kinds, infernal points, proximity to the side's stacks and the ranged
// kind, each asked through a targeted action that carries it.
#include <gtest/gtest.h>

#include <limits>

#include "model/actions/board_search.h"
#include "model/board/field_object.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "model/board/infernal_points.h"
#include "model/board/partial_battle.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::ActionTargetingBase;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using nlohmann::json;

// The minimum and maximum damage are both 1, so a blow has no random spread that could change a
// scenario.
json Blow() { return {{"type", "ActionMelee"}, {"damage", {{"type", 0}, {"minValue", 1}, {"maxValue", 1}}}}; }

// A strike whose targets the component described decides.
json Targeted(const json& targeting, const char* kind = "ActionTargetedSimple") {
    // The array holds two components, the action first and the targeting second. The action
    // reaches its neighbour through the "$/Action" reference, and that link is what TargetingOf
    // later follows with GetTargeting.
    return json::array({{{"type", kind},
                         {"targeting", {{"ref", "$/Action"}}},
                         {"damage", {{"type", 0}, {"minValue", 1}, {"maxValue", 1}}}},
                        targeting});
}

class TargetingKindsTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        // The scenarios address tiles as far out as column 8, so each test starts from the larger
        // board.
        BigBoard();
    }
    // Builds the acting stack on the hero's side, with the described component deciding its
    // default action's targets. Tests then change fields such as range or targetType on that live
    // component instead of building a new owner.
    CreatureStack* Owner(VoTech::IntVector2 at, const json& targeting, const json& attributes = json::object()) {
        return Fighter(at, 1, hero, Targeted(targeting), attributes);
    }
    template <class T = ActionTargetingBase>
    static T* TargetingOf(CreatureStack* stack) {
        // Null comes back in two cases: the default action is not a targeted one, or its component
        // is not a T. Tests that ask for a concrete kind therefore assert the pointer before using
        // it.
        auto* action = dynamic_cast<Kestrava::TargetedCreatureAction*>(stack->creature()->GetDefaultAction());
        return action ? dynamic_cast<T*>(action->GetTargeting()) : nullptr;
    }
    static Kestrava::TargetedCreatureAction* ActionOfStack(CreatureStack* stack) {
        return dynamic_cast<Kestrava::TargetedCreatureAction*>(stack->creature()->GetDefaultAction());
    }
    // A bystander with a plain melee blow, there to be targeted or to occupy a tile. The level
    // matters to the level refinement, which is why it is a parameter.
    CreatureStack* Put(VoTech::IntVector2 at, Kestrava::IBattlePlayer* side, int level = 1) {
        return Fighter(at, 1, side, Blow(), json::object(), level);
    }
    Kestrava::Obstacle* Rock(VoTech::IntVector2 at) {
        // The rock goes through the field's own assignment, which is what makes the tile count as
        // taken in the target checks and blocks the walks.
        auto* rock = engine::Object::Create("Rock")->AddComponent<Kestrava::Obstacle>();
        field->AssignPlaceable(rock, Tile(at));
        return rock;
    }
    // Walls every neighbour of the tile with rocks.
    void WallIn(VoTech::IntVector2 at) {
        // The tile in the middle is left as it was, so a stack can stand inside the ring or the
        // centre can stay free yet unreachable.
        for (FieldTile* next : Tile(at)->neighbours()) Rock(next->index());
    }
};

// GetDistanceToAct gives two answers: the steps to walk, and through its second argument the tile
// to act from. A result of 0 goes with the owner's own tile, a positive one with the tile walked
// to, and -1 with a null tile.
TEST_F(TargetingKindsTest, TheZoneRuleTable) {
    CreatureStack* owner = Owner({1, 2}, {{"type", "ActionTargetingBuff"}, {"targetType", 4}});
    auto* buff = TargetingOf<Kestrava::ActionTargetingBuff>(owner);
    ASSERT_NE(buff, nullptr);
    FieldTile* from = nullptr;
    // Every call rewrites the range of the same component and the shared tile, so a check of the
    // tile must directly follow the call it belongs to.
    const auto zone = [&](FieldTile* tile, int range) {
        buff->range = range;
        return buff->GetDistanceToAct(tile, from);
    };
    // Unlimited, or standing on the tile: no walk.
    EXPECT_EQ(zone(Tile({6, 2}), -1), 0);
    EXPECT_EQ(from, owner->tile());
    EXPECT_EQ(zone(owner->tile(), 2), 0);
    EXPECT_EQ(from, owner->tile());
    // Range 0: the walk onto the tile itself.
    EXPECT_EQ(zone(Tile({4, 2}), 0), 3);
    // The owner walks along the row from column 1 to column 4, which gives the 3 steps, and the
    // tile to act from is the target itself.
    EXPECT_EQ(from, Tile({4, 2}));
    // Within 2 of the owner's tile already: no walk.
    EXPECT_EQ(zone(Tile({3, 2}), 2), 0);
    EXPECT_EQ(from, owner->tile());
    // Farther: the nearest free tile of the zone by walking.
    EXPECT_EQ(zone(Tile({6, 2}), 2), 3);
    // The target lies 5 tiles from the owner. A walk of 3 leaves a distance of 2, so the walk ends
    // on the very edge of the zone and goes no deeper.
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(Kestrava::Hex::Distance(from->index(), Tile({6, 2})->index()), 2);
    // A walled-in tile: range 0 answers -1, never a huge distance; a zone around it is reached beside it.
    WallIn({6, 2});
    EXPECT_EQ(zone(Tile({6, 2}), 0), -1);
    // The earlier call left a real tile here, so null shows that a failed search clears the
    // argument and does not leave a stale tile behind.
    EXPECT_EQ(from, nullptr);
    // The rocks fill the tiles at distance 1, but those at distance 2 can still be stood on, so a
    // zone of 2 has an answer where range 0 has none.
    EXPECT_GT(zone(Tile({6, 2}), 2), 0);
    // A taken tile at range 0.
    CreatureStack* other = Put({3, 3}, enemy);
    // Range 0 means standing on the tile itself, which the enemy stack already holds, so there is
    // nowhere to act from.
    EXPECT_EQ(zone(other->tile(), 0), -1);
    EXPECT_EQ(from, nullptr);
    // The owner walled in: no way anywhere.
    WallIn({1, 2});
    EXPECT_EQ(zone(Tile({6, 2}), 1), -1);
    EXPECT_EQ(from, nullptr);
}

TEST_F(TargetingKindsTest, WithoutAnOwnerOnlyAnUnlimitedZoneIsAnswered) {
    // A component of a spell: no owner.
    auto* buff = engine::Object::Create("Spell")->AddComponent<Kestrava::ActionTargetingBuff>();
    // The component is added directly and never initialised with an action, which leaves it
    // without an owner. Its range keeps the default, which answers here like an unlimited one: 0
    // steps, but no tile to stand on.
    buff->targetType = Kestrava::ActionTargetType::AnyCreature;
    FieldTile* from = Tile({1, 1});
    EXPECT_EQ(buff->GetDistanceToAct(Tile({4, 2}), from), 0);
    EXPECT_EQ(from, nullptr);
    for (int range : {0, 1, 3}) {
        buff->range = range;
        // The tile is set to a real one before each call, so the null expected afterwards must
        // have been written by the call.
        from = Tile({1, 1});
        EXPECT_EQ(buff->GetDistanceToAct(Tile({4, 2}), from), -1) << range;
        EXPECT_EQ(from, nullptr);
    }
}

// CheckTarget measures from where the owner stands now and adds no walk. With range 2, the stack
// one tile away passes and the one four tiles away fails. The enemy at (2, 3) is refused for its
// side.
TEST_F(TargetingKindsTest, TheBuffKindTakesTheSidesWithinItsRange) {
    CreatureStack* owner = Owner({1, 2}, {{"type", "ActionTargetingBuff"}, {"targetType", 2}, {"range", 2}});
    CreatureStack* near = Put({2, 2}, hero);
    CreatureStack* far = Put({5, 2}, hero);
    CreatureStack* foe = Put({2, 3}, enemy);
    auto* buff = TargetingOf<Kestrava::ActionTargetingBuff>(owner);
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->owner(), owner);
    EXPECT_EQ(buff->player(), hero);
    EXPECT_EQ(buff->CheckTarget(owner->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(buff->CheckTarget(near->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(buff->CheckTarget(far->tile()), ActionTargetCheckInfo::None) << "beyond the range";
    EXPECT_EQ(buff->CheckTarget(foe->tile()), ActionTargetCheckInfo::None) << "the other side";
    EXPECT_EQ(buff->CheckTarget(Tile({3, 2})), ActionTargetCheckInfo::None) << "no free-tile bit";
    // The outlined range is what there is to draw around the owner. It follows the range at 2, and
    // it is 0 both when the range is 0 and when the range covers the whole board.
    EXPECT_EQ(buff->OutlinedRange(), 2);
    buff->range = 0;
    EXPECT_EQ(buff->CheckTarget(owner->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(buff->CheckTarget(near->tile()), ActionTargetCheckInfo::None) << "range 0: the owner's own tile only";
    EXPECT_EQ(buff->OutlinedRange(), 0);
    buff->range = 20;
    EXPECT_EQ(buff->OutlinedRange(), 0) << "the whole board is in reach";
    // Both limits are lifted at once: -1 removes the distance test and AnyTile removes the side
    // test, so the enemy stack and the empty tile now pass.
    buff->range = -1;
    buff->targetType = Kestrava::ActionTargetType::AnyTile;
    EXPECT_EQ(buff->CheckTarget(foe->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(buff->CheckTarget(Tile({3, 2})), ActionTargetCheckInfo::Action);
    Rock({3, 2});
    EXPECT_EQ(buff->CheckTarget(Tile({3, 2})), ActionTargetCheckInfo::None) << "a tile with a rock is not free";
    // The action asks the same of its component.
    auto* action = ActionOfStack(owner);
    // The type was changed on the component after the action was built. Seeing the new value here
    // shows that the action asks its component and holds no copy from creation.
    EXPECT_EQ(action->GetTargetType(), Kestrava::ActionTargetType::AnyTile);
    EXPECT_EQ(action->CheckTarget(foe->tile()), ActionTargetCheckInfo::Action);
}

TEST_F(TargetingKindsTest, TheBuffRefinementsTable) {
    CreatureStack* able = Put({2, 2}, hero, 1);
    CreatureStack* plain = Put({2, 3}, hero, 1);
    CreatureStack* strong = Put({3, 2}, hero, 3);
    CreatureStack* skipping = Put({3, 3}, hero, 1);
    // The ability refinement looks for special actions. Reusing the stack's own default action as
    // an entry is enough to set it apart from the plain stack.
    able->creature()->specialActions.push_back(able->creature()->GetDefaultAction());
    skipping->creature()->attributes.custom["skipTurn"] = 1;
    // The custom attribute was written straight into the creature's data, so the stack has to be
    // told that its computed attributes are out of date.
    skipping->SetAttributesDirty();
    // One refinement, its extra settings, the stack asked about and the expected answer. A null
    // stack stands for the empty tile at (5, 2).
    struct Row {
        const char* kind;
        json extra;
        CreatureStack* stack;
        ActionTargetCheckInfo expected;
    };
    // For the level kind, a maximum of 2 takes the level 1 stack and refuses the level 3 one. A
    // maximum of 0 takes the level 3 stack too, so 0 means no limit, not a limit of zero.
    const std::vector<Row> rows = {
        {"ActionTargetingBuffAbilities", json::object(), able, ActionTargetCheckInfo::Action},
        {"ActionTargetingBuffAbilities", json::object(), plain, ActionTargetCheckInfo::None},
        {"ActionTargetingBuffLevel", {{"maxLevel", 2}}, plain, ActionTargetCheckInfo::Action},
        {"ActionTargetingBuffLevel", {{"maxLevel", 2}}, strong, ActionTargetCheckInfo::None},
        {"ActionTargetingBuffLevel", {{"maxLevel", 0}}, strong, ActionTargetCheckInfo::Action},
        {"ActionTargetingBuffNoSkip", json::object(), plain, ActionTargetCheckInfo::Action},
        {"ActionTargetingBuffNoSkip", json::object(), skipping, ActionTargetCheckInfo::None},
        {"ActionTargetingBuffNoSkip", json::object(), nullptr, ActionTargetCheckInfo::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.extra.dump());
        json targeting = {{"type", row.kind}, {"targetType", 6}};
        for (auto& [k, v] : row.extra.items()) targeting[k] = v;
        CreatureStack* owner = Owner({1, 2}, targeting);
        FieldTile* tile = row.stack ? row.stack->tile() : Tile({5, 2});
        EXPECT_EQ(TargetingOf(owner)->CheckTarget(tile), row.expected);
        // Each row places a new owner on (1, 2). The tile's pointer is cleared before the object
        // is destroyed, and a frame is run, so that the next row does not find the old owner
        // there.
        owner->tile()->creature = nullptr;
        engine::Destroy(owner->object());
        Frames(1);
    }
}

TEST_F(TargetingKindsTest, TheFreeTileKindsTable) {
    CreatureStack* owner = Owner({1, 2}, {{"type", "ActionTargetingMove"}});
    Put({3, 2}, enemy);
    Rock({2, 3});
    // A bare placeable, unlike the rock, can be walked over. It separates the two placing kinds: a
    // creature may be put on the crate's tile, another item may not.
    auto* rockItem = engine::Object::Create("Crate")->AddComponent<Kestrava::Placeable>();
    field->AssignPlaceable(rockItem, Tile({2, 1}));
    struct Row {
        const char* kind;
        int range;
        VoTech::IntVector2 at;
        ActionTargetCheckInfo expected;
    };
    // Distances count from the owner at (1, 2): (2, 2) is 1 away and (5, 2) is 4 away, so range 2
    // takes the first and refuses the second. Range 0 leaves even the neighbouring tile out, and
    // -1 sets no limit.
    const Row rows[] = {
        {"ActionTargetingMove", -1, {5, 2}, ActionTargetCheckInfo::Action},
        {"ActionTargetingMove", 0, {2, 2}, ActionTargetCheckInfo::None},
        {"ActionTargetingMove", 2, {3, 2}, ActionTargetCheckInfo::None},  // a stack stands there
        {"ActionTargetingMove", 2, {2, 3}, ActionTargetCheckInfo::None},  // a rock
        {"ActionTargetingMove", 1, {2, 2}, ActionTargetCheckInfo::Action},
        {"ActionTargetingMove", 2, {5, 2}, ActionTargetCheckInfo::None},
        {"ActionTargetingPlaceCreature", 0, {2, 2}, ActionTargetCheckInfo::None},
        {"ActionTargetingPlaceCreature", 2, {2, 2}, ActionTargetCheckInfo::Action},
        {"ActionTargetingPlaceCreature", 2, {2, 1}, ActionTargetCheckInfo::Action},  // a passable crate
        {"ActionTargetingPlaceCreature", 2, {5, 2}, ActionTargetCheckInfo::None},
        {"ActionTargetingPlaceItem", 0, {2, 2}, ActionTargetCheckInfo::None},
        {"ActionTargetingPlaceItem", 2, {2, 2}, ActionTargetCheckInfo::Action},
        {"ActionTargetingPlaceItem", 2, {2, 1}, ActionTargetCheckInfo::None},  // an item never shares a tile
        {"ActionTargetingPlaceItem", -1, {7, 2}, ActionTargetCheckInfo::Action},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " range " + std::to_string(row.range) + " at (" +
                     std::to_string(row.at.x) + ", " + std::to_string(row.at.y) + ")");
        engine::Object* component = engine::Object::Create("Targeting");
        const std::string kind = row.kind;
        // A kind name that matches none of the branches leaves this null, and the assertion below
        // stops the test before the pointer is used.
        Kestrava::ActionTargetingTile* t = nullptr;
        if (kind == "ActionTargetingMove") t = component->AddComponent<Kestrava::ActionTargetingMove>();
        if (kind == "ActionTargetingPlaceCreature")
            t = component->AddComponent<Kestrava::ActionTargetingPlaceCreature>();
        if (kind == "ActionTargetingPlaceItem") t = component->AddComponent<Kestrava::ActionTargetingPlaceItem>();
        ASSERT_NE(t, nullptr);
        // Initialising with the owner's action ties the loose component to that stack, which gives
        // the ranges in the table a tile to be measured from. The component the owner was built
        // with is not the one under test.
        t->Initialize(owner->creature()->GetDefaultAction());
        t->range = row.range;
        EXPECT_EQ(t->GetTargetType(), Kestrava::ActionTargetType::FreeTile);
        EXPECT_EQ(t->CheckTarget(Tile(row.at)), row.expected);
        engine::Destroy(component);
    }
}

TEST_F(TargetingKindsTest, RaisingTakesACorpseWhoseKindIsNotIgnored) {
    CreatureStack* owner = Owner({1, 2}, {{"type", "ActionTargetingRaiseCreature"}, {"range", -1}});
    CreatureStack* fallen = Put({4, 2}, hero);
    auto* raise = TargetingOf<Kestrava::ActionTargetingRaiseCreature>(owner);
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->CheckTarget(fallen->tile()), ActionTargetCheckInfo::None) << "alive";
    // The damage is far more than the stack can survive, and the two assertions after it confirm
    // that it is dead and lies as the top corpse of its tile before raising is asked.
    fallen->TakeRawDamage(nullptr, nullptr, 1000, false, false, nullptr, nullptr);
    ASSERT_TRUE(fallen->isDead);
    ASSERT_EQ(Tile({4, 2})->GetTopDeadCreature(), fallen);
    EXPECT_EQ(raise->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::Action);
    EXPECT_EQ(raise->CheckTarget(Tile({5, 2})), ActionTargetCheckInfo::None) << "no corpse";
    Kestrava::FieldTileAccent accent = Kestrava::FieldTileAccent::Ally;
    raise->ModifyTileAccent(Tile({4, 2}), ActionTargetCheckInfo::Action, accent);
    EXPECT_EQ(accent, Kestrava::FieldTileAccent::Neutral);
    // The accent is set back to Ally so that the second call starts from a known value. A tile
    // that is a target turns Neutral, one that is not keeps the accent passed in.
    accent = Kestrava::FieldTileAccent::Ally;
    raise->ModifyTileAccent(Tile({4, 2}), ActionTargetCheckInfo::None, accent);
    EXPECT_EQ(accent, Kestrava::FieldTileAccent::Ally);
    // The names are compared by their beginning, and one match in the list is enough: "Fight"
    // covers a Fighter, while "Skel" alone does not.
    raise->ignorePrefixes = {"Skel", "Fight"};
    EXPECT_EQ(raise->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::None) << "a Fighter kind is ignored";
    raise->ignorePrefixes = {"Skel"};
    EXPECT_EQ(raise->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::Action);
}

TEST_F(TargetingKindsTest, ProximityTakesFreeTilesNearTheSidesStacks) {
    // The hero's stacks stand at columns 1 and 5 and the enemy at column 7. With proximity 1, (4,
    // 2) passes beside column 5, while (3, 2) is 2 away from both hero stacks. The owner counts
    // among the side's stacks.
    CreatureStack* owner = Owner({1, 2}, {{"type", "ActionTargetingProximity"}, {"proximity", 1}});
    Put({5, 2}, hero);
    Put({7, 2}, enemy);
    auto* near = TargetingOf<Kestrava::ActionTargetingProximity>(owner);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::Action);
    EXPECT_EQ(near->CheckTarget(Tile({3, 2})), ActionTargetCheckInfo::None) << "two steps away";
    EXPECT_EQ(near->CheckTarget(Tile({6, 2})), ActionTargetCheckInfo::Action) << "beside both stacks";
    EXPECT_EQ(near->CheckTarget(Tile({8, 2})), ActionTargetCheckInfo::None) << "beside the enemy only";
    EXPECT_EQ(near->CheckTarget(Tile({5, 2})), ActionTargetCheckInfo::None) << "taken";
    near->proximity = 2;
    EXPECT_EQ(near->CheckTarget(Tile({3, 2})), ActionTargetCheckInfo::Action);
    // At 0 a tile would have to lie under one of the side's stacks, and such a tile is taken, so
    // no free tile can qualify.
    near->proximity = 0;
    EXPECT_EQ(near->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::None);
    near->proximity = 1;
    near->SetPlayer(nullptr);
    EXPECT_EQ(near->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::None) << "no side";
    FieldTile* from = nullptr;
    // Proximity restricts which tiles are targets, not where the owner acts from. With no side set
    // and the tile refused by CheckTarget, the distance is still 0 from the owner's own tile.
    EXPECT_EQ(near->GetDistanceToAct(Tile({4, 2}), from), 0);
    EXPECT_EQ(from, owner->tile());
}

// A battle whose controller carries infernal points.
class PointsBattle final : public Kestrava::PartialBattle {
public:
    explicit PointsBattle(Kestrava::Field* board) : PartialBattle("PointsBattle"), board_(board) {}
    Kestrava::Field* field() const override { return board_; }
    engine::Object* controllerObject() const override { return controller; }
    // Null until the test supplies an object. The battle only hands the pointer out and does not
    // destroy the object.
    engine::Object* controller = nullptr;

private:
    Kestrava::Field* board_;
    // Declared last on purpose of order: members are initialised in declaration order, so the
    // board and the controller pointer are set before the battle is bound, and the binding is the
    // first to go when the battle is destroyed.
    engine::Connection binding_ = Kestrava::BattleSeam::Bind(*this);
};

TEST_F(TargetingKindsTest, InfernalPointsAreTheFreeTilesUnderTheMissionsPoints) {
    CreatureStack* owner = Owner({1, 2}, {{"type", "ActionTargetingInfernalPoints"}, {"maxPoints", 2}});
    auto* points = TargetingOf<Kestrava::ActionTargetingInfernalPoints>(owner);
    ASSERT_NE(points, nullptr);
    // The owner is built before any battle with points is bound, so the list starts empty and
    // stays so until UpdateState is called below.
    EXPECT_TRUE(points->currentTargets().empty()) << "a battle without infernal points";
    EXPECT_EQ(points->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::None);

    PointsBattle battle(field);
    battle.controller = engine::Object::Create("Battle");
    battle.controller->AddComponent<Kestrava::InfernalPoints>();
    auto* set = battle.controller->AddComponent<Kestrava::InfernalPointsSet>();
    // The set stores its locations relative to the field, so the field's position is subtracted
    // from each tile's. Without that the points would miss their tiles whenever the field is not
    // at the origin.
    const engine::Vec3 origin = field->transform().position();
    for (VoTech::IntVector2 at : {VoTech::IntVector2{4, 2}, VoTech::IntVector2{5, 2}, VoTech::IntVector2{6, 2}}) {
        const engine::Vec3 p = Tile(at)->transform().position();
        set->locations.push_back({p.x - origin.x, p.y - origin.y});
    }
    points->UpdateState();
    // Three locations were added but maxPoints is 2, so the first two are taken in the order of
    // the set and (6, 2) is left over.
    EXPECT_EQ(points->currentTargets(), (std::vector<FieldTile*>{Tile({4, 2}), Tile({5, 2})}));
    EXPECT_EQ(points->CheckTarget(Tile({5, 2})), ActionTargetCheckInfo::Action);
    EXPECT_EQ(points->CheckTarget(Tile({6, 2})), ActionTargetCheckInfo::None) << "beyond the count";
    Kestrava::FieldTileAccent accent = Kestrava::FieldTileAccent::None;
    points->ModifyTileAccent(Tile({5, 2}), ActionTargetCheckInfo::Action, accent);
    EXPECT_EQ(accent, Kestrava::FieldTileAccent::InfernalPoint);
    // The list is kept until the next refresh.
    Put({4, 2}, enemy);
    EXPECT_EQ(points->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::Action);
    // Taken tiles are dropped before the count is applied: with (4, 2) occupied, the two places go
    // to (5, 2) and (6, 2), so a point refused earlier becomes a target.
    points->UpdateState();
    EXPECT_EQ(points->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::None);
    EXPECT_EQ(points->CheckTarget(Tile({6, 2})), ActionTargetCheckInfo::Action);
    EXPECT_TRUE(ActionOfStack(owner)->CreatureTargets().empty()) << "a free-tile kind lists no stacks";
}

TEST_F(TargetingKindsTest, TheRangedKindTable) {
    // A target would have to be at most 2 and at least 3 tiles away, which no tile satisfies. The
    // enemy at distance 3 is refused, and no walk can help, hence -1.
    json ranged = {{"type", "ActionTargetingRanged"}, {"targetType", 1}, {"range", 2}, {"rangeMin", 3}};
    CreatureStack* owner = Owner({1, 2}, ranged);
    CreatureStack* foe = Put({4, 2}, enemy);
    auto* shot = TargetingOf<Kestrava::ActionTargetingRanged>(owner);
    ASSERT_NE(shot, nullptr);
    shot->UpdateState();
    FieldTile* from = nullptr;
    EXPECT_EQ(shot->CheckTarget(foe->tile()), ActionTargetCheckInfo::None) << "a minimum beyond the range";
    EXPECT_EQ(shot->GetDistanceToAct(foe->tile(), from), -1);
    EXPECT_EQ(from, nullptr);

    // The enemy is 3 tiles away: inside the range of 4, so no walk is needed, but past the
    // accurate distance of 2, so the shot is weakened and not refused.
    shot->range = 4;
    shot->rangeMin = 0;
    shot->rangeAccurate = 2;
    EXPECT_EQ(shot->CheckTarget(foe->tile()), ActionTargetCheckInfo::ActionHalf) << "beyond the accurate distance";
    EXPECT_EQ(shot->GetDistanceToAct(foe->tile(), from), 0);
    EXPECT_EQ(shot->OutlinedRange(), 4);

    // Next to an enemy under the melee rule: only the adjacent stacks, weakened while reduceMeleeDamage.
    shot->proximity = Kestrava::ActionRangedProximity::Melee;
    CreatureStack* adjacent = Put({2, 2}, enemy);
    shot->UpdateState();
    ASSERT_TRUE(shot->inProximity());
    // At distance 1 the stack is within the accurate distance of 2, so the half result comes from
    // reduceMeleeDamage and not from the distance.
    EXPECT_EQ(shot->CheckTarget(adjacent->tile()), ActionTargetCheckInfo::ActionHalf);
    EXPECT_EQ(shot->CheckTarget(foe->tile()), ActionTargetCheckInfo::None);
    std::vector<Kestrava::ActionTarget> targets;
    shot->EnumerateCreatureTargets([&](const Kestrava::ActionTarget& t) {
        targets.push_back(t);
        return true;
    });
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].stack, adjacent);
    EXPECT_EQ(targets[0].distanceToAct, 0);
    EXPECT_EQ(targets[0].positionToAct, owner->tile());
    shot->reduceMeleeDamage = false;
    // An accurate distance of 0 sets no limit. Read literally it would weaken a shot at distance
    // 1, yet the full action is expected.
    shot->rangeAccurate = 0;
    EXPECT_EQ(shot->CheckTarget(adjacent->tile()), ActionTargetCheckInfo::Action);

    shot->proximity = Kestrava::ActionRangedProximity::Disallowed;
    EXPECT_EQ(shot->CheckTarget(adjacent->tile()), ActionTargetCheckInfo::None);
    // The list still holds the adjacent stack from the enumeration above, so it is emptied before
    // being reused.
    targets.clear();
    shot->EnumerateCreatureTargets([&](const Kestrava::ActionTarget& t) {
        targets.push_back(t);
        return true;
    });
    EXPECT_TRUE(targets.empty());
}

// A ranged kind lists the stacks its range reaches from the owner's tile, not those a walk would bring in range.
TEST_F(TargetingKindsTest, TheRangedKindListsOnlyWhatItsRangeReaches) {
    // With range 2, the enemy at column 3 is exactly in reach from column 1, and the one at column
    // 4 is a single step too far.
    json ranged = {{"type", "ActionTargetingRanged"}, {"targetType", 1}, {"range", 2}};
    CreatureStack* owner = Owner({1, 2}, ranged);
    CreatureStack* inRange = Put({3, 2}, enemy);
    CreatureStack* walkAway = Put({4, 2}, enemy);
    auto* shot = TargetingOf<Kestrava::ActionTargetingRanged>(owner);
    ASSERT_NE(shot, nullptr);
    shot->UpdateState();
    FieldTile* from = nullptr;
    ASSERT_GT(shot->GetDistanceToAct(walkAway->tile(), from), 0) << "a walk would bring it in range";
    // Together with the check above, this proves that the owner could afford the walk. The missing
    // stack in the list is then due to the range alone and not to a lack of action points.
    ASSERT_LT(shot->GetDistanceToAct(walkAway->tile(), from), owner->GetActionPoints());
    std::vector<CreatureStack*> found;
    shot->EnumerateCreatureTargets([&](const Kestrava::ActionTarget& t) {
        found.push_back(t.stack);
        EXPECT_EQ(t.distanceToAct, 0);
        return true;
    });
    EXPECT_EQ(found, (std::vector<CreatureStack*>{inRange}));
}

TEST_F(TargetingKindsTest, TheBaseEnumerationTakesTheSideAndTheWalk) {
    // The tile between the owner and the stack at (3, 2) is held by the near ally, so getting
    // beside it takes a detour of 2 steps. The stack at (7, 2) would need at least 5, and the
    // enemy fails the side test.
    CreatureStack* owner = Owner({1, 2}, {{"type", "ActionTargetingBuff"}, {"targetType", 2}, {"range", 1}});
    CreatureStack* near = Put({2, 2}, hero);
    CreatureStack* walk = Put({3, 2}, hero);
    CreatureStack* far = Put({7, 2}, hero);
    Put({2, 3}, enemy);
    auto* action = ActionOfStack(owner);
    std::vector<CreatureStack*> found;
    for (const Kestrava::ActionTarget& t : action->CreatureTargets()) found.push_back(t.stack);
    // The owner (3 points) walks 2 steps to stand next to the stack at (3, 2); the one at (7, 2) needs more
    // than it has.
    EXPECT_EQ(found, (std::vector<CreatureStack*>{owner, near, walk}));
    EXPECT_TRUE(std::find(found.begin(), found.end(), far) == found.end());
    // AnyTile lets CheckTarget accept tiles with stacks on them, but the listing goes by the kind
    // of target, so the same stacks are no longer enumerated.
    TargetingOf<Kestrava::ActionTargetingBuff>(owner)->targetType = Kestrava::ActionTargetType::AnyTile;
    EXPECT_TRUE(action->CreatureTargets().empty()) << "a tile kind lists no stacks";
}

}  // namespace
