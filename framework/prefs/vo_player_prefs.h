// VoPlayerPrefs: the one door to the player preferences. Every operation goes to the provider installed
// when the facade is made (the engine's preference store) unchanged: no prefix, default or cache is added.
// A value set is kept on disk only once Save has run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/global_singleton.h"
#include "framework/prefs/player_prefs_provider.h"

namespace VoTech {

class VoPlayerPrefs final : public GlobalSingleton<VoPlayerPrefs> {
public:
    std::int32_t GetInt(std::string_view key) { return provider_->GetInt(key); }
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
        return provider_->GetInt(key, defaultValue);
    }
    float GetFloat(std::string_view key) { return provider_->GetFloat(key); }
    float GetFloat(std::string_view key, float defaultValue) { return provider_->GetFloat(key, defaultValue); }
    // Through the installed provider a missing key reads as "", not as nothing.
    std::optional<std::string> GetString(std::string_view key) { return provider_->GetString(key); }
    std::string GetString(std::string_view key, std::string_view defaultValue) {
        return provider_->GetString(key, defaultValue);
    }
    bool HasKey(std::string_view key) { return provider_->HasKey(key); }
    void SetInt(std::string_view key, std::int32_t value) { provider_->SetInt(key, value); }
    void SetFloat(std::string_view key, float value) { provider_->SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) { provider_->SetString(key, value); }
    void DeleteKey(std::string_view key) { provider_->DeleteKey(key); }
    void DeleteAll() { provider_->DeleteAll(); }
    bool Save() { return provider_->Save(); }

    VoPlayerPrefsProvider& provider() { return *provider_; }

protected:
    void DoAwake() override { provider_ = std::make_unique<VoPLayerPrefsDefaultProvider>(); }

private:
    friend class GlobalSingleton<VoPlayerPrefs>;
    VoPlayerPrefs() = default;

    std::unique_ptr<VoPlayerPrefsProvider> provider_;
};

}  // namespace VoTech
