// Component fields: one declaration per component serves reading from scene and template files, writing a
// live object out for a copy, and pointing references inside a copy at the copy.
//
//   void Fields(engine::FieldSet& f) override { f("speed", speed_)("target", target_); }
//
// Supported field types: bool, integers, floats, enums (as integers), std::string, Vec2, Vec3, Color, Rect,
// nlohmann::json, Ref<Object>, Ref<SomeComponent>, Template, std::vector and std::optional of those, and
// structs with their own `void Fields(FieldSet&)`.
//
// Reading never throws: a value of the wrong kind, a number that does not fit its field, or a value nested
// deeper than kMaxValueDepth is logged with where it lies (the owner, usually a file, and the path of the
// value inside it) and the field keeps what it held.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/core_types.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// How deeply one field value may nest arrays and objects; a deeper value is refused, so that nothing that
// reads, copies or logs it recurses without bound.
inline constexpr int kMaxValueDepth = 256;

// True when no array or object inside j lies deeper than this many levels (j itself is level 1). Walks
// without recursion.
bool JsonNestedWithin(const nlohmann::json& j, int levels);
// A short description of a value for messages ("\"abc\"", "12", "a list of 3 values", "an object").
std::string BriefJson(const nlohmann::json& j);

// Logs a problem with a value read from data: "<owner>: <path>: <problem>; the field keeps its value".
void LogValueProblem(std::string_view owner, std::string_view path, std::string_view problem);

// The value of a JSON whole number when it fits T; nothing for other values and for numbers too big for T.
template <class T>
std::optional<T> JsonInteger(const nlohmann::json& j) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (std::cmp_greater(v, std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) return std::nullopt;
        return static_cast<T>(v);
    }
    return std::nullopt;
}

// The value of a JSON number as T when it is finite there; nothing for other values and for numbers too big.
template <class T>
std::optional<T> JsonFloat(const nlohmann::json& j) {
    static_assert(std::is_floating_point_v<T>);
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<T>::max()))) return std::nullopt;
    return static_cast<T>(v);
}

// Where a value lies below the node a FieldSet reads: a chain of member names and element indices, turned
// into text ("/rows/1/label") only when something is logged.
struct FieldPath {
    const FieldPath* up = nullptr;
    std::string_view key;   // a member name; empty for an element of a list
    std::size_t index = 0;  // the element's index
    std::string Render() const;
};

// A template held by a field: a resource path, or an object description written in place.
struct Template {
    std::string path;
    std::shared_ptr<const nlohmann::json> data;  // in place of a path
    std::string origin;                          // where an in-place description was read, for messages
    bool empty() const { return path.empty() && !data; }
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

class FieldSet {
public:
    enum class Mode { Read, Write };

    // owner names what is read in messages (a file, a material); at is the path of the node inside it.
    // The node is written only in Write mode.
    FieldSet(Mode mode, nlohmann::json& node, const ReferenceContext* references, std::string_view owner = {},
             std::string_view at = {});

    bool reading() const { return mode_ == Mode::Read; }
    bool writing() const { return mode_ == Mode::Write; }
    nlohmann::json& node() { return node_; }

    template <class T>
    FieldSet& operator()(const char* name, T& value) {
        if (reading()) {
            auto it = node_.find(name);
            if (it == node_.end()) return *this;
            FieldPath at{base_, name};
            if (base_ || JsonNestedWithin(*it, kMaxValueDepth)) Read(*it, value, at);
            else Refuse(at, "nested deeper than " + std::to_string(kMaxValueDepth) + " levels");
        } else {
            node_[name] = WriteValue(value);
        }
        return *this;
    }

    // A whole number that must lie in [low, high]: one outside is refused (logged) and the field keeps its
    // value.
    template <class T>
    FieldSet& operator()(const char* name, T& value, T low, T high) {
        static_assert(std::is_integral_v<T>);
        if (!reading()) return (*this)(name, value);
        T read = value;
        (*this)(name, read);
        if (read == value) return *this;
        if (read < low || read > high)
            Refuse(FieldPath{base_, name},
                   std::to_string(read) + " is outside " + std::to_string(low) + " to " + std::to_string(high));
        else value = read;
        return *this;
    }

    // Logs a problem with the value at this path; the field keeps its value.
    void Refuse(const FieldPath& at, std::string_view problem) const;
    // Logs a value of the wrong kind: what was expected and what was found.
    void Mistyped(const FieldPath& at, std::string_view expected, const nlohmann::json& value) const;
    // The same for a field that a component reads from node() itself.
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
    template <class T>
    static constexpr bool HasFields = requires(T& t, FieldSet& f) {
        t.Fields(f);
    };

    // A nested reader for a struct value at this path.
    FieldSet(nlohmann::json& node, const FieldSet& outer, const FieldPath* base)
        : mode_(Mode::Read),
          node_(node),
          references_(outer.references_),
          owner_(outer.owner_),
          at_(outer.at_),
          base_(base) {}

    template <class T>
    void ReadInteger(const nlohmann::json& j, T& value, const FieldPath& at) {
        if (auto v = JsonInteger<T>(j)) value = *v;
        else if (j.is_number_integer())
            Refuse(at, BriefJson(j) + " does not fit a " + std::to_string(sizeof(T) * 8) + "-bit whole number");
        else Mistyped(at, "a whole number", j);
    }

    // Reference support, type-erased.
    Object* ResolveObject(const nlohmann::json& j, const FieldPath& at) const;
    Component* ResolveComponent(const nlohmann::json& j, Object* object, const FieldPath& at) const;
    nlohmann::json WriteReference(const Object* object, const Component* component) const;
    static std::optional<Vec3> ReadVector(const nlohmann::json& j, int minimum);
    static std::optional<Color> ReadColor(const nlohmann::json& j);
    static std::optional<Rect> ReadRect(const nlohmann::json& j);
    std::optional<Template> ReadTemplate(const nlohmann::json& j, const FieldPath& at) const;
    static nlohmann::json WriteTemplate(const Template& t);

    template <class T>
    void Read(const nlohmann::json& j, T& value, const FieldPath& at) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) value = j.get<bool>();
            else Mistyped(at, "true or false", j);
        } else if constexpr (std::is_enum_v<T>) {
            if (auto v = JsonInteger<std::underlying_type_t<T>>(j)) value = static_cast<T>(*v);
            else if (j.is_number_integer()) Refuse(at, BriefJson(j) + " is out of range");
            else Mistyped(at, "a whole number", j);
        } else if constexpr (std::is_integral_v<T>) {
            ReadInteger(j, value, at);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (auto v = JsonFloat<T>(j)) value = *v;
            else if (j.is_number()) Refuse(at, BriefJson(j) + " is too big for its number");
            else Mistyped(at, "a number", j);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string()) value = j.get<std::string>();
            else if (j.is_null()) value.clear();
            else Mistyped(at, "a text", j);
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            value = j;
        } else if constexpr (std::is_same_v<T, Vec2>) {
            if (auto v = ReadVector(j, 2)) value = v->xy();
            else Mistyped(at, "two numbers", j);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            if (auto v = ReadVector(j, 2)) value = *v;
            else Mistyped(at, "two or three numbers", j);
        } else if constexpr (std::is_same_v<T, Color>) {
            if (auto c = ReadColor(j)) value = *c;
            else Mistyped(at, "a colour", j);
        } else if constexpr (std::is_same_v<T, Rect>) {
            if (auto r = ReadRect(j)) value = *r;
            else Mistyped(at, "four numbers", j);
        } else if constexpr (std::is_same_v<T, Template>) {
            if (auto t = ReadTemplate(j, at)) value = std::move(*t);
        } else if constexpr (IsRef<T>::value) {
            using Target = std::remove_pointer_t<decltype(value.get())>;
            Object* object = ResolveObject(j, at);
            if constexpr (std::is_same_v<Target, Object>) {
                value = object;
            } else {
                Component* c = ResolveComponent(j, object, at);
                Target* t = dynamic_cast<Target*>(c);
                if (c && !t) Mistyped(at, "a component of the field's type", j);
                if (!c && object && !(j.is_object() && j.contains("component"))) t = object->GetComponent<Target>();
                value = t;
            }
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                value.reset();
            } else {
                typename T::value_type inner{};
                Read(j, inner, at);
                value = std::move(inner);
            }
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) {
                Mistyped(at, "a list", j);
                return;
            }
            T out;
            out.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename T::value_type element{};
                Read(j[i], element, FieldPath{&at, {}, i});
                out.push_back(std::move(element));
            }
            value = std::move(out);
        } else if constexpr (HasFields<T>) {
            if (!j.is_object()) {
                Mistyped(at, "an object", j);
                return;
            }
            FieldSet nested(const_cast<nlohmann::json&>(j), *this, &at);  // read only: never written
            value.Fields(nested);
        } else {
            static_assert(sizeof(T) == 0, "unsupported field type");
        }
    }

    template <class T>
    nlohmann::json WriteValue(T& value) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                             std::is_same_v<T, nlohmann::json>) {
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
            if (!target) return nullptr;
            if constexpr (std::is_same_v<Target, Object>) return WriteReference(target, nullptr);
            else return WriteReference(static_cast<const Component*>(target)->object(), target);
        } else if constexpr (IsOptional<T>::value) {
            if (!value) return nullptr;
            return WriteValue(*value);
        } else if constexpr (IsVector<T>::value) {
            nlohmann::json out = nlohmann::json::array();
            for (auto& element : value) out.push_back(WriteValue(element));
            return out;
        } else if constexpr (HasFields<T>) {
            nlohmann::json out = nlohmann::json::object();
            FieldSet nested(Mode::Write, out, references_, owner_, at_);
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
    std::string at_;
    const FieldPath* base_ = nullptr;  // set in a reader nested inside another
};

}  // namespace engine
