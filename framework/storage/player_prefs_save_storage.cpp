// Documents kept as preference strings.
#include "framework/storage/player_prefs_save_storage.h"

#include "engine/core/log.h"
#include "framework/prefs/vo_player_prefs.h"

namespace VoTech {

// Maps each document to one preference string. Read and Write both check the name first and then
// ask for the current preferences on every call, so no preferences pointer is kept between calls.
// Without current preferences Read quietly gives no data, while Write logs an error and fails.
PlayerPrefsSaveStorage::PlayerPrefsSaveStorage(std::string_view) {}

std::optional<SaveData> PlayerPrefsSaveStorage::Read(std::string_view name) {
    if (!CheckName(name)) return std::nullopt;
    VoPlayerPrefs* prefs = VoPlayerPrefs::current();
    if (!prefs) return std::nullopt;
    std::string text = prefs->GetString(KeyOf(name)).value_or(std::string());
    // A missing key was turned into the empty string above, so it takes the same path as a
    // document that Write cleared.
    if (text.empty()) return std::nullopt;
    std::string error;
    auto value = engine::ReadJson(text, &error);
    if (!value)
        engine::Log::Error("the save document \"" + std::string(name) + "\" in the preferences is not JSON (" + error +
                           "); it reads as no data");
    return value;
}

bool PlayerPrefsSaveStorage::Write(std::string_view name, const std::optional<SaveData>& data) {
    if (!CheckName(name)) return false;
    VoPlayerPrefs* prefs = VoPlayerPrefs::current();
    if (!prefs) {
        engine::Log::Error("no preferences to store the save document \"" + std::string(name) + "\" in");
        return false;
    }
    prefs->SetString(KeyOf(name), data ? engine::WriteJson(*data) : std::string());
    return prefs->Save();
}

}  // namespace VoTech
