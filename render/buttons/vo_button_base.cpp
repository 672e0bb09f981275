// VoButtonBase: rectangle, layer, sound, handlers and the tap message shared by every button.
#include "render/buttons/vo_button_base.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/buttons/button_rect.h"
#include "framework/input/vo_input_manager.h"
#include "framework/sound/vo_sound_manager.h"
#include "render/buttons/touch_layer_area.h"

namespace VoTech {

// Finds the touch a button holds, reads what it did and carries out the tap or cancel. Derived
// buttons own the held reference and call FollowHeldTouch before PickUpTouch, then turn the
// returned step into states and a DoTap. The layer and the rectangle behind every hit test are
// cached here.
void ReleaseTouch(VoTouchRef& held) {
    if (VoTouchInfo* t = held.get()) t->Release();
    held.reset();
}

void VoButtonBase::Fields(engine::FieldSet& f) {
    f("TapSound", TapSound)("TouchArea", TouchArea)("SendMessageOnTap", SendMessageOnTap)(
        "TriggerOnCancel", TriggerOnCancel)("IsEnabled", IsEnabled)("ShouldReceiveInput", ShouldReceiveInput)(
        "Index", Index)("Tag", Tag)("ObjectReference", ObjectReference)("ComponentReference", ComponentReference);
}

void VoButtonBase::Awake() {
    // Without an alias or a manager sound_ stays null, and PlayTapSound falls back to the clip in
    // TapSound.
    if (!TapSound.SoundAlias.empty())
        if (VoSoundManager* sounds = VoSoundManager::current()) sound_ = sounds->RequestSound(TapSound.SoundAlias);
}

void VoButtonBase::OnDestroy() {
    TapHandler = nullptr;
    if (sound_)
        if (VoSoundManager* sounds = VoSoundManager::current()) sounds->ReleaseSound(sound_);
    sound_.reset();
}

std::int64_t VoButtonBase::CurrentFrame() {
    engine::Engine* e = engine::Engine::instance();
    return e ? e->time().frameCount : 0;
}

VoInputLayer* VoButtonBase::TouchLayer() {
    // The ground layer is kept too, so an area added above the button later goes unnoticed while
    // that layer lives, unless SetTouchLayer replaces it.
    if (VoInputLayer* layer = touchLayer_.get()) return layer;
    // A layer found once and since released (its area gone) is looked up again.
    if (TouchLayerArea* area = TouchLayerArea::FindLayer(this)) {
        touchLayer_ = VoInputLayerRef(area->Layer());
    } else if (VoInputManager* manager = VoInputManager::current()) {
        touchLayer_ = VoInputLayerRef(manager->groundLayer());
    }
    return touchLayer_.get();
}

bool VoButtonBase::CheckPosition(engine::Vec2 p) {
    const std::int64_t frame = CurrentFrame();
    // A move or a new TouchArea after the frame's first check counts from the next frame: changed
    // in frame 120, seen in 121.
    if (lastRect_ != frame) {
        lastRect_ = frame;
        rect_ = ButtonWorldRect(TouchArea, transform().position(), transform().worldScale());
    }
    return rect_.Contains(p);
}

bool VoButtonBase::HeldInside(const VoTouchRef& held) {
    VoTouchInfo* t = held.get();
    return t && CheckPosition(t->Position());
}

VoTouchInfo* VoButtonBase::FindBeganInside() {
    VoInputLayer* layer = TouchLayer();
    if (!layer) return nullptr;
    const TouchesCollection& touches = layer->Touches();
    // Walks from the back so the newest touch wins: with three touches i is 2, 1, 0. The test
    // comes before the decrement, so an empty collection never enters the loop.
    for (std::size_t i = touches.size(); i-- > 0;) {
        VoTouchInfo* t = touches[i];
        if (t->State() == VoTouchState::Began && CheckPosition(t->Position())) return t;
    }
    return nullptr;
}

bool VoButtonBase::PickUpTouch(VoTouchRef& held, bool exclusive) {
    // Without a new touch the held one stays, so the result can be true for an older touch.
    if (VoTouchInfo* began = FindBeganInside())
        held = VoTouchRef(exclusive ? began->RetainExclusive() : began->Retain());
    return static_cast<bool>(held);
}

VoButtonBase::HeldTouchStep VoButtonBase::FollowHeldTouch(VoTouchRef& held, bool useUp) {
    HeldTouchStep step;
    VoTouchInfo* touch = held.get();
    if (!touch) return step;
    // Began and Stationary leave the state empty, which asks for no change.
    switch (touch->State()) {
        case VoTouchState::Moved:
            step.state = CheckPosition(touch->Position()) ? VoButtonState::Pressed : VoButtonState::Normal;
            break;
        case VoTouchState::Ended:
            step.endedInside = CheckPosition(touch->Position());
            // The touch must be canceled before ReleaseTouch, which gives it back and empties the
            // reference.
            if (step.endedInside && useUp) touch->Cancel();
            ReleaseTouch(held);
            step.state = VoButtonState::Normal;
            break;
        case VoTouchState::Canceled:
            ReleaseTouch(held);
            step.state = VoButtonState::Normal;
            break;
        case VoTouchState::Began:
        case VoTouchState::Stationary: break;
    }
    return step;
}

void VoButtonBase::AnnounceState(VoButtonState old, VoButtonState state) {
    if (!object()) return;
    // Pressed to Disabled sends Normal, then Disabled. Unknown counts as not Normal, so a first
    // change to Pressed also sends Normal first.
    if (state != VoButtonState::Normal && old != VoButtonState::Normal)
        object()->SendMessage(ButtonStateMessage(VoButtonState::Normal));
    if (std::string_view message = ButtonStateMessage(state); !message.empty()) object()->SendMessage(message);
}

void VoButtonBase::PlayTapSound() {
    VoSoundManager* sounds = nullptr;
    if (sound_) {
        if ((sounds = VoSoundManager::current())) sounds->PlaySound(sound_);
    } else if (!TapSound.Sound.empty()) {
        if ((sounds = VoSoundManager::current())) sounds->PlaySound(&TapSound);
    }
}

void VoButtonBase::DoTap() {
    if (!IsEnabled) return;
    PlayTapSound();
    // The handler runs before the message, and IsEnabled is not read again: a handler that
    // disables the button does not stop the message. An object named "Play" sends
    // "OnButtonPlayTap".
    if (TapHandler) TapHandler(this);
    if (SendMessageOnTap && object())
        object()->SendMessageUp("OnButton" + object()->name() + "Tap", static_cast<VoButtonBase*>(this));
}

void VoButtonBase::DoCancel() {
    // Unlike a tap, a cancel sends no message up the hierarchy.
    if (!IsEnabled) return;
    PlayTapSound();
    if (TapCancelHandler) TapCancelHandler(this);
}

}  // namespace VoTech
