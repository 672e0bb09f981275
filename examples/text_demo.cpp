// The demo's language switcher and battle numbers.
#include "examples/text_demo.h"

#include <algorithm>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/prefs/vo_player_prefs.h"

namespace Kestrava::Examples {

// Both components run on the frame's deltaTime: they add it to elapsed_ and, once an interval is
// full, subtract the interval instead of zeroing, so the surplus counts toward the next. An
// interval of 0 or less stops their updates, and one frame advances at most one step. The switcher
// must note the locale and the stored preference before its first switch, because OnDestroy
// restores from them.
void DemoLocaleSwitcher::Start() {
    startLocale_ = VoTech::Localization::currentLocale();
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current())
        hadPreference_ = prefs->HasKey(VoTech::Localization::kLanguagePreference);
    started_ = true;
    Show();
}

void DemoLocaleSwitcher::Update() {
    if (interval <= 0) return;
    elapsed_ += engine::Engine::current().time().deltaTime;
    if (elapsed_ < interval) return;
    elapsed_ -= interval;
    Next();
}

std::optional<engine::SystemLanguage> SwitchToNextLocale() {
    const VoTech::LocaleTable& table = VoTech::Localization::languages();
    if (table.empty()) return std::nullopt;
    const engine::SystemLanguage current = VoTech::Localization::currentLocale();
    std::vector<engine::SystemLanguage> order;
    for (const auto& entry : table) order.push_back(entry.first);
    auto at = std::find(order.begin(), order.end(), current);
    // With three locales, index 2 leads to (2 + 1) % 3 = 0. A current locale that is not in the
    // table also leads to 0.
    const std::size_t index = at == order.end() ? 0 : (static_cast<std::size_t>(at - order.begin()) + 1) % order.size();
    VoTech::Localization::SetCurrentLocale(order[index]);
    return order[index];
}

void DemoLocaleSwitcher::Next() {
    if (SwitchToNextLocale()) Show();
}

void DemoLocaleSwitcher::Show() {
    for (Line& line : lines)
        if (VoTech::VoTextMesh* label = line.label.get()) label->SetLocalizedText(line.key, line.wrap);
}

void DemoLocaleSwitcher::OnDestroy() {
    // If Start never ran, nothing was noted and there is nothing to put back.
    if (!started_) return;
    if (hadPreference_) VoTech::Localization::SetCurrentLocale(startLocale_);
    else VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::Unknown);
}

void DemoBattleNumbers::Start() {
    label_ = object()->GetComponent<VoTech::VoTextLabel>();
    // Show sets the position from this fixed origin each time, so the rise doesn't add up over the
    // texts.
    origin_ = transform().localPosition();
    Show(0);
}

void DemoBattleNumbers::Update() {
    if (interval <= 0) return;
    elapsed_ += engine::Engine::current().time().deltaTime;
    if (elapsed_ >= interval) {
        elapsed_ -= interval;
        ++next_;
    }
    // A frame longer than two intervals can leave t above 1; the clamp in Show then holds the
    // opacity at 0.
    Show(elapsed_ / interval);
}

void DemoBattleNumbers::Show(float t) {
    VoTech::VoTextLabel* label = label_.get();
    if (!label || texts.empty()) return;
    // next_ only counts up; the remainder brings it back to the first text.
    label->SetText(texts[next_ % texts.size()]);
    // Fully shown for the first half, then fading while it keeps rising.
    label->SetOpacity(std::clamp(2.0f - 2.0f * t, 0.0f, 1.0f));
    transform().SetLocalPosition({origin_.x, origin_.y + rise * t, origin_.z});
}

void RegisterTextDemo() {
    engine::ComponentRegistry::Register<DemoLocaleSwitcher>("DemoLocaleSwitcher");
    engine::ComponentRegistry::Register<DemoBattleNumbers>("DemoBattleNumbers");
}

}  // namespace Kestrava::Examples
