/*
 * Shows a series of pictures with cross-fades, then moves on to the next scene. Awake reads the
 * configuration, registers the locale filter and sizes the camera; Start then runs Sequence, which
 * makes each picture through CreateImage, where the subclass's Fit sizes it, and polls CheckTap
 * while it waits. Awake has to come first, because Sequence uses the delay, tap rule and paths
 * stored there and CreateImage takes its height from the camera. With no pictures the next scene
 * is loaded at once.
 */
#include "shell/startup/splash_screen.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/texture.h"
#include "engine/platform/files.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/input/vo_touch_info.h"
#include "framework/localization/localization.h"
#include "model/board/board_utilities.h"
#include "render/core/graphics_core.h"
#include "render/materials/vo_material.h"
#include "render/quads/background_area.h"
#include "render/textures/texture_manager.h"
#include "shell/startup/startup_screens.h"

namespace Kestrava {

namespace {

using engine::FrameTime;

// Keeps the locales whose "Common" texts exist in the data folder; one handler for every splash screen.
const VoTech::Localization::LoadLanguagesHandler& LocaleFilter() {
    static const auto handler =
        VoTech::Localization::LoadLanguagesHandler::Bind([](const void*, VoTech::LoadLocalesEventArgs& args) {
            args.locales().RemoveIf([](const VoTech::LocalizationInfo& info) {
                return !engine::Files::DataExists("Localization/" + info.code + "/Common.json");
            });
        });
    return handler;
}

}  // namespace

void SplashScreen::Awake() {
    VoTech::Localization::AddLoadLanguages(LocaleFilter());
    const SplashConfiguration configuration = SplashConfiguration::Read();
    splashDelay_ = configuration.delay;
    waitForTap_ = configuration.allowTap;
    engine::Camera* cam = camera.get();
    if (usesColor() && cam && configuration.color && !configuration.color->empty()) {
        const engine::Color32 c = Utilities::Color32FromHex(*configuration.color);
        // Channels of 0 to 255 become 0 to 1: "#101828" has red 16, which gives about 0.063.
        cam->SetBackgroundColor({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    }
    splashes_ = configuration.ImagePaths();
    if (cam) {
        VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
        const bool retina = core && core->isRetina();
        // The orthographic size is half the visible height. A 768 pixel screen gives 384, one unit
        // per pixel, or 192 on retina, one unit per two pixels.
        cam->SetOrthographicSize(static_cast<float>(engine::Screen::height()) * (retina ? 0.25f : 0.5f));
    }
}

void SplashScreen::Start() { StartRoutine(Sequence(), "Sequence"); }

VoTech::VoBackgroundArea* SplashScreen::CreateImage(const std::filesystem::path& path) {
    engine::Object* image = engine::Object::Create("Image");
    image->transform().SetPosition({0, 0, 50});
    auto* area = image->AddComponent<VoTech::VoBackgroundArea>();
    engine::Material* base = engine::Material::Create("VoTech/Sprite");
    auto material =
        std::make_shared<VoTech::VoMaterial>(std::weak_ptr<VoTech::IVoMaterialFactory>{}, base, path.string(), "",
                                             VoTech::VoTextureStorage::File, VoTech::VoTextureLoadingMode::Default);
    // LoaderMerrowScreen's Fit reads slightly outside the texture; clamping repeats the edge
    // pixels there instead of wrapping to the opposite side.
    if (engine::Texture* texture = material->texture()) texture->SetWrapMode(engine::WrapMode::Clamp);
    area->SetMaterial(material);
    material->RequireUnload();
    material->Release();
    engine::Camera* cam = camera.get();
    const float height = cam ? 2 * cam->orthographicSize() : static_cast<float>(engine::Screen::height());
    const float aspect = cam ? cam->aspect() : 1.0f;
    Fit(*area, height, aspect);
    return area;
}

// Shrinks to the screen's width first, then to its height, keeping the proportions. A 1024x768
// picture on a 900x600 screen becomes 900x675, then 800x600. A missing texture counts as 1024x768.
void LoaderPublishersScreen::Fit(VoTech::VoBackgroundArea& area, float screenHeight, float aspect) {
    float w = 1024, h = 768;
    if (const VoTech::VoMaterial* material = area.sharedMaterial())
        if (const engine::Texture* texture = material->texture()) {
            w = static_cast<float>(texture->width());
            h = static_cast<float>(texture->height());
        }
    const float H = screenHeight, W = H * aspect;
    if (w > W) {
        h = W * h / w;
        w = W;
    }
    area.size = h > H ? engine::Vec2{H * w / h, H} : engine::Vec2{w, h};
    area.uvArea = {0, 0, 1, 1};
}

void LoaderMerrowScreen::Fit(VoTech::VoBackgroundArea& area, float screenHeight, float aspect) {
    const float H = screenHeight, W = H * aspect;
    // The share of a 4:3 picture's width that the screen shows at full height. Aspect 1 gives
    // 0.75, centred from 0.125 to 0.875; a screen wider than 4:3 gives more than 1.
    const float u = aspect / (4.0f / 3.0f);
    engine::Rect uv{(1 - u) * 0.5f, 0, u, 1};
    // The area grows by one unit on each side, and the texture range grows by what one unit covers
    // (u / W across, 1 / H up), so the picture keeps its scale.
    uv.x -= u / W;
    uv.y -= 1 / H;
    uv.width += 2 * u / W;
    uv.height += 2 / H;
    area.uvArea = uv;
    area.size = {W + 2, H + 2};
}

// Only ever sets the flag, so a tap seen in any phase is remembered. Began is a passing state,
// which is why Sequence calls this before each of its yields.
void SplashScreen::CheckTap(bool& tapped) const {
    if (tapped || !waitForTap_) return;
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (!input || !input->groundLayer()) return;
    for (VoTech::VoTouchInfo* touch : input->groundLayer()->Touches())
        if (touch && touch->State() == VoTech::VoTouchState::Began) tapped = true;
}

engine::Routine SplashScreen::Sequence() {
    engine::Ref<VoTech::VoBackgroundArea> previous;
    bool tapped = false;
    for (std::size_t i = 0; i < splashes_.size(); ++i) {
        if (VoTech::VoBackgroundArea* old = previous.get()) {
            const engine::Vec3 p = old->transform().position();
            // The old picture goes from z 50 to 51, so it does not share its depth with the new
            // one made at 50.
            old->transform().SetPosition({p.x, p.y, p.z + 1});
        }
        engine::Ref<VoTech::VoBackgroundArea> picture(CreateImage(splashes_[i]));
        // Hidden before the first yield, so the picture is not seen at full opacity while its
        // texture loads.
        picture->SetOpacity(0);
        while (VoTech::VoTextureManager::current()->isLoading()) {
            CheckTap(tapped);
            co_yield engine::NextFrame{};
        }
        for (float t = 0; t < CrossFadeTime;) {
            // The factor 2 belongs to CrossFadeTime = 0.5 and must change with it: at t = 0.25
            // both pictures are at 0.5. If the new picture is gone, it counts as opaque and the
            // old one drops to 0.
            if (VoTech::VoBackgroundArea* p = picture.get()) p->SetOpacity(2 * t);
            if (VoTech::VoBackgroundArea* old = previous.get()) old->SetOpacity(1 - (picture ? picture->opacity() : 1));
            CheckTap(tapped);
            co_yield engine::NextFrame{};
            t += FrameTime();
        }
        // The loop ends without drawing t = 0.5, so full opacity is set here, before the old
        // picture is destroyed.
        if (VoTech::VoBackgroundArea* p = picture.get()) p->SetOpacity(1);
        if (VoTech::VoBackgroundArea* old = previous.get()) engine::Destroy(old->object());
        previous = picture;
        // A tap during loading or fading lets the fade finish but skips this hold entirely.
        for (float t = 0; t < splashDelay_ && !tapped;) {
            CheckTap(tapped);
            co_yield engine::NextFrame{};
            t += FrameTime();
        }
        if (tapped) break;
    }
    LoadNextScene();
}

}  // namespace Kestrava
