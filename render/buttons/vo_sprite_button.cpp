// VoSpriteButton: the sprite-state button's per-frame touch handling, its states and their animations.
#include "render/buttons/vo_sprite_button.h"

#include "framework/input/vo_input_manager.h"

#include "engine/core/object.h"

namespace VoTech {

// Merges touches, the IsEnabled flag and hover into one state, and shows each change through the
// sprite, optional messages and stateChanged. Begin runs once, from Start or from an earlier
// SetHover, and picks the first state. After that Update settles enabling, touches and taps before
// the pointer, so hover applies to the state they leave. State changes meet in ChangeState, which
// ignores a repeated state; callers apply keepPressed_ beforehand.
void VoSpriteButton::Fields(engine::FieldSet& f) {
    VoButtonBase::Fields(f);
    f("OpacityController", OpacityController)("NormalState", NormalState)("PressedState", PressedState)(
        "HoverState", HoverState)("DisabledState", DisabledState)("SendStateMessages", SendStateMessages);
}

void VoSpriteButton::Awake() {
    VoButtonBase::Awake();
    visual_ = engine::Ref<VoSprite>(object()->GetComponent<VoSprite>());
}

void VoSpriteButton::OnDestroy() {
    VoButtonBase::OnDestroy();
    stateChanged.RemoveAllListeners();
    ReleaseTouch(currentTouch_);
    if (VoOpacityController* controller = OpacityController.get()) controller->Unregister(this);
}

void VoSpriteButton::Start() { Begin(); }

void VoSpriteButton::FillStateNames() {
    // NormalState must be settled first because the other names build on it: a start sprite "play"
    // gives "play_tap" for an empty PressedState. Names already set are kept.
    if (NormalState.empty())
        if (VoSprite* sprite = visual_.get()) NormalState = sprite->startSprite;
    if (PressedState.empty()) PressedState = NormalState + "_tap";
    if (HoverState.empty()) HoverState = NormalState + "_hover";
    if (DisabledState.empty()) DisabledState = NormalState + "_disabled";
}

void VoSpriteButton::Begin() {
    // SetHover can get here before Start does; the guard keeps the later call from connecting and
    // choosing a state again.
    if (isStarted_) return;
    isStarted_ = true;
    if (VoOpacityController* controller = OpacityController.get()) opacityConnection_ = controller->Connect(this);
    FillStateNames();
    supportsHover_ = false;
    VoSprite* sprite = visual_.get();
    // Needs FillStateNames to have run, since DisabledState may have been empty until then.
    supportsDisable_ = sprite && sprite->HasSprite(DisabledState);
    isEnabled_ = IsEnabled;
    const VoButtonState first = !IsEnabled  ? VoButtonState::Disabled
                                : isHover() ? VoButtonState::Hover
                                            : VoButtonState::Normal;
    // state_ is still Unknown here, so the first state counts as a change and reaches the
    // listeners.
    ChangeState(ApplyKeepPressed(first, keepPressed_));
}

void VoSpriteButton::Update() {
    const std::int64_t frame = CurrentFrame();
    // A Tap from code earlier in this frame keeps its flag through this Update. Fired in frame 50,
    // it survives the Update of 50 and is cleared in 51, because the emptied firedFrame_ equals no
    // frame.
    if (firedFrame_ != frame) fireAction = false;
    firedFrame_.reset();

    const bool interactable = isInteractable();
    // Letting go before the touch is followed keeps a button that stopped taking input from
    // tapping when the finger lifts.
    if (!interactable) ReleaseTouch(currentTouch_);

    // The touches first; the pointer's hover on the state they leave.
    [&] {
        std::optional<VoButtonState> next;
        if (IsEnabled == isEnabled_) {
            // This leaves only the lambda; FollowPointer still runs below and can take back the
            // pointer's hover.
            if (!IsEnabled) return;
        } else {
            isEnabled_ = IsEnabled;
            if (!IsEnabled) {
                // Cleared directly, so the button goes straight to Disabled and the
                // SetHover(false) that may follow finds nothing to do.
                isHover_ = 0;
                ChangeState(VoButtonState::Disabled);
                return;
            }
            next = VoButtonState::Normal;
        }

        VoInputLayer* layer = TouchLayer();
        bool trigger = interactable && TriggerOnCancel && layer && layer->Canceled();

        const HeldTouchStep step = FollowHeldTouch(currentTouch_, true);
        trigger = trigger || step.endedInside;
        if (step.state) next = step.state;
        // Comes after the old touch is followed: if one touch ends as another begins, next goes
        // from Normal to Pressed and only Pressed reaches ChangeState.
        if (interactable && !currentTouch_ && PickUpTouch(currentTouch_)) next = VoButtonState::Pressed;
        if (trigger) {
            Tap();
            // The tap handler may have disabled the button. Showing Disabled now and matching
            // isEnabled_ leaves the next Update no change to handle.
            if (!IsEnabled) {
                isEnabled_ = false;
                next = VoButtonState::Disabled;
            }
        }
        if (!next) return;
        ChangeState(ApplyKeepPressed(*next, keepPressed_));
    }();
    // IsEnabled is read again because interactable was worked out before the tap handler ran.
    FollowPointer(interactable && IsEnabled && isEnabled_);
}

void VoSpriteButton::Tap() {
    if (!isInteractable() || fireAction) return;
    firedFrame_ = CurrentFrame();
    // Set before DoTap, so a handler that calls Tap or Cancel again gets nothing; the two share
    // one firing per frame.
    fireAction = true;
    DoTap();
}

void VoSpriteButton::Cancel() {
    if (!isInteractable() || fireAction) return;
    firedFrame_ = CurrentFrame();
    fireAction = true;
    DoCancel();
}

void VoSpriteButton::FollowPointer(bool interactable) {
    bool over = false;
    if (interactable)
        if (VoInputManager* manager = VoInputManager::current())
            if (VoInputLayer* layer = TouchLayer())
                if (const std::optional<engine::Vec2> point = manager->PointerOver(layer)) over = CheckPosition(*point);
    // Only a change in the pointer's own answer reaches SetHover, so hover set from code is not
    // cleared each frame while the pointer is elsewhere.
    if (over == pointerHover_) return;
    pointerHover_ = over;
    SetHover(over);
}

void VoSpriteButton::ShowHoverLook(bool hovered) {
    VoSprite* sprite = visual_.get();
    if (!sprite || hovered == hoverGrown_) return;
    hoverGrown_ = hovered;
    if (hovered) {
        // The scale is saved at growth and restored as saved, not divided back: 2 grows to 2.12
        // and returns to exactly 2. hoverGrown_ prevents growing twice.
        hoverBaseScale_ = sprite->scale();
        sprite->SetScale({hoverBaseScale_.x * HoverGrowth, hoverBaseScale_.y * HoverGrowth});
    } else {
        sprite->SetScale(hoverBaseScale_);
    }
}

void VoSpriteButton::TryPlay(const std::string& name) {
    if (VoSprite* sprite = visual_.get()) sprite->TryPlay(name);
}

void VoSpriteButton::ChangeState(VoButtonState state) {
    if (state == state_) return;
    const VoButtonState old = state_;
    // Set before the messages and stateChanged go out, so a listener that reads state() sees the
    // new value.
    state_ = state;
    ShowHoverLook(state == VoButtonState::Hover);
    switch (state) {
        case VoButtonState::Normal: TryPlay(NormalState); break;
        case VoButtonState::Pressed: TryPlay(PressedState); break;
        case VoButtonState::Disabled:
            // Without a disabled animation the normal one stands in. From Normal it is already
            // showing and is not restarted; from Pressed it has to be played.
            if (supportsDisable_) TryPlay(DisabledState);
            else if (old != VoButtonState::Normal) TryPlay(NormalState);
            break;
        case VoButtonState::Hover:
            if (supportsHover_) TryPlay(HoverState);
            else if (old != VoButtonState::Normal) TryPlay(NormalState);
            break;
        case VoButtonState::Unknown: break;
    }
    if (SendStateMessages) AnnounceState(old, state);
    stateChanged.Fire(this, old, state);
}

void VoSpriteButton::SetKeepPressed(bool value) {
    if (value == keepPressed_) return;
    keepPressed_ = value;
    if (value) {
        // Disabled is left alone, and a button not yet begun picks the flag up in Begin.
        if (state_ == VoButtonState::Normal || state_ == VoButtonState::Hover) ChangeState(VoButtonState::Pressed);
    } else if (state_ == VoButtonState::Pressed) {
        RemovePressed();
    }
}

void VoSpriteButton::RemovePressed() {
    // A finger still inside keeps the button Pressed after keepPressed_ is dropped.
    ChangeState(HeldInside(currentTouch_) ? VoButtonState::Pressed : VoButtonState::Normal);
}

void VoSpriteButton::ChangeSprite(const std::string& normal, const std::string& pressed, const std::string& hover,
                                  const std::string& disabled) {
    NormalState = normal;
    PressedState = pressed;
    HoverState = hover;
    DisabledState = disabled;
    if (PressedState.empty()) PressedState = NormalState + "_tap";
    if (HoverState.empty()) HoverState = NormalState + "_hover";
    if (DisabledState.empty()) DisabledState = NormalState + "_disabled";
    supportsHover_ = false;
    VoSprite* sprite = visual_.get();
    if (!sprite) return;
    // Only the animation changes: state_ stays, so no message or stateChanged goes out.
    switch (state_) {
        case VoButtonState::Pressed: sprite->Play(PressedState); break;
        case VoButtonState::Disabled: sprite->Play(DisabledState); break;
        case VoButtonState::Hover: sprite->Play(HoverState); break;
        default: sprite->Play(NormalState); break;
    }
}

void VoSpriteButton::ChangeScale(engine::Vec2 scale) {
    VoSprite* sprite = visual_.get();
    if (!sprite) return;
    sprite->SetScale(scale);
    // Read after SetScale so that the touch area matches the new size.
    TouchArea = sprite->GetSpriteArea();
}

void VoSpriteButton::SetHover(bool value) {
    if (value == isHover()) return;
    if (IsEnabled) {
        if (value) {
            if (!ShouldReceiveInput) return;
            // Set before Begin, which reads it to choose Hover as the first state.
            isHover_ = 1;
            if (!isStarted_) Begin();
            else if (state_ == VoButtonState::Unknown) return;
            // A pressed button keeps its look and only remembers the hover.
            if (state_ == VoButtonState::Normal) ChangeState(VoButtonState::Hover);
        } else {
            isHover_ = 0;
            if (state_ == VoButtonState::Hover)
                ChangeState(keepPressed_ || HeldInside(currentTouch_) ? VoButtonState::Pressed : VoButtonState::Normal);
        }
    } else if (!value) {
        // A disabled button can lose hover but not gain it.
        isHover_ = 0;
        if (state_ == VoButtonState::Hover) ChangeState(VoButtonState::Disabled);
    }
}

}  // namespace VoTech
