/*
 * Supplies the non-template half of FieldSet: the header's Read and WriteValue pick a branch by
 * field type and call these helpers to turn JSON into vectors, colours, templates and references,
 * and back. The shape readers report failure as an empty result and leave the logging to Read,
 * which knows the field name. A reference has two JSON forms: a path inside the unit, resolved
 * through the ReferenceContext, or an instance index with its generation, resolved through
 * InstanceRegistry. A component reference is resolved in two steps over the same JSON, first the
 * object and then the component on it.
 */
#include "engine/core/fields.h"

#include "engine/core/hex.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

FieldSet::FieldSet(Mode mode, nlohmann::json& node, const ReferenceContext* references, std::string_view owner)
    : mode_(mode), node_(node), references_(references), owner_(owner) {
    // Writing indexes the node by member name, which needs an object, so a null or other node is
    // replaced. A node that is already an object keeps its members, and fields are added to it or
    // overwrite their namesakes.
    if (mode_ == Mode::Write && !node_.is_object()) node_ = nlohmann::json::object();
}

void FieldSet::Mistyped(std::string_view field, const nlohmann::json& value) const {
    Log::Warning("field \"" + std::string(field) + "\" of " + owner_ + " has a value of the wrong kind: " + value.dump());
}

// minimum bounds only the array form; the upper limit is three, and absent components stay 0, so
// [4, 5] gives (4, 5, 0).
std::optional<Vec3> FieldSet::ReadVector(const nlohmann::json& j, int minimum) {
    if (j.is_array() && static_cast<int>(j.size()) >= minimum && j.size() <= 3) {
        float v[3] = {0, 0, 0};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return std::nullopt;
            v[i] = j[i].get<float>();
        }
        return Vec3{v[0], v[1], v[2]};
    }
    // x and y must both be numbers, while a z that is absent or not a number becomes 0. Membership
    // is tested first because operator[] on const JSON must not be given a missing key.
    if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number()) {
        float z = j.contains("z") && j["z"].is_number() ? j["z"].get<float>() : 0.0f;
        return Vec3{j["x"].get<float>(), j["y"].get<float>(), z};
    }
    return std::nullopt;
}

std::optional<Color> FieldSet::ReadColor(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so a colour with three components is opaque.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return std::nullopt;
            c[i] = j[i].get<float>();
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        float c[4] = {1, 1, 1, 1};
        // Each pair of hex digits is one channel scaled to 0..1: "#FF8000" gives 255/255 = 1,
        // 128/255 = about 0.502 and 0, with alpha left at 1.
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

Template FieldSet::ReadTemplate(const nlohmann::json& j) {
    if (j.is_string()) return Template{j.get<std::string>(), nullptr};
    // Only the inner "object" is kept, as a copy of its own, so the template does not depend on
    // the node it was read from.
    if (j.is_object() && j.contains("object") && j["object"].is_object())
        return Template{"", std::make_shared<const nlohmann::json>(j["object"])};
    return {};
}

nlohmann::json FieldSet::WriteTemplate(const Template& t) {
    // In-place data wins over a path. An empty template becomes null, which ReadTemplate turns
    // back into an empty one.
    if (t.data) return nlohmann::json{{"object", *t.data}};
    if (t.path.empty()) return nullptr;
    return t.path;
}

Object* FieldSet::ResolveObject(const nlohmann::json& j, std::string_view field) const {
    // Null is a valid empty reference, so it is not logged.
    if (j.is_null()) return nullptr;
    if (!j.is_object()) {
        Mistyped(field, j);
        return nullptr;
    }
    if (auto ref = j.find("ref"); ref != j.end() && ref->is_string()) {
        Object* o = references_ ? references_->Resolve(ref->get<std::string>()) : nullptr;
        if (!o) Log::Warning("field \"" + std::string(field) + "\" of " + owner_ + " names no object: " + ref->get<std::string>());
        return o;
    }
    if (j.contains("instance") && j.contains("generation")) {
        InstanceHandle h{j["instance"].get<std::uint32_t>(), j["generation"].get<std::uint32_t>()};
        Instance* instance = InstanceRegistry::Resolve(h);
        // The handle may name a component, since WriteReference stores the component's own handle
        // when it has one; the object is then the component's owner.
        if (auto* o = dynamic_cast<Object*>(instance)) return o;
        if (auto* c = dynamic_cast<Component*>(instance)) return c->object();
        return nullptr;
    }
    Mistyped(field, j);
    return nullptr;
}

Component* FieldSet::ResolveComponent(const nlohmann::json& j, Object* object, std::string_view field) const {
    // A handle can name the component directly, so the object is not needed here. A handle to an
    // object yields null, and Read then looks for a component on that object.
    if (j.is_object() && j.contains("instance") && j.contains("generation")) {
        InstanceHandle h{j["instance"].get<std::uint32_t>(), j["generation"].get<std::uint32_t>()};
        return dynamic_cast<Component*>(InstanceRegistry::Resolve(h));
    }
    if (!object) return nullptr;
    auto which = j.find("component");
    if (which == j.end()) return nullptr;  // the caller takes the first component of its type
    if (which->is_number_integer()) return object->component(which->get<std::size_t>());
    if (which->is_string()) {
        std::string type = which->get<std::string>();
        for (std::size_t i = 0; i < object->componentCount(); ++i)
            if (object->component(i)->typeName() == type) return object->component(i);
    }
    // Reached when no component has the given type name, or when "component" is neither a whole
    // number nor a string.
    Log::Warning("field \"" + std::string(field) + "\" of " + owner_ + " names no such component: " + j.dump());
    return nullptr;
}

nlohmann::json FieldSet::WriteReference(const Object* object, const Component* component) const {
    if (references_) {
        if (auto path = references_->PathOf(object)) {
            nlohmann::json out{{"ref", *path}};
            // The index, unlike a type name, tells apart two components of the same type on one
            // object.
            if (component) out["component"] = object->IndexOf(component);
            return out;
        }
    }
    // With no context, or for an object outside the unit, the handle is written, so a copy goes on
    // pointing at the same live instance.
    InstanceHandle h = component ? component->handle() : object->handle();
    return nlohmann::json{{"instance", h.index}, {"generation", h.generation}};
}

}  // namespace engine
