// Component fields: one declaration per component serves reading from scene and template files, writing a
// live object out for a copy, and pointing references inside a copy at the copy.
//
//   void Fields(engine::FieldSet& f) override { f("speed", speed_)("target", target_); }
//
// Supported field types: bool, integers, floats, enums (as integers), std::string, Vec2, Vec3, Color, Rect,
// nlohmann::json, Ref<Object>, Ref<SomeComponent>, Template, std::vector and std::optional of those, and
// structs with their own `void Fields(FieldSet&)`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Object;
class Component;

// A template held by a field: a resource path, or an object description written in place.
struct Template {
    std::string path;
    // Copies of a Template share this description, which is const so that no holder can change it
    // for the others.
    std::shared_ptr<const nlohmann::json> data;  // in place of a path
    bool empty() const { return path.empty() && !data; }
    // In-place descriptions are equal only when they are the same shared JSON: two separate reads
    // of identical text give unequal templates, while a copied Template equals its source.
    bool operator==(const Template& o) const { return path == o.path && data == o.data; }
};

// Resolves references while one unit (a scene or a template copy) is read or written.
class ReferenceContext {
public:
    virtual ~ReferenceContext() = default;
    // The object a path names inside the unit: names or "#index" segments joined by "/".
    virtual Object* Resolve(std::string_view path) const = 0;
    // The path of an object inside the unit, or nothing when it lies outside.
    virtual std::optional<std::string> PathOf(const Object* object) const = 0;
};

// Carries a component's fields in either direction. The component lists each member once in
// Fields, and the mode decides whether operator() goes to Read or to WriteValue, both of which
// choose their conversion at compile time from the member's type. A struct member gets a nested
// FieldSet with the same references and owner.
class FieldSet {
public:
    enum class Mode { Read, Write };

    // node and references are borrowed and must outlive the FieldSet, while owner is copied.
    // references may be null: "ref" paths then resolve to nothing, and references are written as
    // instance handles.
    FieldSet(Mode mode, nlohmann::json& node, const ReferenceContext* references, std::string_view owner = {});

    bool reading() const { return mode_ == Mode::Read; }
    bool writing() const { return mode_ == Mode::Write; }
    nlohmann::json& node() { return node_; }

    // When reading, a member absent from the node leaves value untouched, so whatever the
    // component was initialised with stands. Returning *this lets the declarations be chained.
    template <class T>
    FieldSet& operator()(const char* name, T& value) {
        if (reading()) {
            auto it = node_.find(name);
            if (it != node_.end()) Read(*it, value, name);
        } else {
            node_[name] = WriteValue(value);
        }
        return *this;
    }

    // Logs a field whose value has the wrong shape; the field keeps its default.
    void Mistyped(std::string_view field, const nlohmann::json& value) const;

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};
    template <class T>
    struct IsOptional : std::false_type {};
    template <class E>
    struct IsOptional<std::optional<E>> : std::true_type {};
    template <class T>
    struct IsRef : std::false_type {};
    template <class E>
    struct IsRef<Ref<E>> : std::true_type {};
    // True when a non-const T has a Fields that accepts a FieldSet. Read and WriteValue test it
    // last, after the built-in types.
    template <class T>
    static constexpr bool HasFields = requires(T& t, FieldSet& f) { t.Fields(f); };

    // Reference support, type-erased.
    Object* ResolveObject(const nlohmann::json& j, std::string_view field) const;
    // object is what ResolveObject returned for the same j and may be null. A null result without
    // a "component" member lets Read choose a component by type.
    Component* ResolveComponent(const nlohmann::json& j, Object* object, std::string_view field) const;
    nlohmann::json WriteReference(const Object* object, const Component* component) const;
    static std::optional<Vec3> ReadVector(const nlohmann::json& j, int minimum);
    static std::optional<Color> ReadColor(const nlohmann::json& j);
    static Template ReadTemplate(const nlohmann::json& j);
    static nlohmann::json WriteTemplate(const Template& t);

    // The order of the branches matters: bool is also an integral type, so it must be matched
    // before the integers or true and false would be refused.
    template <class T>
    void Read(const nlohmann::json& j, T& value, std::string_view field) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) value = j.get<bool>(); else Mistyped(field, j);
        } else if constexpr (std::is_enum_v<T>) {
            // Enums are stored by number, so renumbering the enumerators changes what existing
            // data means.
            if (j.is_number_integer()) value = static_cast<T>(j.get<std::underlying_type_t<T>>()); else Mistyped(field, j);
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number_integer()) value = j.get<T>(); else Mistyped(field, j);
        } else if constexpr (std::is_floating_point_v<T>) {
            // A whole number such as 3 is accepted here, whereas an integer field refuses 3.0,
            // because JSON keeps the two kinds apart.
            if (j.is_number()) value = j.get<T>(); else Mistyped(field, j);
        } else if constexpr (std::is_same_v<T, std::string>) {
            // Null is accepted as an empty text, not logged as a wrong kind.
            if (j.is_string()) value = j.get<std::string>(); else if (j.is_null()) value.clear(); else Mistyped(field, j);
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            value = j;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            // Vec2 shares the reader of Vec3, so a third number is accepted and dropped by xy().
            if (auto v = ReadVector(j, 2)) value = v->xy(); else Mistyped(field, j);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            if (auto v = ReadVector(j, 2)) value = *v; else Mistyped(field, j);
        } else if constexpr (std::is_same_v<T, Color>) {
            if (auto c = ReadColor(j)) value = *c; else Mistyped(field, j);
        } else if constexpr (std::is_same_v<T, Rect>) {
            if (j.is_array() && j.size() == 4 && j[0].is_number() && j[1].is_number() && j[2].is_number() && j[3].is_number())
                value = Rect{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
            else Mistyped(field, j);
        } else if constexpr (std::is_same_v<T, Template>) {
            value = ReadTemplate(j);
        } else if constexpr (IsRef<T>::value) {
            using Target = std::remove_pointer_t<decltype(value.get())>;
            // The object is resolved for component references too, since the fallback below
            // searches it.
            Object* object = ResolveObject(j, field);
            if constexpr (std::is_same_v<Target, Object>) {
                value = object;
            } else {
                Component* c = ResolveComponent(j, object, field);
                Target* t = dynamic_cast<Target*>(c);
                if (c && !t) Mistyped(field, j);
                // A reference that names just an object, such as {"ref": "Door"}, takes that
                // object's component of the field's type. When "component" is present but matched
                // nothing, there is no fallback, so a wrong name gives null and not some other
                // component.
                if (!c && object && !(j.is_object() && j.contains("component"))) t = object->GetComponent<Target>();
                value = t;
            }
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                value.reset();
            } else {
                // The value is read into a fresh default, not into what the optional held before.
                typename T::value_type inner{};
                Read(j, inner, field);
                value = std::move(inner);
            }
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) { Mistyped(field, j); return; }
            // The list is built aside and then moved in, so it replaces the old contents and does
            // not add to them. An element of the wrong kind is logged and stays at its default,
            // which keeps positions aligned: [1, "x", 3] read as integers gives 1, 0, 3.
            T out;
            out.reserve(j.size());
            for (const auto& item : j) {
                typename T::value_type element{};
                Read(item, element, field);
                out.push_back(std::move(element));
            }
            value = std::move(out);
        } else if constexpr (HasFields<T>) {
            if (!j.is_object()) { Mistyped(field, j); return; }
            // FieldSet takes a non-const node and j is const, hence the copy. It lives only until
            // Fields returns, so a struct must not keep references into nested.node().
            nlohmann::json copy = j;
            FieldSet nested(Mode::Read, copy, references_, owner_);
            value.Fields(nested);
        } else {
            // The condition depends on T, so it fails only when this branch is compiled for an
            // unsupported type, not whenever the header is included.
            static_assert(sizeof(T) == 0, "unsupported field type");
        }
    }

    // Takes a non-const reference because Fields, which serves both directions, is called on the
    // value itself.
    template <class T>
    nlohmann::json WriteValue(T& value) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> || std::is_same_v<T, nlohmann::json>) {
            return value;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            return nlohmann::json::array({value.x, value.y});
        } else if constexpr (std::is_same_v<T, Vec3>) {
            return nlohmann::json::array({value.x, value.y, value.z});
        } else if constexpr (std::is_same_v<T, Color>) {
            return nlohmann::json::array({value.r, value.g, value.b, value.a});
        } else if constexpr (std::is_same_v<T, Rect>) {
            return nlohmann::json::array({value.x, value.y, value.width, value.height});
        } else if constexpr (std::is_same_v<T, Template>) {
            return WriteTemplate(value);
        } else if constexpr (IsRef<T>::value) {
            using Target = std::remove_pointer_t<decltype(value.get())>;
            Target* target = value.get();
            // Null is what ResolveObject reads back as an empty reference. Returning here also
            // keeps a null target from being dereferenced below.
            if (!target) return nullptr;
            if constexpr (std::is_same_v<Target, Object>) return WriteReference(target, nullptr);
            else return WriteReference(static_cast<const Component*>(target)->object(), target);
        } else if constexpr (IsOptional<T>::value) {
            // An empty optional is written as null, which Read turns back into an empty one.
            if (!value) return nullptr;
            return WriteValue(*value);
        } else if constexpr (IsVector<T>::value) {
            // Starting from an explicit array makes an empty vector come out as [] and not null,
            // which Read would refuse as a list.
            nlohmann::json out = nlohmann::json::array();
            for (auto& element : value) out.push_back(WriteValue(element));
            return out;
        } else if constexpr (HasFields<T>) {
            nlohmann::json out = nlohmann::json::object();
            // The nested writer fills out by reference, so out is complete once Fields returns.
            // Passing references_ on gives references inside structs the same path treatment as
            // those at the top level.
            FieldSet nested(Mode::Write, out, references_, owner_);
            value.Fields(nested);
            return out;
        } else {
            static_assert(sizeof(T) == 0, "unsupported field type");
        }
    }

    Mode mode_;
    nlohmann::json& node_;
    const ReferenceContext* references_;
    std::string owner_;
};

}  // namespace engine
