// The JSON conventions every persistent record and content reader follows, in one place:
//   - the value tree is nlohmann::json; OrderedJson (insertion order) wherever a record fixes its key order;
//   - numbers come in three kinds kept apart: 32-bit integers, 64-bit integers and doubles. A number with a
//     fraction or exponent is a double even when it is whole; an integer is Int32 when it fits, else Int64;
//     an integer beyond the 64-bit range reads as a double;
//   - 32-bit floats are stored through FloatJson, so they are written in their shortest text ("0.3", not
//     "0.30000001192092896") and read back bit-exact;
//   - writing is compact (no blanks or line breaks) and a whole double keeps ".0" ("2.0"), so it reads
//     back as a double; invalid UTF-8 in strings is replaced instead of failing the write;
//   - reading never throws: a UTF-8 byte-order mark is skipped, and malformed text gives nothing plus the
//     reader's message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

enum class JsonNumberKind { NotANumber, Int32, Int64, Double };

// The kind of an integer as the reader delivers it (also for SAX readers, which get these two types).
constexpr JsonNumberKind IntegerKind(std::int64_t i) {
    bool fits = i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
    return fits ? JsonNumberKind::Int32 : JsonNumberKind::Int64;
}
constexpr JsonNumberKind IntegerKind(std::uint64_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return JsonNumberKind::Int32;
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return JsonNumberKind::Int64;
    return JsonNumberKind::Double;
}

// The kind of a value of either tree, by the rules above.
template <class J>
JsonNumberKind NumberKind(const J& value) {
    if (value.is_number_float()) return JsonNumberKind::Double;
    if (value.is_number_unsigned()) return IntegerKind(value.template get<std::uint64_t>());
    if (value.is_number_integer()) return IntegerKind(value.template get<std::int64_t>());
    return JsonNumberKind::NotANumber;
}

// The value when it is an integer of that width (an Int32 is also an Int64); nothing for doubles and
// every other kind.
template <class J>
std::optional<std::int32_t> JsonInt32(const J& value) {
    if (NumberKind(value) != JsonNumberKind::Int32) return std::nullopt;
    return static_cast<std::int32_t>(value.template get<std::int64_t>());
}
template <class J>
std::optional<std::int64_t> JsonInt64(const J& value) {
    auto kind = NumberKind(value);
    if (kind != JsonNumberKind::Int32 && kind != JsonNumberKind::Int64) return std::nullopt;
    return value.is_number_unsigned() ? static_cast<std::int64_t>(value.template get<std::uint64_t>())
                                      : value.template get<std::int64_t>();
}
// Any number as a double (integers converted); nothing for the other kinds.
template <class J>
std::optional<double> JsonNumber(const J& value) {
    if (!value.is_number()) return std::nullopt;
    return value.template get<double>();
}

// The double whose shortest text is the float's shortest text, so the float is written as people write it
// and a reader that narrows the double to float gets the same float back.
double FloatAsDouble(float value);
inline OrderedJson FloatJson(float value) { return OrderedJson(FloatAsDouble(value)); }

// How deep arrays and objects may nest in a document the game reads or writes. Writing and copying a value
// recurse once per level, so deeper values are refused before either.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Compact text, by the rules above. A value nested deeper than kMaxJsonDepth is logged and written as null;
// TryWriteJson gives nothing instead (with the reason in `error`), for documents that must not be lost.
std::string WriteJson(const Json& value);
std::string WriteJson(const OrderedJson& value);
std::optional<std::string> TryWriteJson(const OrderedJson& value, std::string* error = nullptr);
// Indented text for files people read (content, logs); same number rules.
std::string WriteJsonPretty(const OrderedJson& value, int indent = 2);

// One JSON value from text (surrounding blanks allowed, a leading byte-order mark skipped); nothing when the
// text is empty, malformed or nested deeper than kMaxJsonDepth, with the reason in `error` when given.
std::optional<OrderedJson> ReadJson(std::string_view text, std::string* error = nullptr);
std::optional<Json> ReadJsonUnordered(std::string_view text, std::string* error = nullptr);

// A JSON object kept in a file of our own (preferences, service state). A missing file gives an empty object.
// A path that holds a folder is logged and reads as missing. A file that cannot be read, is not JSON or holds no object
// is logged as "the <what> <file> is unusable", kept aside (MoveAside) and gives an empty object too, so that the
// caller starts afresh without losing it. `stuck`, when given, tells whether an unusable file could not be kept aside:
// the caller must not write over it until it can.
OrderedJson LoadJsonObjectFile(const std::filesystem::path& file, std::string_view what, bool* stuck = nullptr);

}  // namespace engine
