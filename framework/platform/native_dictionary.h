// A string map in the form the platform bridge passes to the platform side (a map object there).
#pragma once

#include <string_view>

#include "engine/platform/platform_bridge.h"

namespace VoTech {

class NativeDictionary {
public:
    // An empty map; the capacity is a hint the bridge has no use for.
    static engine::BridgeValue Create(int capacity);
    static void AddString(engine::BridgeValue& map, std::string_view key, std::string_view value);
    static void Free(engine::BridgeValue& map);
};

}  // namespace VoTech
