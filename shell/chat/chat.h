// Chat: the world map's dialogue box, a parchment scroll between two rolls. It stands rolled up and
// transparent until its first line, then grows in (0.35 s) and unrolls (0.6 s); it shows speech bubbles
// (ChatMessage, the speaker's portrait on the left or the right) and narration lines without a portrait
// (ChatMessageEmpty). The same speaker on the same side keeps one bubble, and narration after narration one
// message; anything else cross-fades to a new message. Closing shrinks and fades it (0.22 s) and destroys it.
// It keeps its distance from the bottom of the screen when the screen's size changes.
//
// Template fields: "chatMessagePrototype" (a ChatMessage template), "chatMessageEmptyPrototype" (a
// ChatMessageEmpty template), "opacityController", "startOffset", "typeSpeed" (as every box), "rollStartOffset"
// (each roll's distance from the centre while rolled up), "extraCrop" (how far the parchment is cut beyond
// the rolls while they move), "background" (the parchment, a VoCroppedSprite), "leftRoll", "rightRoll" (their
// objects, authored at their unrolled places). The box's object needs a TouchLayerArea.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "shell/chat/chat_box.h"

namespace VoTech {
class VoCroppedSprite;
}  // namespace VoTech

namespace Kestrava {

class Chat final : public ChatBox {
public:
    static constexpr float GrowTime = 0.35f;
    static constexpr float UnrollTime = 0.6f;
    static constexpr float CloseTime = 0.22f;

    void Fields(engine::FieldSet& f) override;
    void OnResolutionChange(engine::Vec2 previousResolution, engine::Vec2 newResolution) override;

    engine::WaitHandle SpeakLeft(std::string_view icon, std::string_view text, float wait) override;
    engine::WaitHandle SpeakLeftLocalized(std::string_view icon, std::string_view key, float wait) override;
    engine::WaitHandle SpeakRight(std::string_view icon, std::string_view text, float wait) override;
    engine::WaitHandle SpeakRightLocalized(std::string_view icon, std::string_view key, float wait) override;
    engine::WaitHandle SpeakEmpty(std::string_view text, float wait) override;
    engine::WaitHandle SpeakEmptyLocalized(std::string_view key, float wait) override;

    engine::Template chatMessagePrototype;
    engine::Template chatMessageEmptyPrototype;
    float rollStartOffset = 0;
    std::int32_t extraCrop = 0;
    engine::Ref<VoTech::VoCroppedSprite> background;
    engine::Ref<engine::Object> leftRoll;
    engine::Ref<engine::Object> rightRoll;

protected:
    void AwakeBox() override;
    engine::Routine OpenBox() override;
    engine::Routine CloseBox() override;
    bool locksHintWhileTyping() const override { return true; }

private:
    engine::WaitHandle Speak(std::string_view portrait, bool left, std::string_view text, std::int32_t wrap,
                             float wait);
    void SetBoxScale(float value);
    void SetCrop(std::int32_t left, std::int32_t right);
};

}  // namespace Kestrava
