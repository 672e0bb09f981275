// The player-preference store: integer, float and string values under string keys, kept in memory and
// written to a JSON file only by Save. Keys are used exactly as given. Missing keys read as the default
// (0, 0.0 and "" unless the caller gives one). Main thread only.
//
// The file is one JSON object, a member per key: an integer value as a JSON integer, a float as a JSON number
// with a fraction (its shortest text, so it reads back bit-exact), a string as a JSON string; a float that is
// not finite is written as {"float": "nan" | "inf" | "-inf"}. Saving replaces the file atomically. A file
// that cannot be read, is not JSON or is not an object reads as empty and is kept aside
// ("<file>.corrupt-<time>"); a path that holds a folder reads as empty. A member of a kind the store does not
// read (an array, an object, a boolean, null, an integer beyond 32 bits) reads as missing through the getters
// but counts for HasKey and is written back unchanged, until it is set or deleted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    // A store that lives in memory only (Save keeps nothing).
    PreferenceStore() = default;
    // Reads the file now when it exists; a missing file is an empty store. Save writes there.
    explicit PreferenceStore(std::filesystem::path file);

    // A float value reads through GetInt as the default; an integer value reads through GetFloat as its
    // value; a string only through GetString.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Each replaces whatever the key held, of any kind.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the values when they changed since the last save. False (logged) when the file could not be
    // written; the values stay and the next Save tries again.
    bool Save();

    const std::filesystem::path& file() const { return file_; }
    bool unsaved() const { return dirty_; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    void Load();
    // Drops a member of another kind kept under the key.
    void Forget(std::string_view key);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    // Members of other kinds, as their JSON text.
    std::map<std::string, std::string, std::less<>> kept_;
    bool dirty_ = false;
    // The file was unusable and could not be kept aside.
    bool damagedInPlace_ = false;
};

// The store of the engine run, reached from anywhere (the framework's preference facade forwards here). A run
// that ends writes what changed into the store's file and leaves the next run a fresh store in memory.
class Prefs {
public:
    // Opens the store at this file (the config folder's "prefs.json"), replacing the one in use.
    static void Open(std::filesystem::path file);
    // Puts a store in place (tests); a null one gives a fresh in-memory store.
    static void Install(std::unique_ptr<PreferenceStore> store);
    static PreferenceStore& store();

    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return store().HasKey(key); }
    static void SetInt(std::string_view key, std::int32_t value) { store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { store().DeleteKey(key); }
    static void DeleteAll() { store().DeleteAll(); }
    static bool Save() { return store().Save(); }
};

// The file name of the store inside the config folder.
inline constexpr std::string_view kPreferencesFileName = "prefs.json";

}  // namespace engine
