/*
 * Drives a frame as a fixed sequence over one flat component list, and takes objects from waking
 * to destruction. Components stand in the list by slot; removal leaves a null hole, so index walks
 * in progress stay valid until FlushDestroyed closes the gaps. Lifecycle walks first gather
 * references to a subtree and resolve each again before use, since a callback may destroy what
 * comes next. Destroy requests and scene loads wait in queues that Step empties after LateUpdate.
 * Loading and copying both end in the scene builder, which is given a JSON description.
 */
#include "engine/core/engine.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/field_set.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"

namespace engine {

Engine* Engine::current_ = nullptr;
std::uint64_t Engine::runNumber_ = 0;

namespace {

// The components of a subtree, as references, depth first; with onlyActive, inactive branches are skipped.
void Collect(Object* o, std::vector<Ref<Component>>& out, bool onlyActive) {
    // Only flags from o downwards are looked at, not those of its ancestors, so Activate checks
    // activeInHierarchy again for each component.
    if (onlyActive && !o->activeSelf()) return;
    for (std::size_t i = 0; i < o->componentCount(); ++i) out.emplace_back(o->component(i));
    for (std::size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i), out, onlyActive);
}

}  // namespace

// A requested load whose description is already read. The progress state is shared with the
// AsyncOperation given to the caller; framesLeft is how many ends of frame still pass before the
// switch.
struct Engine::PendingScene {
    std::string name;
    std::shared_ptr<AsyncOperation::State> progress;
    std::shared_ptr<const nlohmann::json> description;
    int framesLeft = 0;
};

Engine::Engine() : builder_(std::make_unique<SceneBuilder>(*this)) {
    if (current_) Log::Error("a second engine replaces the current one");
    current_ = this;
    ++runNumber_;
    RunContext::Install(&context_);
    active_ = std::make_unique<Scene>("", -1);
    persistent_ = std::make_unique<Scene>("KeptAcrossSceneLoads", -1);
}

// The flag goes up first, so OnDestroy callbacks already see shuttingDown() as true. Both scenes
// are emptied while routines and context still work; the queues can then be dropped, as what they
// refer to went with the scenes.
Engine::~Engine() {
    shuttingDown_ = true;
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    destroyObjects_.clear();
    destroyComponents_.clear();
    routines_.Clear();
    // What lasted the run goes while the engine, its scenes now empty, can still be asked for (nothing new is
    // made then).
    context_.End();
    active_.reset();
    persistent_.reset();
    // An engine that was replaced by a newer one leaves the newer one's pointer and context in
    // place.
    if (current_ == this) {
        current_ = nullptr;
        RunContext::Install(nullptr);
    }
}

// Ends the process when there is no engine; code that may run without one asks instance() and
// tests for null.
Engine& Engine::current() {
    if (!current_) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *current_;
}

// ---- frame

namespace {

// Component::isActiveAndEnabled, read in place for the frame's walks over every component.
bool Running(const Component* c) {
    return c->enabled() && !c->destroying() && c->object() && c->object()->activeInHierarchy();
}

}  // namespace

// The cap and the scale touch only the scaled clock. With a maximum of 0.1 and a scale of 2, a
// frame of 0.5 seconds gives deltaTime 0.2, while unscaledTime still grows by 0.5. A negative step
// counts as 0.
void Engine::Step(float deltaTime) {
    if (deltaTime < 0) deltaTime = 0;
    // Must come before the next line, which overwrites the value being kept.
    time_.previousDeltaTime = time_.unscaledDeltaTime;
    time_.unscaledDeltaTime = deltaTime;
    time_.deltaTime = std::min(deltaTime, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += deltaTime;
    time_.realTime = realtimeClock_ ? realtimeClock_() : time_.realTime + deltaTime;
    ++time_.frameCount;

    RunHooks(Phase::Input);
    RunStart();

    // The count is taken before the walk, so components an Update adds are left for the next
    // frame. Walking by index also survives the list reallocating as it grows.
    const std::size_t updating = components_.size();
    for (std::size_t i = 0; i < updating; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && !c->noUpdate_ && Running(c)) Guarded([c] { c->Update(); });
    }
    RunHooks(Phase::Update);

    routines_.StepAll(time_);

    // Counted afresh, yet a component added since RunStart is still passed over: its started_ is
    // false until the next frame.
    const std::size_t late = components_.size();
    for (std::size_t i = 0; i < late; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && !c->noLateUpdate_ && Running(c)) Guarded([c] { c->LateUpdate(); });
    }
    RunHooks(Phase::LateUpdate);

    // The first flush clears this frame's requests before the scene changes; the second takes what
    // the load queued and closes the holes left by the old scene. Anything the EndOfFrame or
    // Render hooks queue waits for the next frame.
    FlushDestroyed();
    SwitchScene();
    FlushDestroyed();
    RunHooks(Phase::EndOfFrame);
    RunHooks(Phase::Render);
}

void Engine::RunStart() {
    // Start may add components that are active at once: they start in this same pass.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->awake_ && Running(c)) {
            // Set before the call, so Start is not tried again next frame, however it ends.
            c->started_ = true;
            Guarded([c] { c->Start(); });
        }
    }
}

// The phase's value is the index into hooks_, whose size is derived from Phase::Render; that must
// stay the last enumerator.
Connection Engine::AddHook(Phase phase, Hook hook) {
    return hooks_[static_cast<std::size_t>(phase)].Connect(std::move(hook));
}

void Engine::RunHooks(Phase phase) {
    hooks_[static_cast<std::size_t>(phase)].ForEach([](const Hook& hook) { Guarded(hook); });
}

// Disabled and inactive components are told too, as long as they have woken.
void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awake_) Guarded([c, paused] { c->OnApplicationPause(paused); });
}

// ---- lifecycle

void Engine::Register(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
}

// Leaves a hole instead of erasing: removing slot 2 of 5 keeps the size at 5 and slots 3 and 4
// where they are. The slot is checked against the pointer, so a second call changes nothing.
void Engine::Unregister(Component* c) {
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
        components_[c->slot_] = nullptr;
        componentsHaveHoles_ = true;
    }
    // The largest size_t, which fails the bounds check above.
    c->slot_ = static_cast<std::size_t>(-1);
}

// enabledCalled_ keeps OnEnable and OnDisable in strict pairs. It changes before the callback, so
// enabling again from inside OnEnable does nothing, and disabling there does reach OnDisable.
void Engine::EnableComponent(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    Guarded([c] { c->OnEnable(); });
}

void Engine::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    Guarded([c] { c->OnDisable(); });
}

void Engine::Awaken(Object* object) { Activate(object); }

// Serves both the first waking and later reactivation: awake_ limits Awake to once, and a disabled
// component gets Awake without OnEnable. Each component is woken and enabled before the next one
// wakes.
void Engine::Activate(Object* object) {
    std::vector<Ref<Component>> list;
    Collect(object, list, true);
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c->destroying_ || !c->object_->activeInHierarchy()) continue;
        if (!c->awake_) {
            c->awake_ = true;
            Guarded([c] { c->Awake(); });
        }
        // Resolved and tested again because Awake may have destroyed or disabled the component, or
        // deactivated its object.
        if ((c = r.get()) && c->enabled_ && !c->destroying_ && c->object_->activeInHierarchy()) EnableComponent(c);
    }
}

void Engine::Deactivate(Object* object) {
    std::vector<Ref<Component>> list;
    // Children that were inactive already had nothing running; the object itself is walked whatever its flag.
    for (std::size_t i = 0; i < object->componentCount(); ++i) list.emplace_back(object->component(i));
    for (std::size_t i = 0; i < object->childCount(); ++i) Collect(object->child(i), list, true);
    for (auto& r : list) {
        if (Component* c = r.get()) {
            // Done outside DisableComponent, which returns early for a component that is not
            // enabled but may still have routines.
            routines_.StopAll(c);
            DisableComponent(c);
        }
    }
}

// The flag keeps an object from being queued twice. The queue holds references, so an object that
// goes earlier, say with its parent, resolves to null in the flush.
void Engine::QueueDestroy(Object* object) {
    if (object->destroying_) return;
    object->destroying_ = true;
    destroyObjects_.emplace_back(object);
}

void Engine::QueueDestroy(Component* component) {
    if (component->destroying_) return;
    component->destroying_ = true;
    destroyComponents_.emplace_back(component);
}

void Engine::CallDestroyCallbacks(Object* object) {
    std::vector<Ref<Component>> list;
    Collect(object, list, false);
    // OnDisable first for everything that is enabled, then OnDestroy for everything that woke.
    for (auto& r : list)
        if (Component* c = r.get()) {
            routines_.StopAll(c);
            DisableComponent(c);
        }
    // A separate pass, so no OnDestroy runs before the whole subtree is disabled. dying_ prevents
    // a second OnDestroy when a callback destroys one of these components directly.
    for (auto& r : list)
        if (Component* c = r.get(); c && c->awake_ && !c->dying_) {
            c->dying_ = true;
            c->destroying_ = true;
            Guarded([c] { c->OnDestroy(); });
        }
}

// dying_ is set before the callbacks, so destroying the same object from its own OnDestroy returns
// at once. The reference then tells whether a callback has freed it by another way.
void Engine::DestroyNow(Object* object) {
    if (object->dying_) return;
    object->dying_ = true;
    object->destroying_ = true;
    Ref<Object> ref(object);
    CallDestroyCallbacks(object);
    if (!ref) return;
    std::unique_ptr<Object> owned = object->Detach();
    owned.reset();
}

void Engine::DestroyNow(Component* component) {
    if (component->dying_) return;
    Ref<Component> ref(component);
    component->destroying_ = true;
    routines_.StopAll(component);
    DisableComponent(component);
    if (component->awake_) {
        component->dying_ = true;
        Guarded([component] { component->OnDestroy(); });
    }
    component->dying_ = true;
    if (!ref) return;
    Object* owner = component->object_;
    auto& list = owner->components_;
    auto it = std::find_if(list.begin(), list.end(), [component](const auto& p) { return p.get() == component; });
    if (it != list.end()) {
        // Ownership moves out before the erase, so the destructor runs at the end of this block,
        // when the owner's list no longer holds the component and its version has changed.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
        ++owner->componentsVersion_;
    }
}

// Repeats until both queues are empty, because OnDestroy may queue more. Each batch is moved out
// first, so the queues can grow while it is walked.
void Engine::FlushDestroyed() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : components)
            if (Component* c = r.get()) DestroyNow(c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objects)
            if (Object* o = r.get()) DestroyNow(o);
    }
    // No update walk is running here, so slots may shift: from A, null, B, component B moves from
    // slot 2 to 1. The slots are renumbered because Unregister relies on them.
    if (componentsHaveHoles_) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        componentsHaveHoles_ = false;
    }
}

// ---- scenes

void Engine::KeepAcrossSceneLoads(Object* object) {
    if (!object) return;
    // The whole tree moves, so the object's parents and siblings are kept as well.
    Object* root = object->root();
    if (root->scene_ == persistent_.get()) return;
    if (auto owned = root->Detach()) persistent_->AddRoot(std::move(owned));
}

// Read on first use and only once, even if that fails; a non-empty list set beforehand is kept.
// Entries that are not strings take no index: from "A", 5, "B", scene B gets index 1.
const std::vector<std::string>& Engine::buildList() {
    if (!buildListRead_ && buildList_.empty()) {
        buildListRead_ = true;
        auto list = Resources::LoadJson("scenes/build");
        if (list && list->is_object() && list->contains("scenes") && (*list)["scenes"].is_array()) {
            for (const auto& s : (*list)["scenes"])
                if (s.is_string()) buildList_.push_back(s.get<std::string>());
        } else {
            Log::Error("scenes/build.json is missing or has no \"scenes\" list");
        }
    }
    return buildList_;
}

int Engine::BuildIndexOf(std::string_view name) {
    const auto& list = buildList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

void Engine::LoadSceneNow(std::string name, const nlohmann::json& description) {
    builder_->LoadSceneNow(std::move(name), description);
}

// The file is read at once, so a missing scene is reported to the caller and leaves an earlier
// pending load untouched. A successful call replaces that load.
bool Engine::LoadScene(std::string_view name) {
    auto description = Resources::LoadJson("scenes/" + std::string(name));
    if (!description) {
        Log::Error("scene not found: " + std::string(name));
        return false;
    }
    pendingScene_ = std::make_unique<PendingScene>(
        PendingScene{std::string(name), std::make_shared<AsyncOperation::State>(), description, 0});
    return true;
}

// Also refuses the -1 that BuildIndexOf gives for an unknown name.
bool Engine::LoadScene(int buildIndex) {
    const auto& list = buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Error("no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(list[static_cast<std::size_t>(buildIndex)]);
}

AsyncOperation Engine::LoadSceneAsync(std::string_view name) {
    if (!LoadScene(name)) {
        // A failed request is handed back as finished, so code waiting on it does not wait
        // forever.
        auto failed = std::make_shared<AsyncOperation::State>();
        failed->done = true;
        failed->progress = 1;
        return AsyncOperation(failed);
    }
    pendingScene_->framesLeft = 1;
    return AsyncOperation(pendingScene_->progress);
}

// Runs once a frame. A plain load switches at the first call; an async one has framesLeft 1, so
// the first call reports 0.9 and the second switches.
void Engine::SwitchScene() {
    if (!pendingScene_) return;
    if (pendingScene_->framesLeft > 0) {
        --pendingScene_->framesLeft;
        pendingScene_->progress->progress = 0.9f;
        return;
    }
    // Taken out of the member before building, so a load requested by a callback during the build
    // is kept for the next frame.
    PendingScene pending = std::move(*pendingScene_);
    pendingScene_.reset();
    Guarded([&] { builder_->LoadSceneNow(pending.name, *pending.description); }, "loading a scene");
    pending.progress->progress = 1;
    pending.progress->done = true;
}

// Takes the first root anew each time, since destroying one removes it and its callbacks may
// change the others.
void Engine::UnloadScene(Scene& scene) {
    while (scene.rootCount() > 0) DestroyNow(scene.root(0));
}

// While the builder is making a scene, that one is meant, not the active scene it will replace.
Scene* Engine::constructionScene() { return builder_->scene() ? builder_->scene() : active_.get(); }

// ---- templates

Object* Engine::Instantiate(const Template& source, Vec3 position, Object* parent) {
    // Data written in place wins over the path; a template without data goes through the file
    // overload.
    if (!source.data) return Instantiate(std::string_view(source.path), position, parent);
    std::string origin = source.origin.empty() ? std::string("a template written in place") : source.origin;
    return builder_->Build(*source.data, BuildSource{std::move(origin), "", ""}, parent, position);
}

Object* Engine::Instantiate(std::string_view templatePath, Vec3 position, Object* parent) {
    auto data = Resources::LoadJson(templatePath);
    if (!data) {
        Log::Error("template not found: " + std::string(templatePath));
        return nullptr;
    }
    std::string path(templatePath);
    return builder_->Build(*data, BuildSource{path, "", path}, parent, position);
}

// A live object is copied by describing it and building that description, so the copy has what
// Describe records.
Object* Engine::Instantiate(const Object& original, Object* parent) {
    return builder_->Build(SceneBuilder::Describe(original), BuildSource{"a copy of " + original.name(), "", ""},
                           parent);
}

Object* Engine::Instantiate(const Object& original, Vec3 position, Object* parent) {
    return builder_->Build(SceneBuilder::Describe(original), BuildSource{"a copy of " + original.name(), "", ""},
                           parent, position);
}

// Depth first with a parent before its children, the active scene before the persistent one.
// Inactive objects are found too, and the first exact match wins.
Object* Engine::FindObject(std::string_view name) {
    std::function<Object*(Object*)> find = [&](Object* o) -> Object* {
        if (o->name() == name) return o;
        for (std::size_t i = 0; i < o->childCount(); ++i)
            if (Object* f = find(o->child(i))) return f;
        return nullptr;
    };
    for (Scene* s : {active_.get(), persistent_.get()})
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            if (Object* f = find(s->root(i))) return f;
    return nullptr;
}

}  // namespace engine
