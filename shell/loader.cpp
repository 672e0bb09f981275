/*
 * Covers a change of scene with a curtain that fades in, issues the load and fades out again. The
 * static entry points instantiate a template of the current product and set the curtain's level
 * and finish flag. Awake blocks input and fits camera, figure and background to the screen, and
 * Start runs StartUp, which fades in and loads, or stands opaque at once in an arriving scene. The
 * flag started_ joins the two halves: it is raised when the load was issued or there is none to
 * issue, and DoHide waits for it before it fades and destroys the object.
 */
#include "shell/loader.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/vo_utilities.h"
#include "model/books/products_manager.h"
#include "render/core/graphics_core.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/background_area.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"

namespace Kestrava {

namespace {

using GameData::ProductsManager;

using engine::FrameTime;

// One world unit is one screen pixel, or two on retina screens.
float PixelCameraSize() {
    // An orthographic size is half the visible height: 768 pixels give 384, so the view is 768
    // units high. A retina screen of 1536 pixels gives 384 too. Without a graphics core the screen
    // counts as not retina.
    VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    const bool retina = core && core->isRetina();
    return static_cast<float>(engine::Screen::height()) * (retina ? 0.25f : 0.5f);
}

}  // namespace

void Loader::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("background", background)("image", image)("camera", camera)(
        "levelToLoad", levelToLoad)("finishLoading", finishLoading);
}

void LoaderMain::Fields(engine::FieldSet& f) {
    Loader::Fields(f);
    f("loadingLabel", loadingLabel);
}

// A curtain counts while it has a level and has not issued its load; from then on the engine's own
// pending flag takes over. Curtains without a level, and those being destroyed, hold nothing up.
bool Loader::IsLoadPending() {
    engine::Engine* engine = engine::Engine::instance();
    if (!engine) return false;
    if (engine->sceneLoadPending()) return true;
    for (Loader* loader : engine->FindComponents<Loader>(true))
        if (!loader->started_ && !loader->levelToLoad.empty() && !loader->destroying()) return true;
    return false;
}

Loader* Loader::Create(std::string_view templatePath, std::string_view levelName, bool finish) {
    engine::Object* made = engine::Engine::current().Instantiate(templatePath, {0, 0, 0});
    Loader* loader = made ? made->GetComponent<Loader>() : nullptr;
    // An object made from a template without a Loader is destroyed again, so a failed call leaves
    // nothing in the scene.
    if (!loader) {
        engine::Log::Error("loading curtain: the template " + std::string(templatePath) + " has no Loader");
        if (made) engine::Destroy(made);
        return nullptr;
    }
    // StartUp decides by these two fields, so they have to be set before it runs.
    loader->levelToLoad = std::string(levelName);
    loader->finishLoading = finish;
    return loader;
}

// Returns null, not the curtain under way, when the request is ignored; callers must not count on
// a curtain.
Loader* Loader::LoadLevel(std::string_view levelName) {
    if (IsLoadPending()) {
        engine::Log::Info("loading curtain: " + std::string(levelName) + " ignored, a load is under way");
        return nullptr;
    }
    return Create(ProductsManager::CurrentProduct().LoaderPath, levelName, false);
}

LoaderMain* Loader::LoadMain(std::string_view levelName) {
    if (IsLoadPending()) {
        engine::Log::Info("loading curtain: " + std::string(levelName) + " ignored, a load is under way");
        return nullptr;
    }
    // The result is also null when the template carries a plain Loader.
    return dynamic_cast<LoaderMain*>(Create(ProductsManager::CurrentProduct().MainLoaderPath, levelName, false));
}

// Takes the first curtain not being destroyed, whichever template it came from; the path matters
// just when there is none. The new one has no level and finish set, so it is opaque from its
// StartUp on.
template <class T>
T* Loader::FindOrCreate(std::string_view templatePath) {
    for (Loader* loader : engine::Engine::current().FindComponents<Loader>(true))
        if (!loader->destroying()) return loader;
    return Create(templatePath, {}, true);
}

Loader* Loader::FinishLoading() { return FindOrCreate<Loader>(ProductsManager::CurrentProduct().LoaderPath); }

Loader* Loader::FinishLoadingMain() { return FindOrCreate<Loader>(ProductsManager::CurrentProduct().MainLoaderPath); }

Loader* Loader::ShowLoader() { return Create(ProductsManager::CurrentProduct().LoaderPath, {}, false); }

void Loader::Awake() {
    // Every touch and key goes to the curtain while it is up.
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current()) {
        // The layer sits at the curtain's own depth, and its connection is kept in a member, so it
        // is held for as long as the curtain exists.
        VoTech::VoInputLayer* layer = input->CreateLayer(transform().position().z, camera.get());
        layer->CheckBlocksInputDelegate = [] { return true; };
        layer->ReceiveCancel = false;
        touchBlock_ = VoTech::VoInputManager::LayerConnection(layer);
    }
    engine::Camera* cam = camera.get();
    const float newSize = PixelCameraSize();
    VoTech::VoSprite* figure = image.get();
    if (figure && cam && !VoTech::VoMath::Approximately(cam->orthographicSize(), newSize) &&
        cam->orthographicSize() > 0) {
        // The figure keeps its share of the view: from size 384 to 540 the factor is 1.40625,
        // applied to scale and to x and y. The depth stays, so the drawing order does not change.
        const float f = newSize / cam->orthographicSize();
        engine::Transform& t = figure->transform();
        t.SetLocalScale({f, f, 1});
        const engine::Vec3 p = t.localPosition();
        t.SetLocalPosition({f * p.x, f * p.y, p.z});
    }
    ConfigureBackground(newSize);
    // Set after the figure was fitted, because the factor above needs the camera's old size.
    if (cam) cam->SetOrthographicSize(newSize);
    if (figure) figure->startSprite = std::string(images[static_cast<std::size_t>(engine::Random::Range(0, 5))]);
}

void Loader::ConfigureBackground(float newSize) {
    VoTech::VoBackgroundArea* area = background.get();
    engine::Camera* cam = camera.get();
    if (!area || !cam) return;
    const float a = cam->aspect();
    // The share of the art's width that fits the view at full height. At 4:3 it is 1.3333 /
    // 1.7760, about 0.75, so about an eighth is cut off on either side. A view wider than the art
    // gives more than 1 and a negative x.
    const float w = a / BackgroundAspect;
    engine::Rect uv{(1 - w) * 0.5f, 0, w, 1};
    engine::Vec2 size{2 * newSize * a, 2 * newSize};
    // The art's share per world unit. The area grows by one unit on each side and the uv by the
    // same step, so the margin does not change the art's scale: 1024 x 768 becomes 1026 x 770.
    const float du = uv.width / size.x, dv = uv.height / size.y;
    uv.x -= du;
    uv.y -= dv;
    uv.width += 2 * du;
    uv.height += 2 * dv;
    size.x += 2;
    size.y += 2;
    area->uvArea = uv;
    area->size = size;
}

void Loader::Start() { StartRoutine(StartUp(), "StartUp"); }

void Loader::SetOpacities(float backgroundValue, float foregroundValue) {
    if (VoTech::VoBackgroundArea* area = background.get()) area->SetOpacity(backgroundValue);
    if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(foregroundValue);
}

float Loader::foregroundOpacity() const {
    const VoTech::VoOpacityController* controller = opacityController.get();
    return controller ? controller->opacity() : 0.0f;
}

float Loader::backgroundOpacity() const {
    const VoTech::VoBackgroundArea* area = background.get();
    return area ? area->opacity() : 0.0f;
}

void Loader::LoadTheLevel() {
    if (!ProductsManager::LoadLevel(levelToLoad)) {
        engine::Log::Error("loading curtain: the level " + levelToLoad + " cannot be loaded");
        // Raised on failure too and before Hide, since DoHide would otherwise wait for it forever.
        started_ = true;
        Hide();
        return;
    }
    started_ = true;
}

engine::Routine Loader::StartUp() {
    // Needed before any load is issued: DoHide runs on this object after the scene has changed.
    engine::Engine::current().KeepAcrossSceneLoads(object());
    if (finishLoading) {
        SetOpacities(1, 1);
        if (levelToLoad.empty()) {
            started_ = true;
            co_return;
        }
        co_yield engine::NextFrame{};
        LoadTheLevel();
        co_return;
    }
    std::int32_t slowFrames = 0;
    while (VoTech::VoUtilities::WaitFps(slowFrames)) co_yield engine::NextFrame{};
    if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(0);
    // The foreground starts 0.05 s late and catches up at 0.3 s: at 0.15 s the background is at
    // 0.5 and the foreground at 0.4. The references are read anew each frame, as their targets may
    // go while the routine is suspended.
    for (float t = 0; t < FadeInTime;) {
        if (VoTech::VoBackgroundArea* area = background.get()) area->SetOpacity(t / FadeInTime);
        if (t > 0.05f)
            if (VoTech::VoOpacityController* controller = opacityController.get())
                controller->SetOpacity((t - 0.05f) * 4);
        co_yield engine::NextFrame{};
        t += FrameTime();
    }
    // The loop ends once t passes FadeInTime, without setting the last value, so full opacity is
    // set here before the load starts.
    SetOpacities(1, 1);
    if (levelToLoad.empty()) {
        engine::Log::Warning("No level to load");
        started_ = true;
        co_return;
    }
    LoadTheLevel();
}

engine::WaitHandle Loader::Hide() {
    // The lambda captures nothing, so its routine does not depend on the lambda object, which is
    // gone at the end of this statement.
    if (hiding_) return StartRoutine([]() -> engine::Routine { co_return; }());
    hiding_ = true;
    return StartRoutine(DoHide(), "DoHide");
}

engine::Routine Loader::DoHide() {
    while (!started_) co_yield engine::NextFrame{};
    if (VoTech::VoSprite* figure = image.get())
        if (auto bundle = figure->spriteBundle()) bundle->RequireUnload();
    if (VoTech::VoBackgroundArea* area = background.get()) area->RequireUnload();
    // Unreferenced assets go at once; the engine frees memory as it goes, so there is nothing more to reclaim.
    engine::Resources::UnloadUnused();
    co_yield engine::NextFrame{};
    std::int32_t slowFrames = 0;
    while (VoTech::VoUtilities::WaitFps(slowFrames)) co_yield engine::NextFrame{};
    // The foreground runs 0.1 s ahead and is out first: at 0.3 s left the background is at 0.75
    // and the foreground at 0.5. The last step below sets both to 0, whatever the frame times
    // were.
    for (float t = FadeOutTime; t > 0; t -= FrameTime()) {
        if (VoTech::VoBackgroundArea* area = background.get()) area->SetOpacity(t / FadeOutTime);
        if (t > 0.1f)
            if (VoTech::VoOpacityController* controller = opacityController.get())
                controller->SetOpacity((t - 0.1f) / FadeOutTime);
        co_yield engine::NextFrame{};
    }
    SetOpacities(0, 0);
    engine::Destroy(object());
}

void Loader::LoadSceneNow(std::string_view sceneName) {
    ProductsManager::LoadLevel(sceneName);
    // StartUp reads this flag once, at its beginning; set by then, it skips the fade-in.
    finishLoading = true;
}

}  // namespace Kestrava
