// The black cover.
#include "render/quads/black_screen.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/screen.h"
#include "render/core/graphics_core.h"
#include "render/quads/background.h"

namespace VoTech {

VoBlackScreen* VoBlackScreen::Create(bool showInstant) {
    engine::Object* cover = engine::Engine::current().Instantiate(TemplatePath, engine::Vec3{0, 0, 0});
    if (!cover) return nullptr;
    cover->transform().SetLocalRotation(0);
    auto* screen = cover->GetComponent<VoBlackScreen>();
    if (!screen) {
        engine::Log::Error(std::string(TemplatePath) + " has no VoBlackScreen");
        // Without this, a template lacking the component would leave its new object behind in the
        // scene.
        engine::Destroy(cover);
        return nullptr;
    }
    // FadeIn reads this flag when it first runs, so it has to be stored before the component
    // starts.
    screen->showInstant_ = showInstant;
    return screen;
}

VoBlackScreen::VoBlackScreen() {
    RegisterRoutine("DoHide", std::function<engine::Routine()>([this] { return DoHide(); }));
}

void VoBlackScreen::Awake() {
    // An orthographic size is half the view's height: a screen 1080 pixels high gives 540, or 270
    // with a retina configuration.
    float h = static_cast<float>(engine::Screen::height()) * 0.5f;
    if (VoGraphicsCore* core = VoGraphicsCore::current(); core && core->configuration().isRetina()) h *= 0.5f;
    engine::Camera* view = camera.get();
    if (view) view->SetOrthographicSize(h);
    // The camera's own aspect is preferred; without a camera the screen's is used, with the height
    // held to at least 1 against division by zero. At 1920 × 1080 and h = 540 the quad becomes
    // 1922 × 1082.
    const float aspect =
        view ? view->aspect() : static_cast<float>(engine::Screen::width()) / std::max(1, engine::Screen::height());
    // One unit wider than the view on every side; written directly, before the background starts.
    if (VoBackground* cover = background.get()) cover->size = {2 * h * aspect + 2, 2 * h + 2};
}

// The name given here is the one Hide uses to stop the routine.
void VoBlackScreen::Start() { StartRoutine(FadeIn(), "FadeIn"); }

engine::WaitHandle VoBlackScreen::Hide() {
    // The fade-in would otherwise go on raising what the fade-out lowers.
    StopRoutine("FadeIn");
    return StartRoutine("DoHide");
}

void VoBlackScreen::SetCoverOpacity(float value) {
    if (VoBackground* cover = background.get()) cover->SetOpacity(value);
}

engine::Routine VoBlackScreen::FadeIn() {
    // Comes before the instant branch, so a cover that appears at once also outlives a scene load.
    engine::Engine::current().KeepAcrossSceneLoads(object());
    if (showInstant_) {
        SetCoverOpacity(1);
        co_return;
    }
    float t = 0;
    SetCoverOpacity(t / FadeInSeconds);
    // Opacity follows elapsed time, not a frame count: 0.15 s into the 0.3 s fade it is 0.5. The
    // loop ends before a ratio of 1 or more is written, and the line after it sets exactly 1,
    // however long the last frame was.
    for (;;) {
        co_yield engine::NextFrame{};
        t += engine::Engine::current().time().deltaTime;
        if (t >= FadeInSeconds) break;
        SetCoverOpacity(t / FadeInSeconds);
    }
    SetCoverOpacity(1);
}

engine::Routine VoBlackScreen::DoHide() {
    // Counts down, so the same division gives a falling opacity: after 0.1 s of the 0.4 s, t is
    // 0.3 and the opacity 0.75.
    float t = FadeOutSeconds;
    SetCoverOpacity(t / FadeOutSeconds);
    for (;;) {
        co_yield engine::NextFrame{};
        t -= engine::Engine::current().time().deltaTime;
        if (t <= 0) break;
        SetCoverOpacity(t / FadeOutSeconds);
    }
    SetCoverOpacity(0);
    // Kept as the last step, since the object takes this component with it and no member may be
    // used afterwards.
    engine::Destroy(object());
}

}  // namespace VoTech
