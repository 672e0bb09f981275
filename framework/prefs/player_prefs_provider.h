// Where player preferences live: the provider interface behind VoPlayerPrefs, the provider over the engine's
// preference store (the one installed) and the provider that keeps every preference in the "settings" save
// document.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/storage/save_storage.h"

namespace VoTech {

class VoPlayerPrefsProvider {
public:
    VoPlayerPrefsProvider() = default;
    VoPlayerPrefsProvider(const VoPlayerPrefsProvider&) = delete;
    VoPlayerPrefsProvider& operator=(const VoPlayerPrefsProvider&) = delete;
    virtual ~VoPlayerPrefsProvider() = default;

    virtual void DeleteAll() = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) = 0;
    virtual std::int32_t GetInt(std::string_view key) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    // Nothing stands for no value where the provider tells that apart from "".
    virtual std::optional<std::string> GetString(std::string_view key) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // Writes the values out; false (logged) when they could not be.
    virtual bool Save() = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void Initialize() {}
    virtual void Dispose() {}
};

// Forwards every call to the engine's preference store; the forms without a default read 0, 0.0 and "".
class VoPLayerPrefsDefaultProvider final : public VoPlayerPrefsProvider {
public:
    void DeleteAll() override;
    void DeleteKey(std::string_view key) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    float GetFloat(std::string_view key) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) override;
    std::int32_t GetInt(std::string_view key) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    std::optional<std::string> GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    bool Save() override;
    void SetFloat(std::string_view key, float value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
};

// Every preference as one member of a JSON object kept as the save document "settings"; read once at
// construction and written only by Save. A document that is missing, unreadable or not an object reads as
// empty (the last is logged).
class VoPLayerPrefsStorageProvider final : public VoPlayerPrefsProvider {
public:
    static constexpr std::string_view kStorageName = "settings";

    // Over a DefaultStorage in the platform's save-data directory.
    VoPLayerPrefsStorageProvider();
    explicit VoPLayerPrefsStorageProvider(std::unique_ptr<SaveStorage> storage);
    ~VoPLayerPrefsStorageProvider() override;

    void DeleteAll() override;
    void DeleteKey(std::string_view key) override;
    // A member that is not a number reads as the default (logged).
    float GetFloat(std::string_view key, float defaultValue) override;
    float GetFloat(std::string_view key) override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) override;
    std::int32_t GetInt(std::string_view key) override;
    // A member that is not a string gives its JSON text.
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    std::optional<std::string> GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    bool Save() override;
    void SetFloat(std::string_view key, float value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetString(std::string_view key, std::string_view value) override;

    const SaveData& json() const { return jsonStorage_; }

private:
    const SaveData* Find(std::string_view key) const;

    SaveData jsonStorage_;
    std::unique_ptr<SaveStorage> saveStorage_;
    std::string storageName_;
};

}  // namespace VoTech
