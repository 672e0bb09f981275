// The save cipher's settings: defaults and the optional configuration asset.
#include "framework/storage/save_storage_configuration.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace VoTech {
namespace {

// Builds the cipher settings from the built-in key and IV, then lets a JSON asset replace either
// one separately. Load starts from Defaults, so each early return hands back a complete pair.
// ReadBlock assigns its target only after a successful parse, so a bad member leaves the default
// whole.
void ReadBlock(const nlohmann::json& asset, const char* member, engine::DesBlock& block) {
    auto it = asset.find(member);
    if (it == asset.end()) return;
    std::optional<engine::DesBlock> parsed;
    // A member that is not a string leaves parsed empty and is reported like badly formed text.
    if (it->is_string()) parsed = engine::ParseDesBlock(it->get<std::string>());
    if (!parsed) {
        engine::Log::Error(std::string(SaveStorageConfiguration::kResourcePath) + ": \"" + member +
                           "\" is not 16 hexadecimal digits; the default is used");
        return;
    }
    block = *parsed;
}

}  // namespace

SaveStorageConfiguration SaveStorageConfiguration::Defaults() {
    SaveStorageConfiguration c;
    // Both constants must stay parseable, because the results are dereferenced without a check.
    c.saveKey = *engine::ParseDesBlock(kDefaultKeyHex);
    c.saveIv = *engine::ParseDesBlock(kDefaultIvHex);
    return c;
}

SaveStorageConfiguration SaveStorageConfiguration::Load() {
    SaveStorageConfiguration c = Defaults();
    if (!engine::Resources::Exists(kResourcePath)) return c;
    auto asset = engine::Resources::LoadJson(kResourcePath);
    if (!asset) return c;  // the parse error is logged by Resources
    if (!asset->is_object()) {
        engine::Log::Error(std::string(kResourcePath) + " is not an object; the defaults are used");
        return c;
    }
    ReadBlock(*asset, "saveKey", c.saveKey);
    ReadBlock(*asset, "saveIv", c.saveIv);
    return c;
}

}  // namespace VoTech
