/*
 * Plays dialogue lines in a box shaped like a scroll. The public calls all come down to Speak,
 * which finds or makes a message, fills it and hands it to ChatBox::ShowLine. From there the
 * base's line routine is in control, and it runs OpenBox once, before the first message fades in.
 * AwakeBox and OpenBox share the parchment's crop and the rolls' positions: what the first leaves
 * there is where the second starts.
 */
#include "shell/chat/chat.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "framework/easings.h"
#include "framework/localization/localization.h"
#include "framework/vo_utilities.h"
#include "render/quads/cropped_sprite.h"
#include "shell/chat/chat_message.h"

namespace Kestrava {

namespace {

using engine::FrameTime;

// Gives 0 when the key has no wrap of its own. The messages read 0 as "use the template's
// wrapLength", so it is never a width.
std::int32_t WrapOf(std::string_view key) {
    std::int32_t wrap = 0;
    if (!VoTech::Localization::TryGetInt(std::string(key) + ".Wrap", wrap)) wrap = 0;
    return wrap;
}

void SetLocalX(engine::Object* o, float x) {
    if (!o) return;
    const engine::Vec3 p = o->transform().localPosition();
    o->transform().SetLocalPosition({x, p.y, p.z});
}

}  // namespace

void Chat::Fields(engine::FieldSet& f) {
    ChatBox::Fields(f);
    f("chatMessagePrototype", chatMessagePrototype)("chatMessageEmptyPrototype", chatMessageEmptyPrototype)(
        "rollStartOffset", rollStartOffset)("extraCrop", extraCrop)("background", background)("leftRoll", leftRoll)(
        "rightRoll", rightRoll);
}

void Chat::AwakeBox() {
    // The rolls stand where the scroll is open; rolled up, the parchment is cut back to them.
    const float leftX = leftRoll ? leftRoll->transform().localPosition().x : 0;
    const float rightX = rightRoll ? rightRoll->transform().localPosition().x : 0;
    // With the left roll authored at x = -200, rollStartOffset 20 and extraCrop 5, the left crop
    // is 5 + floor(200 - 20) = 185. OpenBox reverses this sum to find the roll's open place, so
    // the two must change together.
    SetCrop(extraCrop + static_cast<std::int32_t>(std::floor(-leftX - rollStartOffset)),
            extraCrop + static_cast<std::int32_t>(std::floor(rightX - rollStartOffset)));
    if (VoTech::VoCroppedSprite* parchment = background.get()) parchment->Preload();
    // The rolls move only once the crops are set, because the authored places are kept nowhere
    // else.
    SetLocalX(leftRoll.get(), -rollStartOffset);
    SetLocalX(rightRoll.get(), rollStartOffset);
}

// The old shift has to be taken off before SetShift overwrites it. Going from a shift of 3 to 1
// moves the box by -3 and then +1, so any other change to its position survives.
void Chat::OnResolutionChange(engine::Vec2, engine::Vec2) {
    MoveBy(-shiftY());
    SetShift(ComputeShift());
    MoveBy(shiftY());
}

void Chat::SetCrop(std::int32_t left, std::int32_t right) {
    VoTech::VoCroppedSprite* parchment = background.get();
    if (!parchment) return;
    parchment->crop.left = left;
    parchment->crop.right = right;
    parchment->UpdateCrop();
}

void Chat::SetBoxScale(float value) {
    const engine::Vec3 s = transform().localScale();
    transform().SetLocalScale({value, value, s.z});
}

engine::WaitHandle Chat::SpeakLeft(std::string_view icon, std::string_view text, float wait) {
    return Speak(icon, true, text, 0, wait);
}

engine::WaitHandle Chat::SpeakLeftLocalized(std::string_view icon, std::string_view key, float wait) {
    return Speak(icon, true, VoTech::Localization::GetMessage(key), WrapOf(key), wait);
}

engine::WaitHandle Chat::SpeakRight(std::string_view icon, std::string_view text, float wait) {
    return Speak(icon, false, text, 0, wait);
}

engine::WaitHandle Chat::SpeakRightLocalized(std::string_view icon, std::string_view key, float wait) {
    return Speak(icon, false, VoTech::Localization::GetMessage(key), WrapOf(key), wait);
}

engine::WaitHandle Chat::SpeakEmpty(std::string_view text, float wait) { return Speak({}, false, text, 0, wait); }

engine::WaitHandle Chat::SpeakEmptyLocalized(std::string_view key, float wait) {
    return Speak({}, false, VoTech::Localization::GetMessage(key), WrapOf(key), wait);
}

// The message gets its text before ShowLine, so the line's routine finds the content ready. An
// empty portrait means narration.
engine::WaitHandle Chat::Speak(std::string_view portrait, bool left, std::string_view text, std::int32_t wrap,
                               float wait) {
    // A reused message is already the current one, so the line's routine skips the cross-fade and
    // types straight into it.
    if (ChatMessageBase* current = Reusable(portrait, left)) {
        current->Reuse(text, wrap, 1);
        return ShowLine(current, wait);
    }
    if (portrait.empty()) {
        auto* narration = MakeMessage<ChatMessageEmpty>(chatMessageEmptyPrototype);
        if (!narration) return {};
        narration->Configure(text, wrap, 1);
        return ShowLine(narration, wait);
    }
    auto* speech = MakeMessage<ChatMessage>(chatMessagePrototype);
    if (!speech) return {};
    speech->Configure(text, portrait, left, wrap);
    return ShowLine(speech, wait);
}

// Runs in two stages, growing and then unrolling. Each loop ends before its last value is reached,
// so the exact end values are set after it.
engine::Routine Chat::OpenBox() {
    for (float t = 0;; t += FrameTime()) {
        if (t >= GrowTime) break;
        const float a = t / GrowTime;
        SetBoxOpacity(std::clamp(a, 0.0f, 1.0f));
        SetBoxScale(VoTech::Easings::easeInOutQuad(0.9f, 1, a));
        co_yield engine::NextFrame{};
    }
    SetBoxScale(1);
    SetBoxOpacity(1);
    VoTech::VoCroppedSprite* parchment = background.get();
    // Nothing has touched the crops since AwakeBox, so they still hold the rolled-up cut.
    const std::int32_t cropLeft = parchment ? parchment->crop.left : 0;
    const std::int32_t cropRight = parchment ? parchment->crop.right : 0;
    const engine::Vec3 leftStart = leftRoll ? leftRoll->transform().localPosition() : engine::Vec3{};
    const engine::Vec3 rightStart = rightRoll ? rightRoll->transform().localPosition() : engine::Vec3{};
    // Following the example in AwakeBox, the left roll goes from -20 to -20 - (185 - 5) = -200. A
    // fraction in the authored place is lost to the floor there: -200.5 also ends at -200.
    const engine::Vec3 leftEnd{leftStart.x - static_cast<float>(cropLeft - extraCrop), leftStart.y, leftStart.z};
    const engine::Vec3 rightEnd{rightStart.x + static_cast<float>(cropRight - extraCrop), rightStart.y, rightStart.z};
    for (float t = 0; t < UnrollTime; t += FrameTime()) {
        const float a = VoTech::Easings::easeInOutQuad(0, 1, t / UnrollTime);
        // Crop and rolls follow the same eased value over the same distance, 180 in the example,
        // which keeps the cut edge extraCrop beyond the roll all the way.
        SetCrop(VoTech::VoUtilities::LerpInt(cropLeft, extraCrop, a),
                VoTech::VoUtilities::LerpInt(cropRight, extraCrop, a));
        const float k = std::clamp(a, 0.0f, 1.0f);
        if (leftRoll) leftRoll->transform().SetLocalPosition(leftStart + (leftEnd - leftStart) * k);
        if (rightRoll) rightRoll->transform().SetLocalPosition(rightStart + (rightEnd - rightStart) * k);
        co_yield engine::NextFrame{};
    }
    // Wholly open: nothing of the parchment is cut any more.
    SetCrop(0, 0);
    if (leftRoll) leftRoll->transform().SetLocalPosition(leftEnd);
    if (rightRoll) rightRoll->transform().SetLocalPosition(rightEnd);
}

// The loop stops short of full transparency; ChatBox::CloseRoutine sets the opacity to 0
// afterwards and destroys the box. At 0.11 s the opacity is 0.5.
engine::Routine Chat::CloseBox() {
    for (float t = 0; t < CloseTime; t += FrameTime()) {
        const float a = t / CloseTime;
        SetBoxOpacity(1 - std::clamp(a, 0.0f, 1.0f));
        SetBoxScale(VoTech::Easings::easeInOutQuad(1, 0.88f, a));
        co_yield engine::NextFrame{};
    }
}

}  // namespace Kestrava
