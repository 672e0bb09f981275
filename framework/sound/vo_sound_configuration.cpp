// Loading the sound configuration.
#include "framework/sound/vo_sound_configuration.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace VoTech {

// Builds the sound configuration by laying an optional JSON asset over the member defaults. Load
// always returns an object, and Fields is the one list of names that the asset can set. The list
// of configuration files falls back to the one here when it is read, not when it is loaded.
const std::vector<std::string>& VoSoundConfiguration::DefaultConfigurationFiles() {
    static const std::vector<std::string> files = {"sounds"};
    return files;
}

// An empty list can't mean "no files": an asset that gives one still yields "sounds".
const std::vector<std::string>& VoSoundConfiguration::configurationFiles() const {
    return _configurationFiles.empty() ? DefaultConfigurationFiles() : _configurationFiles;
}

void VoSoundConfiguration::Fields(engine::FieldSet& f) {
    f("_configurationFiles", _configurationFiles)("musicVolumeKey", musicVolumeKey)("soundVolumeKey", soundVolumeKey)(
        "masterVolume", masterVolume)("musicVolume", musicVolume)("soundVolume", soundVolume);
}

std::unique_ptr<VoSoundConfiguration> VoSoundConfiguration::Load() {
    auto configuration = std::make_unique<VoSoundConfiguration>();
    // Asked first so that an absent asset quietly leaves the defaults.
    if (!engine::Resources::Exists(kResourcePath)) return configuration;
    auto asset = engine::Resources::LoadJson(kResourcePath);
    if (asset && asset->is_object()) {
        nlohmann::json node = *asset;
        engine::FieldSet fields(engine::FieldSet::Mode::Read, node, nullptr, kResourcePath);
        configuration->Fields(fields);
    } else if (asset) {
        engine::Log::Error(std::string(kResourcePath) + " is not an object; the defaults are used");
    }
    return configuration;
}

}  // namespace VoTech
