// ChatComics: the caption box of the comics pages. Every line is narration (portraits are ignored), lines
// follow one another in one message, and a text key can set its line's size and wrap ("<key>.Size",
// "<key>.Wrap"). The box keeps its distance from the bottom of the screen on taller screens, fades in with its
// first line and fades out when closed.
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
#include "shell/chat/chat_base.h"

namespace VoTech {
class VoInputLayer;
class VoOpacityController;
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class ChatMessageBase;

class ChatComics final : public ChatBase {
public:
    static constexpr float FadeInTime = 0.25f;
    static constexpr float CrossFadeTime = 0.2f;
    static constexpr float FadeOutTime = 0.22f;

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    engine::WaitHandle SpeakLeft(std::string_view icon, std::string_view text, float wait) override;
    engine::WaitHandle SpeakLeftLocalized(std::string_view icon, std::string_view key, float wait) override;
    engine::WaitHandle SpeakRight(std::string_view icon, std::string_view text, float wait) override;
    engine::WaitHandle SpeakRightLocalized(std::string_view icon, std::string_view key, float wait) override;
    engine::WaitHandle SpeakEmpty(std::string_view text, float wait) override;
    engine::WaitHandle SpeakEmptyLocalized(std::string_view key, float wait) override;
    engine::WaitHandle Close() override;

    bool isOpened() const { return isOpened_; }
    float shiftY() const { return shiftY_; }
    ChatMessageBase* currentMessage() const { return currentMessage_.get(); }
    VoTech::VoInputLayer* layer() const { return layer_.get(); }

    engine::Template chatMessagePrototype;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    float startOffset = 0;
    float typeSpeed = 5;
    engine::Ref<VoTech::VoSprite> background;

protected:
    void DoAwake() override;

private:
    engine::WaitHandle Speak(std::string_view text, std::int32_t wrap, float scale, float wait);
    engine::Routine ShowLine(engine::Ref<ChatMessageBase> message, float wait);
    engine::Routine FadeOut();
    void SetBoxOpacity(float value);

    engine::Ref<VoTech::VoInputLayer> layer_;
    float shiftY_ = 0;
    bool isOpened_ = false;
    bool closing_ = false;
    engine::Ref<ChatMessageBase> currentMessage_;
};

}  // namespace Kestrava
