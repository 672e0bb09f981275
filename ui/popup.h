// Popup: the base of every modal window (message boxes, questions, settings, cards, the end-of-battle and the
// campaign's windows). Every window lives the same life:
//
//   created     a full-screen modal input layer at the window's depth; OnPreConfigure
//   configuring opacity 0; OnConfigure; waits for the texture and sound managers and the subclass's checks
//   appearing   isReady; OnOpen (buttons are bound here); the dimming fader moves behind it; 0.3 s from
//               scale 0.9 and nearly transparent to scale 1 and opaque
//   shown       OnAppear
//   closing     once only: OnClose (buttons unbound); isFinished; the fader moves away; 0.22 s down to
//               scale 0.88 and transparent
//   destroyed   unless an animation sequence watches it, which destroys it when it lets it go
//
// A window closed while still configuring never appears: its set-up stops, it never touches the fader, and it
// is destroyed without an animation.
//
// The dimming stack (AddFade, RemoveFade) is shared by every window and by screens that are not popups: the
// shared AnimatedFader stands 0.01 behind the most recently pushed live object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "framework/framework_types.h"
#include "render/buttons/touch_layer_area.h"
#include "render/opacity/opacity_controller.h"
#include "render/render_types.h"

namespace VoTech {

class AnimatedFader;

class Popup : public engine::Component {
public:
    static constexpr float FadeOpacity = 0.5f;
    static constexpr float AppearTime = 0.3f;
    static constexpr float DisappearTime = 0.22f;
    static constexpr float AppearStartScale = 0.9f;
    static constexpr float DisappearEndScale = 0.88f;

    void Fields(engine::FieldSet& f) override { f("opacityController", opacityController); }
    // The creation step: counts the window, adds the modal layer, OnPreConfigure, preloads its sprite bundle.
    void Awake() override;
    // Begins the set-up routine.
    void Start() override;
    void OnDestroy() override;

    // The standard close handler (buttons bind it; code passes none). Acts once.
    void Close(VoButtonBase* button = nullptr);
    // Lets go of the sprite bundle it preloaded and destroys the window's object.
    void Destroy();

    // What an animation sequence watching the window reads: finished as soon as closing begins, and the event
    // the window reports (empty in the base).
    bool isFinished() const { return isDone_; }
    const std::string& currentEvent() const { return currentEvent_; }
    // A watched window is not destroyed at the end of its disappear animation; the watcher releases it.
    void SetWatched(bool watched) { watched_ = watched; }
    bool isWatched() const { return watched_; }
    void ReleaseWatched() { Destroy(); }

    bool isReady() const { return isReady_; }
    bool isVisible() const { return isVisible_; }
    bool isAppearing() const { return isAppearing_; }
    // The modal input layer; windows read the touches that land on it.
    VoInputLayer* touchLayer();

    // How many windows exist.
    static std::int32_t popupsCount();

    // The dimming stack. A pushed object stays dimmed until a RemoveFade takes out all its entries; entries of
    // destroyed objects are dropped at the next push or pop.
    static void AddFade(engine::Object* owner);
    static void RemoveFade(engine::Object* owner);
    // The shared fader while one stands; the stack as it is now (tests and debugging).
    static AnimatedFader* fader();
    static std::vector<engine::Object*> fadeStack();

    engine::Ref<VoOpacityController> opacityController;

protected:
    // True while resources of the subclass's own are still loading; a second wait follows with CheckLoading.
    virtual bool CheckResourceLoading() { return false; }
    virtual bool CheckLoading() { return false; }
    virtual void OnPreConfigure() {}
    virtual void OnConfigure() {}
    virtual void OnOpen() {}
    virtual void OnAppear() {}
    virtual void OnClose() {}

    std::string currentEvent_;
    bool isReady_ = false;

private:
    engine::Routine SetUp();
    engine::Routine Appear();
    engine::Routine Disappear();
    void SetWindowOpacity(float value);

    engine::Ref<TouchLayerArea> touchLayerArea_;
    engine::WaitHandle setUp_;
    engine::WaitHandle appear_;
    bool counted_ = false;
    bool isDone_ = false;
    bool isAppearing_ = false;
    bool isVisible_ = false;
    bool appearBegun_ = false;
    bool watched_ = false;
    bool requireTextureUnload_ = false;
};

}  // namespace VoTech
