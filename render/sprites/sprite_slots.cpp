// Slot tracks: following an animation's named points frame by frame and telling the slot handlers.
#include <algorithm>

#include "framework/vo_utilities.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_play_state.h"

namespace VoTech {
namespace {

// Follows an animation's slot tracks and reports their values to handlers. Each slot with a
// handler has one SlotState, a forward-only reader that decodes flags and floats from the atlas
// and remembers where it stopped. AddSlotHandler creates that state on demand, and
// SlotHandlerCallback brings it up to CurrentFrame before calling the handlers. Both lists stay
// sorted by slot index because the lookups are binary searches.
int CompareInts(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Returns the position of the slot's state or, on a miss, the complement of where it belongs,
// which AddSlotHandler uses to insert in order.
std::int32_t FindState(const std::vector<VoSpritePlayState::SlotState>& states, int index) {
    return VoUtilities::BinarySearchFirst(
        states, index, [](const auto& s) { return s.index; }, CompareInts);
}

// The position of the first handler of a slot at or after `index`.
std::size_t FirstHandler(const std::vector<VoSpritePlayState::SlotHandler>& handlers, int index) {
    const std::int32_t found = VoUtilities::BinarySearchFirst(
        handlers, index, [](const auto& h) { return h.index; }, CompareInts);
    // A miss becomes the insertion point, so the result is usable either way: with handlers for
    // slots 0, 2, 2, asking for 1 gives 1 and asking for 3 gives 3, the end.
    return static_cast<std::size_t>(found >= 0 ? found : ~found);
}

}  // namespace

// ---- slot states

VoSpritePlayState::SlotState VoSpritePlayState::SlotState::Create(int index, const VoSpriteAnimation& animation) {
    SlotState s;
    s.index = index;
    s.Reset(animation);
    return s;
}

void VoSpritePlayState::SlotState::Reset(const VoSpriteAnimation& animation) {
    floatIndex = 0;
    frame = -1;
    offset = {0, 0};
    scale = {1, 1};
    rotation = 0;
    visible = true;
    // Moves from frame −1 to 0, so the state holds the first frame's values. Without an atlas Step
    // returns early and the frame stays −1.
    Step(1, animation);
}

void VoSpritePlayState::SlotState::Step(int frames, const VoSpriteAnimation& animation) {
    if (frames <= 0) return;
    const VoSpriteAtlas* atlas = animation.atlas.get();
    if (!atlas || index < 0 || static_cast<std::size_t>(index) >= animation.slots.size()) return;
    const VoSpriteAnimationSlotInfo& slot = animation.slots[static_cast<std::size_t>(index)];
    // The reader checks that a track stays inside the atlas's arrays; an atlas made in code is held to it here.
    auto flagsAt = [&](int k) -> std::uint8_t {
        const long long at = static_cast<long long>(slot.dataStart) + k;
        // Flags outside the array read as 0: no values are taken and the slot counts as invisible.
        return at >= 0 && at < static_cast<long long>(atlas->slotData.size())
                   ? atlas->slotData[static_cast<std::size_t>(at)]
                   : 0;
    };
    long long cursor = static_cast<long long>(slot.floatStart) + floatIndex;
    auto take = [&](float& target) {
        if (cursor >= 0 && cursor < static_cast<long long>(atlas->slotValuesFloat.size()))
            target = atlas->slotValuesFloat[static_cast<std::size_t>(cursor)];
        // The cursor moves even when the value was out of range, so later values still line up
        // with their flags.
        ++cursor;
    };
    auto apply = [&](std::uint8_t flags) {
        // The tests follow the storage order of the floats and must not be rearranged. Flags 35
        // (Visible, X and Rotation) take two floats, first offset.x, then rotation.
        if (flags & VoSpriteSlotData::X) take(offset.x);
        if (flags & VoSpriteSlotData::Y) take(offset.y);
        if (flags & VoSpriteSlotData::ScaleX) take(scale.x);
        if (flags & VoSpriteSlotData::ScaleY) take(scale.y);
        if (flags & VoSpriteSlotData::Rotation) take(rotation);
    };
    // Frames in between cannot be jumped over: how many floats each one takes depends on its
    // flags, and a quantity missing from the target keeps its last value. From frame 1 with 3
    // steps, frames 2 and 3 are applied here and 4 below.
    for (int k = frame + 1; k <= frame + frames - 1; ++k) apply(flagsAt(k));
    const int target = frame + frames;
    const std::uint8_t flags = flagsAt(target);
    visible = (flags & VoSpriteSlotData::Visible) != 0;
    apply(flags);
    floatIndex = static_cast<int>(cursor - slot.floatStart);
    frame = target;
}

VoSpriteSlotEventData VoSpritePlayState::SlotState::MakeData(VoSpriteSlotEventType type, engine::Vec2 s,
                                                             engine::Vec2 o) const {
    VoSpriteSlotEventData d;
    d.type = type;
    d.visible = visible;
    // With offset (3, 4), sprite scale (2, 1) and sprite offset (10, 0), the position is (16, 4).
    d.position = {o.x + s.x * offset.x, o.y + s.y * offset.y};
    d.scale = {s.x * scale.x, s.y * scale.y};
    // Mirroring one axis reverses the sense of rotation, while mirroring both is a half turn and
    // keeps it: 30 becomes −30 for scale (−1, 1) but stays 30 for (−1, −1).
    d.rotation = (s.x < 0) != (s.y < 0) ? -rotation : rotation;
    return d;
}

// ---- handlers

void VoSpritePlayState::AddSlotHandler(const std::string& name, VoSpriteSlotHandlerCallback callback, VoSprite* sprite,
                                       bool activate) {
    if (!Animation || Animation->slots.empty()) return;
    int slot = -1;
    // Searching from the back makes the last slot win when several share a name.
    for (int i = static_cast<int>(Animation->slots.size()) - 1; i >= 0; --i)
        if (Animation->slots[static_cast<std::size_t>(i)].name == name) {
            slot = i;
            break;
        }
    if (slot < 0) return;

    std::int32_t state = FindState(slotStates, slot);
    if (state < 0) {
        if (slotStates.empty()) slotStates.reserve(1);
        state = ~state;
        slotStates.insert(slotStates.begin() + state, SlotState::Create(slot, *Animation));
    }
    if (slotHandlers.empty()) slotHandlers.reserve(1);
    // The first handler of the next slot marks the end of this slot's run, so handlers of one slot
    // keep the order in which they were added. For slots 0, 1, 1, 3, a new handler of slot 1 goes
    // to position 3.
    const std::size_t at = FirstHandler(slotHandlers, slot + 1);
    // An activated handler starts in status 1, so a later Started event passes it by; its start is
    // delivered below instead. The callback is copied because it is still needed for that call.
    slotHandlers.insert(slotHandlers.begin() + static_cast<std::ptrdiff_t>(at),
                        SlotHandler{slot, activate ? 1 : 0, callback});
    if (!activate || callback.empty() || callback.dead()) return;
    VoSpriteSlotEventData record = slotStates[static_cast<std::size_t>(state)].MakeData(
        VoSpriteSlotEventType::Started, sprite ? sprite->scale() : engine::Vec2{1, 1},
        sprite ? sprite->offset() : engine::Vec2{});
    // The record and the name are copies, so they stay valid if the handler changes this state.
    const std::string slotName = Animation->slots[static_cast<std::size_t>(slot)].name;
    callback(slotName, sprite, record);
}

void VoSpritePlayState::SlotHandlerCallback(VoSpriteSlotEventType type, VoSprite* sprite, bool force) {
    if (slotStates.empty() || !Animation) return;
    // Handlers may play, add handlers or apply states while they run: everything is looked up again after
    // each call, and the animation is kept alive here.
    const std::shared_ptr<VoSpriteAnimation> animation = Animation;
    const engine::Vec2 s = sprite ? sprite->scale() : engine::Vec2{1, 1};
    const engine::Vec2 o = sprite ? sprite->offset() : engine::Vec2{};
    const int allowed = AllowedInStatus[static_cast<std::size_t>(type)];
    // Only the indices are kept, since a handler may insert or drop states while the loop runs.
    std::vector<int> slots;
    slots.reserve(slotStates.size());
    for (const SlotState& st : slotStates) slots.push_back(st.index);

    for (int slot : slots) {
        const std::int32_t found = FindState(slotStates, slot);
        if (found < 0) continue;
        SlotState& st = slotStates[static_cast<std::size_t>(found)];
        bool changed;
        // A track can only be read forward, so going back, as on a loop, restarts it at frame 0
        // before stepping on.
        if (CurrentFrame < st.frame) {
            st.Reset(*animation);
            changed = true;
        } else {
            changed = CurrentFrame > st.frame;
        }
        // Steps stop at the last frame: with 10 frames, the track at 7 and CurrentFrame 12, the
        // smaller of 5 and 2 moves it to 9.
        const int steps = std::min(CurrentFrame - st.frame, animation->frameCount - 1 - st.frame);
        if (steps > 0) st.Step(steps, *animation);
        VoSpriteSlotEventData record = st.MakeData(type, s, o);
        const std::string slotName = animation->slots[static_cast<std::size_t>(slot)].name;

        for (std::size_t k = 0;; ++k) {
            // The start of the run is searched anew because a handler may have added others for
            // lower slots. New ones for this slot join at the end, so k still counts correctly.
            const std::size_t at = FirstHandler(slotHandlers, slot) + k;
            if (at >= slotHandlers.size() || slotHandlers[at].index != slot) break;
            SlotHandler& handler = slotHandlers[at];
            if (handler.status != allowed) continue;
            // Started moves a handler from 0 to 1 and Finished from 1 to 2, after which it hears
            // nothing more. The status changes before the call, so a nested call does not deliver
            // the same event again.
            if (type != VoSpriteSlotEventType::Normal) ++handler.status;
            else if (!changed && !force) continue;
            // Copied because the call may reallocate slotHandlers and destroy the stored callback
            // while it runs.
            const VoSpriteSlotHandlerCallback callback = handler.callback;
            if (callback.empty() || callback.dead()) continue;
            callback(slotName, sprite, record);
        }
    }
}

void VoSpritePlayState::RefreshSlots(VoSprite* sprite) {
    // Forced, so that started handlers hear the current values even though the frame has not
    // changed.
    if (IsReady && !slotHandlers.empty()) SlotHandlerCallback(VoSpriteSlotEventType::Normal, sprite, true);
}

}  // namespace VoTech
