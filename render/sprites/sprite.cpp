// Sprites: play requests, the start step and the per-frame playback the sprite manager drives.
#include "render/sprites/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "render/core/graphics_core.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite_manager.h"

namespace VoTech {
namespace {

// The frame rate when neither the animation, the configuration nor the engine gives a positive one.
constexpr float kFallbackFps = 30;

}  // namespace

// Plays atlas animations through two states: a request fills newState_, and ApplyPending moves it
// into state_, takes its atlas and material and shows its frame. DoUpdate then advances the clock
// of state_, raises the events of the frames it passes and redraws when the frame has changed. A
// request registers the sprite for updates, and DoUpdate unregisters it when nothing is pending or
// playing. Listeners run in the middle of these steps and may play something else, so the states
// are tested again after them.
void VoSprite::Fields(engine::FieldSet& f) {
    if (f.writing() && bundle_ && !bundle_->path().empty()) {
        spriteBundlePath = bundle_->path();
        resolvedPath_ = spriteBundlePath;
    }
    f("spriteBundle", spriteBundlePath)("startSprite", startSprite)("startScale", startScale)(
        "startOffset", startOffset)("startColor", startColor)("startOpacity", startOpacity)(
        "opacityController", opacityController)("baseMaterial", baseMaterialData)("baseMaterialInstance",
                                                                                  baseMaterialInstance);
}

std::shared_ptr<VoSpriteBundle> VoSprite::spriteBundle() const {
    // The bundle follows spriteBundlePath: a path changed after the bundle was taken loads the new one.
    if (!resolvedPath_ || *resolvedPath_ != spriteBundlePath) {
        // Noted before loading, so a path that yields no bundle is not tried again on each call,
        // but only once it changes.
        resolvedPath_ = spriteBundlePath;
        bundle_ = spriteBundlePath.empty() ? nullptr : VoSpriteBundle::LoadPath(spriteBundlePath);
    }
    return bundle_;
}

void VoSprite::SetSpriteBundle(std::shared_ptr<VoSpriteBundle> bundle) {
    // The path is read before the bundle is moved away. With resolvedPath_ equal to it,
    // spriteBundle() returns this bundle instead of loading one, even when the path is empty.
    spriteBundlePath = bundle ? bundle->path() : std::string();
    resolvedPath_ = spriteBundlePath;
    bundle_ = std::move(bundle);
}

void VoSprite::RegisterForUpdate(VoSprite* sprite) {
    if (VoSpriteManager* manager = VoSpriteManager::current()) manager->RegisterForUpdate(sprite);
}

void VoSprite::UnregisterForUpdate(VoSprite* sprite) {
    if (VoSpriteManager* manager = VoSpriteManager::current()) manager->UnregisterForUpdate(sprite);
}

// ---- requests

VoSpritePlayState VoSprite::NewState(std::shared_ptr<VoSpriteAnimation> animation) {
    float fps = animation->fps;
    // The negated test also catches a rate that is not a number. An animation with fps 0 under a
    // configured default of 24 gets a frame time of 1/24 s.
    if (!(fps > 0))
        if (VoGraphicsCore* core = VoGraphicsCore::current()) fps = core->configuration().defaultAnimationFps;
    if (!(fps > 0))
        if (engine::Engine* e = engine::Engine::instance()) fps = e->time().targetFrameRate;
    float frameTime = fps > 0 ? 1.0f / fps : 0.0f;
    // A frame time that is not positive would step the frame clock for ever.
    if (!(frameTime > 0) || !std::isfinite(frameTime)) frameTime = 1.0f / kFallbackFps;
    return VoSpritePlayState::ForAnimation(std::move(animation), spriteBundle(), frameTime);
}

bool VoSprite::TryPlay(std::string_view name) {
    if (name.empty()) return false;
    std::shared_ptr<VoSpriteBundle> bundle = spriteBundle();
    if (!bundle) return false;
    std::shared_ptr<VoSpriteAnimation> animation = bundle->FindAnimation(name);
    if (!animation) return false;
    // A request still pending is dropped unshown, so of several plays before one update the last
    // one appears.
    newState_.Cleanup();
    newState_ = NewState(std::move(animation));
    onAnimationChanged.Fire(this);
    RegisterForUpdate(this);
    return true;
}

bool VoSprite::Play(std::string_view name) {
    if (TryPlay(name)) return true;
    // TryPlay failed without touching newState_, so an earlier request is still there and has to
    // be dropped, or it would be shown instead of the cleared picture.
    newState_.Cleanup();
    newState_ = VoSpritePlayState::Clearing();
    onAnimationChanged.Fire(this);
    RegisterForUpdate(this);
    return false;
}

bool VoSprite::ChangeBundle(std::shared_ptr<VoSpriteBundle> bundle, std::string_view name) {
    const bool changed = bundle != spriteBundle();
    if (changed) SetSpriteBundle(std::move(bundle));
    // An empty name makes Play prepare a clearing state, so a change of bundle without a name
    // blanks the sprite.
    Play(name);
    return changed;
}

bool VoSprite::HasSprite(std::string_view name) {
    if (name.empty()) return false;
    std::shared_ptr<VoSpriteBundle> bundle = spriteBundle();
    return bundle && bundle->FindAnimation(name) != nullptr;
}

VoSpritePlayState& VoSprite::readyState() { return newState_.IsReady ? newState_ : state_; }

void VoSprite::Event(std::string name, VoSpriteEventCallback callback) {
    VoSpritePlayState& s = readyState();
    if (s.IsReady) s.AddListener(std::move(name), std::move(callback));
}

void VoSprite::SlotHandler(const std::string& name, VoSpriteSlotHandlerCallback callback) {
    // Handlers on the pending state are in place before ApplyPending sends Started; for the shown
    // state that moment has passed. The last argument tells the two cases apart.
    if (newState_.IsReady) newState_.AddSlotHandler(name, std::move(callback), this, false);
    else if (state_.IsReady) state_.AddSlotHandler(name, std::move(callback), this, true);
}

void VoSprite::Fps(float value) {
    VoSpritePlayState& s = readyState();
    if (!s.IsReady || !(value > 0)) return;
    const float frameTime = 1.0f / value;
    // An infinite rate gives a frame time of 0, with which a looping animation would never leave
    // the loop in DoUpdate; a tiny rate can give infinity.
    if (frameTime > 0 && std::isfinite(frameTime)) s.FrameTime = frameTime;
}

void VoSprite::Speed(float value) {
    VoSpritePlayState& s = readyState();
    if (!s.IsReady || !(value >= 0) || !std::isfinite(value)) return;
    s.PlaySpeed = value;
}

float VoSprite::GetTimePerFrame() const {
    const VoSpritePlayState& s = newState_.IsReady ? newState_ : state_;
    // A frame time of 0.1 s at speed 2 gives 0.05 s; at speed 0 the result is infinite.
    return s.FrameTime / s.PlaySpeed;
}

VoSpriteAnimationCookie* VoSprite::GetCookie() {
    VoSpritePlayState& s = readyState();
    return s.IsReady ? s.GetCookie() : nullptr;
}

void VoSprite::Preload() {
    // A pending clearing state also wins here, and having no animation it preloads nothing. The
    // start sprite counts only while neither state is ready.
    if (newState_.IsReady) {
        if (newState_.Animation && newState_.Animation->atlas) newState_.Animation->atlas->PreloadMaterial();
    } else if (state_.IsReady) {
        if (state_.Animation && state_.Animation->atlas) state_.Animation->atlas->PreloadMaterial();
    } else if (!startSprite.empty()) {
        if (std::shared_ptr<VoSpriteBundle> bundle = spriteBundle()) bundle->PreloadAnimation(startSprite);
    }
}

void VoSprite::Apply() {
    StartStep();
    while (newState_.IsReady) ApplyPending();
}

std::shared_ptr<VoSpriteAnimation> VoSprite::currentAnimation() const {
    return newState_.IsReady ? newState_.Animation : state_.Animation;
}

int VoSprite::currentFrame() const { return newState_.IsReady ? newState_.CurrentFrame : state_.CurrentFrame; }

// ---- the start step and applying requests

void VoSprite::StartStep() {
    if (started_) return;
    // Values that code set before the start win over the authored ones.
    if (!opacityChanged_) SetOpacity(startOpacity);
    if (!colorChanged_) SetColor(startColor);
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    if (!scaleChanged_) SetScale(startScale);
    if (!offsetChanged_) SetOffset(startOffset);
    started_ = true;
    RecalculateColor();
    // A request made before the start replaces the start sprite.
    if (newState_.IsReady) return;
    newState_.Cleanup();
    std::shared_ptr<VoSpriteBundle> bundle = spriteBundle();
    std::shared_ptr<VoSpriteAnimation> animation =
        bundle && !startSprite.empty() ? bundle->FindAnimation(startSprite) : nullptr;
    newState_ = animation ? NewState(std::move(animation)) : VoSpritePlayState::Clearing();
    onAnimationChanged.Fire(this);
    RegisterForUpdate(this);
}

void VoSprite::ApplyPending() {
    if (state_.IsReady) {
        // An animation that has already ended is no longer playing, so "@stopped" does not follow
        // its "@finished". A listener that plays something here replaces newState_ before the move
        // below, and that newest request is shown.
        if (state_.hasListeners() && state_.IsPlaying) state_.Raise(std::string(StoppedEvent), this);
        state_.SlotHandlerCallback(VoSpriteSlotEventType::Finished, this, false);
    }
    state_.Cleanup();
    state_ = std::move(newState_);
    // A moved-from state could still read as ready, and the loops in Apply and DoLateUpdate would
    // then not end.
    newState_ = VoSpritePlayState();

    if (!state_.Animation) {
        ClearVisual();
        atlas_.reset();
        return;
    }
    // This copy keeps the animation alive while listeners run, even if one of them replaces
    // state_.
    const std::shared_ptr<VoSpriteAnimation> animation = state_.Animation;
    atlas_ = animation->atlas;
    UpdateMaterial(false);
    ShowFrame(animation->startIndex + state_.CurrentFrame);
    if (state_.hasListeners()) {
        const int frame = state_.CurrentFrame;
        state_.Raise(std::string(StartedEvent), this);
        // DoUpdate raises events for the frames it steps to, so those of the first frame have to
        // be raised here.
        for (std::size_t k = 0; k < animation->events.size(); ++k)
            if (animation->events[k].frame == frame) state_.Raise(animation->events[k].name, this);
    }
    state_.SlotHandlerCallback(VoSpriteSlotEventType::Started, this, false);
}

// ---- per frame

void VoSprite::DoUpdate() {
    // The new animation's clock starts with the next update; this one's delta time is not charged
    // to it.
    if (newState_.IsReady) {
        ApplyPending();
        return;
    }
    if (!state_.IsReady || !state_.IsPlaying || !state_.Animation) {
        UnregisterForUpdate(this);
        return;
    }
    // The cookie thus lists the events of the latest playing update, not of earlier ones.
    if (state_.cookie) state_.cookie->currentEvents.clear();
    const int start = state_.CurrentFrame;
    const float deltaTime = engine::Engine::instance() ? engine::Engine::instance()->time().deltaTime : 0.0f;
    state_.TimeSinceLastFrame += deltaTime * state_.PlaySpeed;

    // One long update can pass several frames: with a frame time of 0.1 s, 0.25 s makes two steps
    // and leaves 0.05 s. The state is tested on each turn because a listener may have changed it.
    while (state_.IsReady && state_.Animation && state_.TimeSinceLastFrame >= state_.FrameTime) {
        const std::shared_ptr<VoSpriteAnimation> animation = state_.Animation;
        const float before = state_.TimeSinceLastFrame;
        state_.TimeSinceLastFrame -= state_.FrameTime;
        // A clock so far ahead that a frame no longer counts against it would never catch up.
        if (!(state_.TimeSinceLastFrame < before)) state_.TimeSinceLastFrame = 0;
        const int next = state_.CurrentFrame + 1;
        // PlayTo is exclusive and 0 means no limit: with 5 the animation halts on frame 4, without
        // "@finished".
        if (state_.PlayTo > 0 && next == state_.PlayTo) {
            state_.IsPlaying = false;
            break;
        }
        if (next >= animation->frameCount) {
            // An animation without frames ends here even when looping, which keeps the remainder
            // below from dividing by 0.
            if (!state_.Loop || animation->frameCount < 1) {
                state_.CurrentFrame = std::max(0, animation->frameCount - 1);
                state_.IsPlaying = false;
                if (state_.cookie) state_.cookie->isFinished = true;
                if (state_.hasListeners()) state_.Raise(std::string(FinishedEvent), this);
                break;
            }
            // With frameCount 10 and loopReturn 3, the step after frame 9 gives 3 + 10 % 10 = 3.
            state_.CurrentFrame = animation->loopReturn + next % animation->frameCount;
            ++state_.LoopedTimes;
        } else {
            state_.CurrentFrame = next;
        }
        const int frame = state_.CurrentFrame;
        // Frames passed over within one update raise their events too, in order, although only the
        // last frame is drawn.
        for (std::size_t k = 0; k < animation->events.size(); ++k) {
            if (animation->events[k].frame != frame) continue;
            const std::string name = animation->events[k].name;
            if (state_.cookie) state_.cookie->currentEvents.push_back(name);
            if (state_.hasListeners()) state_.Raise(name, this);
        }
    }

    // A loop that comes back to the frame it started from needs no redraw.
    if (state_.IsReady && state_.Animation && state_.CurrentFrame != start) {
        ShowFrame(state_.Animation->startIndex + state_.CurrentFrame);
        state_.SlotHandlerCallback(VoSpriteSlotEventType::Normal, this, false);
    }
    // A request made by a listener during this update keeps the sprite registered, so that it gets
    // applied.
    if (!state_.IsPlaying && !newState_.IsReady) UnregisterForUpdate(this);
}

void VoSprite::DoLateUpdate() {
    while (newState_.IsReady) ApplyPending();
}

void VoSprite::ShowFrame(int index) {
    const std::shared_ptr<VoSpriteAtlas> atlas = atlas_;
    // An index outside the atlas leaves the picture as it was.
    if (index < 0 || !atlas || static_cast<std::size_t>(index) >= atlas->sprites.size()) return;
    sprite_ = atlas->sprites[static_cast<std::size_t>(index)];
    // The frame is remembered even when there is no material to draw it with.
    if (!material_) return;
    if (mesh_) {
        // The mesh is rewritten in place, so the filter needs it handed over only when it is
        // created.
        mesh_->AdjustSprite(*sprite_, *atlas, scale(), offset(), GetMeshColor());
        return;
    }
    mesh_ = std::make_unique<VoSpriteMesh>(*sprite_, *atlas, scale(), offset(), GetMeshColor());
    if (engine::MeshFilter* filter = meshFilter_.get()) filter->SetMesh(mesh_->mesh());
}

}  // namespace VoTech
