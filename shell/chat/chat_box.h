// ChatBox: what the map's scroll (Chat) and the comics' caption box (ChatComics) share. The box keeps its
// distance from the bottom of the screen on taller screens (its "startOffset" is meant for the design camera
// size), takes its taps on the layer of its TouchLayerArea, and shows one line at a time in a message it owns:
// a line reuses the message on screen when that message can take it (the same speaker on the same side,
// narration after narration), else a new message cross-fades in over the old one, which then goes. A line
// waits until nothing is loading, opens the box the first time (each box its own way), types itself out and
// ends on a tap or the pad's Act (one frame later, so that the tap is not read twice), or by itself `wait`
// seconds after its typing when `wait` is above 0. Close plays the box's own close and destroys it; a box that
// never showed a line goes at once and Close hands back a finished wait.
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
}  // namespace VoTech

namespace Kestrava {

class ChatMessageBase;

class ChatBox : public ChatBase {
public:
    static constexpr float CrossFadeTime = 0.2f;

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    engine::WaitHandle Close() override;

    bool isOpened() const { return isOpened_; }
    float shiftY() const { return shiftY_; }
    ChatMessageBase* currentMessage() const { return currentMessage_.get(); }
    VoTech::VoInputLayer* layer() const { return layer_.get(); }

    engine::Ref<VoTech::VoOpacityController> opacityController;
    float startOffset = 0;
    float typeSpeed = 5;

protected:
    void DoAwake() override;
    // After the placement, before the first frame.
    virtual void AwakeBox() {}
    // The first line's opening, and the close before the box goes.
    virtual engine::Routine OpenBox() = 0;
    virtual engine::Routine CloseBox() = 0;
    // Whether the message's hint stays as it is while the line types (the scroll), or follows the input
    // mode throughout (the comics).
    virtual bool locksHintWhileTyping() const = 0;

    // The shift for the camera that shows the box now.
    float ComputeShift() const;
    void MoveBy(float dy);
    void SetShift(float shift) { shiftY_ = shift; }
    void SetBoxOpacity(float value);
    // The current message when it can take the line (reused, to be given its text by the caller); else null.
    ChatMessageBase* Reusable(std::string_view portrait, bool left) const;
    // A new message of type T from the template, as a child of the box 1 unit nearer the viewer, its opacity
    // under the box's, with the current message moved 1 unit back; null (logged) when the template makes none.
    template <class T>
    T* MakeMessage(const engine::Template& prototype) {
        return static_cast<T*>(
            MakeMessage(prototype, [](engine::Object* o) -> ChatMessageBase* { return o->GetComponent<T>(); }));
    }
    // Starts the line's routine in the message given.
    engine::WaitHandle ShowLine(ChatMessageBase* message, float wait);

private:
    ChatMessageBase* MakeMessage(const engine::Template& prototype, ChatMessageBase* (*find)(engine::Object*));
    engine::Routine LineRoutine(engine::Ref<ChatMessageBase> message, float wait);
    engine::Routine CloseRoutine();

    engine::Ref<VoTech::VoInputLayer> layer_;
    float shiftY_ = 0;
    bool isOpened_ = false;
    bool closing_ = false;
    engine::Ref<ChatMessageBase> currentMessage_;
};

}  // namespace Kestrava
