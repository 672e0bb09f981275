// The demo's input and sound.
#include "examples/tap_demo.h"

#include <cmath>
#include <sstream>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"

namespace Kestrava::Examples {

void TapResponder::Update() {
    engine::Input* input = engine::Input::instance();
    if (!input) return;
    const auto frame = engine::Engine::current().time().frameCount;
    for (const engine::Touch& t : input->touches()) {
        // Only the end of a touch counts, so a held or dragged finger is one tap, placed where it
        // lifts.
        if (t.phase != engine::TouchPhase::Ended) continue;
        ++taps;
        std::ostringstream line;
        line << "tap at " << std::lround(t.position.x) << ", " << std::lround(t.position.y) << " in frame " << frame;
        engine::Log::Info(line.str());
        // The sound is optional: an object without an AudioSource still counts and logs its taps.
        if (auto* source = object()->GetComponent<engine::AudioSource>()) source->Play();
        engine::Camera* camera = engine::Camera::main();
        if (engine::Object* o = follow.get(); o && camera) {
            // Only x and y come from the tap; the object keeps its own z, and so its depth in the
            // scene. When several touches end in one frame, the last one decides the position.
            engine::Vec3 at = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
            o->transform().SetPosition({at.x, at.y, o->transform().position().z});
        }
    }
    // The back key is reported on release, the pad button on press.
    if (input->GetKeyUp(engine::kBackKey)) engine::Log::Info("back key in frame " + std::to_string(frame));
    // Pads are checked separately and numbered from 0, so two pressed in the same frame give two
    // log lines.
    for (int slot = 0; slot < input->padCount(); ++slot)
        if (input->pad(slot)->GetButtonDown(engine::PadButton::Act))
            engine::Log::Info("pad " + std::to_string(slot) + " Act in frame " + std::to_string(frame));
}

void RegisterTapDemo() {
    engine::RegisterAudioComponents();
    engine::ComponentRegistry::Register<TapResponder>("TapResponder");
}

}  // namespace Kestrava::Examples
