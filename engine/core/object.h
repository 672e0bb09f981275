// Scene objects: a name, an active flag, a transform, a parent, children, a layer and components.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/core_types.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class Object final : public Instance {
public:
    // A new active object at the origin: under the parent (and on its layer) when one is given, else a root
    // of the scene that is being built or of the active scene, on layer 0.
    static Object* Create(std::string name, Object* parent = nullptr);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return active_; }
    // Active itself and under active parents; kept current as flags and parents change.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    Scene* scene() const;
    Object* root();
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // The first direct child with this name; a path "a/b/c" walks down.
    Object* Find(std::string_view path) const;
    int siblingIndex() const;
    // Moves the object under a new parent (null: a root of its scene). With keepWorld the world position
    // stays where it was; otherwise the local values stay.
    void SetParent(Object* parent, bool keepWorld = true);
    bool IsChildOf(const Object* ancestor) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    Component* Attach(std::unique_ptr<Component> component);

    std::size_t componentCount() const { return components_.size(); }
    Component* component(std::size_t index) const {
        return index < components_.size() ? components_[index].get() : nullptr;
    }
    int IndexOf(const Component* component) const;
    // Changes whenever a component is added or taken away, so that what was found among them can be kept.
    std::uint64_t componentsVersion() const { return componentsVersion_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying()) out.push_back(t);
        return out;
    }
    // Depth first from this object, children in order. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& c : children_)
            if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then up through its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Calls the named handler of every component of this object (no receiver required); true if any answered.
    bool SendMessage(std::string_view name, const std::any& argument = {});
    // The same on this object, then on each parent in turn.
    bool SendMessageUp(std::string_view name, const std::any& argument = {});

    // Starts the first routine registered under this name by one of this object's components.
    WaitHandle StartRoutine(std::string_view name, const std::any& argument = {});
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

private:
    friend class Engine;
    friend class Scene;
    friend class SceneBuilder;
    friend class Component;
    explicit Object(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroying()) out.push_back(t);
        for (auto& c : children_) c->CollectInChildren(out, includeInactive);
    }

    std::unique_ptr<Object> Detach();
    void AdoptChild(std::unique_ptr<Object> child);
    // Works out activeInHierarchy() anew after the flag or the parent changed, and for the children it changes.
    void RefreshActiveInHierarchy();

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dying_ = false;
    std::uint64_t componentsVersion_ = 0;
    Transform transform_{this};
    Object* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Queues the destruction to the end of the frame; a second call does nothing.
void Destroy(Object* object);
void Destroy(Component* component);
// Destroys at once. Not from inside a callback of the object itself: use Destroy there.
void DestroyAtOnce(Object* object);
void DestroyAtOnce(Component* component);

}  // namespace engine
