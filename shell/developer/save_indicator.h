// SaveIndicator: a persistent badge that tells the player the game is saving. Shown, it plays its "Appear"
// trigger and hides itself ("Disappear") after 1.4 s of real time, whatever the game's time scale; a save is
// worth showing again (CanSave) once it has stood for 0.7 s. While the save manager's writes keep failing it
// shows its failure look (the badge's "Failed" child, and the indicator stays up), until a write succeeds.
// The game makes it as its services start.
#pragma once

#include <string_view>

#include "engine/core/instance.h"
#include "engine/graphics/clip_players.h"
#include "framework/singleton_behaviour.h"
#include "render/opacity/opacity_controller.h"

namespace Kestrava {

class SaveIndicator final : public VoTech::GlobalSingletonBehaviour<SaveIndicator> {
public:
    static constexpr std::string_view TemplatePath = "SaveIndicator";
    static constexpr float ShowTime = 1.4f;
    static constexpr float SaveTime = 0.7f;

    void Update() override;

    void ShowIndicator();
    void HideIndicator();
    void ResetTimer() { time_ = 0; }
    bool CanSave() const { return time_ > SaveTime; }

    bool shown() const { return shown_; }
    bool showsFailure() const { return failing_; }
    float time() const { return time_; }
    engine::Object* indicator() const { return indicator_.get(); }

protected:
    void DoAwake() override;

private:
    engine::Ref<engine::Object> indicator_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<VoTech::VoOpacityController> failedLook_;
    bool failing_ = false;
    float time_ = 0;
    bool shown_ = false;
};

}  // namespace Kestrava
