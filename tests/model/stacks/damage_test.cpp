// The damage rules: the range, the critical and spread draws (critical first, spread second), the effect
// hooks, how a hit removes creatures, death, raw hits and the consecutive-damage counter.
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature_script.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::ActionDamage;
using Kestrava::ActionDamageType;
using Kestrava::CreatureStack;
using Kestrava::DamageInput;
using stacktest::StackTest;

// The critical chance defaults to 0, and a chance of 0 is decided without a draw. A test that
// gives no chance therefore scripts one value, for the spread.
ActionDamage Damage(ActionDamageType type, int min, int max, int critical = 0) { return {type, min, max, critical}; }

// A take-damage script that kills the stack whatever its hit points, or changes the damage.
class DoomScript final : public Kestrava::CreatureScript {
public:
    // Both results go back through the references. isAlive is written only when kill is set, so
    // with kill off the caller's own verdict stands, and extra is added to whatever damage
    // arrives.
    engine::Routine OnTakeDamage(Kestrava::ActionBase*, CreatureStack*, Kestrava::IBattlePlayer*, int& damage,
                                 bool& isAlive) override {
        if (kill) isAlive = false;
        damage += extra;
        return {};
    }
    void Fields(engine::FieldSet& f) override { f("kill", kill)("extra", extra); }
    // On by default, so a template that names the script and gives no fields already kills.
    bool kill = true;
    int extra = 0;
};

class DamageTest : public StackTest {
protected:
    // The script is registered by name because templates refer to it as a "type" string. This has
    // to happen before a stack with that component is made.
    void SetUp() override {
        StackTest::SetUp();
        engine::ComponentRegistry::Register<DoomScript>("DoomScript");
    }
    // Attackers on (1, 0) for the hero, the defender beside them on (2, 0) for the enemy.
    CreatureStack* Attacker(int count, const nlohmann::json& attributes = nlohmann::json::object()) {
        return Stack({1, 0}, count, attributes, hero);
    }
    CreatureStack* Defender(int count, const nlohmann::json& attributes,
                            const nlohmann::json& fields = nlohmann::json::object()) {
        return Stack({2, 0}, count, attributes, enemy, fields);
    }
};

// Ten attackers dealing 2 to 3 give 20 to 30. Defence 20 times the factor 1.5 is 30, so 70 percent
// gets through: 14 to 21.
TEST_F(DamageTest, TheWorkedExampleRollsSeventeenOrACriticalTwentySix) {
    CreatureStack* attacker = Attacker(10);
    CreatureStack* defender = Defender(5, {{"physicalDefense", 20}, {"defenseFactor", 1.5}});
    const Kestrava::DamageData range = CreatureStack::CalculateDamageData(
        defender, attacker, nullptr, Damage(ActionDamageType::Physical, 2, 3, 10), 1);
    EXPECT_TRUE(range.hasDamage);
    EXPECT_FLOAT_EQ(range.minValue, 14);
    EXPECT_FLOAT_EQ(range.maxValue, 21);
    EXPECT_EQ(range.criticalPercent, 10);

    struct Row {
        float criticalDraw;
        int expected;
        bool critical;
    };
    // A draw of 0.5 lies above the chance of 10 percent and 0.05 lies below it. The spread draw of
    // 0.5 picks the middle, 17.5, which comes out as 17. The critical comes out as 26, not the 25
    // that one and a half times 17 would give when cut down.
    for (const Row& row : {Row{0.5f, 17, false}, Row{0.05f, 26, true}}) {
        Draws({row.criticalDraw, 0.5f});
        bool critical = false;
        const int value = defender->CalculateDamageValueWithEffects(
            attacker, 10, nullptr, Damage(ActionDamageType::Physical, 2, 3, 10).CreateDamageInput(1), nullptr,
            critical);
        EXPECT_EQ(value, row.expected);
        EXPECT_EQ(critical, row.critical);
        // Both rows expect 2, so a call to Draws also starts the count again.
        EXPECT_EQ(scripted->draws(), 2u) << "the critical is drawn first, the spread second";
    }
}

// The stack holds 4 × 10 + 6 = 46 hit points. After 17 are taken 29 remain, which is two full
// creatures and a top one with 9.
TEST_F(DamageTest, TheWorkedExampleLeavesThreeCreaturesWithATopOfNine) {
    CreatureStack* attacker = Attacker(10);
    CreatureStack* defender = Defender(5, {{"physicalDefense", 20}, {"defenseFactor", 1.5}});
    // Set after creation, because a new stack starts with a full top creature.
    defender->hitPoints = 6;
    // The chance is 10 percent, so two values are needed: 0.5 misses the critical and 0.5 puts the
    // spread in the middle.
    Draws({0.5f, 0.5f});
    EXPECT_EQ(defender->TakeActionDamage(attacker, nullptr, Damage(ActionDamageType::Physical, 2, 3, 10), 1, nullptr),
              17);
    EXPECT_EQ(defender->count, 3);
    EXPECT_EQ(defender->hitPoints, 9);
    // The size is asserted before the entries are read by index, so a short log fails the test and
    // is not read past its end. The number is shown before the loss of creatures.
    ASSERT_GE(recording->log.size(), 2u);
    EXPECT_EQ(recording->log[0], "number 17");
    EXPECT_EQ(recording->log[1], "dead 6->9 5->3");
}

TEST_F(DamageTest, RangeTable) {
    struct Row {
        const char* what;
        ActionDamage damage;
        nlohmann::json defence;
        int attackers;
        float attackFactor;
        float min, max;
    };
    // The rows work out as follows. Defence 100 leaves 4 × 0.25 = 1 and 8 × 0.25 = 2. Magical 10
    // against 20 leaves 8, and the physical 50 plays no part. Raw damage from three attackers is
    // 30 to 60, although the factor is 2 and the defence 60. Four attackers with the factor 1.5
    // give 4 × 1 × 1.5 = 6 up to 12.
    const Row rows[] = {
        {"defence 100 still lets a quarter through",
         Damage(ActionDamageType::Physical, 4, 8),
         {{"physicalDefense", 100}},
         1,
         1,
         1,
         2},
        {"magical damage meets the magical defence",
         Damage(ActionDamageType::Magical, 10, 10),
         {{"physicalDefense", 50}, {"magicalDefense", 20}},
         1,
         1,
         8,
         8},
        {"a negative defence counts as none",
         Damage(ActionDamageType::Physical, 10, 10),
         {{"physicalDefense", -30}},
         1,
         1,
         10,
         10},
        {"raw ignores defence and the attacker's factor",
         Damage(ActionDamageType::Raw, 10, 20),
         {{"physicalDefense", 60}},
         3,
         2,
         30,
         60},
        {"the attacker's factor multiplies", Damage(ActionDamageType::Physical, 1, 2), nlohmann::json::object(), 4,
         1.5f, 6, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CreatureStack* attacker = Attacker(row.attackers, {{"damageFactor", row.attackFactor}});
        CreatureStack* defender = Defender(1, row.defence);
        const Kestrava::DamageData d = CreatureStack::CalculateDamageData(defender, attacker, nullptr, row.damage, 1);
        EXPECT_FLOAT_EQ(d.minValue, row.min);
        EXPECT_FLOAT_EQ(d.maxValue, row.max);
        // The next row puts its stacks on the same two tiles, so the old pair is destroyed and a
        // frame is run before the loop goes on.
        engine::Destroy(attacker->object());
        engine::Destroy(defender->object());
        Frames(1);
    }
}

TEST_F(DamageTest, WithoutAnAttackerTheGivenCountIsUsed) {
    CreatureStack* defender = Defender(1, nlohmann::json::object());
    const DamageInput input = Damage(ActionDamageType::Physical, 2, 2).CreateDamageInput(0.5f);
    // This overload takes the number of attackers directly, for damage that has no attacking
    // stack. Six times 2 times the factor 0.5 is 6.
    const Kestrava::DamageData d = CreatureStack::CalculateDamageData(defender, nullptr, 6, nullptr, input);
    EXPECT_FLOAT_EQ(d.minValue, 6);
    EXPECT_EQ(d.criticalPercent, 0);
}

TEST_F(DamageTest, ASmallRangeStillRemovesOneHitPoint) {
    CreatureStack* defender = Defender(1, nlohmann::json::object());
    Draws({0.9f});
    // Starts as true to show that the call writes false itself and does not merely leave the flag
    // alone.
    bool critical = true;
    // 1 × 0.4: the range is 0.4 to 0.4, which rounds down to 0 and is raised to 1.
    const int value = defender->CalculateDamageValueWithEffects(
        nullptr, 1, nullptr, Damage(ActionDamageType::Physical, 1, 1).CreateDamageInput(0.4f), nullptr, critical);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(critical);
    EXPECT_EQ(scripted->draws(), 1u) << "no critical draw for a chance of 0";
}

TEST_F(DamageTest, CriticalChancesOutsideOneToNinetyNineDrawNothingForTheCritical) {
    CreatureStack* defender = Defender(1, nlohmann::json::object());
    struct Row {
        int percent;
        bool critical;
    };
    // The chances at or below 0 never crit and those at or above 100 always do, in each case
    // without a draw.
    for (const Row& row : {Row{0, false}, Row{-5, false}, Row{100, true}, Row{150, true}}) {
        // One value is enough for every row: it goes to the spread, which is drawn even though the
        // minimum and the maximum are equal.
        Draws({1.0f});
        bool critical = false;
        const int value = defender->CalculateDamageValueWithEffects(
            nullptr, 1, nullptr, Damage(ActionDamageType::Physical, 10, 10, row.percent).CreateDamageInput(1), nullptr,
            critical);
        EXPECT_EQ(critical, row.critical) << row.percent;
        // A critical hit is worth one and a half times the damage, so 10 becomes 15.
        EXPECT_EQ(value, row.critical ? 15 : 10) << row.percent;
        EXPECT_EQ(scripted->draws(), 1u) << row.percent;
    }
}

TEST_F(DamageTest, AnEffectThatTurnsTheTypeToNoneCancelsTheHit) {
    CreatureStack* attacker = Attacker(3);
    CreatureStack* defender = Defender(2, nlohmann::json::object());
    // The builder sits on the attacker's object, but the effect it makes is applied to the
    // defender, and the defender's own effects are asked about the hit.
    stacktest::TestBuilder* builder = attacker->object()->AddComponent<stacktest::TestBuilder>();
    builder->className = "Ward";
    // Asserted because the next line reaches for the last effect made, which must exist.
    ASSERT_NE(Kestrava::EffectRules::Apply(builder, hero, defender, 1), nullptr);
    // The flag is set on the effect, not on the builder, so it has to follow Apply.
    builder->made.back()->cancelDamage = true;
    Draws({0.5f});
    // Cleared so that the empty log checked below speaks for the hit alone.
    recording->log.clear();
    EXPECT_EQ(defender->TakeActionDamage(attacker, nullptr, Damage(ActionDamageType::Physical, 5, 5), 1, nullptr), 0);
    EXPECT_EQ(defender->totalHitPoints(), 20);
    EXPECT_TRUE(recording->log.empty());
    // The type is turned to None before the critical or the spread is drawn, so a cancelled hit
    // uses up no random values.
    EXPECT_EQ(scripted->draws(), 0u);
}

TEST_F(DamageTest, RawActionDamageSkipsTheRangeEffectsButNotTheValueHooks) {
    CreatureStack* defender = Defender(2, {{"physicalDefense", 80}});
    stacktest::TestBuilder* builder = defender->object()->AddComponent<stacktest::TestBuilder>();
    builder->className = "Ward";
    Kestrava::EffectRules::Apply(builder, enemy, defender, 1);
    builder->made.back()->cancelDamage = true;  // would cancel a physical hit
    builder->made.back()->valueBonus = 3;
    Draws({0.0f});
    // Raw damage ignores the defence of 80, and the value hook then adds its bonus: 4 + 3 = 7,
    // which leaves 13 of 20.
    EXPECT_EQ(defender->TakeActionDamage(nullptr, 1, nullptr, Damage(ActionDamageType::Raw, 4, 4), 1, nullptr), 7);
    EXPECT_EQ(defender->totalHitPoints(), 13);
}

TEST_F(DamageTest, CountChangesAtTheBoundaries) {
    // Four creatures of 10 with a full top creature: 40 in all.
    struct Row {
        int hit;
        int count;
        int top;
        const char* shown;
    };
    // A stack with 30 left is three full creatures, not four with an empty top one, which is why a
    // hit of 10 shows 10->10. A hit of 11 leaves 29, so three creatures with 9 on top. The cap
    // turns 100 into 40.
    const Row rows[] = {
        {9, 4, 1, "damage 10->1"},
        {10, 3, 10, "dead 10->10 4->3"},
        {11, 3, 9, "dead 10->9 4->3"},
        {39, 1, 1, "dead 10->1 4->1"},
        {40, 0, 0, "died"},
        {100, 0, 0, "died"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hit);
        CreatureStack* defender = Defender(4, nlohmann::json::object());
        // The entries are checked from index 0, so whatever was logged while the stack was made
        // has to go first.
        recording->log.clear();
        Draws({0.0f});
        const int dealt = defender->TakeActionDamage(nullptr, 1, nullptr,
                                                     Damage(ActionDamageType::Raw, row.hit, row.hit), 1, nullptr);
        EXPECT_EQ(dealt, std::min(row.hit, 40)) << "the hit is capped at the stack's total";
        EXPECT_EQ(defender->count, row.count);
        EXPECT_EQ(defender->hitPoints, row.top);
        // A stack is dead exactly when its count reaches 0.
        EXPECT_EQ(defender->isDead, row.count == 0);
        ASSERT_GE(recording->log.size(), 2u);
        EXPECT_EQ(recording->log[0], "number " + std::to_string(dealt));
        EXPECT_EQ(recording->log[1], row.shown);
        engine::Destroy(defender->object());
        Frames(1);
    }
}

TEST_F(DamageTest, ADeadStackTakesNothing) {
    CreatureStack* defender = Defender(1, nlohmann::json::object());
    defender->Die(nullptr, nullptr, nullptr);
    Draws({0.5f});
    EXPECT_EQ(defender->TakeActionDamage(nullptr, 1, nullptr, Damage(ActionDamageType::Physical, 5, 5), 1, nullptr), 0);
    defender->TakeRawDamage(nullptr, nullptr, 5, true, true, nullptr);
    // The hit points stay at 0 and do not go below it. The refusal also comes before any draw, as
    // the next check shows.
    EXPECT_EQ(defender->hitPoints, 0);
    EXPECT_EQ(scripted->draws(), 0u);
}

TEST_F(DamageTest, DeathLeavesACorpseAndAFreeTile) {
    CreatureStack* defender = Defender(2, nlohmann::json::object());
    // Taken before the hit, since the checks compare the same tile before and after death.
    Kestrava::FieldTile* at = defender->tile();
    defender->TakeRawDamage(nullptr, nullptr, 50, false, false, nullptr);
    EXPECT_TRUE(defender->isDead);
    EXPECT_EQ(defender->count, 0);
    // After death the link holds in one direction only: the tile no longer names the stack as its
    // living creature but lists it among its dead.
    EXPECT_EQ(at->creature, nullptr);
    EXPECT_EQ(at->GetTopDeadCreature(), defender);
    EXPECT_EQ(defender->tile(), at) << "the stack keeps its tile for raising";
}

TEST_F(DamageTest, ATakeDamageScriptThatClearsIsAliveKills) {
    // The script comes in on a child object of the template and keeps its default fields, so it
    // kills and adds nothing.
    CreatureStack* defender =
        Stack({2, 0}, 3, nlohmann::json::object(), enemy, nlohmann::json::object(),
              nlohmann::json::array({{{"name", "Doom"}, {"components", {{{"type", "DoomScript"}}}}}}));
    Draws({0.0f});
    // Two of the 30 hit points are taken. The return value is still the damage dealt, 2, and not
    // the hit points lost by the death.
    EXPECT_EQ(defender->TakeActionDamage(nullptr, 1, nullptr, Damage(ActionDamageType::Physical, 2, 2), 1, nullptr), 2);
    EXPECT_TRUE(defender->isDead);
}

TEST_F(DamageTest, AFixedHitShowsItsNumberInTheCriticalStyleAndRunsNoEffectHook) {
    // Either the defence of 90 or the bonus of 100 would change the result plainly if it were
    // applied, but 20 − 4 leaves exactly 16.
    CreatureStack* defender = Defender(2, {{"physicalDefense", 90}});
    stacktest::TestBuilder* builder = defender->object()->AddComponent<stacktest::TestBuilder>();
    builder->className = "Ward";
    Kestrava::EffectRules::Apply(builder, enemy, defender, 1);
    builder->made.back()->valueBonus = 100;
    recording->log.clear();
    defender->TakeRawDamage(nullptr, nullptr, 4, false, false, nullptr);
    EXPECT_EQ(defender->totalHitPoints(), 16);
    ASSERT_GE(recording->log.size(), 2u);
    EXPECT_EQ(recording->log[0], "number 4 critical");
    EXPECT_EQ(recording->log[1], "damage 10->6");
    // Hits of 0 and below are dropped. Without that, −3 would add hit points.
    defender->TakeRawDamage(nullptr, nullptr, 0, false, false, nullptr);
    defender->TakeRawDamage(nullptr, nullptr, -3, false, false, nullptr);
    EXPECT_EQ(defender->totalHitPoints(), 16);
}

TEST_F(DamageTest, ConsecutiveDamageCountsHitsOverConsecutiveRounds) {
    CreatureStack* attacker = Attacker(1);
    // Large enough to live through the whole test with one hit point lost per hit.
    CreatureStack* defender = Defender(50, nlohmann::json::object());
    struct Row {
        int round;
        int expected;
    };
    // Round 3 follows 2, so the counter grows to 2. Round 5 skips 4, so it starts again at 1. A
    // second hit within round 6 counts as well, giving 3.
    for (const Row& row : {Row{2, 1}, Row{3, 2}, Row{5, 1}, Row{6, 2}, Row{6, 3}}) {
        recording->round = row.round;
        defender->TakeRawDamage(attacker, nullptr, 1, false, false, nullptr);
        EXPECT_EQ(defender->consequentDamagesTaken, row.expected) << row.round;
        EXPECT_EQ(defender->lastRoundDamaged(), row.round);
    }
    // A hit without an attacker leaves the counter alone.
    recording->round = 9;
    // Round 9 would start the counter again at 1 if this hit had an attacker, so the 3 shows that
    // it was not touched.
    defender->TakeRawDamage(nullptr, nullptr, 1, false, false, nullptr);
    EXPECT_EQ(defender->consequentDamagesTaken, 3);
}

TEST_F(DamageTest, AMaximumOfZeroHitPointsNeverDividesByZero) {
    CreatureStack* defender = Defender(3, {{"maxHitPoints", 0}});
    // Given by hand, because a creature with a maximum of 0 has no hit points to start with. The
    // top creature goes from 5 to 3, and with no maximum to divide by the count stays at 3.
    defender->hitPoints = 5;
    defender->TakeRawDamage(nullptr, nullptr, 2, false, false, nullptr);
    EXPECT_FALSE(defender->isDead);
    EXPECT_EQ(defender->count, 3);
    EXPECT_EQ(defender->hitPoints, 3);
}

}  // namespace
