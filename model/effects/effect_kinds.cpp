// Shared parts of the concrete effects.
#include "model/effects/effect_kinds.h"

#include <algorithm>
#include <cctype>

#include "engine/core/random.h"
#include "framework/localization/localization.h"

namespace Kestrava {

// Supplies the helpers the concrete effects share: ids taken from a builder's className or a
// fallback, the icon and texts of a description, and a chance draw. An empty text counts as blank,
// so the two id helpers differ only for a className of white space: EffectIdOr keeps it,
// EffectIdUnlessBlank takes the fallback.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string EffectIdOr(const std::string& className, const char* fallback) {
    return className.empty() ? std::string(fallback) : className;
}

std::string EffectIdUnlessBlank(const std::string& className, const char* fallback) {
    return IsBlank(className) ? std::string(fallback) : className;
}

void DescribedEffectBuilder::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("iconBundle", iconBundle)("iconSprite", iconSprite)("iconScale", iconScale);
}

CreatureStackEffectDescription DescribedEffectBuilder::Describe(const std::string& name) const {
    CreatureStackEffectDescription d;
    d.iconBundle = iconBundle;
    d.iconSprite = iconSprite;
    d.iconScale = iconScale;
    d.title = VoTech::Localization::GetMessage("Effects." + name + ".Title");
    d.text = VoTech::Localization::GetMessage("Effects." + name + ".Description");
    return d;
}

bool DrawAgainst(float probability) {
    // Written as a negated test so that NaN fails too. At 1 or more the draw succeeds without
    // using up a random value.
    if (!(probability > 0)) return false;
    return probability >= 1 || engine::Random::Value() < probability;
}

}  // namespace Kestrava
