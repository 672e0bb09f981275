// Targeted creature actions as small scenarios on the board: the component answers for the action, the
// initial cooldown counts, the strike with its effects, the extra turn, the teleport, the healing item and
// the weighted effect draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/random.h"
#include "model/board/field_object.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "model/board/partial_battle.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using nlohmann::json;

// Sets creature actions on a board, each described in JSON and linked to a targeting component,
// and checks what they offer and what they do. Make gives a hero-side stack such an action and
// returns the action; Put adds a stack with a plain blow. A test that depends on chance scripts
// its draws before it runs the action, as fractions with DrawsOf or as raw integers with Raw, then
// reads the tiles, effects, log or number of draws. The call and teleport tests also create a
// LineBattle, which records what the action asks of the battle.
json Blow() { return {{"type", "ActionMelee"}, {"damage", {{"type", 0}, {"minValue", 1}, {"maxValue", 1}}}}; }
// A targetType of 3 reads back as AnyCreature, so the tests can aim the same component at friends
// and enemies.
json AnyStack(int range = -1) { return {{"type", "ActionTargetingBuff"}, {"targetType", 3}, {"range", range}}; }
json AnyTile(int range = -1) { return {{"type", "ActionTargetingMove"}, {"range", range}}; }

// The action described with the targeting component beside it.
json WithTargeting(json action, const json& targeting) {
    // Action and targeting are two components of one object, and the reference names that object.
    // A test that leaves this link out gets the case of an action without its component.
    action["targeting"] = {{"ref", "$/Action"}};
    return json::array({action, targeting});
}
// Effect builders on children of the action: "Haste" and "Shield".
json Builders() {
    // The child names must match the ones Effect puts into its references, and each className is
    // the id that Has looks for on a stack.
    return json::array(
        {{{"name", "Haste"}, {"components", json::array({{{"type", "TestBuilder"}, {"className", "Haste"}}})}},
         {{"name", "Shield"}, {"components", json::array({{{"type", "TestBuilder"}, {"className", "Shield"}}})}}});
}
// The number is the chance to fail, not to succeed: 0 takes for sure and 100 does not take at all.
// For the weighted draw, an item's share is 100 less this number.
json Effect(const char* builder, int failure) {
    return {{"effect", {{"ref", std::string("$/Action/") + builder}}}, {"failurePercent", failure}};
}

// A battle with an initiative line and an acting stack, that notes what the actions ask of it.
class LineBattle final : public Kestrava::PartialBattle {
public:
    explicit LineBattle(Kestrava::Field* board) : PartialBattle("LineBattle"), board_(board) {}
    Kestrava::Field* field() const override { return board_; }
    Kestrava::CreatureStack* actingStack() const override { return acting; }
    // Takes over the actor and keeps it, so a test can examine it after the action has run.
    void AppendActor(std::unique_ptr<Kestrava::IBattleSceneActor> actor) override { line.push_back(std::move(actor)); }
    void AnimateTileActions(CreatureStack* stack, Kestrava::AnimationSequence* sequence) override {
        // Counts a request only if it comes with both a stack and a sequence, so a call that lacks
        // either would leave the expected number short.
        if (stack && sequence) ++tileActions;
    }

    CreatureStack* acting = nullptr;
    std::vector<std::unique_ptr<Kestrava::IBattleSceneActor>> line;
    int tileActions = 0;

private:
    Kestrava::Field* board_;
    // Binding happens on construction, so a test declares its LineBattle before it runs the action
    // and never hands it over. board_ is declared first and therefore set by the time Bind
    // receives this object.
    engine::Connection binding_ = Kestrava::BattleSeam::Bind(*this);
};

class TargetedTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        BigBoard();
    }
    template <class T>
    T* Make(VoTech::IntVector2 at, std::int32_t count, const json& action, const json& targeting,
            const json& attributes = json::object()) {
        CreatureStack* stack = Fighter(at, count, hero, WithTargeting(action, targeting), attributes, 1, Builders());
        return ActionOf<T>(stack);
    }
    CreatureStack* Put(VoTech::IntVector2 at, Kestrava::IBattlePlayer* side, int count = 10) {
        return Fighter(at, count, side, Blow());
    }
    // Queues raw draws.
    void Raw(std::initializer_list<std::uint32_t> values) {
        // Ends the old scope before the new one begins. Plain assignment would construct the new
        // scope first and destroy the old one after it, out of nested order.
        scopedRandom.reset();
        auto source = std::make_unique<engine::ScriptedRandom>();
        // The source is moved into the scope below, so this plain pointer is what the tests read
        // the number of draws through. It holds until the next reset.
        scripted = source.get();
        for (std::uint32_t v : values) source->Push(v);
        scopedRandom = std::make_unique<engine::ScopedRandomSource>(std::move(source));
    }
    // The raw draw that makes Random::Range(0, span) give r.
    static std::uint32_t RangeDraw(std::uint32_t r, std::uint32_t span) {
        // Gives the smallest 32-bit value v for which v × span, shifted right by 32, is r; adding
        // span - 1 rounds the division up. For r = 2 and span = 3 that is 2863311531, and three
        // times it is just past 2 × 2^32. r must be below span: at r = span the result would be
        // 2^32, which the cast turns into 0.
        return static_cast<std::uint32_t>(((std::uint64_t{r} << 32) + span - 1) / span);
    }
    static bool Has(CreatureStack* stack, const std::string& id) {
        // Tests the entry before asking for its id, so an empty entry in the list counts as no
        // match.
        return std::any_of(stack->effects.begin(), stack->effects.end(),
                           [&](const auto& e) { return e && e->id() == id; });
    }
};

TEST_F(TargetedTest, TheComponentAnswersForTheAction) {
    auto* strike = Make<Kestrava::ActionTargetedSimple>({1, 2}, 1, {{"type", "ActionTargetedSimple"}}, AnyStack(2));
    CreatureStack* foe = Put({2, 2}, enemy);
    // Five tiles from the striker, so beyond the range of 2. In a straight line three steps to (4,
    // 2) would bring it within range, but the foe on (2, 2) stands in that way, hence the distance
    // of 4 below.
    CreatureStack* far = Put({6, 2}, enemy);
    ASSERT_NE(strike->GetTargeting(), nullptr);
    EXPECT_EQ(strike->GetTargeting()->action(), strike);
    EXPECT_EQ(strike->GetTargetType(), Kestrava::ActionTargetType::AnyCreature);
    EXPECT_EQ(strike->CheckTarget(foe->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(strike->CheckTarget(far->tile()), ActionTargetCheckInfo::None);
    FieldTile* from = nullptr;
    // The zone rule: the nearest tile within 2 steps of the far stack, walked around the near one.
    EXPECT_EQ(strike->GetDistanceToAct(far->tile(), from), 4);
    ASSERT_NE(from, nullptr);
    EXPECT_LE(Kestrava::Hex::Distance(from->index(), far->tile()->index()), 2);
    EXPECT_FALSE(strike->CanRetaliate());
    EXPECT_FALSE(strike->CanProvokeRetaliation(foe));
}

TEST_F(TargetedTest, WithoutItsComponentATargetedActionIsLoggedAndOffersNothing) {
    logged.clear();
    // Built without WithTargeting, so the action has no targeting component when the stack is set
    // up, and the error is logged during that setup.
    CreatureStack* stack = Fighter({1, 2}, 1, hero, {{"type", "ActionTargetedSimple"}, {"className", "Jab"}});
    auto* lost = ActionOf<Kestrava::ActionTargetedSimple>(stack);
    EXPECT_TRUE(InLog("error: the targeted action Jab"));
    CreatureStack* foe = Put({2, 2}, enemy);
    EXPECT_EQ(lost->GetTargeting(), nullptr);
    EXPECT_EQ(lost->GetTargetType(), Kestrava::ActionTargetType::None);
    EXPECT_EQ(lost->CheckTarget(foe->tile()), ActionTargetCheckInfo::None);
    // Starts at a real tile on purpose: the null afterwards shows that the method clears the
    // output when it finds no distance, rather than leaving the caller's old value.
    FieldTile* from = foe->tile();
    EXPECT_EQ(lost->GetDistanceToAct(foe->tile(), from), -1);
    EXPECT_EQ(from, nullptr);
    EXPECT_TRUE(lost->CreatureTargets().empty());
}

// A spell kind of the tests on the targeted spell.
class PointSpell final : public Kestrava::TargetedSpell {};

TEST_F(TargetedTest, ATargetedSpellWithoutItsComponentIsLoggedAndActsNowhere) {
    auto* spell = engine::Object::Create("Spell")->AddComponent<PointSpell>();
    spell->className = "Spark";
    logged.clear();
    // The spell is added to a bare object and not read from a template, so the test sets its
    // fields first and then initialises it by hand.
    spell->Initialize();
    EXPECT_TRUE(InLog("error: the targeted action Spark"));
    EXPECT_FALSE(spell->RequiresTargeting());
    EXPECT_EQ(spell->CheckTarget(Tile({2, 2})), ActionTargetCheckInfo::None);
    FieldTile* from = nullptr;
    EXPECT_EQ(spell->GetDistanceToAct(Tile({2, 2}), from), -1);
    // With a buff component of limited range and no owner it still answers no distance rather than failing.
    auto* zone = spell->object()->AddComponent<Kestrava::ActionTargetingBuff>();
    zone->targetType = Kestrava::ActionTargetType::AnyCreature;
    zone->range = 2;
    spell->targeting = zone;
    // Run a second time so that the spell takes up the targeting component just assigned.
    spell->Initialize();
    EXPECT_TRUE(spell->RequiresTargeting());
    // The distance has no starting tile without an owner, so it stays -1 although the component is
    // there. CheckTarget below differs: it can still judge the stack on the tile.
    EXPECT_EQ(spell->GetDistanceToAct(Tile({2, 2}), from), -1);
    Put({2, 2}, enemy);
    EXPECT_EQ(spell->CheckTarget(Tile({2, 2})), ActionTargetCheckInfo::Action) << "no owner: no range test";
}

TEST_F(TargetedTest, TheInitialCooldownCounts) {
    json strike = {{"type", "ActionTargetedSimple"}, {"initialCooldown", 2}};
    auto* action = Make<Kestrava::ActionTargetedSimple>({1, 2}, 1, strike, AnyStack());
    std::vector<bool> available;
    for (int turn = 0; turn < 3; ++turn) {
        // Availability is read after each NewTurn, so the first entry already belongs to the
        // owner's first turn.
        action->NewTurn();
        available.push_back(action->IsAvailable());
    }
    EXPECT_EQ(available, (std::vector<bool>{false, false, true})) << "unavailable on the owner's first two turns";
}

TEST_F(TargetedTest, TheStrikeRollsItsEffectsFirstAndAddsThemAfterTheDamage) {
    json strike = {{"type", "ActionTargetedSimple"},
                   {"damage", {{"type", 0}, {"minValue", 2}, {"maxValue", 4}, {"criticalPercent", 20}}},
                   {"effects", json::array({Effect("Haste", 50), Effect("Shield", 50)})}};
    auto* action = Make<Kestrava::ActionTargetedSimple>({1, 2}, 2, strike, AnyStack());
    CreatureStack* foe = Put({5, 2}, enemy);
    // Average of 2 × (2..4) = 6, raised by a tenth for the critical chance.
    EXPECT_FLOAT_EQ(action->GetAverageDamage(foe), 6.0f * 1.1f);
    // The hint gives the numbers for one creature, 2 to 4, whereas the average above counts both
    // creatures of the stack.
    const Kestrava::DamageInput hint = action->GetDamageInput(foe->tile());
    EXPECT_EQ(hint.minValue, 2);
    EXPECT_EQ(hint.maxValue, 4);
    // Haste's roll passes (0.3 × 100 ≤ 50), Shield's fails; then the damage draw and no critical.
    DrawsOf({0.3f, 0.9f, 0.0f, 0.99f});
    ASSERT_TRUE(Run(action, foe->tile()));
    EXPECT_TRUE(Has(foe, "Haste"));
    EXPECT_FALSE(Has(foe, "Shield"));
    EXPECT_LT(foe->totalHitPoints(), 100);
}

TEST_F(TargetedTest, ACalledStackActsRightAfterTheDonor) {
    LineBattle battle(field);
    auto* call = Make<Kestrava::ActionTargetedCall>({1, 2}, 1, {{"type", "ActionTargetedCall"}}, AnyStack());
    CreatureStack* caller = call->owner();
    CreatureStack* friendly = Put({3, 2}, hero);
    // The caller is made the acting stack, since its initiative is what the called stack's place
    // in the line is compared with.
    battle.acting = caller;
    // Run succeeds on an empty tile too, so the test looks at the line, not at the return value,
    // to see that nobody was called.
    ASSERT_TRUE(Run(call, Tile({4, 2})));
    EXPECT_TRUE(battle.line.empty()) << "an empty tile calls no one";
    ASSERT_TRUE(Run(call, friendly->tile()));
    ASSERT_EQ(battle.line.size(), 1u);
    auto* actor = dynamic_cast<Kestrava::InstantCreatureActor*>(battle.line[0].get());
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->stack(), friendly);
    EXPECT_EQ(actor->initiative(), caller->initiative()) << "placed by the donor's initiative";

    // A stack never calls itself: its tile is no target, it is not listed, and a call on it does nothing.
    EXPECT_EQ(call->CheckTarget(caller->tile()), Kestrava::ActionTargetCheckInfo::None);
    for (const Kestrava::ActionTarget& t : call->CreatureTargets()) EXPECT_NE(t.stack, caller);
    // Removes the friendly stack's actor, so that an empty line afterwards speaks for the call on
    // the caller alone.
    battle.line.clear();
    ASSERT_TRUE(Run(call, caller->tile()));
    EXPECT_TRUE(battle.line.empty());
}

TEST_F(TargetedTest, TheTeleportSetsTheOwnerDownOnAFreeTile) {
    LineBattle battle(field);
    auto* jump = Make<Kestrava::ActionTeleport>({1, 2}, 1, {{"type", "ActionTeleport"}}, AnyTile());
    CreatureStack* self = jump->owner();
    CreatureStack* other = Put({4, 2}, enemy);
    auto* rock = engine::Object::Create("Rock")->AddComponent<Kestrava::Obstacle>();
    field->AssignPlaceable(rock, Tile({5, 2}));
    EXPECT_TRUE(jump->IsAvailable());
    // A jump to an occupied tile still completes as a run. That it was refused shows in the
    // owner's unchanged tile and, below, in the count of tile actions staying at 0.
    ASSERT_TRUE(Run(jump, other->tile()));
    EXPECT_EQ(self->tile(), Tile({1, 2})) << "a stack stands there";
    ASSERT_TRUE(Run(jump, Tile({5, 2})));
    EXPECT_EQ(self->tile(), Tile({1, 2})) << "a rock stands there";
    EXPECT_EQ(battle.tileActions, 0);
    ASSERT_TRUE(Run(jump, Tile({7, 2})));
    EXPECT_EQ(self->tile(), Tile({7, 2}));
    // Stack and tile point at each other, so a move has three parts to check: the stack's tile,
    // the new tile's creature and the old tile, which must be empty again.
    EXPECT_EQ(Tile({7, 2})->creature.get(), self);
    EXPECT_EQ(Tile({1, 2})->creature.get(), nullptr);
    EXPECT_EQ(battle.tileActions, 1) << "what lies on the new tile is activated";
    self->creature()->attributes.custom["cantMove"] = 1;
    // The attribute is written straight into the creature's data, so the stack has to be told that
    // its attributes changed before IsAvailable is asked again.
    self->SetAttributesDirty();
    EXPECT_FALSE(jump->IsAvailable());
}

TEST_F(TargetedTest, TheHealingItemHealsWhatTheWholeStackGives) {
    // The prototype is written out in place as a whole object with a child of its own, so no
    // template has to be served for it.
    json flask = {
        {"object",
         {{"name", "Flask"},
          {"components", json::array({{{"type", "AnimatedActivatable"}}})},
          {"children", json::array({{{"name", "Sprite"}, {"components", json::array({{{"type", "VoSprite"}}})}}})}}}};
    json drop = {{"type", "ActionTargetedPlaceHealingItem"},
                 {"healing", 5},
                 {"mode", 1},
                 {"itemPrototype", flask},
                 {"variations", json::array({"red", "green", "blue"})}};
    auto* action =
        Make<Kestrava::ActionTargetedPlaceHealingItem>({1, 2}, 12, drop, {{"type", "ActionTargetingPlaceItem"}});
    // Picks index 2 of the three variations, the last one.
    Raw({RangeDraw(2, 3)});
    ASSERT_TRUE(Run(action, Tile({4, 2})));
    EXPECT_EQ(action->variation(), 2);
    const auto& placed = Tile({4, 2})->placeables();
    ASSERT_EQ(placed.size(), 1u);
    Kestrava::Placeable* item = placed[0].get();
    ASSERT_NE(item, nullptr);
    auto* heal = item->object()->GetComponent<Kestrava::HealingApplicator>();
    ASSERT_NE(heal, nullptr);
    // The healing value of 5 is per creature, and the stack has 12 of them: 5 × 12 = 60.
    EXPECT_EQ(heal->value, 60);
    EXPECT_EQ(heal->healingMode, Kestrava::CreatureStackHealing::Resurrect);

    // A tile the battle refuses keeps nothing.
    auto* rock = engine::Object::Create("Rock")->AddComponent<Kestrava::Obstacle>();
    field->AssignPlaceable(rock, Tile({6, 2}));
    EXPECT_EQ(action->CheckTarget(Tile({6, 2})), ActionTargetCheckInfo::None);
    logged.clear();
    ASSERT_TRUE(Run(action, Tile({6, 2})));
    Frames(1);
    EXPECT_TRUE(InLog("Invalid target tile"));
    // The rock is still the one thing on the tile, so the refused item was not placed beside it.
    ASSERT_EQ(Tile({6, 2})->placeables().size(), 1u);
    EXPECT_EQ(Tile({6, 2})->placeables()[0].get(), rock);
    EXPECT_EQ(eng().FindObject("Flask(Clone)"), nullptr);
}

TEST_F(TargetedTest, TheWeightedDrawGivesEachItemItsShareExactly) {
    struct Row {
        // An item's weight is 100 less its failure percentage. For failures of 70, 100 and 30 the
        // weights are 30, 0 and 70: r from 0 to 29 takes the first item, none takes the second,
        // and 30 to 99 takes the third.
        std::vector<int> failures;
        std::vector<int> shares;  // values of r each item takes
    };
    const Row rows[] = {
        {{50, 50}, {50, 50}},
        {{70, 100, 30}, {30, 0, 70}},
        {{100, 0}, {0, 100}},
        {{0}, {100}},
    };
    for (const Row& row : rows) {
        json items = json::array();
        for (int f : row.failures) items.push_back(Effect("Haste", f));
        auto* action = Make<Kestrava::ActionRandomEffect>({1, 2}, 1, {{"type", "ActionRandomEffect"}, {"items", items}},
                                                          AnyStack());
        std::vector<int> taken(row.failures.size(), 0);
        const int total = action->TotalWeight();
        // Goes through every value a draw could give instead of sampling, so the shares can be
        // compared exactly.
        for (int r = 0; r < total; ++r) {
            const int item = action->ItemFor(r);
            ASSERT_GE(item, 0);
            ++taken[static_cast<std::size_t>(item)];
        }
        EXPECT_EQ(taken, row.shares);
        // The total itself is one past the last valid value and belongs to no item.
        EXPECT_EQ(action->ItemFor(total), -1);
        // The next row puts its stack on the same tile, so the tile is freed before the old stack
        // goes.
        action->owner()->tile()->creature = nullptr;
        engine::Destroy(action->owner()->object());
        Frames(1);
    }
}

TEST_F(TargetedTest, TheDrawnEffectIsAppliedWithoutAFurtherRoll) {
    json items = json::array({Effect("Haste", 50), Effect("Shield", 50)});
    auto* action =
        Make<Kestrava::ActionRandomEffect>({1, 2}, 1, {{"type", "ActionRandomEffect"}, {"items", items}}, AnyStack());
    CreatureStack* friendly = Put({2, 2}, hero);
    // 50 is the first value of the second item: Haste has 0 to 49 and Shield 50 to 99, so a
    // boundary off by one would pick Haste.
    Raw({RangeDraw(50, 100)});
    ASSERT_TRUE(Run(action, friendly->tile()));
    EXPECT_EQ(action->currentItem(), 1);
    EXPECT_TRUE(Has(friendly, "Shield"));
    EXPECT_FALSE(Has(friendly, "Haste"));
    EXPECT_EQ(scripted->draws(), 1u) << "one draw picks the item; none rolls it";
    // An empty tile takes nothing.
    Raw({RangeDraw(0, 100)});
    ASSERT_TRUE(Run(action, Tile({5, 2})));
    // The item is drawn even though no stack is there to receive it; 0 falls into the share of
    // Haste, the first item.
    EXPECT_EQ(action->currentItem(), 0);
}

TEST_F(TargetedTest, ItemsThatAlwaysFailAreNeverApplied) {
    json items = json::array({Effect("Haste", 100), Effect("Shield", 100)});
    auto* action =
        Make<Kestrava::ActionRandomEffect>({1, 2}, 1, {{"type", "ActionRandomEffect"}, {"items", items}}, AnyStack());
    CreatureStack* friendly = Put({2, 2}, hero);
    // Both weights are 0, so the total is 0 and there is no range to draw from. The action must
    // notice this before it draws, which the count of 0 below confirms.
    Raw({});
    ASSERT_TRUE(Run(action, friendly->tile()));
    EXPECT_EQ(action->currentItem(), -1);
    EXPECT_TRUE(friendly->effects.empty());
    EXPECT_EQ(scripted->draws(), 0u);
}

}  // namespace
