// Creature features: their counters, the evasion feature's one evasion between own turns, skeleton
// resistance to missiles, and the timid stack frightened by an adjacent enemy's hit.
#include <limits>

#include <gtest/gtest.h>

#include "model/board/board_utilities.h"
#include "model/board/field_tile.h"
#include "model/board/partial_battle.h"
#include "model/creatures/creature.h"
#include "model/effects/creature_features.h"
#include "tests/model/effects/effects_fixture.h"

namespace {

using namespace Kestrava;
using effectstest::EffectsTest;
using Attrs = GameData::CreatureAttributes;

// The battle's fear rule, counted.
class FearingBattle final : public Kestrava::PartialBattle {
public:
    explicit FearingBattle(Field* f) : PartialBattle("FearingBattle"), field_(f) {}
    Field* field() const override { return field_.get(); }
    // Counts the call before answering, so a fear that the battle refuses still shows in fears.
    bool ApplyFear(CreatureStack*, CreatureStack*) override {
        ++fears;
        return succeeds;
    }
    int fears = 0;
    bool succeeds = true;

private:
    engine::Ref<Field> field_;
    // Declared after field_, so the battle is bound only once field() has something to return, and
    // this member is destroyed before field_ is.
    engine::Connection binding_ = BattleSeam::Bind(*this);
};

// Builds a stack around a single feature and plays incoming actions against its effects by hand,
// without running a battle's turns.
class CreatureFeaturesTest : public EffectsTest {
protected:
    // A stack whose creature carries the feature as a child, with its effects added as at battle set-up.
    CreatureStack* WithFeature(const char* type, const nlohmann::json& fields = nlohmann::json::object(),
                               VoTech::IntVector2 at = {2, 0}, IBattlePlayer* side = nullptr) {
        // A copy, so the caller's json stays as it was. The type is written last and wins over one
        // given in the fields.
        nlohmann::json feature = fields;
        feature["type"] = type;
        // With no side given the stack belongs to the enemy, which makes the hero's stacks its
        // foes in the tests below.
        CreatureStack* stack = Stack(at, 3, {{"speed", 3}}, side ? side : enemy, nlohmann::json::object(),
                                     nlohmann::json::array({{{"name", "Feature"}, {"components", {feature}}}}));
        EffectRules::AddCreatureFeatures(stack);
        return stack;
    }
    template <class T>
    static T* Feature(CreatureStack* stack) {
        // The feature sits on a child of the creature's object, so the search has to reach into
        // the children.
        return stack->creature()->object()->GetComponentInChildren<T>(true);
    }
    static ActionResult Receive(CreatureStack* stack, CreatureStack* source, ActionBase* action) {
        ActionState state;
        // The loop runs over a copy of the list, so an effect that adds or removes effects while
        // it reacts cannot invalidate it. The effects share one state, so each sees what the ones
        // before it decided.
        for (const auto& effect : std::vector(stack->effects)) effect->BeforeReceiveAction(source, action, state);
        return state.result;
    }
};

TEST_F(CreatureFeaturesTest, CounterFeaturesTable) {
    struct Row {
        const char* type;
        std::string_view counter;
    };
    for (const Row& row :
         {Row{"AlwaysRetaliateFeature", Attrs::AlwaysRetaliate}, Row{"ImmovableFeature", Attrs::CantMove},
          Row{"NoEnemyRetaliationFeature", Attrs::NoEnemyRetaliation}}) {
        SCOPED_TRACE(row.type);
        CreatureStack* stack = WithFeature(row.type);
        // Ends the test on failure, because effects[0] is read below.
        ASSERT_EQ(stack->effects.size(), 1u);
        EXPECT_EQ(Counter(Attributes(stack), row.counter), 1);
        const auto& effect = stack->effects[0];
        EXPECT_TRUE(effect->isActive());
        EXPECT_EQ(effect->id(), "");
        EXPECT_EQ(effect->type(), CreatureStackEffectType::Mechanics);
        EXPECT_EQ(effect->GetIndication(), CreatureStackEffectIndication::None);
        EXPECT_EQ(TicksToExpire(stack, false, 3), -1) << "a feature stays for the whole battle";
        // The next row builds its stack on the same tile (2, 0), so this one is removed first and
        // a frame is run.
        engine::Destroy(stack->object());
        Frames(1);
    }
}

TEST_F(CreatureFeaturesTest, TheEvasionFeatureEvadesOneAttackBetweenOwnTurns) {
    // A chance of 1 makes the evasion certain, so the results below depend only on the kind of
    // action, its source and whether the evasion is used up.
    CreatureStack* stack = WithFeature("EvasionFeature", {{"evasionProbability", 1}});
    CreatureStack* foe = Target({}, {1, 0}, hero);
    CreatureStack* friendly = Target({}, {0, 0}, enemy);
    // The two actions that must not be evaded come first: if either used up the evasion, the foe's
    // melee attack after them would get through.
    EXPECT_EQ(Receive(stack, foe, Action(false, false)), ActionResult::Apply) << "a spell is not evaded";
    EXPECT_EQ(Receive(stack, friendly, Action(true, false)), ActionResult::Apply) << "its own side is not evaded";
    EXPECT_EQ(Receive(stack, foe, Action(true, false)), ActionResult::Evasion);
    // Melee and ranged attacks share the one evasion: the melee attack just evaded leaves none for
    // this shot.
    EXPECT_EQ(Receive(stack, foe, Action(false, true)), ActionResult::Apply) << "only one until its next turn";
    stack->InitializeTurn();
    EXPECT_FALSE(Feature<EvasionFeature>(stack)->evaded());
    EXPECT_EQ(Receive(stack, foe, Action(false, true)), ActionResult::Evasion);
}

TEST_F(CreatureFeaturesTest, TheEvasionFeatureDrawsBelowItsChance) {
    CreatureStack* stack = WithFeature("EvasionFeature", {{"evasionProbability", 0.5}});
    CreatureStack* foe = Target({}, {1, 0}, hero);
    // With a chance of 0.5 the draw of 0.7 fails and 0.2 succeeds. The second attack also shows
    // that a failed draw does not use up the evasion.
    Draws({0.7f, 0.2f});
    EXPECT_EQ(Receive(stack, foe, Action(true, false)), ActionResult::Apply);
    EXPECT_EQ(Receive(stack, foe, Action(true, false)), ActionResult::Evasion);
}

TEST_F(CreatureFeaturesTest, SkeletonResistanceTable) {
    CreatureStack* stack = WithFeature("SkeletonResistanceFeature");
    struct Row {
        bool ranged;
        ActionDamageType type;
        int value;
        int expected;
    };
    // Only a hit that is both ranged and physical is reduced: 10 becomes 6, while the magical shot
    // and the melee hit keep their 10. The reduction takes a hit of 1 no lower than 1, and 0 stays
    // 0.
    const Row rows[] = {{true, ActionDamageType::Physical, 1, 1},
                        {true, ActionDamageType::Physical, 10, 6},
                        {true, ActionDamageType::Magical, 10, 10},
                        {false, ActionDamageType::Physical, 10, 10},
                        {true, ActionDamageType::Physical, 0, 0}};
    for (const Row& row : rows) {
        effectstest::KindAction* action = Action(!row.ranged, row.ranged);
        action->type = row.type;
        // The effect changes the amount in place through a reference, so each row hands it a local
        // copy.
        std::int32_t value = row.value;
        stack->effects[0]->AffectTakenDamageValue(nullptr, action, false, value);
        EXPECT_EQ(value, row.expected) << row.ranged << " " << static_cast<int>(row.type) << " " << row.value;
    }
}

TEST_F(CreatureFeaturesTest, ASkeletonResistanceFactorPastTheRangeOfAnAmountStopsAtItsTop) {
    CreatureStack* stack = WithFeature("SkeletonResistanceFeature", {{"damageFactor", 1e38}});
    effectstest::KindAction* action = Action(false, true);
    action->type = ActionDamageType::Physical;
    // 1000 times 1e38 is 1e41, beyond a 32-bit integer and even beyond the largest finite float,
    // about 3.4e38. The result has to be clamped before it is converted back to an integer.
    std::int32_t value = 1000;
    stack->effects[0]->AffectTakenDamageValue(nullptr, action, false, value);
    EXPECT_EQ(value, std::numeric_limits<std::int32_t>::max());
}

TEST_F(CreatureFeaturesTest, ATimidStackHitFromBesideItMayBeFrightenedAndDefendsNextTurn) {
    FearingBattle battle(field);
    CreatureStack* timid = WithFeature("TimidFeature", {{"fearProbability", 0}});
    // The timid stack stands on (2, 0), so this tile touches it and (1, 1) does not.
    CreatureStack* beside = Target({}, {1, 0}, hero);
    CreatureStack* far = Target({}, {1, 1}, hero);
    TimidFeature* feature = Feature<TimidFeature>(timid);
    // With a fearProbability of 0 even the lowest possible draw, 0.0, frightens.
    Draws({0.0f, 0.0f});
    timid->effects[0]->OnDamageTaken(far, nullptr, 5, false, nullptr);
    EXPECT_EQ(battle.fears, 0) << "a hit from two tiles away never frightens";
    timid->effects[0]->OnDamageTaken(beside, nullptr, 5, false, nullptr);
    EXPECT_EQ(battle.fears, 1);
    EXPECT_TRUE(feature->scared());
    // Another stack's turn begins first: the scare is lost.
    feature->OnNextCreatureTurn(beside);
    EXPECT_FALSE(feature->scared());
    // A lost scare leaves no mark behind, so the stack will not defend on a later turn because of
    // it.
    EXPECT_EQ(timid->scriptData().count(TimidFeature::DefendOnceKey), 0u);
    // Frightened a second time, but now the timid stack's own turn is the next to begin, and that
    // turns the scare into the defend key in its script data.
    timid->effects[0]->OnDamageTaken(beside, nullptr, 5, false, nullptr);
    feature->OnNextCreatureTurn(timid);
    EXPECT_EQ(timid->scriptData().count(TimidFeature::DefendOnceKey), 1u);
}

TEST_F(CreatureFeaturesTest, FearProbabilityIsTheChanceOfStayingCalm) {
    FearingBattle battle(field);
    CreatureStack* calm = WithFeature("TimidFeature", {{"fearProbability", 1}});
    CreatureStack* beside = Target({}, {1, 0}, hero);
    // A draw below fearProbability keeps the stack calm, so with 1 even 0.999 does, and the battle
    // is not asked at all.
    Draws({0.999f});
    calm->effects[0]->OnDamageTaken(beside, nullptr, 5, false, nullptr);
    EXPECT_EQ(battle.fears, 0);
    battle.succeeds = false;
    TimidFeature* feature = Feature<TimidFeature>(calm);
    // Changed on the live component after its effect was added: the chance is read at each hit,
    // not copied at set-up.
    feature->fearProbability = 0;
    calm->effects[0]->OnDamageTaken(beside, nullptr, 5, false, nullptr);
    // The battle was asked once and said no, so the feature must take its scared state from the
    // answer and not from the attempt.
    EXPECT_EQ(battle.fears, 1);
    EXPECT_FALSE(feature->scared()) << "the fear rule refused";
}

}  // namespace
