// SettingsDifficultyPopup: the campaign's difficulty, one button and one tick per difficulty (each button's
// Index is the difficulty it picks, 0 the easiest). The tick of the current difficulty shows; picking another
// one makes it the campaign's, stores the save and moves the tick. The window stays open until closed.
//
// Template "Settings/SettingsDifficultyPopup".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "ui/popup.h"

namespace VoTech {
class VoButtonBase;
class VoSprite;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

class SettingsDifficultyPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "SettingsDifficultyPopup";

    void Fields(engine::FieldSet& f) override;

    // The campaign's difficulty, clamped to the buttons there are.
    std::int32_t currentDifficulty() const;

    engine::Ref<VoTech::VoSpriteButton> closeButton;
    std::vector<engine::Ref<VoTech::VoButtonBase>> difficultyButtons;
    std::vector<engine::Ref<VoTech::VoSprite>> difficultyTicks;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnDifficultyTap(VoTech::VoButtonBase* button);
    void SetTickOpacity(std::int32_t difficulty, float opacity);
};

}  // namespace Kestrava
