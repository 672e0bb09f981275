// The words of the status effects: the kinds a filter selects, how an effect shows on a stack's badge (and
// how several combine), its flags, and what the creature card shows of it.
#pragma once

#include <cstdint>
#include <string>

namespace Kestrava {

// A bit set: which kinds of effect a filter selects.
enum class CreatureStackEffectType : std::int32_t { None = 0, Mechanics = 1, NotCasted = 2, Casted = 4, All = 7 };
constexpr bool SharesBit(CreatureStackEffectType a, CreatureStackEffectType b) {
    return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

enum class CreatureStackEffectIndication : std::int32_t { None = 0, Positive = 1, Negative = 2, Both = 3 };

enum class CreatureStackEffectFlags : std::int32_t { None = 0, CantMove = 1 };

// The combined indication of several: the first non-None value, Both once a different one comes up.
class IndicationCombiner {
public:
    // False once the result is Both (nothing more can change it).
    bool Add(CreatureStackEffectIndication indication);
    CreatureStackEffectIndication result() const { return result_; }

private:
    CreatureStackEffectIndication result_ = CreatureStackEffectIndication::None;
};

// What the creature card shows of an effect.
struct CreatureStackEffectDescription {
    std::string iconBundle;
    std::string iconSprite;
    float iconScale = 1;
    std::string title;
    std::string text;
};

}  // namespace Kestrava
