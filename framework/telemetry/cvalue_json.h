// CValueJson: CValue trees as JSON text and back. Integers and floats stay apart both ways: a whole float is
// written with ".0", and a number with a fraction or exponent reads as a float.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/json.h"
#include "framework/telemetry/cvalue.h"

namespace VoTech {

// Malformed JSON text, or a tree nested deeper than CValueJson::kMaxDepth.
class CValueJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CValueJson {
public:
    static constexpr int kMaxDepth = 256;

    // Compact text, or indented when prettyPrint. Dictionary members in their order.
    static std::string ToJson(const CValue& value, bool prettyPrint = false);
    // Null for empty or blank text; CValueJsonError for malformed text. A repeated member name keeps the
    // last value (at the place of the first).
    static CValue FromJson(std::string_view text);

    // The same through the JSON value tree.
    static engine::OrderedJson WriteCValue(const CValue& value);
    static CValue ReadCValue(const engine::OrderedJson& json);
};

}  // namespace VoTech
