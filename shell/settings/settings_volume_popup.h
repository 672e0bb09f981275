// SettingsVolumePopup: the music and sound volumes as two rows of bars. It opens showing the volumes in use
// (0 bars only for silence, every bar only for full volume) and each change of a row sets that volume at
// once, which the sound manager keeps in the player preferences. The in-game settings window and the main
// menu's settings window open it in their own place; with closeOnGamepadButtonStart the pad's Start button
// closes it too.
//
// Template "Settings/SettingsVolumePopup".
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/instance.h"
#include "ui/popup.h"

namespace VoTech {
class VoSpriteButton;
}

namespace Kestrava {

class SettingsVolumeControl;

class SettingsVolumePopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "SettingsVolumePopup";
    static constexpr std::string_view TemplatePath = "Settings/SettingsVolumePopup";

    // A new window from the template at (0, 0, z); none (logged) without the template.
    static SettingsVolumePopup* Create(float z);

    // Bars for a volume: 0 only for 0, all only for 1, else floor((bars + 1) × volume) within 1 .. bars - 1.
    static std::int32_t BarsForVolume(std::int32_t bars, float volume);
    // The volume for lit bars: 0 for none, 1 for all, else lit / bars.
    static float VolumeForBars(std::int32_t lit, std::int32_t bars);

    void Fields(engine::FieldSet& f) override;
    void Update() override;

    engine::Ref<VoTech::VoSpriteButton> closeButton;
    engine::Ref<SettingsVolumeControl> musicControl;
    engine::Ref<SettingsVolumeControl> soundControl;
    bool closeOnGamepadButtonStart = false;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void MusicChanged();
    void SoundChanged();
};

}  // namespace Kestrava
