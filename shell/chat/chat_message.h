// One line of a dialogue box on screen. ChatMessageBase types its line out visible character by visible
// character (TypedText: the unrevealed rest laid out but transparent, so lines never reflow, and no markup
// tag is ever cut) and shows a hint that a tap goes on: the touch hint, or in the Gamepad input mode the pad
// button's glyph. ChatMessage is a speech bubble with its speaker's portrait, on the left or mirrored to the
// right; ChatMessageEmpty is a narration line without a portrait.
//
// Template fields: "text" (the object whose engine text mesh shows the line; a VoTextMesh beside it carries
// the opacity), "fastForward" (the tap hint, a VoSprite), "fastForwardGamepad" (the glyph, a GamepadIcon; a
// narration line may go without), "opacityController" (the line's opacity node), "wrapLength" (the line
// length when a line gives none). ChatMessage: "bubble", "portrait" (VoSprites), "portraitTransform" (the
// portrait's object), "portraitRightOffset" (how far the portrait moves when the bubble changes sides),
// "invertTransforms" (objects mirrored about the message when it changes sides). Its template is laid out for
// the left side.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "framework/input/vo_input_types.h"

namespace engine {
class TextMesh;
}

namespace VoTech {
class VoInputLayer;
class VoInputManager;
class VoOpacityController;
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class GamepadIcon;

class ChatMessageBase : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    // Whether the next line (of this speaker, on this side) can be shown in this message.
    virtual bool CanReuse(std::string_view portrait, bool left) const = 0;
    virtual void Reuse(std::string_view message, std::int32_t wrap, float scale) = 0;

    // Types `content` out at `speed` characters a second; a tap on the layer (or the pad's Act) shows the
    // rest at once. Ends one frame after the whole text is shown, so the tap that completed it cannot also
    // dismiss the line.
    engine::Routine TypeText(VoTech::VoInputLayer* layer, float speed);
    // The touch hint in every mode but Gamepad.
    void ShowFastForward();
    void OnInputModeChanged(VoTech::VoInputManager* manager, VoTech::VoInputMode from, VoTech::VoInputMode to);

    // A touch on the layer that began this frame, the back key cancelling it, or the current pad's Act or Cancel
    // button going down for it.
    static bool Tapped(VoTech::VoInputLayer* layer);

    engine::Ref<engine::TextMesh> text;
    engine::Ref<VoTech::VoSprite> fastForward;
    engine::Ref<GamepadIcon> fastForwardGamepad;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    // While true, input-mode changes do not touch the hint.
    bool isLock = false;
    // The whole line, already wrapped.
    std::string content;

protected:
    // Writes to the VoTextMesh on the text's object when there is one, else to the text mesh.
    void WriteLabel(const std::string& value);
    // Both hints hidden; with `lockGlyph` the glyph is driven by this message alone from now on.
    void HideFastForward(bool lockGlyph = false);
    // Follows the input manager's mode changes from now on.
    void ListenToModeChanges();

private:
    void ApplyHint(VoTech::VoInputMode mode);

    engine::Connection modeListener_;
};

class ChatMessage final : public ChatMessageBase {
public:
    void Fields(engine::FieldSet& f) override;

    bool CanReuse(std::string_view portrait, bool left) const override;
    void Reuse(std::string_view message, std::int32_t wrap, float scale) override;
    // The speaker's line, on the left or the right, wrapped at `wrap` (the template's wrapLength when 0).
    void Configure(std::string_view message, std::string_view portraitName, bool left, std::int32_t wrap);

    bool left() const { return left_; }
    const std::string& portraitName() const { return portrait_; }

    engine::Ref<VoTech::VoSprite> bubble;
    engine::Ref<VoTech::VoSprite> portrait;
    engine::Ref<engine::Object> portraitTransform;
    float portraitRightOffset = 0;
    std::vector<engine::Ref<engine::Object>> invertTransforms;
    std::int32_t wrapLength = 40;

private:
    void SetSide(bool left);

    std::string portrait_;
    bool left_ = true;
};

class ChatMessageEmpty final : public ChatMessageBase {
public:
    void Fields(engine::FieldSet& f) override;

    bool CanReuse(std::string_view portrait, bool left) const override;
    void Reuse(std::string_view message, std::int32_t wrap, float scale) override;
    // The line wrapped at `wrap` (the template's wrapLength when 0), at `scale` times the template's size.
    void Configure(std::string_view message, std::int32_t wrap, float scale);

    std::int32_t wrapLength = 40;

    // The template's character size, remembered the first time a scale other than 1 is applied.
    std::optional<float> charSize() const { return charSize_; }

private:
    void SetContent(std::string_view message, std::int32_t wrap, float scale, bool lockGlyph);

    std::optional<float> charSize_;
};

}  // namespace Kestrava
