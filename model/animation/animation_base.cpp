// Playable copies of stored animation templates.
#include "model/animation/animation_base.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Kestrava {

AnimationBase* AnimationBase::GetAnimation(AnimationBase* component, bool& instantiated) {
    instantiated = false;
    if (!component || !component->object()) return nullptr;
    engine::Object* original = component->object();
    if (original->activeInHierarchy()) return component;

    // The copy's component is the one at the same place among the animation components of its object
    // (components of unregistered types are not copied, so plain indexes could differ).
    const std::vector<AnimationBase*> kinds = original->GetComponents<AnimationBase>();
    std::size_t place = 0;
    while (place < kinds.size() && kinds[place] != component) ++place;

    engine::Object* copy = engine::Engine::current().Instantiate(*original, original->transform().position());
    if (!copy) return nullptr;
    if (!copy->activeSelf()) copy->SetActive(true);
    const std::vector<AnimationBase*> copied = copy->GetComponents<AnimationBase>();
    if (place >= copied.size()) {
        engine::Log::Error("the animation template " + original->name() + " could not be copied");
        engine::Destroy(copy);
        return nullptr;
    }
    instantiated = true;
    return copied[place];
}

}  // namespace Kestrava
