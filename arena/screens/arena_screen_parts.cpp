/*
 * Ties a button to the game service's sign-in state, opens the volume window from a template and
 * polls the managers that load pictures and sounds. A sign-in runs from Ask to the achievement
 * manager, whose Authenticated event reaches the screen's listener, and the screen hands the
 * answer on to Answered. The asked_ flag links the two ends, so that a failure can be told apart
 * from an answer to a request the player did not make here.
 */
#include "arena/screens/arena_screen_parts.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/achievements/achievement_manager.h"
#include "model/achievements/game_service_bridge.h"
#include "render/textures/texture_manager.h"
#include "shell/settings/settings_volume_popup.h"
#include "ui/alert_popup.h"

namespace Kestrava::ArenaScreenParts {

bool SignInButton::SignedIn() {
    const GooglePlatformExtras* service = GooglePlatformExtras::current();
    return service && service->GpgIsAuthenticated();
}

engine::Connection SignInButton::Listen(const Listener& listener) {
    return AchievementManager::Authenticated().Listen(listener);
}

void SignInButton::ShowFor(bool signedIn) {
    VoTech::VoButtonBase* button = button_.get();
    if (!button) return;
    button->IsEnabled = !signedIn;
    // Signed in: there is nothing for the button to do, and it is not offered.
    button->object()->SetActive(!signedIn);
}

void SignInButton::Ask() {
    asked_ = true;
    AchievementManager::Authenticate(false);
}

void SignInButton::Answered(bool success, float alertZ) {
    // With the button gone the answer is dropped whole: nothing is shown or hidden, and no message
    // appears.
    if (!button_) return;
    ShowFor(success);
    // The exchange clears the flag as it reads it, so one tap brings at most one message, and a
    // failure nobody asked for stays silent.
    if (!success && std::exchange(asked_, false))
        VoTech::AlertPopup::Create(alertZ, VoTech::Localization::GetMessage("MainMenu.SignInFailed"));
}

void OpenVolumeWindow(const engine::Template& prototype, float z) {
    if (prototype.empty()) return;
    engine::Object* made = engine::Engine::current().Instantiate(prototype, engine::Vec3{0, 0, z});
    SettingsVolumePopup* window = made ? made->GetComponent<SettingsVolumePopup>() : nullptr;
    if (!window) {
        engine::Log::Error("arena: the volume window's template holds no volume window");
        // The instance already exists at this point, so it is destroyed rather than left behind in
        // the scene.
        if (made) engine::Destroy(made);
        return;
    }
    window->closeOnGamepadButtonStart = true;
    made->SetActive(true);
}

// A manager that does not exist counts as finished; otherwise a screen waiting on this would never
// go on.
bool StillLoading() {
    const VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current();
    const VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
    return (textures && textures->isLoading()) || (sound && sound->isLoading());
}

}  // namespace Kestrava::ArenaScreenParts
