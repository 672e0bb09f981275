// Particle effect references tied to the opacity tree.
#include "render/particles/particle_reference.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {

// Resolves one of three kinds of reference into a list of particle systems and drives them from
// two flags: playing_, what was asked for, and effectivePlaying_, what was asked for and is
// visible. Loading is lazy: Start or the first request runs Load, which uses a scene object in
// place or makes a copy, gathers the parts and sets their state. After that, requests and opacity
// changes meet in the virtual PlayInternal, StopInternal and ClearInternal, which a derived class
// extends to further parts.
void ParticleReference::Fields(engine::FieldSet& f) {
    if (f.reading()) {
        const nlohmann::json& node = f.node();
        if (auto it = node.find("reference"); it != node.end()) {
            // The shape of the node picks the target: a string or an object with "object" is a
            // template, one with "component" a component, and what remains a scene object.
            // "object" is tested first, so it wins when both keys are present.
            if (it->is_string() || (it->is_object() && it->contains("object"))) f("reference", referenceTemplate);
            else if (it->is_object() && it->contains("component")) f("reference", referenceComponent);
            else f("reference", referenceObject);
        }
    } else if (!referenceTemplate.empty()) {
        f("reference", referenceTemplate);
    } else if (referenceComponent.assigned()) {
        f("reference", referenceComponent);
    } else {
        f("reference", referenceObject);
    }
    f("offset", offset)("playOnAwake", playOnAwake)("opacityController", opacityController);
}

void ParticleReference::SetReference(engine::Object* sceneObjectOrTemplate) {
    referenceObject = sceneObjectOrTemplate;
    // The other two are emptied because Load and Fields test the kinds in a fixed order: a
    // template left behind would win over the object set here.
    referenceComponent.reset();
    referenceTemplate = {};
}

void ParticleReference::SetReference(engine::Component* particleSystem) {
    referenceComponent = particleSystem;
    referenceObject.reset();
    referenceTemplate = {};
}

void ParticleReference::SetReference(engine::Template objectTemplate) {
    referenceTemplate = std::move(objectTemplate);
    referenceObject.reset();
    referenceComponent.reset();
}

void ParticleReference::Start() {
    if (!objectsLoaded_) Load();
}

void ParticleReference::OnDestroy() {
    objectsLoaded_ = false;
    if (VoOpacityController* controller = opacityController.get()) controller->Unregister(this);
}

bool ParticleReference::EnsureLoaded() {
    if (!objectsLoaded_) Load();
    return objectsLoaded_;
}

void ParticleReference::Load() {
    const bool isTemplate = !referenceTemplate.empty();
    engine::Object* sceneObject = nullptr;
    engine::Component* component = nullptr;
    bool isGo = true;
    if (!isTemplate) {
        if (engine::Object* o = referenceObject.get()) {
            sceneObject = o;
        } else if (engine::Component* c = referenceComponent.get()) {
            component = c;
            sceneObject = c->object();
            isGo = false;
        }
        // Returning with objectsLoaded_ still false lets a later request try again, once the
        // reference can be resolved.
        if (!sceneObject) return;
    }

    // The controller's push only sets the visibility here: the effect is not marked loaded yet.
    if (VoOpacityController* controller = opacityController.get()) opacityConnection_ = controller->Connect(this);
    objectsLoaded_ = true;
    playing_ = playOnAwake;
    // With playOnAwake set and the controller at 0.4, playing_ becomes true and effectivePlaying_
    // false: the request is kept while the effect stays stopped.
    effectivePlaying_ = playOnAwake && visible_;

    // An object that has a parent or is active is used in place. A parentless inactive one serves
    // as a pattern and is copied like a template; for a real template sceneObject is null, which
    // also leads to the copy.
    if (sceneObject && (sceneObject->parent() || sceneObject->activeInHierarchy())) {
        effectObject_ = sceneObject;
        LoadObjects(isGo, sceneObject, component);
        LoadSetPlaying();
        return;
    }

    engine::Component* copiedComponent = nullptr;
    // When no copy can be made, LoadObjects gets null and leaves the lists empty. The effect still
    // counts as loaded, so the copy is not tried again by later requests.
    engine::Object* copy = MakeCopy(sceneObject, copiedComponent);
    effectObject_ = copy;
    if (copy) {
        copy->SetLayer(object()->layer());
        // Switched on before its parts are gathered and set, so that its own start-up (a system that plays on
        // awake) cannot undo what the reference decides.
        if (!copy->activeSelf()) copy->SetActive(true);
    }
    LoadObjects(isGo, copy, copiedComponent);
    LoadSetPlaying();
}

engine::Object* ParticleReference::MakeCopy(engine::Object* sceneObject, engine::Component*& copiedComponent) {
    engine::Engine& engine = engine::Engine::current();
    // The offset is added as it stands, not turned by this object's rotation: (1, 0, 0) shifts the
    // copy along x however the object is turned.
    const engine::Vec3 position = transform().position() + offset;
    engine::Object* copy = nullptr;
    if (!referenceTemplate.empty()) copy = engine.Instantiate(referenceTemplate, position, object());
    else if (sceneObject) copy = engine.Instantiate(*sceneObject, position, object());
    if (!copy) return nullptr;
    // Under this object with no turn of its own, it has this object's rotation.
    copy->transform().SetLocalRotation(0);
    if (engine::Component* original = referenceComponent.get(); original && referenceTemplate.empty()) {
        // The copied component is found by position: if the original is component 2 of its object,
        // component 2 of the copy is taken. A negative index gives null, and LoadObjects then
        // finds no part.
        const int index = sceneObject->IndexOf(original);
        copiedComponent = index >= 0 ? copy->component(static_cast<std::size_t>(index)) : nullptr;
    }
    return copy;
}

void ParticleReference::LoadObjects(bool isGo, engine::Object* go, engine::Component* obj) {
    particles_.clear();
    if (isGo) {
        if (go) particles_ = FindParts<engine::ParticleSystem>(*go);
    } else if (auto* system = dynamic_cast<engine::ParticleSystem*>(obj)) {
        particles_.emplace_back(system);
    }
}

void ParticleReference::LoadSetPlaying() {
    for (auto it = particles_.rbegin(); it != particles_.rend(); ++it) {
        engine::ParticleSystem* system = it->get();
        // A system whose own playOnAwake agrees is left to its own start-up. One with playOnAwake
        // true while effectivePlaying_ is false gets Stop(), and the reverse case gets Play().
        if (!system || system->playOnAwake == effectivePlaying_) continue;
        if (effectivePlaying_) system->Play();
        else system->Stop();
    }
}

void ParticleReference::PlayInternal() {
    if (!effectivePlaying_) return;
    for (auto it = particles_.rbegin(); it != particles_.rend(); ++it) {
        engine::ParticleSystem* system = it->get();
        if (!system) continue;
        // Only a system that is not playing gets this tiny step before Play(); one that is already
        // playing carries on without it.
        if (!system->isPlaying()) system->Simulate(0.00001f, true, true);
        system->Play();
    }
}

void ParticleReference::StopInternal() {
    for (auto it = particles_.rbegin(); it != particles_.rend(); ++it)
        if (engine::ParticleSystem* system = it->get()) system->Stop();
}

void ParticleReference::ClearInternal() {
    for (auto it = particles_.rbegin(); it != particles_.rend(); ++it)
        if (engine::ParticleSystem* system = it->get()) system->Clear();
}

// A looping system counts even with no particles left. Otherwise a loop stopped by a fade would be
// taken for a finished effect, and its request would be dropped before the controller returned to
// 1.
bool ParticleReference::IsAliveOrLoop() {
    for (const auto& ref : particles_)
        if (engine::ParticleSystem* system = ref.get(); system && (system->loop || system->IsAlive())) return true;
    return false;
}

// Each request loads first: loading takes its state from playOnAwake, and the request must come after it.
void ParticleReference::Play() {
    const bool loaded = EnsureLoaded();
    playing_ = true;
    effectivePlaying_ = visible_;
    if (loaded) PlayInternal();
}

void ParticleReference::Stop() {
    const bool loaded = EnsureLoaded();
    playing_ = false;
    effectivePlaying_ = false;
    if (loaded) StopInternal();
}

void ParticleReference::Clear() {
    // Emission ends too: a cleared effect that went on emitting would count as not playing and so no longer
    // answer to the opacity tree. Only the particle systems stop; trails stay as they are.
    if (EnsureLoaded()) {
        // The qualified name bypasses virtual dispatch, so an override that also switches trails
        // off does not run.
        ParticleReference::StopInternal();
        ClearInternal();
    }
    playing_ = false;
    effectivePlaying_ = false;
}

bool ParticleReference::IsAlive() {
    // Even this query can load the effect, and so make a copy; it answers false when nothing can
    // be loaded.
    if (!EnsureLoaded()) return false;
    for (const auto& ref : particles_)
        if (engine::ParticleSystem* system = ref.get(); system && system->IsAlive()) return true;
    return false;
}

void ParticleReference::SetStartColor(engine::Color32 color) {
    if (!EnsureLoaded()) return;
    // The float divisor keeps fractions: a channel of 51 becomes 0.2 and 255 becomes 1. The colour
    // is not stored, so it reaches just the systems loaded by now.
    const engine::Color c{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    for (const auto& ref : particles_)
        if (engine::ParticleSystem* system = ref.get()) system->startColor = c;
}

const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleReference::particles() {
    EnsureLoaded();
    return particles_;
}

void ParticleReference::ControllerOpacityChanged(float value) {
    // Anything short of 1 counts as hidden, even 0.99. This is stored before the loaded test so
    // that Load can start from the right visibility.
    visible_ = value >= 1;
    if (!objectsLoaded_) return;
    bool p = playing_;
    if (p) {
        if (IsAliveOrLoop()) {
            p = visible_;
        } else {
            // The effect has run out by itself: it is forgotten.
            StopInternal();
            ClearInternal();
            // Dropping the request keeps a later return to full opacity from starting a finished
            // burst again.
            playing_ = false;
            p = false;
        }
    }
    // Acting on a change alone keeps repeated values, such as 0.8 then 0.6 during a fade, from
    // stopping the systems again.
    if (p != effectivePlaying_) {
        effectivePlaying_ = p;
        if (p) {
            PlayInternal();
            shouldClear_ = false;
        } else {
            StopInternal();
            shouldClear_ = true;
        }
    }
    // Hiding takes two stages. For a playing loop, 0.5 stops emission and sets shouldClear_, and 0
    // then removes the particles; a jump from 1 to 0 does both in one call. Going back to 1 before
    // 0 cancels the clearing.
    if (value <= 0 && shouldClear_) {
        ClearInternal();
        shouldClear_ = false;
    }
}

}  // namespace VoTech
