// The volume window.
#include "shell/settings/settings_volume_popup.h"

#include <vector>

#include "framework/sound/vo_sound_manager.h"
#include "framework/vo_utilities.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/gamepad/gamepad_markers.h"
#include "shell/settings/settings_volume_control.h"
#include "ui/popup_factory.h"
#include "ui/popup_pad.h"

namespace Kestrava {

SettingsVolumePopup* SettingsVolumePopup::Create(float z) {
    return VoTech::InstantiatePopup<SettingsVolumePopup>(TemplatePath, z);
}

std::int32_t SettingsVolumePopup::BarsForVolume(std::int32_t bars, float volume) {
    return VoTech::VoUtilities::LerpIntStrict(0, bars, volume);
}

// Both ends are returned exactly, so no lit bar is silence and a full row is full volume. The
// first test also keeps a row without bars from dividing by zero. In between it is the plain
// share: 3 of 10 bars give 0.3.
float SettingsVolumePopup::VolumeForBars(std::int32_t lit, std::int32_t bars) {
    if (lit <= 0 || bars <= 0) return 0;
    if (lit >= bars) return 1;
    return static_cast<float>(lit) / static_cast<float>(bars);
}

void SettingsVolumePopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("closeButton", closeButton)("musicControl", musicControl)("soundControl", soundControl);
    f("closeOnGamepadButtonStart", closeOnGamepadButtonStart);
}

void SettingsVolumePopup::OnConfigure() {
    // Before the rows report changes: the volumes in use are not written back.
    VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
    // OnOpen attaches onChanged later, so setting the row here moves only the bars. A volume that
    // lies between two bars therefore survives opening the window, and is replaced by a bar's
    // share only when the player changes the row.
    if (SettingsVolumeControl* music = musicControl.get())
        music->SetValue(BarsForVolume(music->maxValue(), sound->musicVolumePersistent()));
    if (SettingsVolumeControl* effects = soundControl.get())
        effects->SetValue(BarsForVolume(effects->maxValue(), sound->soundVolume()));
    // The close button stands for the pad's Start too (for the pad navigation).
    if (VoTech::VoSpriteButton* close = closeButton.get(); close && closeOnGamepadButtonStart) {
        // A marker already on the button is reused and pointed at Start, so the button does not
        // end up with two.
        auto* marker = close->object()->GetComponent<GamepadSpriteButton>();
        if (!marker) marker = close->object()->AddComponent<GamepadSpriteButton>();
        marker->gamepadButton = GamepadButton::Start;
    }
}

void SettingsVolumePopup::OnOpen() {
    const engine::Ref<SettingsVolumePopup> self(this);
    if (VoTech::VoSpriteButton* close = closeButton.get()) {
        close->TapHandler = [self](VoTech::VoButtonBase* button) {
            if (SettingsVolumePopup* popup = self.get()) popup->Close(button);
        };
    }
    if (SettingsVolumeControl* music = musicControl.get()) {
        // The row reports only that it changed, without a value; the handler reads the new one
        // from the row itself.
        music->onChanged = [self] {
            if (SettingsVolumePopup* popup = self.get()) popup->MusicChanged();
        };
    }
    if (SettingsVolumeControl* effects = soundControl.get()) {
        effects->onChanged = [self] {
            if (SettingsVolumePopup* popup = self.get()) popup->SoundChanged();
        };
    }
    // The pad walks each row's two arrows, then the close button; its Cancel closes the window.
    std::vector<VoTech::PopupPadButton> walk;
    // A row missing from the template is left out, while the order stays music left, music right,
    // sound left, sound right.
    for (const SettingsVolumeControl* row : {musicControl.get(), soundControl.get()})
        if (row) walk.insert(walk.end(), {{row->leftButton.get()}, {row->rightButton.get()}});
    walk.push_back({closeButton.get()});
    VoTech::WalkByPad(*this, walk, closeButton.get());
}

// Detaches what OnOpen attached, so a row changed after closing no longer writes a volume.
void SettingsVolumePopup::OnClose() {
    if (VoTech::VoSpriteButton* close = closeButton.get()) close->TapHandler = nullptr;
    if (SettingsVolumeControl* music = musicControl.get()) music->onChanged = nullptr;
    if (SettingsVolumeControl* effects = soundControl.get()) effects->onChanged = nullptr;
}

void SettingsVolumePopup::Update() {
    // The pad's Start closes the window while it takes input (the game's pads are idle placeholders).
    if (!closeOnGamepadButtonStart || !isReady()) return;
    // There may be no current pad, hence the null test. The press is asked for on this window's
    // own touch layer.
    const Gamepad* pad = GamepadManager::current()->currentGamepad();
    if (pad && pad->GetButtonDown(GamepadButton::Start, touchLayer())) Close();
}

// Writes through the counterpart of the getter that OnConfigure reads, so the row shows the same
// setting when the window is next opened. With 5 of 10 bars lit it sets 0.5.
void SettingsVolumePopup::MusicChanged() {
    if (SettingsVolumeControl* music = musicControl.get())
        VoTech::VoSoundManager::current()->SetMusicVolumePersistent(VolumeForBars(music->value(), music->maxValue()));
}

// The same path for the sound effects, which have their own setter and leave the music volume
// alone.
void SettingsVolumePopup::SoundChanged() {
    if (SettingsVolumeControl* effects = soundControl.get())
        VoTech::VoSoundManager::current()->SetSoundVolume(VolumeForBars(effects->value(), effects->maxValue()));
}

}  // namespace Kestrava
