// The computer player's numbers without a battle: target weights (saturated), the weighted draw, the target
// score with its factors, the turns a stack needs to act and its threat to the mover's side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/random.h"
#include "model/rules/ai_scoring.h"
#include "model/rules/weighted_pick.h"

namespace {

// The raw draw that makes Random::Range(0, total) give r.
std::uint32_t RawFor(std::int64_t r, std::int64_t total) {
    return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(r) << 32) + static_cast<std::uint64_t>(total) - 1) /
                                      static_cast<std::uint64_t>(total));
}

TEST(TargetPriority, IsTenTimesTheValueRoundedUpAndNeverNegative) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        std::int32_t priority;
    } cases[] = {
        {0, 0},
        {0.01f, 1},
        {1, 10},
        {2.25f, 23},
        {-3, 0},
        {std::nanf(""), 0},
        {3e8f, std::numeric_limits<std::int32_t>::max()},
        {inf, std::numeric_limits<std::int32_t>::max()},
        {-inf, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Kestrava::TargetPriority(c.value), c.priority) << c.value;
}

TEST(SaturatedWeight, RoundsDownOrToNearestEvenWithinTheIntegerRange) {
    EXPECT_EQ(Kestrava::SaturatedWeight(1200.9f), 1200);
    EXPECT_EQ(Kestrava::SaturatedWeight(2.5f, true), 2);
    EXPECT_EQ(Kestrava::SaturatedWeight(3.5f, true), 4);
    EXPECT_EQ(Kestrava::SaturatedWeight(300.0f / 1e-40f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Kestrava::SaturatedWeight(std::nanf("")), 0);
    EXPECT_EQ(Kestrava::SaturatedWeight(-5), 0);
}

TEST(WeightedPick, DrawsBelowTheTotalAndWalksTheListInOrder) {
    const struct {
        std::vector<std::int32_t> weights;
        std::int64_t draw;  // -1: no draw queued
        std::ptrdiff_t picked;
    } cases[] = {
        {{}, -1, -1},
        {{0, 0}, -1, 0},       // every weight 0: the first
        {{5, 3}, 4, 0},        // 4 < 5
        {{5, 3}, 5, 1},        // 5 - 5 = 0 < 3
        {{0, 5, 3}, 0, 1},     // a weight of 0 is never drawn
        {{-100, 4, 4}, 4, 2},  // a negative weight counts as 0: the total is 8, not -92
        {{std::numeric_limits<std::int32_t>::max(), 10}, -1, 0},
    };
    for (const auto& c : cases) {
        auto source = std::make_unique<engine::ScriptedRandom>();
        std::int64_t total = 0;
        for (std::int32_t w : c.weights) total += std::max(0, w);
        if (c.draw >= 0) source->Push(RawFor(c.draw, total));
        const engine::ScopedRandomSource scoped(std::move(source));
        EXPECT_EQ(Kestrava::WeightedPick(c.weights, [](std::int32_t w) { return w; }), c.picked)
            << ::testing::PrintToString(c.weights);
    }
}

TEST(WeightedPick, ATotalBeyondThirtyTwoBitsStillPicksByWeight) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    auto source = std::make_unique<engine::ScriptedRandom>(std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFFFFFFFu});
    const engine::ScopedRandomSource scoped(std::move(source));
    // A draw near the top of 2 × big falls on the second entry.
    EXPECT_EQ(Kestrava::WeightedPick(std::vector<std::int32_t>{big, big}, [](std::int32_t w) { return w; }), 1);
}

// The score over plain numbers, without a board: 12 of 30 hit points' worth at 2 steps (÷ 1.6), and each
// factor alone.
TEST(ScoreTarget, DividesTheDamageItCanTakeByTheDistanceAndMultipliesItsFactors) {
    using Kestrava::TargetNumbers;
    TargetNumbers plain;
    plain.averageDamage = 12;
    plain.totalHitPoints = 30;
    plain.distance = 2;
    plain.retaliates = true;
    plain.effectiveSpeed = 4;
    const float base = 12 / 1.6f;
    struct Case {
        const char* name;
        void (*change)(TargetNumbers&);
        float value;
    };
    const Case cases[] = {
        {"plain", [](TargetNumbers&) {}, base},
        {"the damage beyond its hit points does not count", [](TargetNumbers& t) { t.totalHitPoints = 6; }, 6 / 1.6f},
        {"out of reach: a quarter", [](TargetNumbers& t) { t.distance = TargetNumbers::Unreachable; }, 12 / 4.0f},
        {"a shooter", [](TargetNumbers& t) { t.shooter = true; }, base * 2},
        {"yet to act", [](TargetNumbers& t) { t.inInitiativeLine = true; }, base * 1.5f},
        {"will not strike back", [](TargetNumbers& t) { t.retaliates = false; }, base * 2},
        {"its threat", [](TargetNumbers& t) { t.threat = 2.5f; }, base * 2.5f},
        {"no threat at all", [](TargetNumbers& t) { t.threat = 0.0f; }, 0},
        {"cannot move", [](TargetNumbers& t) { t.effectiveSpeed = 0; }, base * 0.3f},
        {"a shooter that cannot move",
         [](TargetNumbers& t) {
             t.effectiveSpeed = 0;
             t.shooter = true;
         },
         base * 2},
        {"skips its turn", [](TargetNumbers& t) { t.skipsTurn = true; }, base * 0.1f},
        {"neutral", [](TargetNumbers& t) { t.neutral = true; }, base * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetNumbers t = plain;
        c.change(t);
        EXPECT_FLOAT_EQ(Kestrava::ScoreTarget(t).value, c.value);
    }
    // k: the squared share of the damage it absorbs, 1 once it absorbs all of it or when nothing is dealt.
    EXPECT_FLOAT_EQ(Kestrava::ScoreTarget(plain).k, 1);
    TargetNumbers weak = plain;
    weak.totalHitPoints = 6;
    EXPECT_FLOAT_EQ(Kestrava::ScoreTarget(weak).k, 0.25f);
    weak.averageDamage = 0;
    EXPECT_FLOAT_EQ(Kestrava::ScoreTarget(weak).k, 1);
}

TEST(ThreatOf, AddsTheNearestFirstEachByItsPlace) {
    EXPECT_FLOAT_EQ(Kestrava::ThreatOf({}), 0);
    // Now (0 turns): 2; next turn: 1.5; in three: 1.25; sorted 0, 1, 3.
    EXPECT_FLOAT_EQ(Kestrava::ThreatOf({3, 0, 1}), 2 + 1.5f / 2 + 1.25f / 3);
    const struct {
        std::int32_t distance, points, speed;
        std::optional<std::int32_t> turns;
    } cases[] = {
        {0, 1, 3, 0},
        {4, 5, 3, 0},
        {5, 5, 3, 1},
        {8, 5, 3, 2},
        {3, 0, 3, 2},
        {-1, 5, 3, std::nullopt},
        {2, 5, 0, std::nullopt},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kestrava::TurnsToAct(c.distance, c.points, c.speed), c.turns)
            << c.distance << " " << c.points << " " << c.speed;
}

}  // namespace
