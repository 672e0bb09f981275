// VoSoundConfiguration: the configuration asset "Configuration/VoSoundConfiguration": which alias files are
// read, the preference keys of the persistent volumes and the fixed volume factors. Defaults when absent.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"

namespace VoTech {

class VoSoundConfiguration {
public:
    static constexpr std::string_view kResourcePath = "Configuration/VoSoundConfiguration";
    // The one file "sounds".
    static const std::vector<std::string>& DefaultConfigurationFiles();

    // Alias file names under "Sounds/", read in order; the defaults when the list is missing or empty.
    const std::vector<std::string>& configurationFiles() const;
    std::vector<std::string> _configurationFiles;
    std::string musicVolumeKey = "MusicVolume";
    std::string soundVolumeKey = "SoundVolume";
    float masterVolume = 1;
    float musicVolume = 1;
    float soundVolume = 1;

    void Fields(engine::FieldSet& f);
    // The asset, else (logged when it is there but unreadable) the defaults.
    static std::unique_ptr<VoSoundConfiguration> Load();
};

}  // namespace VoTech
