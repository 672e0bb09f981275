// CValue: construction, typed reads, lookups, equality and hashing; the round-trip date form.
#include "framework/telemetry/cvalue.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>

#include "framework/ref_count.h"
#include "framework/telemetry/cvalue_json.h"

namespace VoTech {
namespace {

// Toward zero, saturating, NaN as 0: the conversion never has undefined behaviour.
template <class Int>
Int Truncate(double v) {
    // NaN has to go first: both range comparisons below are false for it, so it would reach the
    // cast, which is undefined for NaN.
    if (std::isnan(v)) return 0;
    // The minimum is a power of two and converts to double exactly. The 64-bit maximum does not,
    // which is why the upper bound is derived from the minimum.
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    // 2^63 (or 2^31) exactly: the first double above the range.
    constexpr double hi = -lo;
    if (v <= lo) return std::numeric_limits<Int>::min();
    // The bound itself is already out of range, so the test includes it. Anything left fits: 3.9
    // gives 3 and -3.9 gives -3.
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

std::string DoubleText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, well within 64 characters, so the error code is not examined. A whole number gets no
    // decimal point: 5.0 becomes "5", the same text as the Integer 5.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

}  // namespace

const char* CValueTypeName(CValueType type) {
    switch (type) {
        case CValueType::Null: return "Null";
        case CValueType::Boolean: return "Boolean";
        case CValueType::String: return "String";
        case CValueType::Integer: return "Integer";
        case CValueType::FloatingPoint: return "FloatingPoint";
        case CValueType::Dictionary: return "Dictionary";
        case CValueType::List: return "List";
    }
    // Reached only by a number outside the enumeration, for example one cast from an integer.
    return "Unknown";
}

// Failed lookups return a reference to this one object, so such a result stays valid however the
// container changes later.
const CValue CValue::Null{};

// Booleans, integers and floats share bits_, and type_ alone tells how to read it. A float is kept
// as its bit pattern, not as a converted number.
CValue::CValue(double v) : type_(CValueType::FloatingPoint), bits_(std::bit_cast<std::uint64_t>(v)) {}

// The text is shared between copies of the value. It is const, so unlike a shared dictionary or
// list it cannot change under another copy.
CValue::CValue(std::string v) : type_(CValueType::String), string_(std::make_shared<const std::string>(std::move(v))) {}

CValue::CValue(const char* v) {
    // Returning here leaves the member defaults, which are Null. Building a std::string from a
    // null pointer would be undefined.
    if (!v) return;
    type_ = CValueType::String;
    string_ = std::make_shared<const std::string>(v);
}

CValue::CValue(std::optional<std::string> v) {
    // A missing string becomes Null, while a present but empty one becomes an empty String.
    if (!v) return;
    type_ = CValueType::String;
    string_ = std::make_shared<const std::string>(std::move(*v));
}

CValue::CValue(CValueDictionaryPtr dictionary) {
    // Keeps the rule that a value of type Dictionary has a non-null pointer; IsEmpty, At, Count
    // and the comparison dereference it unchecked. The list constructor keeps the same rule.
    if (!dictionary) return;
    type_ = CValueType::Dictionary;
    dictionary_ = std::move(dictionary);
}

CValue::CValue(CValueListPtr list) {
    if (!list) return;
    type_ = CValueType::List;
    list_ = std::move(list);
}

// The content moves into a new shared container, so the caller's dictionary is not linked to this
// value. Passing a CValueDictionaryPtr instead shares the caller's container.
CValue::CValue(CValueDictionary dictionary) : CValue(std::make_shared<CValueDictionary>(std::move(dictionary))) {}

CValue::CValue(CValueList list) : CValue(std::make_shared<CValueList>(std::move(list))) {}

CValue::CValue(std::chrono::system_clock::time_point moment) : CValue(FormatRoundTripUtc(moment)) {}

bool CValue::IsEmpty() const {
    switch (type_) {
        case CValueType::Null: return true;
        case CValueType::Boolean:
        case CValueType::Integer: return bits_ == 0;
        case CValueType::String: return string_->empty();
        // Compared as a number, not as bits, because -0.0 has its sign bit set and would not look
        // like zero.
        case CValueType::FloatingPoint: return std::bit_cast<double>(bits_) == 0.0;
        case CValueType::Dictionary: return dictionary_->empty();
        case CValueType::List: return list_->empty();
    }
    return true;
}

// Does not return, which lets the typed reads end their switch with this call and no return
// statement.
void CValue::CastError(const char* target) const {
    throw InvalidOperationError(std::string("Unable to cast ") + CValueTypeName(type_) + " to " + target);
}

// Only Null and the two number types are accepted. A String holding "12" throws instead of being
// parsed, and integers beyond 2^53 may be rounded.
double CValue::Double(double defaultValue) const {
    switch (type_) {
        case CValueType::Null: return defaultValue;
        case CValueType::Integer: return static_cast<double>(static_cast<std::int64_t>(bits_));
        case CValueType::FloatingPoint: return std::bit_cast<double>(bits_);
        default: CastError("double");
    }
}

float CValue::Float(float defaultValue) const {
    // Null is handled here because Double() without an argument would give 0 and lose the caller's
    // default.
    if (type_ == CValueType::Null) return defaultValue;
    return static_cast<float>(Double());
}

std::int64_t CValue::Long(std::int64_t defaultValue) const {
    switch (type_) {
        case CValueType::Null: return defaultValue;
        case CValueType::Integer: return static_cast<std::int64_t>(bits_);
        case CValueType::FloatingPoint: return Truncate<std::int64_t>(std::bit_cast<double>(bits_));
        default: CastError("long");
    }
}

std::int32_t CValue::Int(std::int32_t defaultValue) const {
    switch (type_) {
        case CValueType::Null: return defaultValue;
        // An Integer keeps its low 32 bits, unlike a float, which saturates: 4294967297 gives 1,
        // but 4294967297.0 gives 2147483647.
        case CValueType::Integer: return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_));
        case CValueType::FloatingPoint: return Truncate<std::int32_t>(std::bit_cast<double>(bits_));
        default: CastError("long");
    }
}

bool CValue::Bool(bool defaultValue) const {
    switch (type_) {
        case CValueType::Null: return defaultValue;
        case CValueType::Boolean:
        case CValueType::Integer: return bits_ != 0;
        // NaN differs from 0.0, so it reads as true.
        case CValueType::FloatingPoint: return std::bit_cast<double>(bits_) != 0.0;
        default: CastError("bool");
    }
}

std::optional<std::string> CValue::String() const {
    switch (type_) {
        case CValueType::Null: return std::nullopt;
        case CValueType::Boolean: return bits_ ? "true" : "false";
        case CValueType::Integer: return std::to_string(static_cast<std::int64_t>(bits_));
        case CValueType::FloatingPoint: return DoubleText(std::bit_cast<double>(bits_));
        case CValueType::String: return *string_;
        default: CastError("string");
    }
}

CValueDictionaryPtr CValue::Dictionary() const {
    if (type_ == CValueType::Null) return nullptr;
    if (type_ != CValueType::Dictionary) CastError("dictionary");
    // The caller gets the shared container itself, so changes made through the pointer show in
    // each value that holds it.
    return dictionary_;
}

CValueListPtr CValue::List() const {
    if (type_ == CValueType::Null) return nullptr;
    if (type_ != CValueType::List) CastError("list");
    return list_;
}

std::chrono::system_clock::time_point CValue::DateTimeUtc(std::chrono::system_clock::time_point defaultValue) const {
    // String() does the type check, so a container throws here. A number is turned into text and
    // then parsed as a date; 5 becomes "5", which is no date and gives the default.
    std::optional<std::string> text = String();
    if (!text || text->empty()) return defaultValue;
    return ParseIsoDateTime(*text).value_or(defaultValue);
}

std::chrono::system_clock::time_point CValue::DateTime(std::chrono::system_clock::time_point defaultValue) const {
    return DateTimeUtc(defaultValue);
}

const CValue& CValue::At(std::string_view key) const {
    // Null answers with Null, so lookups can be chained: if "a" is missing, At("a").At("b") gives
    // Null without an error.
    if (type_ == CValueType::Null) return Null;
    if (type_ != CValueType::Dictionary) CastError("dictionary");
    const CValue* found = dictionary_->Find(key);
    // The reference points into the dictionary's storage and must not be kept across a Set or
    // Remove on it.
    return found ? *found : Null;
}

const CValue& CValue::At(std::int64_t index) const {
    if (type_ == CValueType::Null) return Null;
    if (type_ != CValueType::List) CastError("list");
    // The sign is tested before the cast, since -1 as an unsigned number would be a huge index.
    if (index < 0 || static_cast<std::uint64_t>(index) >= list_->size()) return Null;
    return (*list_)[static_cast<std::size_t>(index)];
}

std::size_t CValue::Count() const {
    if (type_ == CValueType::Dictionary) return dictionary_->size();
    if (type_ == CValueType::List) return list_->size();
    return 0;
}

std::optional<std::string> CValue::ToString() const {
    // Strings inside a container come out as quoted JSON, while a String on its own is returned
    // raw. A container nested beyond the JSON depth limit throws CValueJsonError.
    if (type_ == CValueType::Dictionary || type_ == CValueType::List) return CValueJson::ToJson(*this, false);
    return String();
}

bool CValue::operator==(const CValue& other) const {
    // There is no numeric conversion: Integer 1 and FloatingPoint 1.0 are different.
    if (type_ != other.type_) return false;
    switch (type_) {
        case CValueType::Null: return true;
        case CValueType::Boolean:
        case CValueType::Integer:
        // Comparing bits makes a NaN equal to another NaN with the same pattern, which a
        // comparison of doubles would not.
        case CValueType::FloatingPoint: return bits_ == other.bits_;
        case CValueType::String: return *string_ == *other.string_;
        case CValueType::Dictionary: {
            // Copies share their container, so the pointer test settles that case without walking
            // the entries.
            if (dictionary_ == other.dictionary_) return true;
            // Keys are unique within a dictionary, so with equal sizes it is enough to look up
            // this side's keys in the other. The order of entries plays no part.
            if (dictionary_->size() != other.dictionary_->size()) return false;
            for (const auto& [key, value] : *dictionary_) {
                const CValue* theirs = other.dictionary_->Find(key);
                if (!theirs || !(value == *theirs)) return false;
            }
            return true;
        }
        case CValueType::List: return list_ == other.list_ || *list_ == *other.list_;
    }
    return false;
}

std::size_t CValue::Hash() const {
    switch (type_) {
        case CValueType::Null: return 0;
        case CValueType::Boolean: return std::hash<bool>{}(bits_ != 0);
        case CValueType::Integer:
        case CValueType::FloatingPoint: return std::hash<std::uint64_t>{}(bits_);
        case CValueType::String: return std::hash<std::string>{}(*string_);
        case CValueType::Dictionary: {
            std::size_t h = 0;
            for (const auto& [key, value] : *dictionary_) h |= std::hash<std::string>{}(key) | value.Hash();
            return h;
        }
        case CValueType::List: {
            std::size_t h = 0;
            for (const CValue& item : *list_) h |= item.Hash();
            return h;
        }
    }
    return 0;
}

CValueDictionary::CValueDictionary(std::initializer_list<Entry> entries) {
    // Going through Set keeps keys unique: for a repeated name the last value wins, in the
    // position of the first.
    for (const Entry& e : entries) Set(e.first, e.second);
}

void CValueDictionary::Set(std::string key, CValue value) {
    // This search is what keeps keys unique. It is linear, so the cost of building a dictionary
    // grows with the square of its size.
    if (CValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    // Appending may move the entries, which invalidates pointers obtained earlier from Find.
    entries_.emplace_back(std::move(key), std::move(value));
}

const CValue* CValueDictionary::Find(std::string_view key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

CValue* CValueDictionary::Find(std::string_view key) {
    for (Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

bool CValueDictionary::Remove(std::string_view key) {
    // At most one entry can match; the others keep their order.
    return std::erase_if(entries_, [key](const Entry& e) { return e.first == key; }) > 0;
}

bool CValueExtensions::TryAt(const CValueDictionary* dictionary, std::string_view key, CValue& value) {
    const CValue* found = dictionary ? dictionary->Find(key) : nullptr;
    // The output is overwritten even on failure. The return value tells a missing key from a key
    // stored with Null, which both leave Null here.
    value = found ? *found : CValue::Null;
    return found != nullptr;
}

const CValue& CValueExtensions::At(const CValueDictionary* dictionary, std::string_view key) {
    const CValue* found = dictionary ? dictionary->Find(key) : nullptr;
    return found ? *found : CValue::Null;
}

const CValue& CValueExtensions::At(const CValueList* list, std::int64_t index) {
    if (!list || index < 0 || static_cast<std::uint64_t>(index) >= list->size()) return CValue::Null;
    return (*list)[static_cast<std::size_t>(index)];
}

std::string FormatRoundTripUtc(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    // Ticks of 100 ns, as the round-trip form counts them.
    using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const Ticks ticks = duration_cast<Ticks>(moment.time_since_epoch());
    // Rounding down puts a moment before 1970 on its own day: one second before the epoch belongs
    // to 1969-12-31, and t stays positive at 23:59:59.
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const std::int64_t t = (ticks - duration_cast<Ticks>(day.time_since_epoch())).count();
    char buffer[48];
    // The hour needs no remainder because t counts only ticks within the day. For 839661234567
    // ticks the divisions give 23 hours, 1399 minutes (19 after the remainder) and 83966 seconds
    // (26), leaving the fraction 1234567.
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%07lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(t / 36'000'000'000), static_cast<long long>(t / 600'000'000 % 60),
                  static_cast<long long>(t / 10'000'000 % 60), static_cast<long long>(t % 10'000'000));
    return buffer;
}

std::optional<std::chrono::system_clock::time_point> ParseIsoDateTime(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    // Reads exactly the given count of digits. On failure neither pos nor out changes.
    auto number = [&](std::size_t digits, int& out) {
        if (pos + digits > text.size()) return false;
        int v = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        pos += digits;
        out = v;
        return true;
    };
    // Steps over the character only when it is there, so it serves both for required separators
    // and for optional ones whose result starts the next part.
    auto expect = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!number(4, y) || !expect('-') || !number(2, mo) || !expect('-') || !number(2, d)) return std::nullopt;
    std::int64_t fractionTicks = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!number(2, h) || !expect(':') || !number(2, mi)) return std::nullopt;
        if (expect(':')) {
            if (!number(2, s)) return std::nullopt;
            if (expect('.')) {
                // The weight of the first fraction digit in 100 ns ticks. For ".25" the sum is 2 *
                // 1000000 + 5 * 100000 = 2500000 ticks, a quarter of a second.
                std::int64_t scale = 1'000'000;
                std::size_t digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // After seven digits the scale is 0; further digits are still consumed but add
                    // nothing, so finer fractions are cut, not rounded.
                    if (scale > 0) fractionTicks += (text[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                    ++digits;
                }
                if (digits == 0) return std::nullopt;
            }
        }
    }
    int offsetMinutes = 0;
    // A zone may also follow a bare date, since this test does not depend on a time having been
    // read.
    if (pos < text.size()) {
        if (text[pos] == 'Z') {
            ++pos;
        } else if (text[pos] == '+' || text[pos] == '-') {
            const int sign = text[pos] == '-' ? -1 : 1;
            ++pos;
            int oh = 0, om = 0;
            if (!number(2, oh)) return std::nullopt;
            // The result is ignored on purpose of form: "+0530" is accepted as well as "+05:30".
            expect(':');
            if (!number(2, om) || oh > 14 || om > 59) return std::nullopt;
            // The sign covers hours and minutes together: "-05:30" gives -330.
            offsetMinutes = sign * (oh * 60 + om);
        }
    }
    // Leftover characters refuse the whole text, including a lower-case "z".
    if (pos != text.size()) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The digits were only read so far; here the calendar is checked, so February 30 is refused,
    // as are hour 24 and a leap second written as 60.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // The text gives local time, so the offset is subtracted: 10:00+02:00 is 08:00 in universal
    // time.
    auto moment = sys_days{date} + hours{h} + minutes{mi} + seconds{s} - minutes{offsetMinutes};
    return time_point_cast<system_clock::duration>(moment) +
           duration_cast<system_clock::duration>(duration<std::int64_t, std::ratio<1, 10'000'000>>{fractionTicks});
}

}  // namespace VoTech
