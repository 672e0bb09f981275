/*
 * Carries a display request across a scene load, applies it and keeps what is needed to undo it.
 * ChangeResolution stores the request and loads the scene, whose Start runs Apply; Apply records
 * the mode in use, sets the wanted one and loads the asking scene again. Confirm or Revert then
 * settles the change. Under ConfirmedKey, 0 means an answer is awaited, and 1 or no value means
 * none is.
 */
#include "shell/display/change_resolution_screen.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/graphics/screen.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/singleton_containers.h"

namespace Kestrava {

namespace {

// A width or height of 0 means no mode to apply; `level` is the build index of the scene to return
// to.
struct Request {
    int width = 0;
    int height = 0;
    bool fullScreen = false;
    int vSync = 0;
    int level = 0;
};

// Shared by the static calls and the screen in the loaded scene, which has no other link to its
// caller.
VoTech::RunScoped<Request>& request() {
    static VoTech::RunScoped<Request> r;
    return r;
}

int GetInt(std::string_view key, int defaultValue) {
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    return prefs ? prefs->GetInt(key, defaultValue) : defaultValue;
}

void SetInt(std::string_view key, int value) {
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) prefs->SetInt(key, value);
}

void SavePrefs() {
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) prefs->Save();
}

int CurrentVSync() {
    engine::Engine* engine = engine::Engine::instance();
    return engine ? engine->time().vSyncCount : 0;
}

}  // namespace

bool ChangeResolutionScreen::shouldConfirm() { return GetInt(ConfirmedKey, 1) == 0; }

int ChangeResolutionScreen::requestedWidth() { return request().get().width; }
int ChangeResolutionScreen::requestedHeight() { return request().get().height; }

void ChangeResolutionScreen::ChangeResolution(int width, int height, bool fullScreen, int vSync) {
    engine::Engine& engine = engine::Engine::current();
    // The active scene's index must be taken before LoadScene, or the way back would be lost.
    request().get() = {width, height, fullScreen, vSync, engine.activeScene().buildIndex()};
    if (!engine.LoadScene(SceneName)) engine::Log::Error("display: no scene " + std::string(SceneName));
}

// Until now VSyncKey held the previous value for a revert; the accepted one replaces it. This
// reads the stored request, so it must come before another ChangeResolution.
void ChangeResolutionScreen::Confirm() {
    SetInt(ConfirmedKey, 1);
    SetInt(VSyncKey, request().get().vSync);
    SavePrefs();
}

// The previous mode becomes an ordinary request. With nothing stored the size is 0 x 0, and Apply
// just returns to the asking scene.
void ChangeResolutionScreen::Revert() {
    SetInt(ConfirmedKey, 1);
    ChangeResolution(GetInt(WidthKey, 0), GetInt(HeightKey, 0), GetInt(FullScreenKey, 0) != 0, GetInt(VSyncKey, 0));
}

engine::Routine ChangeResolutionScreen::Apply() {
    co_yield engine::NextFrame{};
    const Request wanted = request().get();
    const engine::Resolution current = engine::Screen::currentResolution();
    const bool fullScreen = engine::Screen::fullScreen();
    const int vSync = CurrentVSync();
    // A change of vsync alone is enough to count as a new mode.
    const bool differs = wanted.width != current.width || wanted.height != current.height ||
                         wanted.fullScreen != fullScreen || wanted.vSync != vSync;
    if (wanted.width != 0 && wanted.height != 0 && differs) {
        // Going from 1920x1080 to 1280x720 stores 1920x1080 and sets the flag to 0. A revert then
        // asks for 1920x1080, which matches the stored mode, so the flag becomes 1 and the stored
        // size is left as it is.
        const bool backToPrevious = wanted.width == GetInt(WidthKey, 0) && wanted.height == GetInt(HeightKey, 0) &&
                                    wanted.fullScreen == (GetInt(FullScreenKey, 0) != 0) &&
                                    wanted.vSync == GetInt(VSyncKey, 0);
        if (backToPrevious) {
            SetInt(ConfirmedKey, 1);
        } else {
            SetInt(WidthKey, current.width);
            SetInt(HeightKey, current.height);
            SetInt(FullScreenKey, fullScreen ? 1 : 0);
            SetInt(VSyncKey, vSync);
            SetInt(ConfirmedKey, 0);
        }
        // Saved before the mode is switched, so the old mode and the waiting flag are already
        // recorded if the game ends during the trial.
        SavePrefs();
        engine::Screen::SetResolution(wanted.width, wanted.height, wanted.fullScreen, current.refreshRate);
        engine::Screen::SetVSyncCount(wanted.vSync);
        engine::Log::Info("display: " + std::to_string(wanted.width) + "x" + std::to_string(wanted.height) +
                          (wanted.fullScreen ? " full screen" : " windowed") + ", vsync " +
                          std::to_string(wanted.vSync));
        co_yield engine::NextFrame{};
    }
    // Outside the branch, so a request that changes nothing also leads back to the asking scene.
    engine::Engine::current().LoadScene(wanted.level);
}

}  // namespace Kestrava
