/*
 * Swings an object along x on a sine wave, logs timed reports from a routine, and gathers the
 * registration of the demo components into one call. Swinger keeps its starting place in Start and
 * offsets from it in each Update. Reporter does all its work in the one routine that its Start
 * launches. The examples' main hands RegisterComponents to the program runner.
 */
#include "examples/demo_components.h"
#include "examples/render_demo.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "examples/board_demo.h"
#include "examples/button_demo.h"
#include "examples/creature_demo.h"
#include "examples/exchange_demo.h"
#include "examples/fading_picture.h"
#include "examples/layer_demo.h"
#include "examples/popups_demo.h"
#include "examples/quads_demo.h"
#include "examples/save_slot_demo.h"
#include "examples/settings_demo.h"
#include "examples/sprite_demo.h"
#include "examples/tap_demo.h"
#include "examples/text_demo.h"
#include "examples/treasure_demo.h"
#include "examples/volley_demo.h"

namespace Kestrava::Examples {

void Swinger::Start() { origin_ = transform().localPosition(); }

void Swinger::Update() {
    // A period of zero would divide by zero below; zero or less leaves the object still.
    if (period <= 0) return;
    phase_ += engine::Engine::current().time().deltaTime / period;
    // Keeps only the fraction, so 1.05 becomes 0.05 and the phase does not lose float precision as
    // time goes on.
    phase_ -= std::floor(phase_);
    float offset = amplitude * std::sin(2 * std::numbers::pi_v<float> * phase_);
    // Offsets from the stored origin, so rounding errors never pile up.
    transform().SetLocalPosition({origin_.x + offset, origin_.y, origin_.z});
}

void Reporter::Start() { StartRoutine(Report(), "Report"); }

engine::Routine Reporter::Report() {
    for (int i = 1; i <= count; ++i) {
        // The wait comes first: with the defaults, lines appear after about 0.5, 1.0 and 1.5
        // seconds.
        co_yield engine::WaitSeconds{interval};
        std::ostringstream line;
        line << "report " << i << "/" << count << " at frame " << engine::Engine::current().time().frameCount;
        if (engine::Object* o = watch.get()) line << ": " << o->name() << " x=" << o->transform().position().x;
        engine::Log::Info(line.str());
    }
}

void RegisterComponents() {
    engine::ComponentRegistry::Register<Swinger>("Swinger");
    engine::ComponentRegistry::Register<Reporter>("Reporter");
    RegisterRenderDemo();
    RegisterTapDemo();
    RegisterFadingDemo();
    RegisterTextDemo();
    RegisterLayerDemo();
    RegisterQuadsDemo();
    RegisterSpriteDemo();
    RegisterButtonDemo();
    RegisterPopupsDemo();
    RegisterBoardDemo();
    RegisterVolleyDemo();
    RegisterExchangeDemo();
    RegisterTreasureDemo();
    RegisterSaveSlotDemo();
    RegisterSettingsDemo();
    RegisterCreatureDemo();
}

}  // namespace Kestrava::Examples
