// VoButtonBase: what every tap button shares — its touch rectangle, its layer (from the nearest TouchLayerArea
// above it, else the ground layer), the tap sound, the tap and cancel handlers, the "OnButton<name>Tap" message
// and the fired flag that consumers poll.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "framework/buttons/vo_button_state.h"
#include "framework/input/vo_input_layer.h"
#include "framework/sound/vo_audio_clip_alias.h"
#include "framework/sound/vo_sound.h"

namespace VoTech {

class VoButtonBase : public engine::Component {
public:
    using Handler = std::function<void(VoButtonBase*)>;

    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void OnDestroy() override;

    // The layer whose touches the button watches: found on first use and kept.
    VoInputLayer* TouchLayer();
    void SetTouchLayer(VoInputLayer* layer) { touchLayer_ = VoInputLayerRef(layer); }

    // Whether a world point lies in the touch rectangle (half-open; computed once a frame).
    bool CheckPosition(engine::Vec2 p);
    // The tap: sound, TapHandler, and the message up the hierarchy; nothing while disabled.
    void DoTap();
    // The programmatic cancel: sound and TapCancelHandler; nothing while disabled.
    void DoCancel();

    // The button fired; consumers poll it.
    bool fireAction = false;

    VoAudioClipAlias TapSound;
    engine::Rect TouchArea;
    Handler TapHandler;
    Handler TapCancelHandler;
    bool SendMessageOnTap = false;
    bool TriggerOnCancel = false;
    bool IsEnabled = true;
    bool ShouldReceiveInput = true;
    std::int32_t Index = 0;
    std::string Tag;
    engine::Ref<engine::Object> ObjectReference;
    engine::Ref<engine::Component> ComponentReference;

protected:
    VoButtonBase() = default;
    static std::int64_t CurrentFrame();
    // The held touch's position is inside the rectangle.
    bool HeldInside(const VoTouchRef& held);
    // The newest touch of the layer that began in this frame inside the rectangle, or null.
    VoTouchInfo* FindBeganInside();
    // Holds the newest touch that began inside (exclusively or not); true when one is held now.
    bool PickUpTouch(VoTouchRef& held, bool exclusive = false);

    // What the held touch did this frame: the state it asks for (Pressed inside and Normal outside after a
    // move, Normal once it ended or was canceled) and whether it ended inside.
    struct HeldTouchStep {
        std::optional<VoButtonState> state;
        bool endedInside = false;
    };
    // Follows the held touch, giving it back once it ended or was canceled. With `useUp`, a touch that ends
    // inside is canceled for every other holder, so overlapping buttons tap only once.
    HeldTouchStep FollowHeldTouch(VoTouchRef& held, bool useUp);
    // Sends the state messages for a change from `old` to `state`: "OnButtonStateNormal" first when neither
    // is Normal, so each state modifier only ever goes between its normal and its special look.
    void AnnounceState(VoButtonState old, VoButtonState state);

private:
    void PlayTapSound();

    VoInputLayerRef touchLayer_;
    std::shared_ptr<VoSound> sound_;
    engine::Rect rect_;
    std::int64_t lastRect_ = -1;
};

// Gives a held touch back and forgets it.
void ReleaseTouch(VoTouchRef& held);

}  // namespace VoTech
