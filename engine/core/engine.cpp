#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/resources.h"

namespace engine {

Engine* Engine::current_ = nullptr;
std::uint64_t Engine::runNumber_ = 0;

namespace {

// Calls a callback and logs what it throws: one failing component never stops the others.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("unknown exception in a component callback");
    }
}

// The components of a subtree, as references, depth first; with onlyActive, inactive branches are skipped.
void Collect(Object* o, std::vector<Ref<Component>>& out, bool onlyActive) {
    if (onlyActive && !o->activeSelf()) return;
    for (std::size_t i = 0; i < o->componentCount(); ++i) out.emplace_back(o->component(i));
    for (std::size_t i = 0; i < o->childCount(); ++i) Collect(o->child(i), out, onlyActive);
}

// Paths inside one unit: segments are names or "#index"; the first segment picks a root.
class UnitReferences final : public ReferenceContext {
public:
    explicit UnitReferences(std::vector<Object*> roots) : roots_(std::move(roots)) {}

    Object* Resolve(std::string_view path) const override {
        Object* at = nullptr;
        std::size_t start = 0;
        bool first = true;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            std::string_view segment = path.substr(start, end - start);
            Object* next = nullptr;
            std::size_t count = first ? roots_.size() : at->childCount();
            auto item = [&](std::size_t i) { return first ? roots_[i] : at->child(i); };
            if (!segment.empty() && segment[0] == '#') {
                std::size_t index = 0;
                bool digits = segment.size() > 1;
                for (char c : segment.substr(1)) {
                    if (c < '0' || c > '9') digits = false;
                    else index = index * 10 + static_cast<std::size_t>(c - '0');
                }
                if (digits && index < count) next = item(index);
            } else {
                for (std::size_t i = 0; i < count && !next; ++i)
                    if (item(i)->name() == segment) next = item(i);
            }
            if (!next) return nullptr;
            at = next;
            first = false;
            start = end + 1;
        }
        return at;
    }

    std::optional<std::string> PathOf(const Object* object) const override {
        std::vector<int> indices;
        const Object* o = object;
        while (o) {
            for (std::size_t r = 0; r < roots_.size(); ++r)
                if (roots_[r] == o) {
                    std::string path = "#" + std::to_string(r);
                    for (auto it = indices.rbegin(); it != indices.rend(); ++it) path += "/#" + std::to_string(*it);
                    return path;
                }
            indices.push_back(o->siblingIndex());
            o = o->parent();
        }
        return std::nullopt;
    }

private:
    std::vector<Object*> roots_;
};

Vec3 ReadVec3(const nlohmann::json& j, Vec3 fallback) {
    if (j.is_number()) {
        float v = j.get<float>();
        return {v, v, v};
    }
    if (!j.is_array() || j.size() < 2) return fallback;
    for (const auto& e : j)
        if (!e.is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : fallback.z};
}

}  // namespace

Engine::Engine() {
    if (current_) Log::Error("a second engine replaces the current one");
    current_ = this;
    ++runNumber_;
    active_ = std::make_unique<Scene>("", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

Engine::~Engine() {
    shuttingDown_ = true;
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    destroyObjects_.clear();
    destroyComponents_.clear();
    routines_.Clear();
    active_.reset();
    persistent_.reset();
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::current() {
    if (!current_) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *current_;
}

// ---- frame

void Engine::Step(float deltaTime) {
    if (deltaTime < 0) deltaTime = 0;
    time_.previousDeltaTime = time_.unscaledDeltaTime;
    time_.unscaledDeltaTime = deltaTime;
    time_.deltaTime = std::min(deltaTime, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += deltaTime;
    time_.realtimeSinceStartup = realtimeClock_ ? realtimeClock_() : time_.realtimeSinceStartup + deltaTime;
    ++time_.frameCount;

    RunHooks(Phase::Input);
    RunStart();

    const std::size_t updating = components_.size();
    for (std::size_t i = 0; i < updating; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guarded([c] { c->Update(); });
    }
    RunHooks(Phase::Update);

    routines_.StepAll(time_);

    const std::size_t late = components_.size();
    for (std::size_t i = 0; i < late; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guarded([c] { c->LateUpdate(); });
    }
    RunHooks(Phase::LateUpdate);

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
        if (c && !c->started_ && c->awake_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            Guarded([c] { c->Start(); });
        }
    }
}

Connection Engine::AddHook(Phase phase, Hook hook) {
    return hooks_[static_cast<std::size_t>(phase)].Connect(std::move(hook));
}

void Engine::RunHooks(Phase phase) {
    hooks_[static_cast<std::size_t>(phase)].ForEach([](const Hook& hook) { Guarded(hook); });
}

void Engine::SetApplicationPaused(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->awake_) Guarded([c, paused] { c->OnApplicationPause(paused); });
}

// ---- lifecycle

void Engine::Register(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
}

void Engine::Unregister(Component* c) {
    if (c->slot_ < components_.size() && components_[c->slot_] == c) {
        components_[c->slot_] = nullptr;
        componentsHaveHoles_ = true;
    }
    c->slot_ = static_cast<std::size_t>(-1);
}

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
            routines_.StopAll(c);
            DisableComponent(c);
        }
    }
}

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
    for (auto& r : list)
        if (Component* c = r.get(); c && c->awake_ && !c->dying_) {
            c->dying_ = true;
            c->destroying_ = true;
            Guarded([c] { c->OnDestroy(); });
        }
}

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
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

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
    if (componentsHaveHoles_) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
        componentsHaveHoles_ = false;
    }
}

// ---- scenes

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Object* root = object->root();
    if (root->scene_ == persistent_.get()) return;
    if (auto owned = root->Detach()) persistent_->AddRoot(std::move(owned));
}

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

bool Engine::LoadScene(std::string_view name) {
    auto description = Resources::LoadJson("scenes/" + std::string(name));
    if (!description) {
        Log::Error("scene not found: " + std::string(name));
        return false;
    }
    pendingScene_ = PendingScene{std::string(name), std::make_shared<AsyncOperation::State>(), description, 0};
    return true;
}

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
        auto failed = std::make_shared<AsyncOperation::State>();
        failed->done = true;
        failed->progress = 1;
        return AsyncOperation(failed);
    }
    pendingScene_->framesLeft = 1;
    return AsyncOperation(pendingScene_->progress);
}

void Engine::SwitchScene() {
    if (!pendingScene_) return;
    if (pendingScene_->framesLeft > 0) {
        --pendingScene_->framesLeft;
        pendingScene_->progress->progress = 0.9f;
        return;
    }
    PendingScene pending = std::move(*pendingScene_);
    pendingScene_.reset();
    LoadSceneNow(pending.name, *pending.description);
    pending.progress->progress = 1;
    pending.progress->done = true;
}

void Engine::UnloadScene(Scene& scene) {
    while (scene.rootCount() > 0) DestroyNow(scene.root(0));
}

void Engine::LoadSceneNow(std::string name, const nlohmann::json& description) {
    UnloadScene(*active_);
    FlushDestroyed();
    int index = BuildIndexOf(name);
    active_ = BuildScene(name, index, description);
    Resources::UnloadUnused();
    for (std::size_t i = 0; i < active_->rootCount(); ++i)
        if (Object* root = active_->root(i); root->activeSelf()) Awaken(root);
    Log::Info("scene loaded: " + name);
}

std::unique_ptr<Scene> Engine::BuildScene(std::string name, int buildIndex, const nlohmann::json& description) {
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    Scene* previous = constructing_;
    constructing_ = scene.get();
    ++constructionDepth_;
    std::vector<PendingFields> fields;
    if (description.is_object() && description.contains("objects") && description["objects"].is_array()) {
        for (const auto& entry : description["objects"]) BuildTree(entry, nullptr, scene.get(), fields);
    } else {
        Log::Error("scene " + scene->name() + " has no \"objects\" list");
    }
    std::vector<Object*> roots;
    for (std::size_t i = 0; i < scene->rootCount(); ++i) roots.push_back(scene->root(i));
    ReadFields(fields, UnitReferences(roots));
    --constructionDepth_;
    constructing_ = previous;
    return scene;
}

Object* Engine::BuildTree(const nlohmann::json& entry, Object* parent, Scene* scene, std::vector<PendingFields>& fields) {
    if (!entry.is_object()) {
        Log::Error("an object description is not a JSON object");
        return nullptr;
    }
    // An entry may stand for a copy of a template file, with some values of its own.
    const nlohmann::json* source = &entry;
    nlohmann::json merged;
    if (auto t = entry.find("template"); t != entry.end() && t->is_string()) {
        auto data = Resources::LoadJson(t->get<std::string>());
        if (!data || !data->is_object()) {
            Log::Error("template not found: " + t->get<std::string>());
            return nullptr;
        }
        merged = *data;
        for (auto& [key, value] : entry.items())
            if (key != "template") merged[key] = value;
        source = &merged;
    }
    const nlohmann::json& d = *source;

    std::unique_ptr<Object> owned(new Object(d.value("name", std::string("Object"))));
    Object* object = owned.get();
    object->active_ = d.value("active", true);
    object->layer_ = d.value("layer", 0);
    object->tag_ = d.value("tag", std::string());
    if (auto p = d.find("position"); p != d.end()) object->transform_.SetLocalPosition(ReadVec3(*p, {}));
    if (auto s = d.find("scale"); s != d.end()) object->transform_.SetLocalScale(ReadVec3(*s, {1, 1, 1}));
    if (auto r = d.find("rotation"); r != d.end() && r->is_number()) object->transform_.SetLocalRotation(r->get<float>());
    if (parent) parent->AdoptChild(std::move(owned));
    else scene->AddRoot(std::move(owned));

    if (auto list = d.find("components"); list != d.end() && list->is_array()) {
        for (const auto& c : *list) {
            std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
            auto component = ComponentRegistry::Create(type);
            if (!component) {
                Log::Error("unknown component type \"" + type + "\" on " + object->name());
                continue;
            }
            component->enabled_ = c.value("enabled", true);
            Component* attached = object->Attach(std::move(component));
            fields.push_back({attached, c});
        }
    }
    if (auto children = d.find("children"); children != d.end() && children->is_array())
        for (const auto& child : *children) BuildTree(child, object, nullptr, fields);
    return object;
}

void Engine::ReadFields(std::vector<PendingFields>& fields, const ReferenceContext& references) {
    for (auto& p : fields) {
        FieldSet set(FieldSet::Mode::Read, p.data, &references, p.component->object()->name());
        Guarded([&] { p.component->Fields(set); });
    }
}

// ---- templates

Object* Engine::Instantiate(const Template& source, Vec3 position, Object* parent) {
    if (source.data) {
        ++constructionDepth_;
        std::vector<PendingFields> fields;
        Object* root = BuildTree(*source.data, parent, parent ? nullptr : constructionScene(), fields);
        if (root) ReadFields(fields, UnitReferences({root}));
        --constructionDepth_;
        if (!root) return nullptr;
        root->transform().SetPosition(position);
        if (constructionDepth_ == 0 && root->activeInHierarchy()) Awaken(root);
        return root;
    }
    return Instantiate(std::string_view(source.path), position, parent);
}

Object* Engine::Instantiate(std::string_view templatePath, Vec3 position, Object* parent) {
    auto data = Resources::LoadJson(templatePath);
    if (!data) {
        Log::Error("template not found: " + std::string(templatePath));
        return nullptr;
    }
    return Instantiate(Template{"", data}, position, parent);
}

Object* Engine::Instantiate(const Object& original, Object* parent) {
    auto data = std::make_shared<const nlohmann::json>(Describe(original));
    ++constructionDepth_;
    std::vector<PendingFields> fields;
    Object* root = BuildTree(*data, parent, parent ? nullptr : constructionScene(), fields);
    if (root) ReadFields(fields, UnitReferences({root}));
    --constructionDepth_;
    if (root && constructionDepth_ == 0 && root->activeInHierarchy()) Awaken(root);
    return root;
}

Object* Engine::Instantiate(const Object& original, Vec3 position, Object* parent) {
    ++constructionDepth_;  // placed before anything wakes
    Object* root = Instantiate(original, parent);
    --constructionDepth_;
    if (!root) return nullptr;
    root->transform().SetPosition(position);
    if (constructionDepth_ == 0 && root->activeInHierarchy()) Awaken(root);
    return root;
}

nlohmann::json Engine::Describe(const Object& object) {
    UnitReferences references({const_cast<Object*>(&object)});
    std::function<nlohmann::json(const Object&)> describe = [&](const Object& o) {
        nlohmann::json d = nlohmann::json::object();
        d["name"] = o.name();
        d["active"] = o.activeSelf();
        d["layer"] = o.layer();
        if (!o.tag().empty()) d["tag"] = o.tag();
        Vec3 p = o.transform().localPosition(), s = o.transform().localScale();
        d["position"] = {p.x, p.y, p.z};
        d["scale"] = {s.x, s.y, s.z};
        d["rotation"] = o.transform().localRotation();
        nlohmann::json components = nlohmann::json::array();
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component* c = o.component(i);
            std::string_view type = c->typeName();
            if (type.empty()) {
                Log::Warning("a component of " + o.name() + " is not registered and is not copied");
                continue;
            }
            nlohmann::json cd = nlohmann::json::object();
            FieldSet set(FieldSet::Mode::Write, cd, &references, o.name());
            c->Fields(set);
            cd["type"] = std::string(type);
            cd["enabled"] = c->enabled();
            components.push_back(std::move(cd));
        }
        d["components"] = std::move(components);
        nlohmann::json children = nlohmann::json::array();
        for (std::size_t i = 0; i < o.childCount(); ++i) children.push_back(describe(*o.child(i)));
        d["children"] = std::move(children);
        return d;
    };
    return describe(object);
}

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
