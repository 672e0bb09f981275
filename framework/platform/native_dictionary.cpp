// The bridge's map values.
#include "framework/platform/native_dictionary.h"

#include <string>

namespace VoTech {

// Keeps string maps as bridge objects; adding to a value that is not an object, such as one freed
// to null, first replaces it with an empty map.
engine::BridgeValue NativeDictionary::Create(int) { return engine::BridgeValue::object(); }

void NativeDictionary::AddString(engine::BridgeValue& map, std::string_view key, std::string_view value) {
    if (!map.is_object()) map = engine::BridgeValue::object();
    map[std::string(key)] = std::string(value);
}

void NativeDictionary::Free(engine::BridgeValue& map) { map = nullptr; }

}  // namespace VoTech
