#include "engine/core/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// ---- Transform

Object* Transform::parent() const { return owner_->parent(); }

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vec2 p = Rotate(scaled, localRotation_) + localPosition_.xy();
    Vec3 out{p.x, p.y, localPosition_.z + local.z * localScale_.z};
    if (Object* up = parent()) return up->transform().TransformPoint(out);
    return out;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = world;
    if (Object* up = parent()) inParent = up->transform().InverseTransformPoint(world);
    Vec2 p = Rotate(inParent.xy() - localPosition_.xy(), -localRotation_);
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {divide(p.x, localScale_.x), divide(p.y, localScale_.y), divide(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
    if (Object* up = parent()) return up->transform().TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    if (Object* up = parent()) localPosition_ = up->transform().InverseTransformPoint(world);
    else localPosition_ = world;
}

float Transform::rotation() const {
    float r = localRotation_;
    for (Object* up = parent(); up; up = up->parent()) r += up->transform().localRotation_;
    return r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Object* up = parent(); up; up = up->parent()) {
        Vec3 u = up->transform().localScale_;
        s = {s.x * u.x, s.y * u.y, s.z * u.z};
    }
    return s;
}

// ---- Object

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
    // Children first, then components in reverse order of addition.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

Object* Object::Create(std::string name, Object* parent) {
    Engine& engine = Engine::current();
    std::unique_ptr<Object> owned(new Object(std::move(name)));
    Object* object = owned.get();
    if (parent) parent->AdoptChild(std::move(owned));
    else engine.constructionScene()->AddRoot(std::move(owned));
    return object;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    if (!parentActive || destroying_) return;
    Engine& engine = Engine::current();
    if (active) engine.Activate(this);
    else engine.Deactivate(this);
}

Scene* Object::scene() const {
    const Object* o = this;
    while (o->parent_) o = o->parent_;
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
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::unique_ptr<Object> Object::Detach() {
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
        std::unique_ptr<Object> owned = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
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
    child->parent_ = this;
    child->scene_ = nullptr;
    children_.push_back(std::move(child));
}

void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent " + name_ + " under its own descendant " + parent->name_);
        return;
    }
    Vec3 world = transform_.position();
    bool wasActive = activeInHierarchy();
    Scene* scene = this->scene();
    std::unique_ptr<Object> owned = Detach();
    if (!owned) return;
    if (parent) parent->AdoptChild(std::move(owned));
    else (scene ? scene : Engine::current().constructionScene())->AddRoot(std::move(owned));
    if (keepWorld) transform_.SetPosition(world);
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive && !destroying_) {
        if (nowActive) Engine::current().Activate(this);
        else Engine::current().Deactivate(this);
    }
}

Component* Object::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    Engine& engine = Engine::current();
    engine.Register(c);
    if (!engine.builder_.building() && activeInHierarchy() && !destroying_) {
        c->awake_ = true;
        Guarded([c] { c->Awake(); });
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
    for (auto& r : receivers)
        if (Component* c = r.get(); c && !c->destroying()) answered |= c->HandleMessage(name, argument);
    return answered;
}

bool Object::SendMessageUpwards(std::string_view name, const std::any& argument) {
    bool answered = false;
    Ref<Object> at(this);
    while (Object* o = at.get()) {
        answered |= o->SendMessage(name, argument);
        at = o->parent_;
    }
    return answered;
}

WaitHandle Object::StartRoutine(std::string_view name, const std::any& argument) {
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
    if (object && !Engine::shuttingDown()) Engine::current().QueueDestroy(object);
}
void Destroy(Component* component) {
    if (component && !Engine::shuttingDown()) Engine::current().QueueDestroy(component);
}
void DestroyImmediate(Object* object) {
    if (object && Engine::instance()) Engine::current().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component && Engine::instance()) Engine::current().DestroyNow(component);
}

// ---- Component

Component::~Component() {
    if (Engine* engine = Engine::instance()) {
        engine->routines().StopAll(this);
        engine->Unregister(this);
    }
}

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

std::string_view Component::typeName() const { return ComponentRegistry::NameOf(*this); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awake_ || destroying_ || !object_->activeInHierarchy()) return;
    if (enabled) Engine::current().EnableComponent(this);
    else Engine::current().DisableComponent(this);
}

WaitHandle Component::StartRoutine(Routine routine, std::string name) {
    Engine& engine = Engine::current();
    if (!object_->activeInHierarchy() || destroying_) {
        Log::Warning("routine " + name + " not started: " + object_->name() + " is inactive");
        return {};
    }
    return engine.routines().Start(this, std::move(routine), std::move(name), engine.time());
}

WaitHandle Component::StartRoutine(std::string_view name, const std::any& argument) {
    for (auto& [key, factory] : routines_)
        if (key == name) return StartRoutine(factory(argument), std::string(name));
    Log::Warning("no routine " + std::string(name) + " on " + object_->name());
    return {};
}

void Component::StopRoutine(const WaitHandle& handle) { Engine::current().routines().Stop(handle); }
void Component::StopRoutine(std::string_view name) { Engine::current().routines().StopNamed(this, name); }
void Component::StopAllRoutines() { Engine::current().routines().StopAll(this); }

bool Component::HasRoutine(std::string_view name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) { return r.first == name; });
}

void Component::RegisterRoutine(std::string name, RoutineFactory factory) {
    routines_.emplace_back(std::move(name), std::move(factory));
}

void Component::RegisterRoutine(std::string name, std::function<Routine()> factory) {
    routines_.emplace_back(std::move(name), [f = std::move(factory)](const std::any&) { return f(); });
}

void Component::OnMessage(std::string name, MessageHandler handler) {
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::HandleMessage(std::string_view name, const std::any& argument) {
    for (auto& [key, handler] : messages_)
        if (key == name) {
            auto h = handler;  // the handler may register others
            Guarded([&] { h(argument); }, "a message handler");
            return true;
        }
    return false;
}

// ---- Scene

Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

Object* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<Object> object) {
    object->scene_ = this;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

std::unique_ptr<Object> Scene::RemoveRoot(Object* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [object](const auto& p) { return p.get() == object; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

}  // namespace engine
