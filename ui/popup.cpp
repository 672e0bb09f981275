// The popup's life: creation, set-up, appearing, closing and destruction.
#include "ui/popup.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/easings.h"
#include "framework/sound/vo_sound_manager.h"
#include "framework/vo_utilities.h"
#include "render/core/vo_cameras.h"
#include "render/core/vo_math.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/textures/texture_manager.h"

namespace VoTech {

namespace {

// The live windows of this run.
struct PopupCount {
    std::uint64_t run = 0;
    std::int32_t count = 0;
};

PopupCount& counter() {
    static PopupCount c;
    if (c.run != engine::Engine::runNumber()) c = PopupCount{engine::Engine::runNumber(), 0};
    return c;
}

using engine::FrameTime;

constexpr float kSmallestOpacity = std::numeric_limits<float>::denorm_min();

}  // namespace

std::int32_t Popup::popupsCount() { return counter().count; }

void Popup::Awake() {
    // A window opened where the screen keeps its interface apart from its view goes on the interface layer.
    // A window of its own, made at (x, y) for a camera at the origin, stands that far from the camera that
    // shows it, wherever that camera looks (the map's camera follows its view); a window made under another
    // object keeps its place there.
    VoCameras::MoveToInterface(*object());
    if (!object()->parent()) {
        if (engine::Camera* shows = VoCameras::Showing(object()->layer())) {
            const engine::Vec3 at = shows->transform().position();
            const engine::Vec3 here = transform().position();
            transform().SetPosition({here.x + at.x, here.y + at.y, here.z});
        }
    }
    ++counter().count;
    counted_ = true;
    auto* area = object()->AddComponent<TouchLayerArea>();
    area->FullScreen = true;
    touchLayerArea_ = area;
    // Modal from the start: the layer exists before the first touches after the window was made.
    area->Layer();
    OnPreConfigure();
    if (auto* sprite = object()->GetComponent<VoSprite>()) {
        if (auto bundle = sprite->spriteBundle(); bundle && !bundle->IsPreloadRequested()) {
            bundle->Preload();
            requireTextureUnload_ = true;
        }
    }
}

void Popup::Start() { setUp_ = StartRoutine(SetUp(), "SetUp"); }

void Popup::OnDestroy() {
    if (counted_) --counter().count;
    counted_ = false;
}

VoInputLayer* Popup::touchLayer() {
    TouchLayerArea* area = touchLayerArea_.get();
    return area ? area->Layer() : nullptr;
}

void Popup::SetWindowOpacity(float value) {
    if (VoOpacityController* controller = opacityController.get()) controller->SetOpacity(value);
}

engine::Routine Popup::SetUp() {
    SetWindowOpacity(0);
    OnConfigure();
    co_yield engine::NextFrame{};
    for (;;) {
        const bool textures = VoTextureManager::current()->isLoading();
        const bool sounds = VoSoundManager::current()->isLoading();
        if (!textures && !sounds && !CheckResourceLoading()) break;
        co_yield engine::NextFrame{};
    }
    while (CheckLoading()) co_yield engine::NextFrame{};
    // Closed meanwhile (from a hook, before this routine's handle existed to be stopped): it never appears.
    if (isDone_) co_return;
    // Whoever opened the window has placed it by now (a card over the window it was opened from stands nearer
    // the camera): its input layer moves to where it stands, so it is above what it is drawn above.
    if (TouchLayerArea* area = touchLayerArea_.get()) area->RefreshLayer();
    isReady_ = true;
    appear_ = StartRoutine(Appear(), "Appear");
}

engine::Routine Popup::Appear() {
    appearBegun_ = true;
    isAppearing_ = true;
    OnOpen();
    if (isDone_) co_return;
    isVisible_ = true;
    SetWindowOpacity(kSmallestOpacity);
    transform().SetLocalScale({AppearStartScale, AppearStartScale, 1});
    // The engine frees unreferenced memory as it goes: there is nothing to reclaim here.
    co_yield engine::NextFrame{};
    std::int32_t slowFrames = 0;
    while (VoUtilities::WaitFps(slowFrames)) co_yield engine::NextFrame{};
    AddFade(object());
    float t = FrameTime();
    while (t < AppearTime) {
        const float a = t / AppearTime;
        SetWindowOpacity(kSmallestOpacity + VoMath::Clamp01(a) * (1 - kSmallestOpacity));
        const float s = Easings::easeInOutQuad(AppearStartScale, 1, a);
        transform().SetLocalScale({s, s, 1});
        co_yield engine::NextFrame{};
        t += FrameTime();
    }
    transform().SetLocalScale({1, 1, 1});
    SetWindowOpacity(1);
    isAppearing_ = false;
    OnAppear();
}

void Popup::Close(VoButtonBase*) {
    if (isDone_) return;
    isReady_ = false;
    isDone_ = true;
    // A window still configuring must not go on to appear after it was closed.
    StopRoutine(setUp_);
    if (isAppearing_) StopRoutine(appear_);
    OnClose();
    isVisible_ = false;
    RemoveFade(object());
    if (!appearBegun_) {
        // Never shown: nothing to animate away.
        SetWindowOpacity(0);
        if (!watched_) Destroy();
        return;
    }
    StartRoutine(Disappear(), "Disappear");
}

engine::Routine Popup::Disappear() {
    isAppearing_ = true;
    float t = 0;
    while (t < DisappearTime) {
        const float a = t / DisappearTime;
        SetWindowOpacity(1 - VoMath::Clamp01(a));
        const float s = Easings::easeInOutQuad(1, DisappearEndScale, a);
        transform().SetLocalScale({s, s, 1});
        co_yield engine::NextFrame{};
        t += FrameTime();
    }
    // The scale stays where the animation left it, near 0.88.
    SetWindowOpacity(0);
    isAppearing_ = false;
    if (!watched_) Destroy();
}

void Popup::Destroy() {
    if (requireTextureUnload_) {
        if (auto* sprite = object()->GetComponent<VoSprite>())
            if (auto bundle = sprite->spriteBundle()) bundle->RequireUnload();
        requireTextureUnload_ = false;
    }
    engine::Destroy(object());
}

}  // namespace VoTech
