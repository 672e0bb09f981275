// The attribute and damage effects: what each changes, how applications of one id stack, in which phase
// they tick and when they end, and the arrow they show.
#include <gtest/gtest.h>

#include <functional>

#include "model/effects/attribute_effects.h"
#include "tests/model/effects/effects_fixture.h"

namespace {

using namespace Kestrava;
using effectstest::EffectsTest;
using Indication = CreatureStackEffectIndication;

// Applies attribute and damage effects to creature stacks and checks the resulting numbers, ids,
// arrows and lifetimes. A test sets up a builder, hands it to EffectRules::Apply with an owner and
// a target stack, then reads the stack's attributes or calls a damage hook. Repeated applications
// that share an id gather as cookies in one effect, and much of the checking is about how each
// kind counts those cookies. Behaviour that many kinds have in common is held in tables of rows,
// each run on a fresh stack or builder.
class AttributeEffectsTest : public EffectsTest {};

TEST_F(AttributeEffectsTest, AttackBonusesAddUpUnnamedAndCountOnceNamed) {
    CreatureStack* stack = Target();
    auto* small = Builder<AttackEffect>();
    small->bonus = 0.1f;
    auto* large = Builder<AttackEffect>();
    large->bonus = 0.2f;
    EffectRules::Apply(small, hero, stack, 1);
    EffectRules::Apply(large, hero, stack, 1);
    ASSERT_EQ(stack->effects.size(), 1u) << "unnamed attack bonuses share the id AttackBonus";
    // Each cookie counts with its own builder's bonus: 1 + 0.1 + 0.2 = 1.3.
    EXPECT_FLOAT_EQ(Attributes(stack).damageFactor, 1.3f);

    CreatureStack* other = Target({}, {2, 1});
    auto* named = Builder<AttackEffect>("WarCry");
    named->bonus = 0.2f;
    EffectRules::Apply(named, hero, other, 1);
    // The second application under the same name changes nothing: the factor is 1.2, not 1.4.
    EffectRules::Apply(named, hero, other, 1);
    EXPECT_FLOAT_EQ(Attributes(other).damageFactor, 1.2f);
    EXPECT_EQ(other->effects[0]->id(), "WarCry");
}

TEST_F(AttributeEffectsTest, ANegativeAttackBonusStopsAtZero) {
    CreatureStack* stack = Target();
    auto* curse = Builder<AttackEffect>();
    // 1 - 2 would be -1; the factor is held at 0 so that damage cannot turn negative.
    curse->bonus = -2;
    EffectRules::Apply(curse, enemy, stack, 1);
    EXPECT_FLOAT_EQ(Attributes(stack).damageFactor, 0);
    EXPECT_EQ(stack->effects[0]->GetIndication(), Indication::Negative);
}

TEST_F(AttributeEffectsTest, AttributesTable) {
    // One case: the starting attributes as JSON, the step that applies effects to the stack, and
    // the check on the resulting attributes.
    struct Row {
        const char* what;
        nlohmann::json base;
        // These lambdas capture this because Builder, hero and enemy belong to the fixture.
        std::function<void(CreatureStack*)> apply;
        std::function<void(const GameData::CreatureAttributes&)> check;
    };
    const Row rows[] = {
        {"burst: speed up, damage up, defences scaled",
         {{"speed", 3}, {"physicalDefense", 10}, {"magicalDefense", 5}},
         [this](CreatureStack* s) {
             auto* b = Builder<BurstEffect>();
             b->speedBonus = 2;
             b->damageBonus = 0.5f;
             // The defences are multiplied by 1 + 0.5: 10 becomes 15, and 5 becomes 7.5, which is
             // cut to 7.
             b->defenceBonus = 0.5f;
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) {
             EXPECT_EQ(a.speed, 5);
             EXPECT_FLOAT_EQ(a.damageFactor, 1.5f);
             EXPECT_EQ(a.physicalDefense, 15);
             EXPECT_EQ(a.magicalDefense, 7);
         }},
        {"burst: a negative speed bonus never lowers speed, defences fall to 0",
         {{"speed", 3}, {"physicalDefense", 10}},
         [this](CreatureStack* s) {
             auto* b = Builder<BurstEffect>();
             b->speedBonus = -2;
             // The factor 1 - 1.5 is below zero, so the defence ends at 0 instead of going
             // negative. The speed bonus of -2 is ignored and the speed stays 3.
             b->defenceBonus = -1.5f;
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) {
             EXPECT_EQ(a.speed, 3);
             EXPECT_EQ(a.physicalDefense, 0);
         }},
        {"defence: every cookie adds its builder's buffs",
         {{"physicalDefense", 3}, {"magicalDefense", 1}},
         [this](CreatureStack* s) {
             auto* b = Builder<DefenseEffect>();
             // The halves survive until both cookies are added: 3 + 2.5 + 2.5 = 8. Cutting after
             // each one would give 7.
             b->physicalDefenseBuff = 2.5f;
             b->magicalDefenseBuff = 4;
             EffectRules::Apply(b, hero, s, 1);
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) {
             EXPECT_EQ(a.physicalDefense, 8);
             EXPECT_EQ(a.magicalDefense, 9);
         }},
        {"defence factor multiplies per cookie",
         {{"defenseFactor", 1.0}},
         [this](CreatureStack* s) {
             auto* b = Builder<DefenseFactorEffect>();
             // Two cookies give 1.5 * 1.5 = 2.25, not 1 + 0.5 + 0.5 = 2.
             b->factor = 1.5f;
             EffectRules::Apply(b, hero, s, 1);
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) { EXPECT_FLOAT_EQ(a.defenseFactor, 2.25f); }},
        {"fear: each cookie with the numbers of the effect's builder",
         {{"initiative", 10}},
         [this](CreatureStack* s) {
             auto* first = Builder<FearEffect>();
             first->initiativeDecrease = 2;
             first->damageDecrease = 0.25f;
             auto* second = Builder<FearEffect>();
             // This 5 is never used. The effect was created by the first builder, and both cookies
             // count with its numbers: 10 - 2 - 2 = 6 and 1 - 0.25 - 0.25 = 0.5.
             second->initiativeDecrease = 5;
             EffectRules::Apply(first, enemy, s, 1);
             EffectRules::Apply(second, enemy, s, 1);
         },
         [](const GameData::CreatureAttributes& a) {
             EXPECT_EQ(a.initiative, 6);
             EXPECT_FLOAT_EQ(a.damageFactor, 0.5f);
         }},
        {"goblin bottle: one speed per cookie",
         {{"speed", 3}},
         [this](CreatureStack* s) {
             auto* b = Builder<GoblinBottleEffect>();
             EffectRules::Apply(b, hero, s, 1);
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) { EXPECT_EQ(a.speed, 5); }},
        {"golem defence: product of factors, sum of penalties, speed at least 1",
         {{"speed", 4}, {"physicalDefense", 10}, {"magicalDefense", 10}},
         [this](CreatureStack* s) {
             auto* b = Builder<GolemDefenseEffect>();
             b->factor = 1.5f;
             // Two cookies take 4 off a speed of 4, and the result is held at 1. The factors
             // multiply to 2.25, so a defence of 10 becomes 22.5, cut to 22.
             b->speedPenalty = 2;
             EffectRules::Apply(b, hero, s, 1);
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) {
             EXPECT_EQ(a.physicalDefense, 22);
             EXPECT_EQ(a.magicalDefense, 22);
             EXPECT_EQ(a.speed, 1);
         }},
        {"golem defence on speed 1 leaves it",
         {{"speed", 1}},
         [this](CreatureStack* s) { EffectRules::Apply(Builder<GolemDefenseEffect>(), hero, s, 1); },
         [](const GameData::CreatureAttributes& a) { EXPECT_EQ(a.speed, 1); }},
        {"inspiration: once per cookie",
         {{"initiative", 4}},
         [this](CreatureStack* s) {
             auto* b = Builder<InspirationEffect>();
             // Each cookie adds its 3: 4 + 3 + 3 = 10.
             b->initiativeIncrease = 3;
             EffectRules::Apply(b, hero, s, 1);
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) { EXPECT_EQ(a.initiative, 10); }},
        {"speed bonus of -10 on speed 3 leaves 1",
         {{"speed", 3}},
         [this](CreatureStack* s) {
             auto* b = Builder<SpeedEffect>();
             // 3 - 10 = -7 is raised to 1, so a slowed stack can still move.
             b->bonus = -10;
             EffectRules::Apply(b, enemy, s, 1);
         },
         [](const GameData::CreatureAttributes& a) { EXPECT_EQ(a.speed, 1); }},
        {"speed bonus on speed 0 leaves 0",
         {{"speed", 0}},
         [this](CreatureStack* s) {
             auto* b = Builder<SpeedEffect>();
             // A stack with speed 0 gains nothing from a bonus: one that cannot move stays that
             // way.
             b->bonus = 4;
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) { EXPECT_EQ(a.speed, 0); }},
        {"a defence stance taken twice adds its buffs once",
         {{"physicalDefense", 5}, {"magicalDefense", 5}},
         [this](CreatureStack* s) {
             // The builder's default buff is 20 for each defence, so 5 becomes 25. Counting both
             // applications would give 45.
             auto* b = Builder<StandardDefenseEffect>();
             EffectRules::Apply(b, hero, s, 1);
             EffectRules::Apply(b, hero, s, 1);
         },
         [](const GameData::CreatureAttributes& a) {
             EXPECT_EQ(a.physicalDefense, 25);
             EXPECT_EQ(a.magicalDefense, 25);
         }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row gets its own stack, so effects of an earlier row cannot leak in. The position
        // cycles through three places.
        CreatureStack* stack = Target(row.base, {1 + n % 3, 1});
        row.apply(stack);
        row.check(Attributes(stack));
        engine::Destroy(stack->object());
        // Runs a frame after the destruction, before the next row creates its stack.
        Frames(1);
        ++n;
    }
}

TEST_F(AttributeEffectsTest, BurstScalesOnlyTheDefenceOfEffectsBeforeIt) {
    CreatureStack* stack = Target({{"physicalDefense", 10}});
    auto* burst = Builder<BurstEffect>();
    burst->defenceBonus = 1;  // doubles
    auto* defence = Builder<DefenseEffect>();
    defence->physicalDefenseBuff = 10;
    EffectRules::Apply(defence, hero, stack, 1);
    EffectRules::Apply(burst, hero, stack, 1);
    // Effects act in the order they were applied. Defence first gives (10 + 10) * 2 = 40; burst
    // first gives 10 * 2 + 10 = 30.
    EXPECT_EQ(Attributes(stack).physicalDefense, 40);
    CreatureStack* other = Target({{"physicalDefense", 10}}, {2, 1});
    EffectRules::Apply(burst, hero, other, 1);
    EffectRules::Apply(defence, hero, other, 1);
    EXPECT_EQ(Attributes(other).physicalDefense, 30);
}

TEST_F(AttributeEffectsTest, DamageHooksTable) {
    CreatureStack* attacker = Target({}, {1, 0});
    CreatureStack* defender = Target({}, {2, 0}, enemy);
    // Concentration: every roll is the maximum.
    EffectRules::Apply(Builder<ConcentrationEffect>(), hero, attacker, 1);
    DamageInput input = ActionDamage{ActionDamageType::Physical, 2, 9, 0}.CreateDamageInput(1);
    // The damage runs from 2 to 9 and is doubled by the 2 passed here. Concentration lifts the
    // lower end to the upper one, so both are 9 * 2 = 18 instead of 4 and 18.
    const DamageData range = CreatureStack::CalculateDamageDataWithEffects(defender, attacker, 2, nullptr, input);
    EXPECT_FLOAT_EQ(range.minValue, 18);
    EXPECT_FLOAT_EQ(range.maxValue, 18);
    // Weakness: the taken damage factor grows once per hit, whatever the number of cookies.
    auto* weakness = Builder<WeaknessEffect>();
    weakness->factor = 0.5f;
    EffectRules::Apply(weakness, hero, defender, 1);
    EffectRules::Apply(weakness, hero, defender, 1);
    const DamageData weakened = CreatureStack::CalculateDamageDataWithEffects(defender, attacker, 2, nullptr, input);
    // Two cookies count as one: 18 * 1.5 = 27, where counting both would give 36. The attacker's
    // concentration still applies.
    EXPECT_FLOAT_EQ(weakened.maxValue, 27);
    EXPECT_EQ(defender->effects.back()->GetIndication(), Indication::Negative);
}

TEST_F(AttributeEffectsTest, TheGoblinBottleDoublesOnlyAttacks) {
    CreatureStack* stack = Target();
    auto* bottle = Builder<GoblinBottleEffect>();
    EffectRules::Apply(bottle, hero, stack, 1);
    struct Row {
        bool melee, ranged;
        int expected;
    };
    for (const Row& row : {Row{true, false, 14}, Row{false, true, 14}, Row{false, false, 7}}) {
        // Reset for each row, because the hook changes the value in place.
        std::int32_t value = 7;
        // The hook is called directly on the effect, so the doubling shows without the rest of the
        // damage calculation. An action that is neither melee nor ranged keeps its 7.
        stack->effects[0]->AffectDealtDamageValue(Action(row.melee, row.ranged), nullptr, false, value);
        EXPECT_EQ(value, row.expected) << row.melee << row.ranged;
    }
    EXPECT_EQ(stack->effects[0]->GetIndication(), Indication::Positive);
}

TEST_F(AttributeEffectsTest, LifetimesTable) {
    // One kind of effect: beforeTurn names the phase in which it counts down, and ticks is how
    // many ticks of that phase end it.
    struct Row {
        const char* what;
        // A function instead of a finished builder, so each builder is made when its row runs.
        std::function<CreatureStackEffectBuilder*()> make;
        bool beforeTurn;
        int ticks;
        CreatureStackEffectType type;
    };
    const Row rows[] = {
        {"attack bonus", [this] { return Builder<AttackEffect>(); }, false, 2, CreatureStackEffectType::Casted},
        {"burst", [this] { return Builder<BurstEffect>(); }, true, 1, CreatureStackEffectType::Casted},
        {"concentration", [this] { return Builder<ConcentrationEffect>(); }, false, 1, CreatureStackEffectType::Casted},
        {"defence", [this] { return Builder<DefenseEffect>(); }, false, 1, CreatureStackEffectType::Casted},
        {"defence factor", [this] { return Builder<DefenseFactorEffect>(); }, false, 2,
         CreatureStackEffectType::Casted},
        {"fear", [this] { return Builder<FearEffect>(); }, false, 1, CreatureStackEffectType::Casted},
        {"goblin bottle", [this] { return Builder<GoblinBottleEffect>(); }, false, 1, CreatureStackEffectType::Casted},
        {"golem defence", [this] { return Builder<GolemDefenseEffect>(); }, false, 1, CreatureStackEffectType::Casted},
        {"golem defence before the turn",
         [this] {
             auto* b = Builder<GolemDefenseEffect>();
             // Moves the countdown from the phase after the turn to the one before it; with turns
             // at 3 the effect then lasts three such ticks.
             b->activateBeforeTurn = true;
             b->turns = 3;
             return b;
         },
         true, 3, CreatureStackEffectType::Casted},
        {"inspiration", [this] { return Builder<InspirationEffect>(); }, false, 1, CreatureStackEffectType::Casted},
        {"speed bonus", [this] { return Builder<SpeedEffect>(); }, false, 1, CreatureStackEffectType::Casted},
        {"defence stance", [this] { return Builder<StandardDefenseEffect>(); }, true, 1,
         CreatureStackEffectType::NotCasted},
        {"weakness", [this] { return Builder<WeaknessEffect>(); }, false, 1, CreatureStackEffectType::Casted},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CreatureStack* stack = Target();
        ASSERT_NE(EffectRules::Apply(row.make(), hero, stack, 1), nullptr);
        EXPECT_EQ(stack->effects[0]->type(), row.type);
        // Ticks the phase the effect should ignore. If that counted, an effect of one tick would
        // already be gone, and one of two would last a tick too few below.
        Tick(stack, !row.beforeTurn, 1);
        EXPECT_EQ(stack->effects.size(), 1u) << "the other phase leaves it";
        EXPECT_EQ(TicksToExpire(stack, row.beforeTurn), row.ticks);
        engine::Destroy(stack->object());
        Frames(1);
    }
}

TEST_F(AttributeEffectsTest, IdsAndIndicationsTable) {
    struct Row {
        const char* what;
        std::function<CreatureStackEffectBuilder*()> make;
        const char* id;
        Indication indication;
    };
    // Whether a given name becomes the id depends on the kind: concentration takes Focus, while
    // burst and inspiration keep their own ids. A name of blanks counts as none, so that fear
    // builder gives Fear.
    const Row rows[] = {
        {"unnamed attack bonus", [this] { return Builder<AttackEffect>(); }, "AttackBonus", Indication::Positive},
        {"named burst keeps its id", [this] { return Builder<BurstEffect>("Rage"); }, "Burst", Indication::Positive},
        {"named concentration",
         [this] {
             auto* b = Builder<ConcentrationEffect>("Focus");
             // Concentration shows the arrow set on its builder, whereas the rows for the defence
             // factor and weakness get theirs from the factor.
             b->indication = Indication::Positive;
             return b;
         },
         "Focus", Indication::Positive},
        {"defence factor of 0.5",
         [this] {
             auto* b = Builder<DefenseFactorEffect>();
             // A factor below 1 lowers the defence, hence the negative arrow.
             b->factor = 0.5f;
             return b;
         },
         "DefenseFactor", Indication::Negative},
        {"blank fear", [this] { return Builder<FearEffect>("  "); }, "Fear", Indication::Negative},
        {"inspiration", [this] { return Builder<InspirationEffect>("Anthem"); }, "Inspiration", Indication::Positive},
        {"speed bonus of 0", [this] { return Builder<SpeedEffect>(); }, "SpeedBonus", Indication::None},
        {"weakness of -0.1",
         [this] {
             auto* b = Builder<WeaknessEffect>();
             // A negative weakness reduces the damage taken, so the arrow turns positive.
             b->factor = -0.1f;
             return b;
         },
         "Weakness", Indication::Positive},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CreatureStackEffectBuilder* builder = row.make();
        // Cookies and effects are made by separate calls, and the id is what brings applications
        // together, so both must give the same one.
        EXPECT_EQ(builder->CreateEffectCookie()->id(), row.id);
        EXPECT_EQ(builder->CreateEffect()->id(), row.id) << "an effect and its cookies agree";
        EXPECT_EQ(builder->CreateEffectCookie()->indication, row.indication);
    }
}

TEST_F(AttributeEffectsTest, DescribedKindsOfferTheirIconAndTexts) {
    auto* attack = Builder<AttackEffect>();
    // The same builder offers no description until its icon is set; the effect made after that
    // does.
    EXPECT_FALSE(attack->CreateEffect()->hasDescription());
    attack->iconBundle = "SpriteBundles/BattleBadges";
    attack->iconSprite = "arrow_green";
    auto effect = attack->CreateEffect();
    EXPECT_TRUE(effect->hasDescription());
    const CreatureStackEffectDescription d = effect->GetDescription();
    EXPECT_EQ(d.iconSprite, "arrow_green");
    // The scale was not set above, so 0.5 is the builder's default.
    EXPECT_FLOAT_EQ(d.iconScale, 0.5f);
    EXPECT_FALSE(Builder<DefenseEffect>()->CreateEffect()->hasDescription());
}

}  // namespace
