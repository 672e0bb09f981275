// The floating text.
#include "ui/fly_out.h"

#include "engine/core/object.h"
#include "framework/time/time_controller.h"
#include "framework/time/time_manager.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

// Raises an object while fading it out, then destroys it. Start fetches the Gui time controller,
// and Update takes its step from it to advance age, opacity and height; without a controller the
// step is 0.
void FlyOut::Fields(engine::FieldSet& f) { f("time", time)("speed", speed)("opacityController", opacityController); }

void FlyOut::Start() { time_ = TimeManager::current()->GetController(TimeGroup::Gui); }

void FlyOut::Update() {
    const float dt = time_ ? time_->dt() : 0;
    timeElapsed_ += dt;
    if (time <= timeElapsed_) {
        engine::Destroy(object());
        return;
    }
    // With time 2 and 0.5 s elapsed, the opacity is 0.75.
    SetOpacity(1 - timeElapsed_ / time);
    engine::Vec3 p = transform().localPosition();
    p.y += dt * speed;
    transform().SetLocalPosition(p);
    travelled_ += dt * speed;
}

void FlyOut::SetOpacity(float opacity) {
    if (VoOpacityController* o = opacityController.get()) o->SetOpacity(opacity);
}

}  // namespace VoTech
