// ChatComics: the caption box of the comics pages. Every line is narration (portraits are ignored), lines
// follow one another in one message, and a text key can set its line's size and wrap ("<key>.Size",
// "<key>.Wrap"). It fades in with its first line (no scroll, no scale) and fades out when closed; the line's
// hint follows the input mode all along.
//
// Template fields: "chatMessagePrototype" (a ChatMessageEmpty template), "opacityController" (the box's
// opacity root), "startOffset" (the box's height at the design camera size), "typeSpeed" (characters a second,
// 5), "background" (a VoSprite the code leaves alone). The box's object needs a TouchLayerArea: its layer
// takes the taps that go on.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "shell/chat/chat_box.h"

namespace VoTech {
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class ChatComics final : public ChatBox {
public:
    static constexpr float FadeInTime = 0.25f;
    static constexpr float FadeOutTime = 0.22f;

    void Fields(engine::FieldSet& f) override;

    engine::WaitHandle SpeakLeft(std::string_view icon, std::string_view text, float wait) override;
    engine::WaitHandle SpeakLeftLocalized(std::string_view icon, std::string_view key, float wait) override;
    engine::WaitHandle SpeakRight(std::string_view icon, std::string_view text, float wait) override;
    engine::WaitHandle SpeakRightLocalized(std::string_view icon, std::string_view key, float wait) override;
    engine::WaitHandle SpeakEmpty(std::string_view text, float wait) override;
    engine::WaitHandle SpeakEmptyLocalized(std::string_view key, float wait) override;

    engine::Template chatMessagePrototype;
    engine::Ref<VoTech::VoSprite> background;

protected:
    engine::Routine OpenBox() override;
    engine::Routine CloseBox() override;
    bool locksHintWhileTyping() const override { return false; }

private:
    engine::WaitHandle Speak(std::string_view text, std::int32_t wrap, float scale, float wait);
};

}  // namespace Kestrava
