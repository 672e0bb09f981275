// The demo's input layers and music.
#include "examples/layer_demo.h"

#include <cmath>
#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/input/vo_input_manager.h"
#include "framework/sound/vo_sound_manager.h"

namespace Kestrava::Examples {

void DemoTouchLayer::Start() {
    VoTech::VoInputManager* manager = VoTech::VoInputManager::current();
    if (!manager) return;
    // The depth is read once, here. Moving the object along z later does not move its layer, while
    // the check below follows it in x and y.
    VoTech::VoInputLayer* layer = manager->CreateLayer(transform().position().z, engine::Camera::main());
    engine::Ref<engine::Object> self = object();
    // Captures a reference to the object instead of `this`, so the check answers false once the
    // object is gone. Half the size is copied, so later changes to `size` have no effect. At x 200
    // with width 100 it accepts 150 to 250, edges included.
    layer->AreaCheckDelegate = [self, half = size / 2](engine::Vec3 p) {
        const engine::Object* o = self.get();
        if (!o) return false;
        const engine::Vec3 at = o->transform().position();
        return std::fabs(p.x - at.x) <= half.x && std::fabs(p.y - at.y) <= half.y;
    };
    layer_ = layer;
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) tapSound_ = sounds->RequestSound(sound);
}

void DemoTouchLayer::Update() {
    VoTech::VoInputLayer* layer = layer_.get();
    if (!layer) return;
    // Follows one touch at a time: others that begin while it is held are passed over.
    if (!held_)
        for (VoTech::VoTouchInfo* t : layer->Touches())
            if (t->State() == VoTech::VoTouchState::Began) {
                // Retained because it is followed over several frames; it is released once, either
                // when the touch ends or in OnDestroy.
                held_ = t->Retain();
                break;
            }
    VoTech::VoTouchInfo* t = held_.get();
    if (!t) return;
    const VoTech::VoTouchState state = t->State();
    const engine::Vec2 at = t->Position();
    // Only the start and the end count, so a finger that slides off and comes back before lifting
    // still taps. The check ignores z, hence the 0.
    if (state == VoTech::VoTouchState::Ended && layer->AreaCheckDelegate({at.x, at.y, 0})) {
        ++taps;
        std::ostringstream line;
        line << "tap on " << object()->name() << " at " << std::lround(at.x) << ", " << std::lround(at.y);
        engine::Log::Info(line.str());
        if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->PlaySound(tapSound_);
    }
    // A cancelled touch is let go without counting as a tap.
    if (state == VoTech::VoTouchState::Ended || state == VoTech::VoTouchState::Canceled) {
        t->Release();
        held_.reset();
    }
}

void DemoTouchLayer::OnDestroy() {
    // A touch may still be held when the object goes, so its retain is given back here.
    if (VoTech::VoTouchInfo* t = held_.get()) t->Release();
    held_.reset();
    VoTech::VoInputManager::ReleaseLayer(layer_.get());
    layer_.reset();
    if (tapSound_)
        if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->ReleaseSound(tapSound_);
    tapSound_.reset();
}

void DemoMusic::Start() { StartRoutine(Play(), "Play"); }

engine::Routine DemoMusic::Play() {
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    if (!sounds) co_return;
    sounds->PlayMusic(first, true);
    engine::Log::Info("music: " + first + " fading in");
    // Waits on the manager's own fade state, so `hold` counts from full fade-in, not from the
    // start of the music.
    co_yield engine::WaitUntil{[sounds] { return !sounds->isFadingIn(); }};
    engine::Log::Info("music: " + first + " faded in");
    co_yield engine::WaitSeconds{hold};
    // Must be taken before the next PlayMusic, after which music() stands for the new theme and
    // the old one's fade could not be watched.
    engine::Ref<engine::AudioSource> old = sounds->music();
    sounds->PlayMusic(second, true);
    engine::Log::Info("music: cross-fading to " + second);
    // A source that has been destroyed counts as faded out, so the routine cannot wait forever on
    // it.
    co_yield engine::WaitUntil{[old] { return !old || !old->isPlaying(); }};
    std::ostringstream line;
    engine::AudioSource* now = sounds->music();
    line << "music: " << first << " faded out, " << second << " at volume " << (now ? now->volume() : 0.0f);
    engine::Log::Info(line.str());
}

void RegisterLayerDemo() {
    engine::ComponentRegistry::Register<DemoTouchLayer>("DemoTouchLayer");
    engine::ComponentRegistry::Register<DemoMusic>("DemoMusic");
}

}  // namespace Kestrava::Examples
