/*
 * Turns JSON descriptions into object trees, and live objects back into JSON. BuildTree stacks an
 * entry on the templates it names, makes the object from the first layer that holds each key,
 * attaches its components and recurses into its children, while component values are put in a
 * queue. ReadFields works through that queue, so it has to follow the last BuildTree of the unit.
 * The builder's depth_, nesting_ and scene_ are shared by builds that run inside one another: they
 * decide where new roots go, when a build is refused and whether it wakes its own result.
 */
#include "engine/core/scene_builder.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/field_set.h"
#include "engine/core/guarded.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

using nlohmann::json;

// Paths inside one unit: segments are names or "#index"; the first segment picks a root. A template copied
// into another file is a unit of its own whose root answers to the name its file gives it, whatever name the
// entry that copies it gives the copy.
class UnitReferences final : public ReferenceContext {
public:
    explicit UnitReferences(std::vector<Object*> roots) : roots_(std::move(roots)) {}
    UnitReferences(Object* root, std::string rootName) : roots_{root}, rootName_(std::move(rootName)) {}

    // Takes one segment per turn, each looked up among the children of the object found before it.
    // "#0/Panel/#2" goes to root 0, then to its first child named Panel, then to that object's
    // third child. A segment that matches nothing ends the walk with null.
    Object* Resolve(std::string_view path) const override {
        Object* at = nullptr;
        std::size_t start = 0;
        bool first = true;
        // With <=, an empty path or one ending in a slash still yields an empty last segment,
        // which matches just an object with an empty name. After the final segment start is size()
        // + 1, which ends the loop.
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            std::string_view segment = path.substr(start, end - start);
            Object* next = nullptr;
            // at is null until the first segment has matched, so this count and the lookup below
            // test first before they touch it.
            std::size_t count = first ? roots_.size() : at->childCount();
            auto item = [&](std::size_t i) { return first ? roots_[i] : at->child(i); };
            if (!segment.empty() && segment[0] == '#') {
                std::size_t index = 0;
                // At most eight digits are accepted, so an accepted index is at most 99999999 and
                // cannot overflow. A lone "#" is refused, and a segment that begins with "#" is
                // not tried as a name.
                bool digits = segment.size() > 1 && segment.size() < 10;
                for (char c : segment.substr(1)) {
                    if (c < '0' || c > '9') digits = false;
                    else index = index * 10 + static_cast<std::size_t>(c - '0');
                }
                if (digits && index < count) next = item(index);
            } else {
                // The first match wins; a later sibling with the same name can be reached only by
                // its index.
                for (std::size_t i = 0; i < count && !next; ++i)
                    if (NameOf(first, item(i)) == segment) next = item(i);
            }
            if (!next) return nullptr;
            at = next;
            first = false;
            start = end + 1;
        }
        return at;
    }

    // Climbs from the object, noting sibling indices until it meets a root, then writes them in
    // reverse. For the third child of root 0's second child the indices are 2, 1 and the path is
    // "#0/#1/#2". Indices keep siblings of the same name apart. Null, or an object under none of
    // the roots, gives nullopt.
    std::optional<std::string> PathOf(const Object* object) const override {
        std::vector<int> indices;
        const Object* o = object;
        while (o) {
            // The roots are compared before each step up, because a unit's root may itself have a
            // parent outside the unit.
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
    std::string_view NameOf(bool root, const Object* object) const {
        return root && rootName_ ? std::string_view(*rootName_) : std::string_view(object->name());
    }

    std::vector<Object*> roots_;
    std::optional<std::string> rootName_;
};

// Keeps the scene's own order, which is what "#0" and "#1" count in.
std::vector<Object*> RootsOf(const Scene& scene) {
    std::vector<Object*> roots;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) roots.push_back(scene.root(i));
    return roots;
}

// One layer of an object description: the entry itself, then the template it names, then the template that
// one names, and so on. A key is read from the first layer that has it.
struct Layer {
    // Not owned: for a template layer it points into keep, for the entry itself into the caller's
    // JSON, which must outlive the layer.
    const json* node;
    std::shared_ptr<const json> keep;  // a template file's data, kept alive while it is read
    std::string file;
    std::string path;
    const ReferenceContext* references = nullptr;  // where the layer's own paths point; null for the unit's roots
};

std::string Child(const std::string& path, std::string_view key) { return path + "/" + std::string(key); }
std::string Child(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// The value of a key from the first layer that has it, and where it lies.
struct Found {
    const json* value = nullptr;
    // Points into the vector given to Find, so it must not be used once that vector has grown or
    // gone.
    const Layer* layer = nullptr;
    explicit operator bool() const { return value != nullptr; }
    std::string path(std::string_view key) const { return Child(layer->path, key); }
};

// Presence decides, not type: a mistyped value in an upper layer still hides a good one below.
// With {"name": 5} over a template named "Coin", the 5 is reported and the object keeps the name
// "Object".
Found Find(const std::vector<Layer>& layers, const char* key) {
    for (const Layer& layer : layers)
        if (auto it = layer.node->find(key); it != layer.node->end()) return {&*it, &layer};
    return {};
}

// found must hold a value, since both of its pointers are read here.
void Mistyped(const Found& found, const char* key, std::string_view expected) {
    LogValueProblem(found.layer->file, found.path(key),
                    "expected " + std::string(expected) + ", found " + BriefJson(*found.value));
}

// A position or scale: [x, y], [x, y, z], or one number for all three; z comes from fallback when not given.
std::optional<Vec3> ReadVec3(const json& j, Vec3 fallback) {
    // One number sets z too, so the fallback is not used: 2 gives {2, 2, 2}.
    if (auto v = JsonFloat<float>(j)) return Vec3{*v, *v, *v};
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return std::nullopt;
    // [2, 3] with the scale fallback {1, 1, 1} gives {2, 3, 1}. The size check above keeps the
    // loop inside these three slots.
    float v[3] = {0, 0, fallback.z};
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto f = JsonFloat<float>(j[i]);
        if (!f) return std::nullopt;
        v[i] = *f;
    }
    return Vec3{v[0], v[1], v[2]};
}

}  // namespace

// Holds the construction depth, and the scene new roots go to, for the length of one tree's making.
class SceneBuilder::ConstructionScope {
public:
    // previous_ takes the current scene before the body can replace it. A null scene leaves the
    // current one in place, so a copy made while a scene is being built still adds its root to
    // that scene.
    ConstructionScope(SceneBuilder& builder, Scene* scene) : builder_(builder), previous_(builder.scene_) {
        ++builder_.depth_;
        if (scene) builder_.scene_ = scene;
    }
    ~ConstructionScope() {
        --builder_.depth_;
        builder_.scene_ = previous_;
    }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    SceneBuilder& builder_;
    Scene* previous_;
};

// The objects made from one description. Fields are read once the whole tree stands, so that references
// inside the unit find their targets.
class SceneBuilder::Unit {
public:
    // Starting the chain with the file being copied lets ResolveTemplates refuse that file when
    // something inside it names it again.
    explicit Unit(const std::string& templatePath) {
        if (!templatePath.empty()) includes_.push_back(templatePath);
    }

    // references: where paths written in the entry's file point; null for the unit's roots.
    Object* BuildTree(const json& entry, const std::string& file, const std::string& path, Object* parent, Scene* scene,
                      int depth, const ReferenceContext* references = nullptr) {
        // Roots are at depth 1, so levels 1 to 100 are made and level 101 is refused. The message
        // appears once per unit, however many branches go too deep.
        if (depth > kMaxObjectDepth) {
            if (!depthReported_)
                Log::Error(file + ": " + path + ": objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                           " levels are left out");
            depthReported_ = true;
            return nullptr;
        }
        if (!entry.is_object()) {
            Log::Error(file + ": " + (path.empty() ? "/" : path) +
                       ": an object description must be a JSON object, found " + BriefJson(entry));
            return nullptr;
        }
        std::vector<Layer> layers{{&entry, nullptr, file, path, references}};
        if (!ResolveTemplates(layers)) return nullptr;
        const std::size_t included = layers.size() - 1;
        // While this object and its children are made, its templates count as being copied, so a
        // descendant that names one of them is refused.
        for (std::size_t i = 1; i < layers.size(); ++i) includes_.push_back(layers[i].file);
        Object* object = MakeObject(layers, parent, scene, depth);
        // Takes off exactly the names added above, so that the next sibling may copy the same
        // template.
        includes_.resize(includes_.size() - included);
        return object;
    }

    // Runs in the order of attaching: an object's components come before those of its children.
    // Each component is guarded separately, and one whose Ref has become null is passed over.
    void ReadFields(const ReferenceContext& references) {
        for (auto& p : fields_) {
            if (!p.component.get()) continue;
            // A component written in a template file resolves its paths inside that copy; the
            // others use the roots passed in by the caller.
            FieldSet set(FieldSet::Mode::Read, p.data, p.references ? p.references : &references, p.file, p.path);
            Guarded([&] { p.component->Fields(set); }, "reading the fields of a component");
        }
    }

private:
    struct PendingFields {
        Ref<Component> component;
        json data;
        std::string file;
        std::string path;
        // Null when the value comes from the unit's own description; otherwise it points at an
        // entry of scopes_, which lasts as long as the unit.
        const ReferenceContext* references;
    };

    // Follows "template" keys from layer to layer. False (logged) when a template is missing or includes itself.
    bool ResolveTemplates(std::vector<Layer>& layers) {
        while (true) {
            // Taken afresh on each turn, because the push_back at the end of the loop may move the
            // layers.
            const Layer& last = layers.back();
            auto t = last.node->find("template");
            if (t == last.node->end()) return true;
            if (!t->is_string()) {
                LogValueProblem(last.file, Child(last.path, "template"),
                                "expected a template path, found " + BriefJson(*t));
                // A mistyped template key is not fatal: the object is made from the layers
                // gathered so far.
                return true;
            }
            std::string name = t->get<std::string>();
            // includes_ holds the templates of the enclosing objects and layers those found for
            // this one. Layer 0 is skipped because its file is where the entry is written, not a
            // template it copies. If "Coin" has a child that names "Coin", includes_ already holds
            // it and the chain reads "Coin > Coin".
            bool seen = std::find(includes_.begin(), includes_.end(), name) != includes_.end() ||
                        std::any_of(layers.begin() + 1, layers.end(), [&](const Layer& l) { return l.file == name; });
            if (seen) {
                std::string chain;
                for (const auto& i : includes_) chain += i + " > ";
                for (std::size_t i = 1; i < layers.size(); ++i) chain += layers[i].file + " > ";
                Log::Error(last.file + ": " + Child(last.path, "template") + ": template " + name +
                           " includes itself (" + chain + name + "); the object is left out");
                return false;
            }
            auto data = Resources::LoadJson(name);
            if (!data || !data->is_object()) {
                Log::Error("template not found: " + name + " (named in " + last.file + ": " +
                           Child(last.path, "template") + ")");
                return false;
            }
            // The path is empty because the description is the whole file, so a bad name in it is
            // reported at "/name".
            layers.push_back({data.get(), data, name, ""});
        }
    }

    // scene must be set when parent is null. The object gets its values and joins the tree before
    // its components are attached, and the components come before the children.
    Object* MakeObject(std::vector<Layer>& layers, Object* parent, Scene* scene, int depth) {
        std::unique_ptr<Object> owned(new Object("Object"));
        // Needed after the move below empties owned; from then on the parent or the scene owns the
        // object.
        Object* object = owned.get();
        // An object that names no layer is on its parent's.
        if (parent) object->layer_ = parent->layer();
        ReadObjectValues(layers, *object);
        if (parent) parent->AdoptChild(std::move(owned));
        else scene->AddRoot(std::move(owned));
        // What a template file writes refers into its own copy, whose root is the object just made.
        for (std::size_t i = 1; i < layers.size(); ++i) {
            // Layer i looks for its root's name in itself and deeper layers, not in those above.
            // If an entry calls a copy of "Enemy" by the name "Boss", the path "Enemy/Gun" written
            // in the template still starts at that copy. The fallback "Object" equals the name
            // given to a new object.
            const std::vector<Layer> own(layers.begin() + static_cast<std::ptrdiff_t>(i), layers.end());
            const Found name = Find(own, "name");
            scopes_.push_back(std::make_unique<UnitReferences>(
                object, name && name.value->is_string() ? name.value->get<std::string>() : std::string("Object")));
            layers[i].references = scopes_.back().get();
        }

        // Lists are not merged: an entry with its own "components", even an empty list, gets none
        // of the template's.
        if (Found list = Find(layers, "components")) {
            if (!list.value->is_array()) Mistyped(list, "components", "a list");
            else
                for (std::size_t i = 0; i < list.value->size(); ++i)
                    AttachComponent((*list.value)[i], *list.layer, Child(list.path("components"), i), *object);
        }
        // As with components, one layer supplies the whole list. Its file and references go along
        // with each child, so messages and paths follow the file that wrote them.
        if (Found children = Find(layers, "children")) {
            if (!children.value->is_array()) Mistyped(children, "children", "a list");
            else
                for (std::size_t i = 0; i < children.value->size(); ++i)
                    BuildTree((*children.value)[i], children.layer->file, Child(children.path("children"), i), object,
                              nullptr, depth + 1, children.layer->references);
        }
        return object;
    }

    // A missing or mistyped value leaves the object as it was, so one bad key does not cost the
    // others.
    static void ReadObjectValues(const std::vector<Layer>& layers, Object& object) {
        if (Found f = Find(layers, "name")) {
            if (f.value->is_string()) object.name_ = f.value->get<std::string>();
            else Mistyped(f, "name", "a text");
        }
        if (Found f = Find(layers, "active")) {
            if (f.value->is_boolean()) {
                object.active_ = f.value->get<bool>();
                // active_ is written directly, so the state derived from it has to be worked out
                // again.
                object.RefreshActiveInHierarchy();
            } else Mistyped(f, "active", "true or false");
        }
        if (Found f = Find(layers, "layer")) {
            auto v = JsonInteger<int>(*f.value);
            // -1 gets the range message; a refused value that is not stored as an integer gets the
            // other one.
            if (v && *v >= 0 && *v < kLayerCount) object.layer_ = *v;
            else if (f.value->is_number_integer())
                LogValueProblem(f.layer->file, f.path("layer"),
                                BriefJson(*f.value) + " is not a layer (0 to " + std::to_string(kLayerCount - 1) + ")");
            else Mistyped(f, "layer", "a whole number");
        }
        if (Found f = Find(layers, "tag")) {
            if (f.value->is_string()) object.tag_ = f.value->get<std::string>();
            else Mistyped(f, "tag", "a text");
        }
        if (Found f = Find(layers, "position")) {
            if (auto v = ReadVec3(*f.value, {})) object.transform().SetLocalPosition(*v);
            else Mistyped(f, "position", "two or three numbers");
        }
        if (Found f = Find(layers, "scale")) {
            if (auto v = ReadVec3(*f.value, {1, 1, 1})) object.transform().SetLocalScale(*v);
            else Mistyped(f, "scale", "a number, or two or three numbers");
        }
        if (Found f = Find(layers, "rotation")) {
            if (auto v = JsonFloat<float>(*f.value)) object.transform().SetLocalRotation(*v);
            else Mistyped(f, "rotation", "a number");
        }
        if (Found f = Find(layers, "rotationY")) {
            if (auto v = JsonFloat<float>(*f.value)) object.transform().SetLocalRotationY(*v);
            else Mistyped(f, "rotationY", "a number");
        }
    }

    void AttachComponent(const json& c, const Layer& layer, const std::string& path, Object& object) {
        const std::string& file = layer.file;
        if (!c.is_object()) {
            LogValueProblem(file, path, "expected a component description, found " + BriefJson(c));
            return;
        }
        // A single layer lets Find and Mistyped serve components too; a "template" key in a
        // component is not followed.
        std::vector<Layer> own{{&c, nullptr, file, path}};
        std::string type;
        if (Found t = Find(own, "type"); t && t.value->is_string()) type = t.value->get<std::string>();
        else if (t) {
            Mistyped(t, "type", "a component type name");
            return;
        }
        auto component = ComponentRegistry::Create(type);
        if (!component) {
            Log::Error(file + ": " + path + ": unknown component type \"" + type + "\" on " + object.name());
            return;
        }
        // Set before Attach, so the component already has its enabled state when it joins the
        // object.
        if (Found e = Find(own, "enabled")) {
            if (e.value->is_boolean()) component->enabled_ = e.value->get<bool>();
            else Mistyped(e, "enabled", "true or false");
        }
        // The component's own copy of its values, without any nested too deeply to read, copy or log safely.
        json data = json::object();
        // The values are copied because reading waits for ReadFields, when the layers that kept a
        // template's data alive are gone. One value nested too deeply is dropped and the rest
        // stay.
        for (const auto& [key, value] : c.items()) {
            if (JsonNestedWithin(value, kMaxValueDepth)) data[key] = value;
            else
                LogValueProblem(file, Child(path, key),
                                "nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
        }
        Component* attached = nullptr;
        Guarded([&] { attached = object.Attach(std::move(component)); }, "attaching a component");
        // attached stays null when attaching did not complete, and then nothing is queued.
        if (attached) fields_.push_back({attached, std::move(data), file, path, layer.references});
    }

    std::vector<PendingFields> fields_;
    // Held by pointer so that layers and queued fields can keep raw addresses while the vector
    // grows.
    std::vector<std::unique_ptr<UnitReferences>> scopes_;  // the units of the template copies made inside this one
    std::vector<std::string> includes_;  // the template files being copied around the current object, outermost first
    bool depthReported_ = false;
};

// ---- building

void SceneBuilder::LoadSceneNow(std::string name, const json& description) {
    Engine& engine = engine_;
    // active_ is dereferenced here, so the engine must already have a scene.
    engine.UnloadScene(*engine.active_);
    engine.FlushDestroyed();
    int index = engine.BuildIndexOf(name);
    std::unique_ptr<Scene> built;
    Guarded([&] { built = BuildScene(name, index, description); }, "building a scene");
    // If building gave nothing, an empty scene with the same name and index takes its place, so
    // active_ is not left null.
    engine.active_ = built ? std::move(built) : std::make_unique<Scene>(name, index);
    Resources::UnloadUnused();
    // Waking starts after the swap, so components that wake find the new scene active. Roots that
    // are switched off are left asleep.
    for (std::size_t i = 0; i < engine.active_->rootCount(); ++i)
        if (Object* root = engine.active_->root(i); root->activeSelf()) engine.Awaken(root);
    Log::Info("scene loaded: " + name);
}

std::unique_ptr<Scene> SceneBuilder::BuildScene(std::string name, int buildIndex, const json& description) {
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    const std::string file = "scenes/" + scene->name();
    // Lasts until the function returns, so a Build called while fields are read adds to this scene
    // and does not wake its result.
    ConstructionScope scope(*this, scene.get());
    Unit unit("");
    const json* objects = nullptr;
    if (description.is_object())
        if (auto it = description.find("objects"); it != description.end() && it->is_array()) objects = &*it;
    // Without a list the scene is still returned, empty, and the problem is logged.
    if (objects) {
        for (std::size_t i = 0; i < objects->size(); ++i)
            unit.BuildTree((*objects)[i], file, Child("/objects", i), nullptr, scene.get(), 1);
    } else {
        Log::Error("scene " + scene->name() + " has no \"objects\" list");
    }
    // The roots are gathered after building, so indices count the objects made, not the entries:
    // if entry 0 was left out, "#0" is the object from entry 1.
    unit.ReadFields(UnitReferences(RootsOf(*scene)));
    return scene;
}

Object* SceneBuilder::Build(const json& description, const BuildSource& source, Object* parent,
                            std::optional<Vec3> position) {
    // nesting_ also covers the waking below, where depth_ may be back at 0. Without it, a
    // component that copies its own template as it wakes would recurse without end.
    if (nesting_ >= kMaxBuildNesting) {
        Log::Error(source.file + ": a copy made while " + std::to_string(kMaxBuildNesting) +
                   " others are under way (a copy that copies itself as it wakes?) is refused");
        return nullptr;
    }
    ++nesting_;
    // Lowers the count on every return, and stands outside the block below so that Awaken still
    // runs inside the count.
    struct Unnest {
        int& n;
        ~Unnest() { --n; }
    } unnest{nesting_};

    // Reading fields and waking both run component code, which may destroy the root, so it is
    // looked up again before each use and the result can be null.
    Ref<Object> root;
    {
        // This scope must close before depth_ is tested below; otherwise depth_ would be at least
        // 1 and nothing would wake.
        ConstructionScope scope(*this, nullptr);
        Unit unit(source.templatePath);
        Scene* into = parent ? nullptr : engine_.constructionScene();
        Object* built = unit.BuildTree(description, source.file, source.path, parent, into, 1);
        if (!built) return nullptr;
        root = built;
        // The new object is the unit's one root, so "#0" means it, and paths cannot reach the
        // parent it was placed under.
        unit.ReadFields(UnitReferences({built}));
        if (position && root) root->transform().SetPosition(*position);  // placed before anything wakes
    }
    // depth_ above 0 means that an outer build is still making its tree, and waking is left to it.
    if (Object* r = root.get(); r && depth_ == 0 && r->activeInHierarchy()) engine_.Awaken(r);
    return root.get();
}

// ---- copies

namespace {

// Writes the keys that ReadObjectValues and AttachComponent read, so the result can be given to
// Build. Positions and scales are local, so a copy put under another parent keeps its offset from
// that parent.
json DescribeObject(const Object& o, const ReferenceContext& references, int depth) {
    json d = json::object();
    d["name"] = o.name();
    d["active"] = o.activeSelf();
    d["layer"] = o.layer();
    if (!o.tag().empty()) d["tag"] = o.tag();
    Vec3 p = o.transform().localPosition(), s = o.transform().localScale();
    d["position"] = {p.x, p.y, p.z};
    d["scale"] = {s.x, s.y, s.z};
    d["rotation"] = o.transform().localRotation();
    // Left out at 0, the value a new Transform starts with.
    if (o.transform().localRotationY() != 0) d["rotationY"] = o.transform().localRotationY();
    json components = json::array();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        std::string_view type = c->typeName();
        if (type.empty()) {
            Log::Warning("a component of " + o.name() + " is not registered and is not copied");
            continue;
        }
        json cd = json::object();
        FieldSet set(FieldSet::Mode::Write, cd, &references, o.name());
        Guarded([&] { c->Fields(set); }, "writing the fields of a component");
        // Written after Fields, so these two replace any field the component stored under the same
        // key.
        cd["type"] = std::string(type);
        cd["enabled"] = c->enabled();
        components.push_back(std::move(cd));
    }
    d["components"] = std::move(components);
    json children = json::array();
    // Matches the limit in BuildTree: an object at level 100 is described without its children,
    // because level 101 would be refused there.
    if (depth >= kMaxObjectDepth && o.childCount() > 0)
        Log::Error("a copy of " + o.name() + " leaves out objects nested deeper than " +
                   std::to_string(kMaxObjectDepth) + " levels");
    else
        for (std::size_t i = 0; i < o.childCount(); ++i)
            children.push_back(DescribeObject(*o.child(i), references, depth + 1));
    d["children"] = std::move(children);
    return d;
}

}  // namespace

// The described object is the unit's one root, so PathOf gives a path for it and its descendants
// and nullopt for anything outside. The cast is needed because UnitReferences stores the pointers
// that Resolve hands out.
json SceneBuilder::Describe(const Object& object) {
    UnitReferences references({const_cast<Object*>(&object)});
    return DescribeObject(object, references, 1);
}

}  // namespace engine
