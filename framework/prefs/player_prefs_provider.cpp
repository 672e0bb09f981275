// The two preference providers.
#include "framework/prefs/player_prefs_provider.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "framework/platform/platform_utilities.h"
#include "framework/storage/default_storage.h"

namespace VoTech {

// ---- the engine's store

void VoPLayerPrefsDefaultProvider::DeleteAll() { engine::Prefs::DeleteAll(); }
void VoPLayerPrefsDefaultProvider::DeleteKey(std::string_view key) { engine::Prefs::DeleteKey(key); }
float VoPLayerPrefsDefaultProvider::GetFloat(std::string_view key, float defaultValue) {
    return engine::Prefs::GetFloat(key, defaultValue);
}
float VoPLayerPrefsDefaultProvider::GetFloat(std::string_view key) { return engine::Prefs::GetFloat(key); }
std::int32_t VoPLayerPrefsDefaultProvider::GetInt(std::string_view key, std::int32_t defaultValue) {
    return engine::Prefs::GetInt(key, defaultValue);
}
std::int32_t VoPLayerPrefsDefaultProvider::GetInt(std::string_view key) { return engine::Prefs::GetInt(key); }
std::string VoPLayerPrefsDefaultProvider::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::Prefs::GetString(key, defaultValue);
}
std::optional<std::string> VoPLayerPrefsDefaultProvider::GetString(std::string_view key) {
    return engine::Prefs::GetString(key);
}
bool VoPLayerPrefsDefaultProvider::HasKey(std::string_view key) { return engine::Prefs::HasKey(key); }
// Passes on the store's own result. Values set through this class are not tracked here, so nothing
// in it can tell whether a save is due.
bool VoPLayerPrefsDefaultProvider::Save() { return engine::Prefs::Save(); }
void VoPLayerPrefsDefaultProvider::SetFloat(std::string_view key, float value) { engine::Prefs::SetFloat(key, value); }
void VoPLayerPrefsDefaultProvider::SetInt(std::string_view key, std::int32_t value) {
    engine::Prefs::SetInt(key, value);
}
void VoPLayerPrefsDefaultProvider::SetString(std::string_view key, std::string_view value) {
    engine::Prefs::SetString(key, value);
}

// ---- the "settings" document

namespace {

// Called only for a member that exists but can't be read as the requested kind; a missing key
// gives the default without a warning.
void NotANumber(std::string_view key) {
    engine::Log::Warning("the preference \"" + std::string(key) + "\" in \"settings\" is not a number of that kind");
}

}  // namespace

VoPLayerPrefsStorageProvider::VoPLayerPrefsStorageProvider()
    : VoPLayerPrefsStorageProvider(std::make_unique<DefaultStorage>(PlatformUtilities::saveDataDirectory())) {}

// jsonStorage_ starts as an empty object and stays one on every path through here, which Find and
// the setters rely on. A null storage is allowed: the preferences then live in memory only and
// Save returns false.
VoPLayerPrefsStorageProvider::VoPLayerPrefsStorageProvider(std::unique_ptr<SaveStorage> storage)
    : jsonStorage_(SaveData::object()), saveStorage_(std::move(storage)), storageName_(kStorageName) {
    std::optional<SaveData> stored = saveStorage_ ? saveStorage_->Read(storageName_) : std::nullopt;
    if (!stored) return;
    // Must come before the move below: setting a member by name on an array or a plain value would
    // throw. The stored document itself is not touched here; the next Save replaces it.
    if (!stored->is_object()) {
        engine::Log::Error("the save document \"settings\" is not an object; the preferences start empty");
        return;
    }
    jsonStorage_ = std::move(*stored);
}

VoPLayerPrefsStorageProvider::~VoPLayerPrefsStorageProvider() = default;

// The pointer leads into jsonStorage_, so use it before anything sets or deletes a key. A member
// holding JSON null is still found and is not the same as a missing key.
const SaveData* VoPLayerPrefsStorageProvider::Find(std::string_view key) const {
    auto it = jsonStorage_.find(std::string(key));
    return it == jsonStorage_.end() ? nullptr : &*it;
}

// Clears memory only; the stored document keeps its members until Save runs. The replacement is an
// empty object rather than null, so lookups and setters go on working.
void VoPLayerPrefsStorageProvider::DeleteAll() { jsonStorage_ = SaveData::object(); }
void VoPLayerPrefsStorageProvider::DeleteKey(std::string_view key) { jsonStorage_.erase(std::string(key)); }

float VoPLayerPrefsStorageProvider::GetFloat(std::string_view key, float defaultValue) {
    const SaveData* member = Find(key);
    if (!member) return defaultValue;
    if (auto number = engine::JsonNumber(*member)) return static_cast<float>(*number);
    NotANumber(key);
    return defaultValue;
}
float VoPLayerPrefsStorageProvider::GetFloat(std::string_view key) { return GetFloat(key, 0.0f); }

std::int32_t VoPLayerPrefsStorageProvider::GetInt(std::string_view key, std::int32_t defaultValue) {
    const SaveData* member = Find(key);
    if (!member) return defaultValue;
    // Tried first so that whole numbers skip the rounding below, which is only for members held as
    // floating point.
    if (auto whole = engine::JsonInt32(*member)) return *whole;
    // A number with a fraction rounds as the number conversions do (halves to even); beyond 32 bits it is
    // not an integer preference.
    if (member->is_number_float()) {
        // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. Rounding comes before the
        // range check, so 2147483647.4 becomes 2147483647 and is accepted, while 2147483647.5
        // becomes 2147483648 and is refused.
        double rounded = std::nearbyint(member->get<double>());
        // Converting a double outside the 32-bit range to an integer is undefined, so the check
        // must precede the cast. Both limits are exact as doubles, and a NaN fails the comparison
        // and ends at the default.
        if (rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(rounded);
    }
    NotANumber(key);
    return defaultValue;
}
std::int32_t VoPLayerPrefsStorageProvider::GetInt(std::string_view key) { return GetInt(key, 0); }

// The default stands in for a missing key only: a stored "" comes back as "", and a member of
// another kind comes back as its JSON text.
std::string VoPLayerPrefsStorageProvider::GetString(std::string_view key, std::string_view defaultValue) {
    return GetString(key).value_or(std::string(defaultValue));
}
std::optional<std::string> VoPLayerPrefsStorageProvider::GetString(std::string_view key) {
    const SaveData* member = Find(key);
    if (!member) return std::nullopt;
    if (member->is_string()) return member->get<std::string>();
    return engine::WriteJson(*member);
}

// True for a member of whatever kind, so GetInt can still answer with its default for a key that
// this reports as present.
bool VoPLayerPrefsStorageProvider::HasKey(std::string_view key) { return Find(key) != nullptr; }

// Hands over the whole object, not just the changed keys.
bool VoPLayerPrefsStorageProvider::Save() {
    if (!saveStorage_) return false;
    return saveStorage_->Write(storageName_, jsonStorage_);
}

void VoPLayerPrefsStorageProvider::SetFloat(std::string_view key, float value) {
    jsonStorage_[std::string(key)] = engine::FloatJson(value);
}
void VoPLayerPrefsStorageProvider::SetInt(std::string_view key, std::int32_t value) {
    jsonStorage_[std::string(key)] = value;
}
// The assignment replaces a member of any kind. The text is not parsed: "12" stored here stays a
// string, so GetInt on that key logs a warning and gives its default.
void VoPLayerPrefsStorageProvider::SetString(std::string_view key, std::string_view value) {
    jsonStorage_[std::string(key)] = std::string(value);
}

}  // namespace VoTech
