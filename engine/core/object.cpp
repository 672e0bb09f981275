/*
 * Keeps the tree of scene objects and tells the engine when an object's effective active state
 * changes. Each object is owned through a unique_ptr by its parent or, for a root, by its scene,
 * and Detach, AdoptChild and AddRoot pass that ownership along. Changes to flags and links come
 * first, then the cached active state is refreshed, and only then is the engine called, so
 * callbacks see a finished tree. Components are attached, messaged and asked for routines here,
 * while destruction is handed to the engine.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_builder.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) {
        components_.pop_back();
        // Lookups cached against componentsVersion() must not outlive the component just removed.
        ++componentsVersion_;
    }
}

Object* Object::Create(std::string name, Object* parent) {
    Engine& engine = Engine::current();
    // make_unique cannot reach the private constructor. Ownership moves to the parent or scene
    // below, so the returned pointer is only borrowed.
    std::unique_ptr<Object> owned(new Object(std::move(name)));
    Object* object = owned.get();
    if (parent) {
        object->layer_ = parent->layer();
        parent->AdoptChild(std::move(owned));
    } else {
        engine.constructionScene()->AddRoot(std::move(owned));
    }
    return object;
}

void Object::RefreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged value means nothing below can change either, so the walk stops here. A child
    // whose own flag is off also stops it, since it stays inactive whatever its parent does.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    RefreshActiveInHierarchy();
    // Under an inactive parent the object stays inactive in effect, so only the flag is stored and
    // the engine has nothing to do.
    if (!parentActive || destroying_) return;
    Engine& engine = Engine::current();
    if (active) engine.Activate(this);
    else engine.Deactivate(this);
}

Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
    // Null for an object whose topmost ancestor has been detached from its scene.
    return o->scene_;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    std::size_t start = 0;
    // For "a/b", start goes 0, 2, 4 and the loop ends as 4 passes the size of 3. An empty path, or
    // a trailing slash, looks for a child with an empty name. Inactive children are found too.
    while (at && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        const Object* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == segment) {
                next = c.get();
                break;
            }
        at = next;
        start = end + 1;
    }
    return const_cast<Object*>(at);
}

int Object::siblingIndex() const {
    // An object with neither parent nor scene searches its own children, where it cannot be, and
    // so gets -1.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// An object counts as its own child here, which is what makes SetParent refuse to put an object
// under itself.
bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::unique_ptr<Object> Object::Detach() {
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        // Moved out before the erase, which would otherwise destroy the object with its list
        // entry.
        std::unique_ptr<Object> owned = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
        RefreshActiveInHierarchy();
        return owned;
    }
    if (scene_) {
        Scene* s = scene_;
        scene_ = nullptr;
        return s->RemoveRoot(this);
    }
    return nullptr;
}

void Object::AdoptChild(std::unique_ptr<Object> child) {
    // The parent must be set before the refresh, which reads the parent's active state.
    child->parent_ = this;
    child->scene_ = nullptr;
    child->RefreshActiveInHierarchy();
    children_.push_back(std::move(child));
}

void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent " + name_ + " under its own descendant " + parent->name_);
        return;
    }
    // Position, active state and scene are read before Detach, because they depend on the links it
    // cuts.
    Vec3 world = transform_.position();
    bool wasActive = activeInHierarchy();
    Scene* scene = this->scene();
    std::unique_ptr<Object> owned = Detach();
    if (!owned) return;
    if (parent) parent->AdoptChild(std::move(owned));
    else (scene ? scene : Engine::current().constructionScene())->AddRoot(std::move(owned));
    if (keepWorld) transform_.SetPosition(world);
    bool nowActive = activeInHierarchy();
    // Only the net change counts. Moving from one inactive parent to another makes the object
    // briefly active while detached, but both readings here are false and the engine is not
    // called.
    if (wasActive != nowActive && !destroying_) {
        if (nowActive) Engine::current().Activate(this);
        else Engine::current().Deactivate(this);
    }
}

Component* Object::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before Register and Awake, so both can reach the owning object.
    c->object_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    Engine& engine = Engine::current();
    engine.Register(c);
    if (!engine.builder_->building() && activeInHierarchy() && !destroying_) {
        c->awake_ = true;
        Guarded([c] { c->Awake(); });
        // Asked again because Awake may have disabled or destroyed the component or deactivated
        // the object. An exception in Awake is logged and does not keep the component from being
        // enabled.
        if (c->enabled_ && !c->destroying_ && c->object_->activeInHierarchy()) engine.EnableComponent(c);
    }
    return c;
}

int Object::IndexOf(const Component* component) const {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == component) return static_cast<int>(i);
    return -1;
}

bool Object::SendMessage(std::string_view name, const std::any& argument) {
    bool answered = false;
    // Walk by index with a liveness check: a handler may add or destroy components.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(components_.size());
    for (auto& c : components_) receivers.emplace_back(c.get());
    // Components added by a handler are not in the list and miss this message. The |= has no short
    // cut, so an answer does not stop the remaining receivers.
    for (auto& r : receivers)
        if (Component* c = r.get(); c && !c->destroying()) answered |= c->HandleMessage(name, argument);
    return answered;
}

bool Object::SendMessageUp(std::string_view name, const std::any& argument) {
    bool answered = false;
    Ref<Object> at(this);
    while (Object* o = at.get()) {
        answered |= o->SendMessage(name, argument);
        at = o->parent_;
    }
    return answered;
}

WaitHandle Object::StartRoutine(std::string_view name, const std::any& argument) {
    // Only the first component that knows the name starts it, while the stop methods below reach
    // every component.
    for (auto& c : components_)
        if (c->HasRoutine(name)) return c->StartRoutine(name, argument);
    Log::Warning("no routine " + std::string(name) + " on " + name_);
    return {};
}

void Object::StopRoutine(std::string_view name) {
    for (auto& c : components_) c->StopRoutine(name);
}

void Object::StopAllRoutines() {
    for (auto& c : components_) c->StopAllRoutines();
}

void Destroy(Object* object) {
    // Null is ignored, and so are requests during shutdown.
    if (object && !Engine::shuttingDown()) Engine::current().QueueDestroy(object);
}
void Destroy(Component* component) {
    if (component && !Engine::shuttingDown()) Engine::current().QueueDestroy(component);
}
void DestroyAtOnce(Object* object) {
    if (object && Engine::instance()) Engine::current().DestroyNow(object);
}
void DestroyAtOnce(Component* component) {
    if (component && Engine::instance()) Engine::current().DestroyNow(component);
}

}  // namespace engine
