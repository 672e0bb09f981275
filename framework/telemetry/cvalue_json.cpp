// CValue trees to and from the JSON value tree, and through it to and from text.
#include "framework/telemetry/cvalue_json.h"

#include <limits>

namespace VoTech {
namespace {

// Converts between CValue trees and JSON trees with two mirrored recursive functions, Write and
// Read. Each call carries its depth, starting at 0 for the root, and throws CValueJsonError once
// it passes kMaxDepth. ToJson and FromJson add the text step through the engine's JSON functions,
// while WriteCValue and ReadCValue stop at the tree.
engine::OrderedJson Write(const CValue& value, int depth) {
    // Containers are shared, so one can end up inside itself; the limit turns that into an error
    // instead of endless recursion.
    if (depth > CValueJson::kMaxDepth) throw CValueJsonError("the value is nested too deeply to be written");
    switch (value.Type()) {
        case CValueType::Null: return nullptr;
        case CValueType::Boolean: return value.Bool();
        case CValueType::String: return *value.String();
        case CValueType::Integer: return value.Long();
        case CValueType::FloatingPoint: return value.Double();
        case CValueType::Dictionary: {
            engine::OrderedJson object = engine::OrderedJson::object();
            // Dictionary() returns a temporary pointer, but value holds the same container and
            // keeps it alive through the loop.
            for (const auto& [key, item] : *value.Dictionary()) object[key] = Write(item, depth + 1);
            return object;
        }
        case CValueType::List: {
            engine::OrderedJson array = engine::OrderedJson::array();
            for (const CValue& item : *value.List()) array.push_back(Write(item, depth + 1));
            return array;
        }
    }
    return nullptr;
}

CValue Read(const engine::OrderedJson& json, int depth) {
    if (depth > CValueJson::kMaxDepth) throw CValueJsonError("the JSON text is nested too deeply");
    switch (json.type()) {
        case engine::OrderedJson::value_t::null: return CValue::Null;
        case engine::OrderedJson::value_t::boolean: return json.get<bool>();
        case engine::OrderedJson::value_t::string: return json.get<std::string>();
        case engine::OrderedJson::value_t::number_integer: return json.get<std::int64_t>();
        case engine::OrderedJson::value_t::number_unsigned: {
            // Beyond the signed 64-bit range an integer reads as a float, like every other reader here.
            auto u = json.get<std::uint64_t>();
            // An unsigned number that fits becomes an Integer, so 5 has one type however the tree
            // stored it. 9223372036854775807 still fits; 9223372036854775808 becomes a
            // FloatingPoint.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(u);
            return static_cast<double>(u);
        }
        case engine::OrderedJson::value_t::number_float: return json.get<double>();
        case engine::OrderedJson::value_t::object: {
            auto dictionary = std::make_shared<CValueDictionary>();
            // Set replaces on a repeated key, so the dictionary cannot hold duplicates.
            for (const auto& [key, item] : json.items()) dictionary->Set(key, Read(item, depth + 1));
            return dictionary;
        }
        case engine::OrderedJson::value_t::array: {
            auto list = std::make_shared<CValueList>();
            list->reserve(json.size());
            for (const auto& item : json) list->push_back(Read(item, depth + 1));
            return list;
        }
        // Catches tree types with no CValue counterpart, such as binary data.
        default: throw CValueJsonError("Unknown JSON token " + std::string(json.type_name()));
    }
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string CValueJson::ToJson(const CValue& value, bool prettyPrint) {
    engine::OrderedJson json = Write(value, 0);
    return prettyPrint ? engine::WriteJsonPretty(json) : engine::WriteJson(json);
}

CValue CValueJson::FromJson(std::string_view text) {
    // Empty or whitespace-only text counts as Null here, before the parser sees it; other text
    // that fails to parse throws.
    if (Blank(text)) return CValue::Null;
    std::string error;
    std::optional<engine::OrderedJson> json = engine::ReadJson(text, &error);
    // The fallback message keeps the exception from being blank when the reader gives no reason.
    if (!json) throw CValueJsonError(error.empty() ? "malformed JSON text" : error);
    return Read(*json, 0);
}

engine::OrderedJson CValueJson::WriteCValue(const CValue& value) { return Write(value, 0); }

CValue CValueJson::ReadCValue(const engine::OrderedJson& json) { return Read(json, 0); }

}  // namespace VoTech
