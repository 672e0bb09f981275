/*
 * Turns JSON into field values and back, and reports where a bad value stands. The readers test a
 * value's shape and answer with an empty optional or null, leaving the caller's field alone;
 * Mistyped and Refuse join the owner, the path and the problem into one log line. References have
 * two forms, a path known to the ReferenceContext or the index and generation of a live instance.
 * ResolveObject is meant to run before ResolveComponent, which leaves the logging of bad handle
 * numbers to it.
 */
#include "engine/core/field_set.h"

#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/hex_digit.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

// Uses its own stack instead of recursion, so deeply nested input cannot exhaust the call stack.
// The outermost list or object is level 1: [[1]] passes with levels 2 and fails with 1, while a
// plain value passes even with 0.
bool JsonNestedWithin(const nlohmann::json& j, int levels) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&j, 1}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (level > levels) return false;
        for (const auto& item : *node)
            if (item.is_structured()) pending.emplace_back(&item, level + 1);
    }
    return true;
}

std::string BriefJson(const nlohmann::json& j) {
    constexpr std::size_t kLongest = 40;
    if (j.is_array())
        return j.empty() ? "an empty list"
                         : "a list of " + std::to_string(j.size()) + (j.size() == 1 ? " value" : " values");
    if (j.is_object()) return j.empty() ? "an empty object" : "an object";
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw while an error
    // is being reported.
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit counts bytes, including the quotes of a string; a cut text is 43 long with its
    // dots.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// The steps link from the innermost outwards, so they are collected and then walked in reverse. A
// step with an empty key is a list index: key points, index 2, key x gives /points/2/x.
std::string FieldPath::Render() const {
    std::vector<const FieldPath*> steps;
    for (const FieldPath* p = this; p; p = p->up) steps.push_back(p);
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        out += '/';
        out += (*it)->key.empty() ? std::to_string((*it)->index) : std::string((*it)->key);
    }
    return out;
}

FieldSet::FieldSet(Mode mode, nlohmann::json& node, const ReferenceContext* references, std::string_view owner,
                   std::string_view at)
    : mode_(mode), node_(node), references_(references), owner_(owner), at_(at) {
    // Fields are written as keys, so anything but an object is replaced by an empty one. In
    // another mode the node is left as it is, for the readers to judge.
    if (mode_ == Mode::Write && !node_.is_object()) node_ = nlohmann::json::object();
}

// With owner Door, path /speed and problem "expected a number", the line reads "Door: /speed:
// expected a number; the field keeps its value".
void LogValueProblem(std::string_view owner, std::string_view path, std::string_view problem) {
    Log::Error(std::string(owner.empty() ? "a component" : owner) + ": " + std::string(path) + ": " +
               std::string(problem) + "; the field keeps its value");
}

void FieldSet::Refuse(const FieldPath& at, std::string_view problem) const {
    LogValueProblem(owner_, at_ + at.Render(), problem);
}

void FieldSet::Mistyped(const FieldPath& at, std::string_view expected, const nlohmann::json& value) const {
    Refuse(at, "expected " + std::string(expected) + ", found " + BriefJson(value));
}

void FieldSet::Mistyped(std::string_view field, const nlohmann::json& value) const {
    // Makes the field a step below base_, so the message shows the full path of a nested field.
    FieldPath at{base_, field};
    Refuse(at, "a value of the wrong kind: " + BriefJson(value));
}

// The minimum applies to lists only. With minimum 2, [1, 2] gives (1, 2, 0), while [1] and [1, 2,
// 3, 4] are refused. The object form needs x and y whatever the minimum.
std::optional<Vec3> FieldSet::ReadVector(const nlohmann::json& j, int minimum) {
    if (j.is_array() && static_cast<int>(j.size()) >= minimum && j.size() <= 3) {
        float v[3] = {0, 0, 0};
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto f = JsonFloat<float>(j[i]);
            if (!f) return std::nullopt;
            v[i] = *f;
        }
        return Vec3{v[0], v[1], v[2]};
    }
    if (j.is_object() && j.contains("x") && j.contains("y")) {
        auto x = JsonFloat<float>(j["x"]), y = JsonFloat<float>(j["y"]);
        // A missing z is 0, but a z that is present and unreadable refuses the whole vector.
        auto z = j.contains("z") ? JsonFloat<float>(j["z"]) : std::optional<float>(0.0f);
        if (x && y && z) return Vec3{*x, *y, *z};
    }
    return std::nullopt;
}

// Alpha is 1 when left out, in both forms. List values are taken as they are, without clamping to
// 0..1.
std::optional<Color> FieldSet::ReadColor(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto f = JsonFloat<float>(j[i]);
            if (!f) return std::nullopt;
            c[i] = *f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Two hex digits make one channel: 80 is 8 * 16 + 0 = 128, and 128 / 255 is about
            // 0.502. So #FF8000 becomes (1, 0.502, 0, 1).
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

// All four numbers are required; unlike a vector, nothing is filled in.
std::optional<Rect> FieldSet::ReadRect(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) return std::nullopt;
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        auto f = JsonFloat<float>(j[i]);
        if (!f) return std::nullopt;
        v[i] = *f;
    }
    return Rect{v[0], v[1], v[2], v[3]};
}

// Null is a valid empty template, not an error. A path is not looked up here, so a missing file
// shows only when the template is instantiated.
std::optional<Template> FieldSet::ReadTemplate(const nlohmann::json& j, const FieldPath& at) const {
    if (j.is_null()) return Template{};
    if (j.is_string()) return Template{j.get<std::string>(), nullptr, {}};
    if (j.is_object() && j.contains("object") && j["object"].is_object()) {
        // Kept with the data so that Engine::Instantiate can tell the builder where a template
        // written in place came from.
        std::string origin =
            (owner_.empty() ? std::string("a component") : owner_) + ": " + at_ + at.Render() + "/object";
        // The description is copied into shared ownership, so the template does not depend on the
        // document it was read from.
        return Template{"", std::make_shared<const nlohmann::json>(j["object"]), std::move(origin)};
    }
    Mistyped(at, "a template path or {\"object\": ...}", j);
    return std::nullopt;
}

// The reverse of ReadTemplate. The origin is not written, since reading makes it again from the
// new place.
nlohmann::json FieldSet::WriteTemplate(const Template& t) {
    if (t.data) return nlohmann::json{{"object", *t.data}};
    if (t.path.empty()) return nullptr;
    return t.path;
}

Object* FieldSet::ResolveObject(const nlohmann::json& j, const FieldPath& at) const {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) {
        Mistyped(at, "a reference", j);
        return nullptr;
    }
    if (auto ref = j.find("ref"); ref != j.end() && ref->is_string()) {
        // Without a context no path can be resolved, so every such reference is refused and
        // logged.
        Object* o = references_ ? references_->Resolve(ref->get<std::string>()) : nullptr;
        if (!o) Refuse(at, "names no object: " + BriefJson(*ref));
        return o;
    }
    if (j.contains("instance") && j.contains("generation")) {
        auto index = JsonInteger<std::uint32_t>(j["instance"]),
             generation = JsonInteger<std::uint32_t>(j["generation"]);
        if (!index || !generation) {
            Mistyped(at, "an instance and generation of 32 bits", j);
            return nullptr;
        }
        // An instance that no longer resolves gives null without a log line, unlike a path that
        // names nothing. A handle may also name a component; its object is then the answer.
        Instance* instance = InstanceRegistry::Resolve(InstanceHandle{*index, *generation});
        if (auto* o = dynamic_cast<Object*>(instance)) return o;
        if (auto* c = dynamic_cast<Component*>(instance)) return c->object();
        return nullptr;
    }
    Mistyped(at, "a reference", j);
    return nullptr;
}

// A handle names the component itself, so object is not used for it. Otherwise "component" selects
// within object, by index or by type name, where the first of several of that type is taken.
Component* FieldSet::ResolveComponent(const nlohmann::json& j, Object* object, const FieldPath& at) const {
    if (j.is_object() && j.contains("instance") && j.contains("generation")) {
        auto index = JsonInteger<std::uint32_t>(j["instance"]),
             generation = JsonInteger<std::uint32_t>(j["generation"]);
        if (!index || !generation) return nullptr;  // logged by ResolveObject
        return dynamic_cast<Component*>(InstanceRegistry::Resolve(InstanceHandle{*index, *generation}));
    }
    if (!object) return nullptr;
    auto which = j.find("component");
    if (which == j.end()) return nullptr;  // the caller takes the first component of its type
    if (auto index = JsonInteger<std::size_t>(*which)) return object->component(*index);
    if (which->is_string()) {
        std::string type = which->get<std::string>();
        for (std::size_t i = 0; i < object->componentCount(); ++i)
            if (object->component(i)->typeName() == type) return object->component(i);
    }
    Refuse(at, "names no such component: " + BriefJson(*which));
    return nullptr;
}

// Prefers a path, adding the component's index, which ResolveComponent reads back.
nlohmann::json FieldSet::WriteReference(const Object* object, const Component* component) const {
    if (references_) {
        if (auto path = references_->PathOf(object)) {
            nlohmann::json out{{"ref", *path}};
            if (component) out["component"] = object->IndexOf(component);
            return out;
        }
    }
    // Reached without a context or when it has no path for the object. A component's handle is
    // enough alone, as ResolveObject gets the object from it; without a component, object must not
    // be null.
    InstanceHandle h = component ? component->handle() : object->handle();
    return nlohmann::json{{"instance", h.index}, {"generation", h.generation}};
}

}  // namespace engine
