// Easings: the one table of easing curves every interface animation takes its motion from (the popups'
// appear and disappear scaling, pulses, cameras, sliding panels). A curve maps progress to a value between a
// start and an end. Authored components name a curve by its EasingType number, so the numbering and the exact
// variants below are part of the content format: the curves compute in 32-bit floats in the order written,
// `linear` and `spring` clamp the progress to 0..1 and every other curve extrapolates outside it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace VoTech {

// A curve: (start, end, progress) -> value.
using EasingFunc = float (*)(float start, float end, float value);

// The numbering is stored in content: never reorder.
enum class EasingType : std::int32_t {
    linear = 0,
    clerp,
    spring,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easePunchSinus,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
};

class Easings {
public:
    static constexpr std::size_t Count = 34;

    // Every curve by its type, in the enumeration's order. A lookup of a valid type cannot fail.
    static const std::array<EasingFunc, Count> easings;
    static EasingFunc Get(EasingType type) { return easings[static_cast<std::size_t>(type)]; }
    // The curve an authored number names; none for a number outside the enumeration.
    static std::optional<EasingType> FromNumber(std::int32_t number);
    // The curve's name as the enumeration spells it ("easeInOutQuad").
    static std::string_view Name(EasingType type);

    static float linear(float start, float end, float value);
    // Angles in degrees, turning the short way across 0/360; the result is not wrapped into 0..360.
    static float clerp(float start, float end, float value);
    static float spring(float start, float end, float value);
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInOutQuad(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInQuart(float start, float end, float value);
    static float easeOutQuart(float start, float end, float value);
    static float easeInOutQuart(float start, float end, float value);
    static float easeInQuint(float start, float end, float value);
    static float easeOutQuint(float start, float end, float value);
    static float easeInOutQuint(float start, float end, float value);
    static float easeInSine(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInOutSine(float start, float end, float value);
    static float easeInExpo(float start, float end, float value);
    static float easeOutExpo(float start, float end, float value);
    static float easeInOutExpo(float start, float end, float value);
    static float easeInCirc(float start, float end, float value);
    static float easeOutCirc(float start, float end, float value);
    static float easeInOutCirc(float start, float end, float value);
    static float easeInBounce(float start, float end, float value);
    static float easeOutBounce(float start, float end, float value);
    static float easeInOutBounce(float start, float end, float value);
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeInOutBack(float start, float end, float value);
    // Inside (0, 1) this is sin(value × π/2) itself, not scaled by start or end; start at 0 and below, end at
    // 1 and above. Content relies on the jump.
    static float easePunchSinus(float start, float end, float value);
    static float easeInElastic(float start, float end, float value);
    static float easeOutElastic(float start, float end, float value);
    static float easeInOutElastic(float start, float end, float value);

    // A decaying shake of the amplitude (not in the table): 0 at exactly 0 and exactly 1.
    static float punch(float amplitude, float value);
};

}  // namespace VoTech
