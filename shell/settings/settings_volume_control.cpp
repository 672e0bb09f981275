// The row of volume bars.
#include "shell/settings/settings_volume_control.h"

#include <algorithm>

#include "framework/sound/vo_sound_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

void SettingsVolumeControl::Fields(engine::FieldSet& f) {
    f("leftButton", leftButton)("rightButton", rightButton)("indicators", indicators);
    f("indicatorOnSprite", indicatorOnSprite)("clickSoundName", clickSoundName);
}

void SettingsVolumeControl::Awake() {
    // With no name set clickSound_ stays null, which is why playing and releasing it both test it
    // first.
    if (!clickSoundName.empty()) clickSound_ = VoTech::VoSoundManager::current()->RequestSound(clickSoundName);
}

void SettingsVolumeControl::Start() {
    for (const auto& arrow : {leftButton, rightButton}) {
        if (VoTech::VoSpriteButton* button = arrow.get()) {
            button->TapHandler = [self = engine::Ref<SettingsVolumeControl>(this)](VoTech::VoButtonBase* tapped) {
                if (SettingsVolumeControl* control = self.get()) control->OnClick(tapped);
            };
        }
    }
    // Set before the refresh, which does nothing until then. A value given earlier is only stored,
    // and its bars light up here.
    started_ = true;
    RefreshIndicators();
}

void SettingsVolumeControl::OnDestroy() {
    if (clickSound_) VoTech::VoSoundManager::current()->ReleaseSound(clickSound_);
    clickSound_.reset();
}

void SettingsVolumeControl::SetValue(std::int32_t value) {
    value = std::clamp(value, 0, maxValue());
    // A tap at either end stops here, so onChanged hears only of real changes.
    if (value == value_) return;
    value_ = value;
    // During this call value() is already new while indicatorValue() still gives the bars as last
    // shown.
    if (onChanged) onChanged();
    RefreshIndicators();
}

void SettingsVolumeControl::RefreshIndicators() {
    if (!started_) return;
    for (std::int32_t i = 0; i < maxValue(); ++i) {
        // Going from 2 to 4 lit bars, only indices 2 and 3 differ and play an animation; the rest
        // are not restarted.
        const bool wasLit = i < indicatorValue_;
        const bool lit = i < value_;
        if (wasLit == lit) continue;
        if (VoTech::VoSprite* bar = indicators[static_cast<std::size_t>(i)].get())
            bar->Play(lit ? indicatorOnSprite : bar->startSprite);
    }
    indicatorValue_ = value_;
}

void SettingsVolumeControl::OnClick(VoTech::VoButtonBase* button) {
    if (button) SetValue(value_ + button->Index);
    if (clickSound_) VoTech::VoSoundManager::current()->PlaySound(clickSound_);
}

}  // namespace Kestrava
