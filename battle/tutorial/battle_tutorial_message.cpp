/*
 * Shows a tutorial's text bubble and lets the routine wait on it. Start fills in the text and
 * begins the fade-in, which ends by marking the bubble visible; Close fades it out and destroys
 * its object, and state_ tells Close how far the bubble had come. WaitState counts its time
 * against the visible flag and calls Close itself when the time is up. The corner and arrow
 * bubbles turn by negating their present values, so their setters must act only on a real change.
 */
#include "battle/tutorial/battle_tutorial_message.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/input/vo_touch_info.h"
#include "framework/text/vo_text.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "render/textures/texture_manager.h"
#include "shell/gamepad/gamepad.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_manager.h"
#include "ui/pulses.h"

namespace Kestrava {

namespace {

using engine::FrameTime;

bool TexturesLoading() {
    VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current();
    return textures && textures->isLoading();
}

// In these helpers axis 0 is x and any other value is y.
float Get(engine::Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(engine::Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
void Add(engine::Vec3& v, int axis, float value) { (axis == 0 ? v.x : v.y) += value; }
void Negate(engine::Vec3& v, int axis) { (axis == 0 ? v.x : v.y) *= -1; }

}  // namespace

// ---- The bubble ----

void BattleTutorialMessage::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("textMesh", textMesh)("fastForward", fastForward)("fastForwardGamepad",
                                                                                                fastForwardGamepad);
}

void BattleTutorialMessage::Start() {
    // A bubble closed before it started is already being destroyed; going on would begin a fade-in
    // that sets its state back to Appearing.
    if (state_ == State::Closing) return;
    if (VoTech::VoTextMesh* text = textMesh.get()) {
        // A text with a key is handed over with its ids, and the wrap length goes along; a text
        // without one has to be wrapped here.
        if (!data_.realId.empty()) text->SetLocalizedText(data_.realId, data_.baseId, data_.message, WrapLength);
        else text->SetText(VoTech::VoText::WrapRich(data_.message, WrapLength));
    }
    SetOpacity(0);
    appearing_ = StartRoutine(Appear(), "Appear");
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current()) {
        modeListener_ = input->modeChanged.Listen({this, &BattleTutorialMessage::OnInputModeChanged});
        ApplyInputMode(input->mode());
    }
}

// Close disconnects too, but a bubble can be destroyed without it, and the listener would then
// still point at this object.
void BattleTutorialMessage::DoDestroy() { modeListener_.Disconnect(); }

void BattleTutorialMessage::SetOpacity(float value) {
    if (VoTech::VoOpacityController* controller = opacityController.get()) controller->SetOpacity(value);
}

void BattleTutorialMessage::ApplyInputMode(VoTech::VoInputMode mode) {
    const bool pad = mode == VoTech::VoInputMode::Gamepad;
    if (VoTech::VoSprite* hint = fastForward.get()) hint->SetOpacity(pad ? 0.0f : 1.0f);
    if (GamepadIcon* glyph = fastForwardGamepad.get()) glyph->SetOpacity(pad ? 1.0f : 0.0f, true);
}

void BattleTutorialMessage::OnInputModeChanged(VoTech::VoInputManager*, VoTech::VoInputMode, VoTech::VoInputMode to) {
    ApplyInputMode(to);
}

engine::Routine BattleTutorialMessage::Appear() {
    state_ = State::Appearing;
    while (TexturesLoading() && state_ == State::Appearing) co_yield engine::NextFrame{};
    float opacity = 0;
    while (opacity < 1) {
        // With frames of 0.12 s the opacity goes 0.4, 0.8 and then 1.2, capped at 1. The loop does
        // not yield after the last step, so the bubble counts as visible in the same frame in
        // which it becomes opaque.
        opacity = std::min(1.0f, opacity + FrameTime() / AppearTime);
        SetOpacity(opacity);
        if (opacity < 1) co_yield engine::NextFrame{};
    }
    isVisible_ = true;
    state_ = State::Shown;
}

engine::Routine BattleTutorialMessage::Disappear() {
    isVisible_ = false;
    // Starts from the opacity reached so far, so a bubble closed at 0.5 fades out in about 0.15 s
    // without a jump. Without a controller the object still lasts the full fade time.
    float opacity = opacityController ? opacityController->opacity() : 1.0f;
    while (opacity > 0) {
        opacity -= FrameTime() / AppearTime;
        SetOpacity(std::max(0.0f, opacity));
        if (opacity > 0) co_yield engine::NextFrame{};
    }
    engine::Destroy(object());
}

void BattleTutorialMessage::Close() {
    if (state_ == State::Closing) return;
    modeListener_.Disconnect();
    // The fade-in has not run yet, so there is nothing to fade out and the object goes at once.
    if (state_ == State::Created) {
        state_ = State::Closing;
        engine::Destroy(object());
        return;
    }
    // Left running, the fade-in would write the opacity against the fade-out and end by setting
    // the state to Shown.
    if (state_ == State::Appearing) StopRoutine(appearing_);
    state_ = State::Closing;
    StartRoutine(Disappear(), "Disappear");
}

std::shared_ptr<BattleTutorialMessage::WaitState> BattleTutorialMessage::WaitTutorial(float seconds) {
    return std::make_shared<WaitState>(this, seconds);
}

// Walks the input layers from last to first and stops at the first press found. Only a touch in
// its Began state counts, so a finger held down since an earlier frame is no press. Without an
// input manager there is never a press, and the time alone ends the wait.
bool BattleTutorialMessage::WaitState::TakeNewPress() {
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (!input) return false;
    GamepadManager* pads = GamepadManager::current();
    Gamepad* pad = pads ? pads->currentGamepad() : nullptr;
    const std::vector<VoTech::VoInputLayer*> layers = input->layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        VoTech::VoInputLayer* layer = *it;
        for (VoTech::VoTouchInfo* touch : layer->Touches())
            if (touch && touch->State() == VoTech::VoTouchState::Began) {
                touch->Cancel();
                return true;
            }
        if (pad && (pad->GetButtonDown(GamepadButton::Act, layer) || pad->GetButtonDown(GamepadButton::Cancel, layer)))
            return true;
    }
    return false;
}

bool BattleTutorialMessage::WaitState::ProcessPhase(BattleScene&, BattleTutorialPhase, bool& done) {
    BattleTutorialMessage* message = message_.get();
    // A bubble destroyed from elsewhere ends the wait. One merely closed from elsewhere is no
    // longer visible, so the phase is held until its object is gone.
    if (!message) {
        done = true;
        return false;
    }
    if (checkTouches_ && TakeNewPress()) {
        // The press only uses up the time; the bubble closes at a later report, through the same
        // path as a timeout. A press during the fade-in is therefore remembered and takes effect
        // once the bubble is visible.
        timeLeft_ = 0;
        return true;
    }
    // The first report never looks for a press, because the touch that ended the previous step may
    // still be in its Began state in this frame.
    checkTouches_ = true;
    if (message->isVisible()) {
        timeLeft_ -= FrameTime();
        if (timeLeft_ <= 0) {
            done = true;
            message->Close();
            return false;
        }
    }
    return true;
}

// ---- The corner bubble ----

void BattleTutorialMessageCorner::Fields(engine::FieldSet& f) {
    BattleTutorialMessage::Fields(f);
    f("sprite", sprite)("transforms", transforms);
}

VoTech::VoSprite* BattleTutorialMessageCorner::picture() const {
    if (VoTech::VoSprite* s = sprite.get()) return s;
    return object()->GetComponent<VoTech::VoSprite>();
}

// Moving the objects by twice the old offset keeps their distance from the picture's offset. With
// an x offset of 40 the picture goes to -40, and an object at 50 moves by -80 to -30, still 10
// further along. A second call on the same axis restores everything.
void BattleTutorialMessageCorner::Mirror(int axis) {
    VoTech::VoSprite* s = picture();
    if (!s) return;
    engine::Vec2 offset = s->offset();
    const float previous = Get(offset, axis);
    Set(offset, axis, -previous);
    s->SetOffset(offset);
    for (const auto& placed : transforms)
        if (engine::Object* o = placed.get()) {
            engine::Vec3 local = o->transform().localPosition();
            Add(local, axis, -2 * previous);
            o->transform().SetLocalPosition(local);
        }
}

void BattleTutorialMessageCorner::SetDown(bool value) {
    // Mirror is a toggle that knows no side, so repeating the present value must not reach it.
    if (value == down_) return;
    down_ = value;
    Mirror(1);
}

void BattleTutorialMessageCorner::SetRight(bool value) {
    if (value == right_) return;
    right_ = value;
    Mirror(0);
}

// ---- The arrow bubble ----

void BattleTutorialMessageArrow::Fields(engine::FieldSet& f) {
    BattleTutorialMessageCorner::Fields(f);
    f("arrow", arrow)("arrowPulse", arrowPulse);
}

void BattleTutorialMessageArrow::MirrorArrow(int axis) {
    VoTech::VoSprite* a = arrow.get();
    if (!a) return;
    engine::Vec2 scale = a->scale();
    // Only the sign of the scale changes; the arrow's offset is passed back as it was.
    Set(scale, axis, -Get(scale, axis));
    a->SetScaleOffset(scale, a->offset());
    // The arrow bobs towards what it points at, so its swing turns with it.
    if (VoTech::PositionPulse* pulse = arrowPulse.get()) {
        engine::Vec3 origin = pulse->origin();
        Negate(origin, axis);
        pulse->SetOrigin(origin);
        Negate(pulse->offset, axis);
        pulse->Refresh();
    }
}

void BattleTutorialMessageArrow::SetDown(bool value) {
    // The base class guards only its own mirroring. Without this check an unchanged value would
    // flip the arrow while the picture stayed as it was, and the check has to come before the base
    // call updates down().
    if (value == down()) return;
    MirrorArrow(1);
    BattleTutorialMessageCorner::SetDown(value);
}

void BattleTutorialMessageArrow::SetRight(bool value) {
    if (value == right()) return;
    MirrorArrow(0);
    BattleTutorialMessageCorner::SetRight(value);
}

bool BattleTutorialMessageArrow::arrowEnabled() const {
    const VoTech::VoSprite* a = arrow.get();
    return a && a->opacity() > 0;
}

void BattleTutorialMessageArrow::SetArrowEnabled(bool enabled) {
    if (VoTech::VoSprite* a = arrow.get()) a->SetOpacity(enabled ? 1.0f : 0.0f);
}

void BattleTutorialMessageArrow::SetupPosition(engine::Vec3 position, engine::Camera* worldCamera,
                                               engine::Camera* uiCamera) {
    // The board point and both cameras are kept because the position is worked out afresh after
    // each change of resolution.
    originalPos_ = position;
    worldCamera_ = worldCamera;
    uiCamera_ = uiCamera;
    ApplyPosition();
}

void BattleTutorialMessageArrow::ApplyPosition() {
    const engine::Camera* world = worldCamera_.get();
    const engine::Camera* ui = uiCamera_.get();
    // A bubble with a parent is left where its parent puts it. Otherwise only x and y are
    // replaced, so the bubble keeps its own depth.
    if (transform().parent() || !world || !ui) return;
    const engine::Vec3 at = ui->ScreenToWorldPoint(world->WorldToScreenPoint(originalPos_));
    transform().SetPosition({at.x, at.y, transform().position().z});
}

void BattleTutorialMessageArrow::OnResolutionChange(engine::Vec2 previousResolution, engine::Vec2 newResolution) {
    BattleTutorialMessageCorner::OnResolutionChange(previousResolution, newResolution);
    ApplyPosition();
}

}  // namespace Kestrava
