/*
 * Shows a card and moves on by running two routines side by side, both started in Start.
 * Appearance(false) brings the card in, while WaitPreload counts the display time, waits for the
 * textures, plays Appearance(true) to its end and then loads the next scene. Both routines add up
 * frame times themselves, so their lengths follow the frame clock and can run over by up to one
 * frame.
 */
#include "content/tome1/shell/loader_autosave_screen.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "framework/easings.h"
#include "render/opacity/opacity_controller.h"
#include "render/textures/texture_manager.h"
#include "shell/startup/startup_screens.h"

namespace Kestrava::Tome1 {

namespace {

// The smallest positive float: it looks like zero but keeps the opacity above zero during the
// fade. Exact zero is set once, at the end of the reversed run.
constexpr float kSmallestOpacity = std::numeric_limits<float>::denorm_min();

using engine::FrameTime;

}  // namespace

void LoaderAutosaveScreen::Start() {
    StartRoutine(Appearance(false), "Appearance");
    StartRoutine(WaitPreload(), "WaitPreload");
}

void LoaderAutosaveScreen::SetLook(float opacity, float scale) {
    if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(opacity);
    if (engine::Object* card = popupTransform.get()) card->transform().SetLocalScale({scale, scale, 1});
}

// The delay applies in both directions, so hiding takes 0.7 s of waiting plus 0.3 s of fading
// after WaitPreload asks for it.
engine::Routine LoaderAutosaveScreen::Appearance(bool reverse) {
    co_yield engine::NextFrame{};
    for (float waited = 0; waited < AppearDelay;) {
        co_yield engine::NextFrame{};
        waited += FrameTime();
    }
    SetLook(kSmallestOpacity, 0.9f);
    // Halfway, at t = 0.15, b is 0.5 either way: opacity about 0.5 and scale 0.95. A first frame
    // of 0.3 s or longer skips the loop.
    for (float t = FrameTime(); t < AppearTime; t += FrameTime()) {
        const float b = reverse ? 1 - t / AppearTime : t / AppearTime;
        const float s = VoTech::Easings::easeInOutQuad(0.9f, 1.0f, b);
        if (VoTech::VoOpacityController* controller = opacityController.get())
            controller->SetOpacity(kSmallestOpacity + std::clamp(b, 0.0f, 1.0f) * (1 - kSmallestOpacity));
        if (engine::Object* card = popupTransform.get()) card->transform().SetLocalScale({s, s, 1});
        co_yield engine::NextFrame{};
    }
    // The loop stops before b reaches its end value, so the final look is set exactly here.
    if (reverse) {
        if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(0);
        if (engine::Object* card = popupTransform.get()) card->transform().SetLocalScale({0, 0, 0});
    } else {
        SetLook(1, 1);
    }
}

engine::Routine LoaderAutosaveScreen::WaitPreload() {
    co_yield engine::NextFrame{};
    for (float waited = 0; waited < ShowTime;) {
        co_yield engine::NextFrame{};
        waited += FrameTime();
    }
    while (VoTech::VoTextureManager::current()->isLoading()) co_yield engine::NextFrame{};
    co_yield Appearance(true);
    LoadNextScene();
}

}  // namespace Kestrava::Tome1
