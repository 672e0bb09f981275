// ParticleReference: plays, stops and clears a particle effect without caring where it comes from: a scene
// object, an object template (copied under this component on first use) or a single particle system. The
// effect follows the opacity tree: it plays only while its controller is fully opaque, stops emitting as soon
// as the controller fades, and loses its particles when the controller reaches 0.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/particle_system.h"
#include "render/opacity/opacity_controllable.h"
#include "render/render_types.h"

namespace VoTech {

class ParticleReference : public engine::Component, public IVoOpacityControllable {
public:
    // "reference": a template path or {"object": {...}} (an object template), {"ref": "Path"} (a scene object)
    // or {"ref": "Path", "component": "ParticleSystem"} (one particle system); "offset", "playOnAwake",
    // "opacityController".
    void Fields(engine::FieldSet& f) override;
    // Loads the effect unless it is loaded.
    void Start() override;
    // Marks the effect unloaded and leaves a live controller.
    void OnDestroy() override;

    // What the reference names; each replaces the others (before the effect is loaded).
    void SetReference(engine::Object* sceneObjectOrTemplate);
    void SetReference(engine::Component* particleSystem);
    void SetReference(engine::Template objectTemplate);

    // Requests play; the effect starts at once when the controller is fully opaque, else when it gets there.
    void Play();
    // Ends the request; particles already emitted live out their lifetime.
    void Stop();
    // Ends the request and removes every particle at once.
    void Clear();
    // Any live particle system still has particles or is emitting.
    bool IsAlive();
    // The start colour of every particle system (each channel divided by 255).
    void SetStartColor(engine::Color32 color);
    // The loaded particle systems.
    const std::vector<engine::Ref<engine::ParticleSystem>>& particles();

    // The controller's effective opacity has become `value`.
    void ControllerOpacityChanged(float value) override;

    bool objectsLoaded() const { return objectsLoaded_; }
    bool playing() const { return playing_; }
    bool effectivePlaying() const { return effectivePlaying_; }
    bool visible() const { return visible_; }
    bool shouldClear() const { return shouldClear_; }
    // The effect's scene object once loaded: the referenced one, or the copy of a template.
    engine::Object* effectObject() const { return effectObject_.get(); }

    engine::Ref<engine::Object> referenceObject;
    engine::Ref<engine::Component> referenceComponent;
    engine::Template referenceTemplate;
    engine::Vec3 offset{0, 0, 0};
    bool playOnAwake = false;
    engine::Ref<VoOpacityController> opacityController;

protected:
    // Loads the effect when it is not loaded; false when it still is not.
    bool EnsureLoaded();
    // Finds the effect's parts: with isGo, every particle system of `go` and of its active descendants;
    // otherwise `obj` when it is a live particle system.
    virtual void LoadObjects(bool isGo, engine::Object* go, engine::Component* obj);
    // Brings the loaded systems to the requested state where their own play-on-awake differs.
    virtual void LoadSetPlaying();
    virtual void PlayInternal();
    virtual void StopInternal();
    virtual void ClearInternal();
    virtual bool IsAliveOrLoop();

    // Components of a type on `root` and on its descendants that are active themselves, depth first (the
    // root is taken whatever its own state, since a copied template is switched on after it is searched).
    template <class T>
    static std::vector<engine::Ref<T>> FindParts(engine::Object& root);

    std::vector<engine::Ref<engine::ParticleSystem>> particles_;
    bool effectivePlaying_ = false;

private:
    void Load();
    engine::Object* MakeCopy(engine::Object* sceneObject, engine::Component*& copiedComponent);

    bool objectsLoaded_ = false;
    bool playing_ = false;
    bool visible_ = true;
    bool shouldClear_ = false;
    engine::Ref<engine::Object> effectObject_;
    // The registration with the opacity controller, ended when this is destroyed, awake or not.
    engine::Connection opacityConnection_;
};

template <class T>
std::vector<engine::Ref<T>> ParticleReference::FindParts(engine::Object& root) {
    std::vector<engine::Ref<T>> out;
    auto walk = [&out](auto& self, const engine::Object& o) -> void {
        for (T* part : o.GetComponents<T>()) out.emplace_back(part);
        for (std::size_t i = 0; i < o.childCount(); ++i)
            if (engine::Object* c = o.child(i); c->activeSelf()) self(self, *c);
    };
    walk(walk, root);
    return out;
}

}  // namespace VoTech
