// Tolerant member reads for persistent records.
#include "model/data/record_json.h"

#include <cmath>
#include <limits>

namespace Kestrava::GameData {

// ReadInt, ReadBool and ReadString all start from this look-up, so a missing key and a non-object
// reach them as the same null and fail their kind checks. The result refers either into `object`,
// valid only while that member lives, or to one shared null that lasts for the whole run.
const Json& Member(const Json& object, std::string_view key) {
    static const Json none;
    if (!object.is_object()) return none;
    auto it = object.find(std::string(key));
    return it == object.end() ? none : *it;
}

std::int32_t ReadInt(const Json& object, std::string_view key, std::int32_t fallback) {
    const Json& value = Member(object, key);
    if (auto i = engine::JsonInt32(value)) return *i;
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The range test must come before the cast, since casting a double outside the range is
        // undefined. A stored 3.0 reads as 3, while 3.5 and 3e9 give the fallback.
        if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<std::int32_t>::min() &&
            d <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(d);
    }
    return fallback;
}

bool ReadBool(const Json& object, std::string_view key, bool fallback) {
    const Json& value = Member(object, key);
    return value.is_boolean() ? value.get<bool>() : fallback;
}

std::string ReadString(const Json& object, std::string_view key) {
    const Json& value = Member(object, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

Json ObjectOrEmpty(const Json& value) { return value.is_object() ? value : Json::object(); }

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    return true;
}

}  // namespace Kestrava::GameData
