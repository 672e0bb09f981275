// The stack rules over plain numbers, without a scene or a stack component: the damage range against the
// defences, the roll, what a hit leaves, what a heal gives back, and when a stack may strike back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/random.h"
#include "model/rules/stack_rules.h"

namespace {

using namespace Kestrava;
using namespace Kestrava::StackRules;
using GameData::CreatureAttributes;
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Criticals are always allowed in what this builds; a test that needs them forbidden clears the
// flag on the result.
DamageInput Input(ActionDamageType type, std::int32_t min, std::int32_t max, std::int32_t critical = 0,
                  float factor = 1) {
    return {type, min, max, critical, true, factor};
}

// Sets only the three values the damage range is tested with and leaves the other attributes at
// their defaults.
CreatureAttributes Defences(std::int32_t physical, std::int32_t magical, float factor) {
    CreatureAttributes a;
    a.physicalDefense = physical;
    a.magicalDefense = magical;
    a.defenseFactor = factor;
    return a;
}

TEST(DamageRange, MultipliesTheCountTheDefenceTheAttackAndTheFactorInOrder) {
    const CreatureAttributes defender = Defences(10, 40, 2);  // 1 - 2 × 10 / 100 = 0.8 physical; magical floors at 0.25
    // Taken literally, -5 with factor 2 would give 1 + 0.1 and raise the damage; the expected
    // values hold the multiplier at 1.
    const CreatureAttributes negative = Defences(-5, 0, 2);
    // Eight creatures turn the input of 2 to 4 into the 16 and 32 of the expected values, and 1.5
    // is the attack multiplier.
    const Striker eight{8, 1.5f};
    const struct {
        const char* name;
        DamageInput input;
        const Striker* striker;
        // Used in place of the striker's count when there is no striker or the damage is raw: 3
        // creatures give 6 to 12.
        std::int32_t rawCount;
        const CreatureAttributes* defender;
        // Written as products in the order of the calculation, so a wrong case shows which
        // multiplier is missing. The first row comes to 9.6 and 19.2.
        float min, max;
    } cases[] = {
        {"physical", Input(ActionDamageType::Physical, 2, 4, 0, 0.5f), &eight, 3, &defender, 16 * 0.8f * 1.5f * 0.5f,
         32 * 0.8f * 1.5f * 0.5f},
        {"magical floors the defence at a quarter", Input(ActionDamageType::Magical, 2, 4), &eight, 3, &defender,
         16 * 0.25f * 1.5f, 32 * 0.25f * 1.5f},
        {"a negative defence counts as none", Input(ActionDamageType::Physical, 2, 4), &eight, 3, &negative, 16 * 1.5f,
         32 * 1.5f},
        {"raw ignores the striker and the defence", Input(ActionDamageType::Raw, 2, 4), &eight, 3, &defender, 6, 12},
        {"no striker counts the given creatures", Input(ActionDamageType::Physical, 2, 4), nullptr, 3, &defender,
         6 * 0.8f, 12 * 0.8f},
        {"no defender meets no defence", Input(ActionDamageType::Physical, 2, 4), &eight, 3, nullptr, 16 * 1.5f,
         32 * 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DamageData data = DamageRange(c.input, c.striker, c.rawCount, c.defender);
        EXPECT_TRUE(data.hasDamage);
        EXPECT_FLOAT_EQ(data.minValue, c.min);
        EXPECT_FLOAT_EQ(data.maxValue, c.max);
    }
}

TEST(DamageRange, TheCountProductStopsAtTheTopOfThirtyTwoBitsAndACriticalNeedsPermission) {
    const Striker many{65536, 1};
    const DamageData held = DamageRange(Input(ActionDamageType::Physical, 65536, 65537), &many, 1, nullptr);
    EXPECT_FLOAT_EQ(held.minValue, 2147483647.0f) << "65536 × 65536 stops at the top instead of wrapping to 0";
    // 65536 × 65537 would wrap to 65536, a believable number, so the upper end needs its own
    // check.
    EXPECT_FLOAT_EQ(held.maxValue, 2147483647.0f);
    // 32767 × 65536 is 2147418112, which still fits. The upper end, 32768 × 65536, is one more
    // than 32 bits hold, so only the lower end is compared with the plain product.
    const DamageData within = DamageRange(Input(ActionDamageType::Physical, 32767, 32768), &many, 1, nullptr);
    EXPECT_FLOAT_EQ(within.minValue, 32767.0f * 65536.0f) << "inside the range the product is the plain one";
    DamageInput noCritical = Input(ActionDamageType::Physical, 1, 1, 30);
    EXPECT_EQ(DamageRange(noCritical, nullptr, 1, nullptr).criticalPercent, 30);
    noCritical.criticalAllowed = false;
    // Without permission the chance itself becomes 0, so a later roll has no critical to draw for.
    EXPECT_EQ(DamageRange(noCritical, nullptr, 1, nullptr).criticalPercent, 0);
    std::ostringstream log;
    // The log is optional and the calls above leave it out. Here there is no defender either, and
    // the line must still be written, with a defence multiplier of 1.
    DamageRange(Input(ActionDamageType::Physical, 2, 4), &many, 1, nullptr, &log);
    EXPECT_NE(log.str().find("Attack: 1 vs Defense: 1 (0)"), std::string::npos) << log.str();
}

TEST(RollDamage, DrawsTheCriticalOnlyWhenItCanGoEitherWayThenTheSpread) {
    // The two extremes make each outcome exact: a draw of 0 gives the low end of the spread and is
    // under any chance above 0, and a draw of about 1 gives the high end.
    constexpr std::uint32_t zero = 0, one = 0xFFFFFFFFu;  // raw draws of 0 and of (about) 1
    const struct {
        const char* name;
        DamageData range;
        std::vector<std::uint32_t> draws;
        std::int32_t value;
        bool critical;
        // The number of draws is part of the contract: one draw too many or too few would shift
        // every later result taken from the same random source. The order matters as well: in the
        // row with draws 0 and 1 at 50%, the first makes the hit critical and the second picks 20,
        // which becomes 30.
        std::size_t drawn;
    } cases[] = {
        {"no damage: nothing drawn", {false, 10, 20, 50}, {}, 0, false, 0},
        {"below 1%: never critical, the spread only", {true, 10, 20, 0}, {zero}, 10, false, 1},
        {"100%: always critical, half as much again", {true, 10, 20, 100}, {one}, 30, true, 1},
        {"a draw under the chance is critical", {true, 10, 20, 50}, {zero, one}, 30, true, 2},
        {"a draw over it is not", {true, 10, 20, 50}, {one, one}, 20, false, 2},
        {"at least 1", {true, 0, 0, 0}, {zero}, 1, false, 1},
        {"beyond the 32-bit range: the largest", {true, 3e9f, 3e9f, 0}, {zero}, kMax32, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<engine::ScriptedRandom>(c.draws);
        // Taken before the move below, because the scoped source then owns the object; the pointer
        // is good for as long as that source lives, which is to the end of this round of the loop.
        engine::ScriptedRandom* scripted = source.get();
        const engine::ScopedRandomSource scoped(std::move(source));
        const Roll roll = RollDamage(c.range);
        EXPECT_EQ(roll.value, c.value);
        EXPECT_EQ(roll.critical, c.critical);
        EXPECT_EQ(scripted->draws(), c.drawn);
    }
}

TEST(AverageDamage, IsTheMiddleRaisedByHalfTheCriticalShare) {
    EXPECT_FLOAT_EQ(AverageDamage({true, 10, 20, 0}, 0), 15);
    // The chance comes from the second argument, as the range's own is 0 here: half of 40% adds a
    // fifth, so 15 becomes 18.
    EXPECT_FLOAT_EQ(AverageDamage({true, 10, 20, 0}, 40), 15 * 1.2f);
}

TEST(StackAfterHit, RemovesWholeCreaturesFromTheTopAndNeverRaisesTheCount) {
    // The stack lists its count, the top creature's hit points, the maximum of each and the count
    // at the start. The total is (5 - 1) × 10 + 4 = 44. After a hit of 17, 27 remain: two full
    // creatures and a top one at 7. After a hit of 4, exactly 40 remain, which is four creatures
    // with a full top, not five with an empty one.
    const struct {
        const char* name;
        StackNumbers stack;
        std::int32_t value;
        // When false the stack dies whatever is left of it: a hit of 1 still deals only 1, but
        // count and top both go to 0.
        bool survives;
        std::int32_t total, dealt;
        bool dies;
        // With a raised top the remaining points alone would mislead: 25 - 3 = 22 would fill three
        // creatures of 10, so the count is held at 2 and the top keeps 12.
        std::int32_t count, top;
        bool lost;
    } cases[] = {
        // 5 creatures of 10, the top at 4: 44 in all.
        {"the top only", {5, 4, 10, 5}, 3, true, 44, 3, false, 5, 1, false},
        {"the top and one more", {5, 4, 10, 5}, 4, true, 44, 4, false, 4, 10, true},
        {"into the third", {5, 4, 10, 5}, 17, true, 44, 17, false, 3, 7, true},
        {"all of it", {5, 4, 10, 5}, 100, true, 44, 44, true, 0, 0, true},
        {"a script's death", {5, 4, 10, 5}, 1, false, 44, 1, true, 0, 0, true},
        // A maximum of 0 counts as 1; a top above the maximum (an effect raised it) stays on top.
        {"no maximum", {3, 1, 0, 3}, 1, true, 3, 1, false, 2, 1, true},
        {"a raised top", {2, 15, 10, 2}, 3, true, 25, 3, false, 2, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage dealt is limited to what the stack has, 44 for a hit of 100, and the next
        // step works from this limited number, not from the hit's raw value.
        const Hit hit = TakeHit(c.stack, c.value);
        EXPECT_EQ(hit.total, c.total);
        EXPECT_EQ(hit.dealt, c.dealt);
        const AfterHit after = StackAfterHit(c.stack, hit.total, hit.dealt, c.survives);
        EXPECT_EQ(after.dies, c.dies);
        EXPECT_EQ(after.count, c.count);
        EXPECT_EQ(after.hitPoints, c.top);
        EXPECT_EQ(after.lostCreatures, c.lost);
    }
}

TEST(Heal, FillsTheCreaturesThereAreBringsBackTheFallenOrAddsMore) {
    using M = CreatureStackHealing;
    // The mode sets the ceiling. The stack has 24 hit points: three full creatures hold 30, so 6
    // are healed; the starting five hold 50, so 26 are; with no ceiling all 50 go in, and 74 make
    // eight creatures with the top at 4.
    const struct {
        const char* name;
        StackNumbers stack;
        std::int64_t amount;
        M mode;
        // A heal can apply and still give back 0, as with the raised top. It is refused when the
        // result would be smaller than before: a start of 2 would limit the stack to 20, below the
        // 24 it already has.
        bool applies;
        std::int32_t count, top, healed;
    } cases[] = {
        // 3 of 10 left of a start of 5, the top at 4.
        {"fills the top", {3, 4, 10, 5}, 5, M::HitPointsOnly, true, 3, 9, 5},
        {"stops at the creatures there are", {3, 4, 10, 5}, 50, M::HitPointsOnly, true, 3, 10, 6},
        {"brings back fallen ones up to the start", {3, 4, 10, 5}, 50, M::Resurrect, true, 5, 10, 26},
        {"adds creatures without a ceiling", {3, 4, 10, 5}, 50, M::SpawnMore, true, 8, 4, 50},
        {"keeps a raised top on top", {1, 15, 10, 1}, 5, M::HitPointsOnly, true, 1, 15, 0},
        {"never takes away", {3, 4, 10, 5}, -5, M::HitPointsOnly, false, 0, 0, 0},
        {"refuses a stack left with nothing", {0, 0, 10, 0}, 0, M::HitPointsOnly, false, 0, 0, 0},
        {"a start below the count takes nothing back", {3, 4, 10, 2}, 5, M::Resurrect, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Healing h = Heal(c.stack, c.amount, c.mode);
        EXPECT_EQ(h.applies, c.applies);
        // A refused heal promises nothing about its other fields, so the zeros in those rows are
        // not compared.
        if (!c.applies) continue;
        EXPECT_EQ(h.count, c.count);
        EXPECT_EQ(h.hitPoints, c.top);
        EXPECT_EQ(h.healed, c.healed);
    }
}

TEST(MayRetaliate, OnceATurnUnlessAlwaysAndOnlyNextToTheStrikerWhenAsked) {
    // Starts from a default check and changes only what the case names, so each expectation below
    // shows the effect of that change alone.
    const auto with = [](auto change) {
        RetaliationCheck c;
        change(c);
        return MayRetaliate(c);
    };
    // The baseline: the default check allows the strike. Without this line the refusals below
    // could pass for some other reason.
    EXPECT_TRUE(with([](RetaliationCheck&) {}));
    EXPECT_FALSE(with([](RetaliationCheck& c) { c.sameSide = true; }));
    EXPECT_FALSE(with([](RetaliationCheck& c) { c.retaliatorDead = true; }));
    EXPECT_FALSE(with([](RetaliationCheck& c) { c.strikerDead = true; }));
    EXPECT_FALSE(with([](RetaliationCheck& c) { c.retaliated = 1; }));
    // The exception lifts the limit on how often, even after three strikes in the turn.
    EXPECT_TRUE(with([](RetaliationCheck& c) {
        c.retaliated = 3;
        c.alwaysRetaliates = true;
    }));
    // Skipping the turn outranks the permission to always strike back.
    EXPECT_FALSE(with([](RetaliationCheck& c) {
        c.skipsTurn = true;
        c.alwaysRetaliates = true;
    }));
    EXPECT_FALSE(with([](RetaliationCheck& c) { c.toldNotTo = true; }));
    // The default is not adjacent, so asking for adjacency alone is enough to refuse.
    EXPECT_FALSE(with([](RetaliationCheck& c) { c.adjacencyRequired = true; }));
    EXPECT_TRUE(with([](RetaliationCheck& c) {
        c.adjacencyRequired = true;
        c.adjacent = true;
    }));
    EXPECT_TRUE(with([](RetaliationCheck& c) { c.adjacent = false; })) << "adjacency only counts when required";
}

}  // namespace
