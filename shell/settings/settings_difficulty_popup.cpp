// The difficulty window.
#include "shell/settings/settings_difficulty_popup.h"

#include <algorithm>
#include <vector>

#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "ui/popup_pad.h"

namespace Kestrava {

void SettingsDifficultyPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("closeButton", closeButton)("difficultyButtons", difficultyButtons)("difficultyTicks", difficultyTicks);
}

// Without a current save the difficulty counts as 0. With three buttons a stored 5 gives 2. With
// no buttons last is -1, and the inner max lifts the upper bound to 0, because std::clamp needs a
// lower bound no greater than the upper.
std::int32_t SettingsDifficultyPopup::currentDifficulty() const {
    GameData::Save* save = GameData::Save::Current();
    const std::int32_t difficulty = save ? save->Progress().difficulty() : 0;
    const auto last = static_cast<std::int32_t>(difficultyButtons.size()) - 1;
    return std::clamp(difficulty, 0, std::max(last, 0));
}

void SettingsDifficultyPopup::SetTickOpacity(std::int32_t difficulty, float opacity) {
    // The ticks are a list separate from the buttons and may be shorter or hold empty references;
    // both cases are passed over silently.
    if (difficulty < 0 || difficulty >= static_cast<std::int32_t>(difficultyTicks.size())) return;
    if (VoTech::VoSprite* tick = difficultyTicks[static_cast<std::size_t>(difficulty)].get()) tick->SetOpacity(opacity);
}

// Only the current tick is set here. The others keep the opacity they came with, so the template
// has to hide them.
void SettingsDifficultyPopup::OnConfigure() { SetTickOpacity(currentDifficulty(), 1); }

void SettingsDifficultyPopup::OnOpen() {
    // The handlers hold a reference that is tested at each tap, since a button could call back
    // after the window is gone.
    const engine::Ref<SettingsDifficultyPopup> self(this);
    if (VoTech::VoSpriteButton* close = closeButton.get()) {
        close->TapHandler = [self](VoTech::VoButtonBase* button) {
            if (SettingsDifficultyPopup* popup = self.get()) popup->Close(button);
        };
    }
    std::vector<VoTech::PopupPadButton> walk;
    for (const auto& ref : difficultyButtons) {
        if (VoTech::VoButtonBase* button = ref.get()) {
            button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
                if (SettingsDifficultyPopup* popup = self.get()) popup->OnDifficultyTap(tapped);
            };
            walk.push_back({button});
        }
    }
    // The pad walks the difficulties, then the close button; its Cancel closes the window.
    walk.push_back({closeButton.get()});
    VoTech::WalkByPad(*this, walk, closeButton.get());
}

// Undoes the tap handlers set in OnOpen; a button bound there needs clearing here as well.
void SettingsDifficultyPopup::OnClose() {
    if (VoTech::VoSpriteButton* close = closeButton.get()) close->TapHandler = nullptr;
    for (const auto& ref : difficultyButtons)
        if (VoTech::VoButtonBase* button = ref.get()) button->TapHandler = nullptr;
}

void SettingsDifficultyPopup::OnDifficultyTap(VoTech::VoButtonBase* button) {
    GameData::Save* save = GameData::Save::Current();
    const std::int32_t old = currentDifficulty();
    if (!button || !save || button->Index == old) return;
    save->Progress().SetDifficulty(button->Index);
    const std::int32_t now = currentDifficulty();
    // The difficulty is read back through the clamp, and if it comes out the same nothing is
    // stored. The return also protects the tick: with now equal to old, the two calls below would
    // show it and then hide it again.
    if (now == old) return;
    save->Store();
    SetTickOpacity(now, 1);
    SetTickOpacity(old, 0);
}

}  // namespace Kestrava
