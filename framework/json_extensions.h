// JsonExtensions: find-or-create of member objects and arrays, membership tests, array conversions and
// member copying on the JSON value tree (nlohmann::json or nlohmann::ordered_json).
//
// A null pointer or a JSON null where a value is expected is "absent" and gives the stated result. A value
// of the wrong kind throws JsonTypeError and leaves the tree unchanged, so that a load path can treat a
// wrong-shaped document as absent.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace VoTech {

class JsonTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonExtensions {
public:
    // The object under `key` in the object `obj`; a missing or null member becomes a new empty object.
    // Null for an absent obj. The pointer is valid until the parent object changes.
    template <class Json>
    static Json* EnsureObject(Json* obj, std::string_view key) {
        return Ensure(obj, key, true);
    }
    // The same for an array.
    template <class Json>
    static Json* EnsureArray(Json* obj, std::string_view key) {
        return Ensure(obj, key, false);
    }

    // An element of the string kind with exactly this text.
    template <class Json>
    static bool ContainsValue(const Json* array, std::string_view value) {
        if (!IsArray(array)) return false;
        for (const Json& e : *array)
            if (e.is_string() && e.template get_ref<const typename Json::string_t&>() == value) return true;
        return false;
    }
    // An element of the 32-bit integer kind (an integer within the 32-bit range; not a double) equal to it.
    template <class Json>
    static bool ContainsValue(const Json* array, std::int32_t value) {
        if (!IsArray(array)) return false;
        for (const Json& e : *array) {
            if (e.is_number_unsigned()) {
                if (value >= 0 && e.template get<std::uint64_t>() == static_cast<std::uint64_t>(value)) return true;
            } else if (e.is_number_integer()) {
                if (e.template get<std::int64_t>() == value) return true;
            }
        }
        return false;
    }

    // The elements in order; nothing for an absent array.
    template <class Json>
    static std::optional<std::vector<Json>> ToArray(const Json* array) {
        if (!IsArray(array)) return std::nullopt;
        return std::vector<Json>(array->begin(), array->end());
    }
    // The elements' text forms: a string gives its text, null gives nothing, anything else its JSON text.
    template <class Json>
    static std::optional<std::vector<std::optional<std::string>>> ToStringArray(const Json* array) {
        if (!IsArray(array)) return std::nullopt;
        std::vector<std::optional<std::string>> out;
        out.reserve(array->size());
        for (const Json& e : *array) {
            if (e.is_null()) out.emplace_back();
            else if (e.is_string()) out.emplace_back(e.template get<std::string>());
            else out.emplace_back(e.dump());
        }
        return out;
    }
    // The elements as objects (a null element stays null); an element of another kind throws JsonTypeError.
    template <class Json>
    static std::optional<std::vector<Json>> ToObjectArray(const Json* array) {
        if (!IsArray(array)) return std::nullopt;
        for (const Json& e : *array)
            if (!e.is_null() && !e.is_object())
                throw JsonTypeError(std::string("Unable to cast ") + e.type_name() + " to object");
        return std::vector<Json>(array->begin(), array->end());
    }

    // Stores every member of `extra` into `obj` under its key, in extra's order, replacing members of the
    // same key. Nothing when either is absent; an argument that is not an object throws JsonTypeError.
    template <class Json>
    static Json* AppendExtra(Json* obj, const Json* extra) {
        if (!obj || obj->is_null() || !extra || extra->is_null()) return obj;
        if (!obj->is_object() || !extra->is_object())
            throw JsonTypeError(std::string("Unable to cast ") + (obj->is_object() ? extra : obj)->type_name() +
                                " to object");
        for (auto it = extra->begin(); it != extra->end(); ++it) (*obj)[it.key()] = it.value();
        return obj;
    }

private:
    template <class Json>
    static bool IsArray(const Json* array) {
        if (!array || array->is_null()) return false;
        if (!array->is_array()) throw JsonTypeError(std::string("Unable to cast ") + array->type_name() + " to array");
        return true;
    }

    template <class Json>
    static Json* Ensure(Json* obj, std::string_view key, bool object) {
        if (!obj || obj->is_null()) return nullptr;
        if (!obj->is_object()) throw JsonTypeError(std::string("Unable to cast ") + obj->type_name() + " to object");
        const char* wanted = object ? "object" : "array";
        auto it = obj->find(std::string(key));
        if (it != obj->end() && !it->is_null()) {
            if (object ? !it->is_object() : !it->is_array())
                throw JsonTypeError("Unable to cast " + std::string(it->type_name()) + " to " + wanted + " at \"" +
                                    std::string(key) + "\"");
            return &*it;
        }
        Json& made = (*obj)[std::string(key)];
        made = object ? Json::object() : Json::array();
        return &made;
    }
};

}  // namespace VoTech
