// One line of a dialogue box on screen. ChatMessageBase types its line out character by character (the
// unrevealed rest laid out but transparent, so lines never reflow) and shows a hint that a tap goes on;
// ChatMessageEmpty is the narration line without a portrait that the comics box shows.
//
// Template fields: "text" (the object whose engine text mesh shows the line; a VoTextMesh beside it carries
// the opacity), "fastForward" (the tap hint, a VoSprite), "opacityController" (the line's opacity node),
// "wrapLength" (ChatMessageEmpty: the line length when a line gives none).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    engine::Ref<VoTech::VoOpacityController> opacityController;
    // While true, input-mode changes do not touch the hint.
    bool isLock = false;
    // The whole line, already wrapped.
    std::string content;

protected:
    // Writes to the VoTextMesh on the text's object when there is one, else to the text mesh.
    void WriteLabel(const std::string& value);
    void HideFastForward();
    // Follows the input manager's mode changes from now on.
    void ListenToModeChanges();

private:
    void ApplyHint(VoTech::VoInputMode mode);

    engine::Connection modeListener_;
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
    void SetContent(std::string_view message, std::int32_t wrap, float scale);

    std::optional<float> charSize_;
};

}  // namespace Kestrava
