// The tutorial's text bubbles. A bubble fades in over 0.3 s once the pictures are loaded, shows its text
// wrapped at 28 characters with a tap hint (the pad's glyph in gamepad mode), and fades out and goes away
// when closed. WaitTutorial gives the tutorial a state that keeps it on the bubble until the player taps or
// presses Act or Cancel, or its time has run out; the time counts only while the bubble is fully shown, and
// the tap that ended the step before never dismisses it.
//
// The corner bubble turns towards a side: writing `down` or `right` mirrors its picture's offset and moves
// the objects placed at its corner to match. The arrow bubble also mirrors its arrow, and can place itself
// over a point of the board, carried from the board's camera to the interface's (again after a change of
// resolution).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/tutorial/battle_tutorial.h"
#include "battle/tutorial/battle_tutorial_message_data.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "framework/input/vo_input_types.h"
#include "render/layout/resolution_aware_behaviour.h"

namespace VoTech {
class PositionPulse;
class VoInputManager;
class VoOpacityController;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class GamepadIcon;

class BattleTutorialMessage : public VoTech::ResolutionAwareBehaviour {
public:
    static constexpr float AppearTime = 0.3f;
    static constexpr std::int32_t WrapLength = 28;

    enum class State : std::int32_t { Created = 0, Appearing = 1, Shown = 2, Closing = 3 };

    // Keeps the tutorial on the bubble until a new tap or pad press, or until its time has run out.
    class WaitState final : public BattleTutorialState {
    public:
        WaitState(BattleTutorialMessage* message, float seconds) : message_(message), timeLeft_(seconds) {}
        bool ProcessPhase(BattleScene& scene, BattleTutorialPhase phase, bool& done) override;
        float timeLeft() const { return timeLeft_; }

    private:
        // A touch that began in this frame on a layer, or Act or Cancel pressed for it, is taken (and the
        // touch cancelled).
        static bool TakeNewPress();

        engine::Ref<BattleTutorialMessage> message_;
        bool checkTouches_ = false;
        float timeLeft_;
    };

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    // What the bubble shows; set before it starts.
    void SetLocalizedText(const BattleTutorialMessageData& data) { data_ = data; }
    const BattleTutorialMessageData& data() const { return data_; }
    void Close();
    std::shared_ptr<WaitState> WaitTutorial(float seconds);

    State state() const { return state_; }
    bool isVisible() const { return isVisible_; }

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoTextMesh> textMesh;
    engine::Ref<VoTech::VoSprite> fastForward;
    engine::Ref<GamepadIcon> fastForwardGamepad;

protected:
    void DoDestroy() override;

private:
    void SetOpacity(float value);
    void ApplyInputMode(VoTech::VoInputMode mode);
    void OnInputModeChanged(VoTech::VoInputManager* manager, VoTech::VoInputMode from, VoTech::VoInputMode to);
    engine::Routine Appear();
    engine::Routine Disappear();

    BattleTutorialMessageData data_;
    State state_ = State::Created;
    bool isVisible_ = false;
    engine::WaitHandle appearing_;
    engine::Connection modeListener_;
};

class BattleTutorialMessageCorner : public BattleTutorialMessage {
public:
    void Fields(engine::FieldSet& f) override;

    bool down() const { return down_; }
    virtual void SetDown(bool value);
    bool right() const { return right_; }
    virtual void SetRight(bool value);

    engine::Ref<VoTech::VoSprite> sprite;
    // Objects placed at the bubble's corner, moved with it when it turns.
    std::vector<engine::Ref<engine::Object>> transforms;

private:
    VoTech::VoSprite* picture() const;
    // Mirrors the picture's offset on one axis (0 x, 1 y) and moves the corner's objects to match.
    void Mirror(int axis);

    bool down_ = false;
    bool right_ = false;
};

class BattleTutorialMessageArrow final : public BattleTutorialMessageCorner {
public:
    void Fields(engine::FieldSet& f) override;

    void SetDown(bool value) override;
    void SetRight(bool value) override;
    bool arrowEnabled() const;
    void SetArrowEnabled(bool enabled);

    // Stands over the board point `position` as the world camera shows it, in the interface camera's world.
    void SetupPosition(engine::Vec3 position, engine::Camera* worldCamera, engine::Camera* uiCamera);
    void OnResolutionChange(engine::Vec2 previousResolution, engine::Vec2 newResolution) override;

    engine::Ref<VoTech::VoSprite> arrow;
    engine::Ref<VoTech::PositionPulse> arrowPulse;

private:
    void MirrorArrow(int axis);
    void ApplyPosition();

    engine::Ref<engine::Camera> worldCamera_;
    engine::Ref<engine::Camera> uiCamera_;
    engine::Vec3 originalPos_{0, 0, 0};
};

}  // namespace Kestrava
