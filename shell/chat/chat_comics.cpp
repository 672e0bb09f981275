/*
 * Shows comics captions by turning each kind of line into narration. The portrait calls drop their
 * icon and go on to the SpeakEmpty pair, which settle wrap and scale and meet in Speak. The first
 * line makes the message, and later ones refill it while it lives. Waiting, typing and dismissal
 * are left to ChatBox, which calls OpenBox and CloseBox for the fades.
 */
#include "shell/chat/chat_comics.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "framework/localization/localization.h"
#include "render/sprites/sprite.h"
#include "shell/chat/chat_message.h"

namespace Kestrava {

namespace {

using engine::FrameTime;

}  // namespace

void ChatComics::Fields(engine::FieldSet& f) {
    ChatBox::Fields(f);
    f("chatMessagePrototype", chatMessagePrototype)("background", background);
}

engine::WaitHandle ChatComics::SpeakLeft(std::string_view, std::string_view text, float wait) {
    return SpeakEmpty(text, wait);
}

engine::WaitHandle ChatComics::SpeakLeftLocalized(std::string_view, std::string_view key, float wait) {
    return SpeakEmptyLocalized(key, wait);
}

engine::WaitHandle ChatComics::SpeakRight(std::string_view, std::string_view text, float wait) {
    return SpeakEmpty(text, wait);
}

engine::WaitHandle ChatComics::SpeakRightLocalized(std::string_view, std::string_view key, float wait) {
    return SpeakEmptyLocalized(key, wait);
}

engine::WaitHandle ChatComics::SpeakEmpty(std::string_view text, float wait) { return Speak(text, 0, 1, wait); }

// A missing entry falls back to a neutral value: wrap 0 selects the template's wrapLength, and
// scale 1 the authored character size.
engine::WaitHandle ChatComics::SpeakEmptyLocalized(std::string_view key, float wait) {
    const std::string base(key);
    std::int32_t wrap = 0;
    if (!VoTech::Localization::TryGetInt(base + ".Wrap", wrap)) wrap = 0;
    float scale = 1;
    if (!VoTech::Localization::TryGetFloat(base + ".Size", scale)) scale = 1;
    return Speak(VoTech::Localization::GetMessage(key), wrap, scale, wait);
}

engine::WaitHandle ChatComics::Speak(std::string_view text, std::int32_t wrap, float scale, float wait) {
    // An empty portrait matches any narration message, and the side is not looked at.
    if (ChatMessageBase* current = Reusable({}, false)) {
        current->Reuse(text, wrap, scale);
        return ShowLine(current, wait);
    }
    auto* message = MakeMessage<ChatMessageEmpty>(chatMessagePrototype);
    if (!message) return {};
    message->Configure(text, wrap, scale);
    return ShowLine(message, wait);
}

engine::Routine ChatComics::OpenBox() {
    for (float t = 0; t < FadeInTime; t += FrameTime()) {
        // The factor 4 is 1 / FadeInTime, so the two must change together. At 0.1 s the opacity is
        // 0.4.
        SetBoxOpacity(std::clamp(4 * t, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
    SetBoxOpacity(1);
}

// The last step leaves a little opacity, which ChatBox::CloseRoutine clears.
engine::Routine ChatComics::CloseBox() {
    for (float t = 0; t < FadeOutTime; t += FrameTime()) {
        SetBoxOpacity(1 - std::clamp(t / FadeOutTime, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
    }
}

}  // namespace Kestrava
