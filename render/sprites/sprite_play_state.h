// VoSpritePlayState: one play request of a sprite and its progress: the animation and its clock, the event
// listeners sorted by name, the pooled cookie, and the slot handlers and slot states that follow the
// animation's slot tracks. A sprite has a pending state (the newest request) and a current one (shown); the
// pending state moves into the current one whole when it is applied.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "framework/event.h"
#include "render/sprites/sprite_bundle.h"
#include "render/sprites/sprite_cookie.h"
#include "render/sprites/sprite_types.h"
#include "render/sprites/vo_sprite_animation.h"

namespace VoTech {

// A listener of a sprite's events: the frame events of the atlas and "@started", "@finished", "@stopped".
// A listener bound to a component or object is skipped once that is destroyed.
using VoSpriteEventCallback = EventHandler<void(const std::string& name, VoSprite* sprite)>;

// What a slot handler hears: the slot's values in the sprite's local space.
struct VoSpriteSlotEventData {
    VoSpriteSlotEventType type = VoSpriteSlotEventType::Normal;
    bool visible = true;
    engine::Vec2 position;
    engine::Vec2 scale{1, 1};
    float rotation = 0;
};

using VoSpriteSlotHandlerCallback =
    EventHandler<void(const std::string& name, VoSprite* sprite, VoSpriteSlotEventData& data)>;

struct VoSpritePlayState {
    // The handler status in which an event of type Normal, Started, Finished is delivered.
    static constexpr std::array<int, 3> AllowedInStatus{1, 0, 1};

    struct SlotHandler {
        int index = 0;   // slot index in the animation's slots
        int status = 0;  // 0 added, 1 started, 2 finished
        VoSpriteSlotHandlerCallback callback;
    };

    // Where one slot's track stands: the values of frame `frame` (−1 before the first).
    struct SlotState {
        int index = 0;
        int floatIndex = 0;  // from the slot's floatStart: the first value of frame `frame` + 1
        int frame = -1;
        engine::Vec2 offset{0, 0};
        engine::Vec2 scale{1, 1};
        float rotation = 0;
        bool visible = true;

        static SlotState Create(int index, const VoSpriteAnimation& animation);
        // Back to the defaults, then one step to frame 0.
        void Reset(const VoSpriteAnimation& animation);
        // Walks the track `frames` frames forward. The values of the frames passed over are applied in turn
        // (each frame holds absolute values), so the result is what the target frame's track says; the
        // target frame alone decides visibility.
        void Step(int frames, const VoSpriteAnimation& animation);
        // The record in the sprite's local space for its scale and offset.
        VoSpriteSlotEventData MakeData(VoSpriteSlotEventType type, engine::Vec2 spriteScale,
                                       engine::Vec2 spriteOffset) const;
    };

    struct CookieRelease {
        void operator()(VoSpriteAnimationCookie* cookie) const { cookie->Release(); }
    };

    VoSpritePlayState() = default;
    VoSpritePlayState(VoSpritePlayState&&) = default;
    VoSpritePlayState& operator=(VoSpritePlayState&&) = default;
    VoSpritePlayState(const VoSpritePlayState&) = delete;
    VoSpritePlayState& operator=(const VoSpritePlayState&) = delete;

    // A ready state playing the animation from its first frame at this frame time.
    static VoSpritePlayState ForAnimation(std::shared_ptr<VoSpriteAnimation> animation,
                                          std::shared_ptr<VoSpriteBundle> bundle, float frameTime);
    // A ready state without animation: applying it clears the sprite.
    static VoSpritePlayState Clearing();

    // The cookie reports finished and is released; listeners and handlers are dropped; the state is no
    // longer ready.
    void Cleanup();

    // After every listener of the same name.
    void AddListener(std::string name, VoSpriteEventCallback callback);
    bool hasListeners() const { return !events.empty(); }
    // The listeners with an empty name first, then those of this name, in list order.
    void Raise(std::string event, VoSprite* sprite) const;
    // Made on first request, its isFinished the negation of IsPlaying.
    VoSpriteAnimationCookie* GetCookie();

    // Slot tracks (sprite_slots.cpp).
    void AddSlotHandler(const std::string& name, VoSpriteSlotHandlerCallback callback, VoSprite* sprite, bool activate);
    void SlotHandlerCallback(VoSpriteSlotEventType type, VoSprite* sprite, bool force);
    void RefreshSlots(VoSprite* sprite);

    bool IsReady = false;
    int Index = 0;
    std::shared_ptr<VoSpriteAnimation> Animation;
    std::shared_ptr<VoSpriteBundle> Bundle;
    bool Loop = false;
    int LoopedTimes = 0;
    bool IsPlaying = false;
    int CurrentFrame = 0;
    float TimeSinceLastFrame = 0;
    float FrameTime = 0;
    float PlaySpeed = 1;
    int PlayTo = 0;
    std::vector<std::pair<std::string, VoSpriteEventCallback>> events;
    std::unique_ptr<VoSpriteAnimationCookie, CookieRelease> cookie;
    std::vector<SlotHandler> slotHandlers;
    std::vector<SlotState> slotStates;
};

}  // namespace VoTech
