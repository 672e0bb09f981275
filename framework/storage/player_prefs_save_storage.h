// A save storage that keeps each document as compact JSON text in the player preferences, under
// "save_<name>". The game stores its documents in files (DefaultStorage); this one is for platforms without
// a files folder.
#pragma once

#include <string>
#include <string_view>

#include "framework/storage/save_storage.h"

namespace VoTech {

class PlayerPrefsSaveStorage final : public SaveStorage {
public:
    static constexpr std::string_view kKeyPrefix = "save_";

    // The directory is not used.
    explicit PlayerPrefsSaveStorage(std::string_view saveDirectory = {});

    // The empty string (or no key) is no data; text that is not JSON is logged and is no data too.
    std::optional<SaveData> Read(std::string_view name) override;
    // Stores the compact text, or "" for no data (the key stays), then saves the preferences; false when
    // they could not be saved.
    bool Write(std::string_view name, const std::optional<SaveData>& data) override;

    static std::string KeyOf(std::string_view name) { return std::string(kKeyPrefix) + std::string(name); }
};

}  // namespace VoTech
