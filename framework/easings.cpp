// The easing curves, in 32-bit floats in the order the table writes them.
#include "framework/easings.h"

#include <algorithm>
#include <cmath>

namespace VoTech {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// The elastic curves' period and its quarter, the phase shift.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f;
// In easeInBack this size of overshoot makes the curve dip about 10% of the span below start,
// lowest near progress 0.42, before it climbs to end.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = 2.5949094f;  // 1.70158 × 1.525 as a float

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Pow2(float exponent) { return std::pow(2.0f, exponent); }

// Name indexes this by the EasingType number, so the order must match the enumeration. A missing
// entry would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, Easings::Count> kNames = {
    "linear",         "clerp",         "spring",          "easeInQuad",       "easeOutQuad",  "easeInOutQuad",
    "easeInCubic",    "easeOutCubic",  "easeInOutCubic",  "easeInQuart",      "easeOutQuart", "easeInOutQuart",
    "easeInQuint",    "easeOutQuint",  "easeInOutQuint",  "easeInSine",       "easeOutSine",  "easeInOutSine",
    "easeInExpo",     "easeOutExpo",   "easeInOutExpo",   "easeInCirc",       "easeOutCirc",  "easeInOutCirc",
    "easeInBounce",   "easeOutBounce", "easeInOutBounce", "easeInBack",       "easeOutBack",  "easeInOutBack",
    "easePunchSinus", "easeInElastic", "easeOutElastic",  "easeInOutElastic",
};

}  // namespace

// Get indexes this table by the EasingType number with no range check, so each entry must sit at
// its enumerator's position. A swapped pair would compile and silently exchange two curves, and a
// missing one would leave a null pointer at the end.
const std::array<EasingFunc, Easings::Count> Easings::easings = {
    &Easings::linear,           &Easings::clerp,         &Easings::spring,
    &Easings::easeInQuad,       &Easings::easeOutQuad,   &Easings::easeInOutQuad,
    &Easings::easeInCubic,      &Easings::easeOutCubic,  &Easings::easeInOutCubic,
    &Easings::easeInQuart,      &Easings::easeOutQuart,  &Easings::easeInOutQuart,
    &Easings::easeInQuint,      &Easings::easeOutQuint,  &Easings::easeInOutQuint,
    &Easings::easeInSine,       &Easings::easeOutSine,   &Easings::easeInOutSine,
    &Easings::easeInExpo,       &Easings::easeOutExpo,   &Easings::easeInOutExpo,
    &Easings::easeInCirc,       &Easings::easeOutCirc,   &Easings::easeInOutCirc,
    &Easings::easeInBounce,     &Easings::easeOutBounce, &Easings::easeInOutBounce,
    &Easings::easeInBack,       &Easings::easeOutBack,   &Easings::easeInOutBack,
    &Easings::easePunchSinus,   &Easings::easeInElastic, &Easings::easeOutElastic,
    &Easings::easeInOutElastic,
};

std::optional<EasingType> Easings::FromNumber(std::int32_t number) {
    // Accepts 0 to 33: 33 gives easeInOutElastic, while 34 and -1 give nothing. Count is cast to
    // signed so that a negative number is not compared as a huge unsigned one.
    if (number < 0 || number >= static_cast<std::int32_t>(Count)) return std::nullopt;
    return static_cast<EasingType>(number);
}

std::string_view Easings::Name(EasingType type) {
    // A negative type becomes a huge unsigned index, so the single upper bound below rejects both
    // ends with an empty name.
    const auto index = static_cast<std::size_t>(type);
    return index < Count ? kNames[index] : std::string_view{};
}

float Easings::linear(float start, float end, float value) { return start + (end - start) * Clamp01(value); }

float Easings::clerp(float start, float end, float value) {
    const float min = 0.0f, max = 360.0f;
    // Half a turn, 180. A larger difference is shorter the other way round, and exactly 180 goes
    // straight.
    const float half = std::abs((max - min) * 0.5f);
    const float c = end - start;
    // From 350 to 10 the difference is -340, so the curve runs 350 + 20 × value and ends at 370.
    // The mirrored case below takes 10 to 350 as 10 - 20 × value and ends at -10. Only one turn is
    // corrected, so the angles are expected within 0..360.
    if (c < -half) return start + (max - start + end) * value;
    if (c > half) return start - (max - end + start) * value;
    return start + c * value;
}

float Easings::spring(float start, float end, float value) {
    // The clamp also keeps 1 - u from going negative, where the fractional power 2.2 below would
    // give NaN.
    const float u = Clamp01(value);
    // The sine swing fades out as u nears 1, and the last factor falls from 2.2 to 1, so f is 0 at
    // 0 and 1 at 1. In between it overshoots: at u = 0.5 it is already about 1.05.
    const float f =
        (std::sin(u * kPi * (0.2f + 2.5f * (u * u * u))) * std::pow(1.0f - u, 2.2f) + u) * (1.0f + 1.2f * (1.0f - u));
    return start + (end - start) * f;
}

float Easings::easeInQuad(float start, float end, float value) {
    const float c = end - start;
    return c * value * value + start;
}

float Easings::easeOutQuad(float start, float end, float value) {
    const float c = end - start;
    // Equals 1 - (1 - value)² of the span: from 0 to 10, progress 0.5 gives 7.5, where easeInQuad
    // gives 2.5.
    return -c * value * (value - 2) + start;
}

float Easings::easeInOutQuad(float start, float end, float value) {
    const float c = end - start;
    // Doubling the progress gives each half its own 0..1 run over half the span. Both branches
    // give c / 2 at the middle, so the halves join without a step; the other in-out power curves
    // are built the same way.
    float w = value * 2;
    if (w < 1) return c / 2 * w * w + start;
    w -= 1;
    return -c / 2 * (w * (w - 2) - 1) + start;
}

float Easings::easeInCubic(float start, float end, float value) {
    const float c = end - start;
    return c * value * value * value + start;
}

float Easings::easeOutCubic(float start, float end, float value) {
    const float c = end - start;
    // w runs from -1 to 0, so its cube plus 1 runs from 0 to 1: progress 0.5 gives 1 - 0.125 =
    // 0.875.
    const float w = value - 1;
    return c * (w * w * w + 1) + start;
}

float Easings::easeInOutCubic(float start, float end, float value) {
    const float c = end - start;
    float w = value * 2;
    if (w < 1) return c / 2 * w * w * w + start;
    // The second half's w also runs from -1 to 0, so the cube plus 2 goes from 1 to 2 and, halved,
    // covers the upper half of the span. Progress 0.75 gives w = -0.5 and 0.9375 of the span.
    w -= 2;
    return c / 2 * (w * w * w + 2) + start;
}

float Easings::easeInQuart(float start, float end, float value) {
    const float c = end - start;
    return c * value * value * value * value + start;
}

float Easings::easeOutQuart(float start, float end, float value) {
    const float c = end - start;
    const float w = value - 1;
    // An even power loses the sign of w, so the sign is flipped here, unlike in the cubic and
    // quintic curves: progress 0.5 gives 1 - 0.0625 = 0.9375.
    return -c * (w * w * w * w - 1) + start;
}

float Easings::easeInOutQuart(float start, float end, float value) {
    const float c = end - start;
    float w = value * 2;
    if (w < 1) return c / 2 * w * w * w * w + start;
    w -= 2;
    return -c / 2 * (w * w * w * w - 2) + start;
}

float Easings::easeInQuint(float start, float end, float value) {
    const float c = end - start;
    return c * value * value * value * value * value + start;
}

float Easings::easeOutQuint(float start, float end, float value) {
    const float c = end - start;
    const float w = value - 1;
    return c * (w * w * w * w * w + 1) + start;
}

float Easings::easeInOutQuint(float start, float end, float value) {
    const float c = end - start;
    float w = value * 2;
    if (w < 1) return c / 2 * w * w * w * w * w + start;
    w -= 2;
    return c / 2 * (w * w * w * w * w + 2) + start;
}

float Easings::easeInSine(float start, float end, float value) {
    const float c = end - start;
    return -c * std::cos(value * kHalfPi) + c + start;
}

float Easings::easeOutSine(float start, float end, float value) {
    const float c = end - start;
    return c * std::sin(value * kHalfPi) + start;
}

float Easings::easeInOutSine(float start, float end, float value) {
    const float c = end - start;
    return -c / 2 * (std::cos(kPi * value) - 1) + start;
}

float Easings::easeInExpo(float start, float end, float value) {
    const float c = end - start;
    // At progress 0 the power is 2^-10, so the curve begins 1/1024 of the span past start; only
    // the end is exact. easeOutExpo mirrors this, exact at start and 1/1024 short at progress 1.
    return c * Pow2(10 * (value - 1)) + start;
}

float Easings::easeOutExpo(float start, float end, float value) {
    const float c = end - start;
    return c * (-Pow2(-10 * value) + 1) + start;
}

float Easings::easeInOutExpo(float start, float end, float value) {
    const float c = end - start;
    float w = value * 2;
    // The halves meet at c / 2, but both outer ends miss by 1/2048 of the span.
    if (w < 1) return c / 2 * Pow2(10 * (w - 1)) + start;
    w -= 1;
    return c / 2 * (-Pow2(-10 * w) + 2) + start;
}

float Easings::easeInCirc(float start, float end, float value) {
    const float c = end - start;
    // A quarter circle: progress 0.6 gives 1 - 0.8 = 0.2 of the span. Progress beyond -1 or 1
    // makes the root's argument negative and the result NaN.
    return -c * (std::sqrt(1 - value * value) - 1) + start;
}

float Easings::easeOutCirc(float start, float end, float value) {
    const float c = end - start;
    const float w = value - 1;
    return c * std::sqrt(1 - w * w) + start;
}

float Easings::easeInOutCirc(float start, float end, float value) {
    const float c = end - start;
    float w = value * 2;
    if (w < 1) return -c / 2 * (std::sqrt(1 - w * w) - 1) + start;
    w -= 2;
    return c / 2 * (std::sqrt(1 - w * w) + 1) + start;
}

float Easings::easeInBounce(float start, float end, float value) {
    const float c = end - start;
    // easeOutBounce played backwards. It is called with start 0 and the bare span, so that start
    // is added once, here.
    return c - easeOutBounce(0, c, 1 - value) + start;
}

float Easings::easeOutBounce(float start, float end, float value) {
    const float c = end - start;
    float v = value;
    // Four pieces of one parabola. As 7.5625 is 2.75², this first one reaches the full span
    // exactly at 1 / 2.75.
    if (v < 1 / 2.75f) return c * (7.5625f * v * v) + start;
    if (v < 2 / 2.75f) {
        // Shifts to the middle of this arc, so its lowest point is 0.75 of the span and both edges
        // touch 1: 7.5625 × (0.5 / 2.75)² = 0.25. The later arcs work alike with shallower dips,
        // to 0.9375 and 0.984375.
        v -= 1.5f / 2.75f;
        return c * (7.5625f * v * v + 0.75f) + start;
    }
    // This one comparison is made in double precision.
    if (static_cast<double>(v) < 0.9090909090909091) {
        v -= 2.25f / 2.75f;
        return c * (7.5625f * v * v + 0.9375f) + start;
    }
    v -= 2.625f / 2.75f;
    return c * (7.5625f * v * v + 0.984375f) + start;
}

float Easings::easeInOutBounce(float start, float end, float value) {
    const float c = end - start;
    // Each half plays a whole bounce curve over the bare span and halves it; the second adds c / 2
    // to continue from the middle.
    if (value < 0.5f) return easeInBounce(0, c, value * 2) * 0.5f + start;
    return easeOutBounce(0, c, value * 2 - 1) * 0.5f + c * 0.5f + start;
}

float Easings::easeInBack(float start, float end, float value) {
    const float c = end - start;
    const float s = kBackOvershoot;
    return c * value * value * ((s + 1) * value - s) + start;
}

float Easings::easeOutBack(float start, float end, float value) {
    const float c = end - start;
    const float s = kBackOvershoot;
    const float w = value - 1;
    return c * (w * w * ((s + 1) * w + s) + 1) + start;
}

float Easings::easeInOutBack(float start, float end, float value) {
    const float c = end - start;
    // The larger overshoot makes up for halving the span: each half swings about 20% of its own
    // half, which is about 10% of the whole.
    const float s = kBackInOutOvershoot;
    float w = value * 2;
    if (w < 1) return c / 2 * (w * w * ((s + 1) * w - s)) + start;
    w -= 2;
    return c / 2 * (w * w * ((s + 1) * w + s) + 2) + start;
}

float Easings::easePunchSinus(float start, float end, float value) {
    if (value <= 0) return start;
    if (value >= 1) return end;
    // Joins both guards smoothly only when start is 0 and end is 1. From 5 to 8, progress 0.5
    // gives about 0.71.
    return std::sin(value * kHalfPi);
}

float Easings::easeInElastic(float start, float end, float value) {
    const float c = end - start;
    // Without this exact test the wave would begin 1/2048 of the span below start, as 2^-10 × sin
    // is not 0 there.
    if (value == 0) return start;
    if (value == 1) return start + c;
    const float w = value - 1;
    // The quarter-period shift puts the sine at -1 when w is 0, which lands the growing wave on
    // end.
    return -(c * Pow2(10 * w) * std::sin((w - kElasticShift) * kTwoPi / kElasticPeriod)) + start;
}

float Easings::easeOutElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0) return start;
    // The decaying wave is still 1/2048 of the span above end at progress 1, so the exact end is
    // returned instead.
    if (value == 1) return start + c;
    return c * Pow2(-10 * value) * std::sin((value - kElasticShift) * kTwoPi / kElasticPeriod) + c + start;
}

float Easings::easeInOutElastic(float start, float end, float value) {
    const float c = end - start;
    if (value == 0) return start;
    const float twice = value * 2;
    if (twice == 2) return start + c;
    // w is 0 at the middle, where the wave is -1 and both branches below give start + c / 2.
    const float w = twice - 1;
    const float wave = std::sin((w - kElasticShift) * kTwoPi / kElasticPeriod);
    if (twice < 1) return -0.5f * (c * Pow2(10 * w) * wave) + start;
    return c * Pow2(-10 * w) * wave * 0.5f + c + start;
}

float Easings::punch(float amplitude, float value) {
    if (value == 0 || value == 1) return 0;
    // The sine crosses zero every 0.15 of progress while the power shrinks the swing: at 0.075 the
    // result is about 0.59 of the amplitude. At 1 a small remainder would be left, hence the test
    // above.
    return amplitude * Pow2(-10 * value) * std::sin(value * kTwoPi / kElasticPeriod);
}

}  // namespace VoTech
