// CValue: a small tagged value (null, boolean, string, 64-bit integer, 64-bit float, dictionary, list) from
// which the telemetry service builds its records, its stored state and its request bodies. Dictionaries and
// lists are shared, not copied, when a value is copied.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VoTech {

enum class CValueType : std::int32_t { Null, Boolean, String, Integer, FloatingPoint, Dictionary, List };

const char* CValueTypeName(CValueType type);

class CValue;
class CValueDictionary;

using CValueList = std::vector<CValue>;
using CValueDictionaryPtr = std::shared_ptr<CValueDictionary>;
using CValueListPtr = std::shared_ptr<CValueList>;

class CValue {
public:
    // Null.
    CValue() = default;
    CValue(std::nullptr_t) {}
    CValue(std::int32_t v) : type_(CValueType::Integer), bits_(static_cast<std::uint64_t>(std::int64_t{v})) {}
    CValue(std::int64_t v) : type_(CValueType::Integer), bits_(static_cast<std::uint64_t>(v)) {}
    CValue(float v) : CValue(static_cast<double>(v)) {}
    CValue(double v);
    CValue(bool v) : type_(CValueType::Boolean), bits_(v ? 1u : 0u) {}
    CValue(std::string v);
    CValue(std::string_view v) : CValue(std::string(v)) {}
    // A null pointer gives Null.
    CValue(const char* v);
    CValue(std::optional<std::string> v);
    // A null container gives Null.
    CValue(CValueDictionaryPtr dictionary);
    CValue(CValueListPtr list);
    CValue(CValueDictionary dictionary);
    CValue(CValueList list);
    // A String: the moment in universal time, in the round-trip form "2026-12-26T23:19:26.1234567Z".
    CValue(std::chrono::system_clock::time_point moment);

    // The value every lookup that finds nothing gives.
    static const CValue Null;

    CValueType Type() const { return type_; }
    bool IsNull() const { return type_ == CValueType::Null; }
    // Null; false; 0; 0.0 (either sign); an empty string, dictionary or list.
    bool IsEmpty() const;

    // Typed reads: the default for Null, the value for the types that convert, and InvalidOperationError
    // ("Unable to cast <Type> to <target>") for the others. Floats convert toward zero, saturating at the
    // integer's range (NaN gives 0).
    double Double(double defaultValue = 0) const;
    float Float(float defaultValue = 0) const;
    std::int64_t Long(std::int64_t defaultValue = 0) const;
    std::int32_t Int(std::int32_t defaultValue = 0) const;
    bool Bool(bool defaultValue = false) const;
    // Nothing for Null; "true"/"false", decimal integers, the shortest text of a float; an error for the
    // containers.
    std::optional<std::string> String() const;
    // Null for Null; an error for any other type than its own.
    CValueDictionaryPtr Dictionary() const;
    CValueListPtr List() const;
    // The String parsed as an ISO 8601 date and time (a text without a zone is universal time); the default
    // when the text is missing, empty or not a date. A time point carries no zone, so both give the same.
    std::chrono::system_clock::time_point DateTime(std::chrono::system_clock::time_point defaultValue = {}) const;
    std::chrono::system_clock::time_point DateTimeUtc(std::chrono::system_clock::time_point defaultValue = {}) const;

    // Null for a missing key or index and for Null; an error for a value of another type.
    const CValue& At(std::string_view key) const;
    const CValue& At(std::int64_t index) const;
    // Entries or items of a container; 0 for every other type.
    std::size_t Count() const;
    // Like String() for scalars; the compact JSON text for containers; nothing for Null.
    std::optional<std::string> ToString() const;

    // Same type and: Null always; the same truth; the same text; the same 64-bit pattern (so 0.0 != -0.0);
    // dictionaries with the same keys and equal values; lists with equal items in order.
    bool operator==(const CValue& other) const;
    std::size_t Hash() const;

    // The bits as stored: the integer, 0 or 1, or the float's pattern.
    std::uint64_t bits() const { return bits_; }

    struct Hasher {
        std::size_t operator()(const CValue& v) const { return v.Hash(); }
    };

private:
    [[noreturn]] void CastError(const char* target) const;

    CValueType type_ = CValueType::Null;
    std::uint64_t bits_ = 0;
    std::shared_ptr<const std::string> string_;
    CValueDictionaryPtr dictionary_;
    CValueListPtr list_;
};

// Named values in the order they were first set; setting a name again replaces its value in place.
class CValueDictionary {
public:
    using Entry = std::pair<std::string, CValue>;

    CValueDictionary() = default;
    CValueDictionary(std::initializer_list<Entry> entries);

    void Set(std::string key, CValue value);
    // Null when the key is absent.
    const CValue* Find(std::string_view key) const;
    CValue* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Remove(std::string_view key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// Lookups on plain containers that may be missing.
class CValueExtensions {
public:
    // False with Null when the dictionary is missing or lacks the key.
    static bool TryAt(const CValueDictionary* dictionary, std::string_view key, CValue& value);
    static const CValue& At(const CValueDictionary* dictionary, std::string_view key);
    static const CValue& At(const CValueList* list, std::int64_t index);
};

// "2026-12-26T23:19:26.1234567Z": the moment in universal time with seven fraction digits.
std::string FormatRoundTripUtc(std::chrono::system_clock::time_point moment);
// ISO 8601 "yyyy-MM-dd[THH:mm[:ss[.f...]]][Z|+hh:mm|-hh:mm]" (a space may stand for the T); nothing otherwise.
std::optional<std::chrono::system_clock::time_point> ParseIsoDateTime(std::string_view text);

}  // namespace VoTech

template <>
struct std::hash<VoTech::CValue> {
    std::size_t operator()(const VoTech::CValue& v) const { return v.Hash(); }
};
