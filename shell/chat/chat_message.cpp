/*
 * Holds the messages a dialogue box shows: their wrapped text, their typing and the hint that
 * invites the reader to go on. A box calls Configure on a new message or Reuse on the current one;
 * both store the content, blank the label and hide the hint. The box's line routine then runs
 * TypeText and afterwards ShowFastForward. isLock, set by that routine, decides whether a change
 * of input mode reaches the hint in between.
 */
#include "shell/chat/chat_message.h"

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/input/vo_touch_info.h"
#include "framework/text/vo_text.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "shell/chat/chat_typing.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_manager.h"
#include "ui/label_text.h"

namespace Kestrava {

namespace {

using engine::FrameTime;

}  // namespace

void ChatMessageBase::Fields(engine::FieldSet& f) {
    f("text", text)("fastForward", fastForward)("fastForwardGamepad", fastForwardGamepad)(
        "opacityController", opacityController)("isLock", isLock);
}

// The subscription is bound to this object, so it is given up before the object goes.
void ChatMessageBase::OnDestroy() { modeListener_ = {}; }

bool ChatMessageBase::Tapped(VoTech::VoInputLayer* layer) {
    if (!layer) return false;
    // The back key moves the story on as a tap does.
    if (layer->Canceled()) return true;
    // Only a touch that has just begun counts; a finger held down from before does not move the
    // story on.
    for (VoTech::VoTouchInfo* touch : layer->Touches())
        if (touch && touch->State() == VoTech::VoTouchState::Began) return true;
    const Gamepad* pad = GamepadManager::current()->currentGamepad();
    return pad && (pad->GetButtonDown(GamepadButton::Act, layer) || pad->GetButtonDown(GamepadButton::Cancel, layer));
}

void ChatMessageBase::WriteLabel(const std::string& value) { VoTech::SetLabelText(text.get(), value); }

// Shows the text bit by bit, or all at once after a tap. Either way the whole content is in the
// label at the end.
engine::Routine ChatMessageBase::TypeText(VoTech::VoInputLayer* layer, float speed) {
    engine::Ref<VoTech::VoInputLayer> input(layer);
    const TypedText typed(content);
    // Very short texts are not typed out. The negated test also catches a speed that is not a
    // number, and keeps the division below away from zero.
    if (typed.visibleCount() < 3 || !(speed > 0)) {
        WriteLabel(content);
        co_yield engine::NextFrame{};
        co_return;
    }
    const float characterTime = 1 / speed;
    std::size_t shown = 1;
    float elapsed = 0;
    std::string label;
    label.reserve(typed.maxLabelLength());
    typed.Label(shown, label);
    WriteLabel(label);
    for (bool first = true;; first = false) {
        // The first pass adds no time, so the opening character gets its full share.
        if (!first) elapsed += FrameTime();
        if (Tapped(input.get())) break;
        int steps = 0;
        // Time left over carries into the next frame. At speed 5 a character takes 0.2 s, so a
        // frame of 0.5 s gives two steps and keeps 0.1 s.
        while (elapsed >= characterTime) {
            elapsed -= characterTime;
            ++steps;
        }
        for (int n = 0; n < steps; ++n) shown = typed.Advance(shown);
        if (shown >= typed.visibleCount()) break;
        if (steps > 0) {
            typed.Label(shown, label);
            WriteLabel(label);
        }
        co_yield engine::NextFrame{};
    }
    WriteLabel(content);
    // This frame parts the tap that cut the typing short from the box's own check for taps.
    // Without it, one tap would both complete the text and dismiss the line.
    co_yield engine::NextFrame{};
}

// Shows one of the two hints and hides the other. Any mode but Gamepad, Unknown included, gets the
// plain hint.
void ChatMessageBase::ApplyHint(VoTech::VoInputMode mode) {
    const bool pad = mode == VoTech::VoInputMode::Gamepad;
    if (VoTech::VoSprite* hint = fastForward.get()) hint->SetOpacity(pad ? 0.0f : 1.0f);
    if (GamepadIcon* glyph = fastForwardGamepad.get()) glyph->SetOpacity(pad ? 1.0f : 0.0f, true);
}

void ChatMessageBase::ShowFastForward() {
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    ApplyHint(input ? input->mode() : VoTech::VoInputMode::Unknown);
}

// Nothing here clears the glyph's isLock again, so it is enough that Configure asks for it once;
// Reuse leaves it alone.
void ChatMessageBase::HideFastForward(bool lockGlyph) {
    if (VoTech::VoSprite* hint = fastForward.get()) hint->SetOpacity(0);
    if (GamepadIcon* glyph = fastForwardGamepad.get()) {
        if (lockGlyph) glyph->isLock = true;
        glyph->SetOpacity(0, true);
    }
}

void ChatMessageBase::OnInputModeChanged(VoTech::VoInputManager*, VoTech::VoInputMode, VoTech::VoInputMode to) {
    // A change that arrives while locked is dropped, not stored. ShowFastForward makes up for it
    // by reading the present mode.
    if (!isLock) ApplyHint(to);
}

void ChatMessageBase::ListenToModeChanges() {
    // Keeps a second call from subscribing twice.
    if (modeListener_.connected()) return;
    if (VoTech::VoInputManager* input = VoTech::VoInputManager::current())
        modeListener_ = input->modeChanged.Listen({this, &ChatMessageBase::OnInputModeChanged});
}

void ChatMessage::Fields(engine::FieldSet& f) {
    ChatMessageBase::Fields(f);
    f("bubble", bubble)("portrait", portrait)("portraitTransform", portraitTransform)(
        "portraitRightOffset", portraitRightOffset)("invertTransforms", invertTransforms)("wrapLength", wrapLength);
}

bool ChatMessage::CanReuse(std::string_view portraitName, bool left) const {
    return left == left_ && portraitName == portrait_;
}

void ChatMessage::SetSide(bool left) {
    // The steps below are relative to the present side, so running them twice for one side would
    // move the portrait too far and undo the mirroring. The authored layout must therefore match
    // left_'s initial value.
    if (left == left_) return;
    if (engine::Object* p = portraitTransform.get()) {
        const engine::Vec3 at = p->transform().localPosition();
        // With an offset of 30, a portrait at x = -100 goes to -70 on the right and back to -100
        // on the left.
        p->transform().SetLocalPosition({at.x + (left ? -portraitRightOffset : portraitRightOffset), at.y, at.z});
    }
    const float centre = transform().position().x;
    for (const engine::Ref<engine::Object>& mirrored : invertTransforms)
        if (engine::Object* o = mirrored.get()) {
            // Mirrored in world space about the message's centre: with the centre at 5, an object
            // at 2 goes to 8.
            const engine::Vec3 at = o->transform().position();
            o->transform().SetPosition({2 * centre - at.x, at.y, at.z});
        }
    for (VoTech::VoSprite* sprite : {bubble.get(), portrait.get()})
        if (sprite) {
            const engine::Vec3 scale = sprite->transform().localScale();
            // The sign is dropped first, so the result depends on the side alone and not on how
            // the sprite was flipped before.
            const float x = scale.x < 0 ? -scale.x : scale.x;
            sprite->transform().SetLocalScale({left ? x : -x, scale.y, scale.z});
        }
    left_ = left;
}

void ChatMessage::Configure(std::string_view message, std::string_view portraitName, bool left, std::int32_t wrap) {
    SetSide(left);
    content = VoTech::VoText::WrapRich(message, wrap != 0 ? wrap : wrapLength);
    // Blanks the label so that no template text shows while the message fades in.
    WriteLabel({});
    // Kept as a copy, because CanReuse compares it with the portraits of later lines.
    portrait_ = std::string(portraitName);
    if (VoTech::VoSprite* face = portrait.get()) {
        face->Play(portrait_);
        face->Preload();
    }
    HideFastForward(true);
    ListenToModeChanges();
}

// Side, portrait and mode subscription stay as Configure left them. The scale is ignored, as
// speech has one size.
void ChatMessage::Reuse(std::string_view message, std::int32_t wrap, float) {
    content = VoTech::VoText::WrapRich(message, wrap != 0 ? wrap : wrapLength);
    WriteLabel({});
    HideFastForward();
}

void ChatMessageEmpty::Fields(engine::FieldSet& f) {
    ChatMessageBase::Fields(f);
    f("wrapLength", wrapLength);
}

bool ChatMessageEmpty::CanReuse(std::string_view portrait, bool) const { return portrait.empty(); }

void ChatMessageEmpty::SetContent(std::string_view message, std::int32_t wrap, float scale, bool lockGlyph) {
    content = VoTech::VoText::WrapRich(message, wrap != 0 ? wrap : wrapLength);
    WriteLabel({});
    HideFastForward(lockGlyph);
    engine::TextMesh* mesh = text.get();
    if (!mesh) return;
    if (scale != 1) {
        // The authored size is stored before the first scaling, and each scale is applied to it.
        // From 0.1, a line at 1.5 gives 0.15 and a next one at 0.8 gives 0.08, not 0.12.
        if (!charSize_) charSize_ = mesh->characterSize();
        mesh->SetCharacterSize(*charSize_ * scale);
    } else if (charSize_) {
        // A line at scale 1 after a scaled one has to restore the authored size, since the mesh
        // keeps the last size it was given.
        mesh->SetCharacterSize(*charSize_);
    }
}

void ChatMessageEmpty::Configure(std::string_view message, std::int32_t wrap, float scale) {
    SetContent(message, wrap, scale, true);
    ListenToModeChanges();
}

void ChatMessageEmpty::Reuse(std::string_view message, std::int32_t wrap, float scale) {
    SetContent(message, wrap, scale, false);
}

}  // namespace Kestrava
