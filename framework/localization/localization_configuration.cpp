// Reading the localization configuration asset and keeping the locale table in order.
#include "framework/localization/localization_configuration.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace VoTech {
namespace {

using nlohmann::json;

// Reports the bad value and changes nothing itself. The readers below call it instead of
// assigning, so the caller's field still holds whatever it had before.
void Mistyped(std::string_view source, std::string_view field, const json& value) {
    engine::Log::Error(std::string(source) + ": " + std::string(field) + " has the wrong kind of value (" +
                       value.dump() + "); its default is kept");
}

// Null counts as absent here and is passed over silently, whereas ReadFloat and ReadBool log a
// null as the wrong kind of value.
void ReadText(const json& node, const char* name, std::string& out, std::string_view source) {
    auto it = node.find(name);
    if (it == node.end() || it->is_null()) return;
    if (it->is_string()) out = it->get<std::string>();
    else Mistyped(source, name, *it);
}

void ReadFloat(const json& node, const char* name, float& out, std::string_view source) {
    auto it = node.find(name);
    if (it == node.end()) return;
    // Integers pass is_number() as well, so a factor written as 1 is read as 1.0f; a number in
    // quotes is logged instead.
    if (it->is_number()) out = it->get<float>();
    else Mistyped(source, name, *it);
}

void ReadBool(const json& node, const char* name, bool& out, std::string_view source) {
    auto it = node.find(name);
    if (it == node.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else Mistyped(source, name, *it);
}

// An array member; null or absent gives nothing, another kind is logged.
const json* ReadArray(const json& node, const char* name, std::string_view source) {
    auto it = node.find(name);
    if (it == node.end() || it->is_null()) return nullptr;
    // The pointer leads into node's own storage, so it must not outlive the JSON it was taken
    // from.
    if (it->is_array()) return &*it;
    Mistyped(source, name, *it);
    return nullptr;
}

}  // namespace

std::unique_ptr<LocalizationConfiguration> LocalizationConfiguration::Load() {
    // Checked first so that an absent asset simply gives null, with no error logged here.
    if (!engine::Resources::Exists(kResourcePath)) return nullptr;
    auto asset = engine::Resources::LoadJson(kResourcePath);
    if (!asset) return nullptr;
    if (!asset->is_object()) {
        engine::Log::Error(std::string(kResourcePath) + " is not an object; the default locale is used");
        return nullptr;
    }
    auto configuration = std::make_unique<LocalizationConfiguration>();
    configuration->Read(*asset, kResourcePath);
    return configuration;
}

// Appends to both lists without clearing them, so a second call on the same object adds to the
// first call's entries. Locales naming the same language twice are both kept here; only
// LocaleTable::Put merges by language.
void LocalizationConfiguration::Read(const json& asset, std::string_view source) {
    ReadBool(asset, "useJsonTxtExtension", useJsonTxtExtension, source);
    if (const json* list = ReadArray(asset, "locales", source)) {
        for (const json& item : *list) {
            if (item.is_null()) continue;
            if (!item.is_object()) {
                Mistyped(source, "a locale", item);
                continue;
            }
            LocalizationInfo info;
            auto language = item.find("language");
            if (language != item.end() && language->is_string())
                info.language = engine::SystemLanguageFromName(language->get<std::string>())
                                    .value_or(engine::SystemLanguage::Unknown);
            // A missing language, one that is not a string and a name that is not recognised all
            // end up as Unknown, so this one test keeps such locales out of the list.
            if (info.language == engine::SystemLanguage::Unknown) {
                engine::Log::Error(std::string(source) + ": a locale without a known language (" + item.dump() +
                                   ") is left out");
                continue;
            }
            ReadText(item, "code", info.code, source);
            ReadText(item, "title", info.title, source);
            ReadText(item, "fallbackFont", info.fallbackFont, source);
            // A bad field costs only itself: with "wrapFactor": "2" the error is logged,
            // wrapFactor stays 1 and the locale is still added.
            ReadFloat(item, "wrapFactor", info.wrapFactor, source);
            ReadFloat(item, "fontSizeFactor", info.fontSizeFactor, source);
            ReadText(item, "wrapChars", info.wrapChars, source);
            locales.push_back(std::move(info));
        }
    }
    if (const json* list = ReadArray(asset, "replacements", source)) {
        for (const json& item : *list) {
            if (item.is_null()) continue;
            if (!item.is_object()) {
                Mistyped(source, "a replacement", item);
                continue;
            }
            LocalizationReplacement replacement;
            ReadText(item, "template", replacement.templateText, source);
            ReadText(item, "value", replacement.value, source);
            ReadBool(item, "isLocalized", replacement.isLocalized, source);
            // An empty template would match everywhere; it replaces nothing.
            if (replacement.templateText.empty()) {
                // A template that was absent, null or of the wrong kind is still empty at this
                // point and is dropped here too.
                engine::Log::Error(std::string(source) + ": a replacement without a template is left out");
                continue;
            }
            replacements.push_back(std::move(replacement));
        }
    }
}

// A linear scan by the entry's key, not by the language field inside the info. The pointer leads
// into the vector, so adding or removing entries can invalidate it.
const LocalizationInfo* LocaleTable::Find(engine::SystemLanguage language) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == language; });
    return it == entries_.end() ? nullptr : &it->second;
}

LocalizationInfo* LocaleTable::Find(engine::SystemLanguage language) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is sound because this object is not const.
    return const_cast<LocalizationInfo*>(std::as_const(*this).Find(language));
}

// Overwriting in place keeps each language unique and the order stable: with English then Russian
// stored, putting English again leaves it at front().
void LocaleTable::Put(engine::SystemLanguage language, LocalizationInfo info) {
    if (LocalizationInfo* existing = Find(language)) *existing = std::move(info);
    else entries_.emplace_back(language, std::move(info));
}

bool LocaleTable::Remove(engine::SystemLanguage language) {
    // erase_if returns the number of entries erased, here 0 or 1, and the remaining ones keep
    // their order.
    return std::erase_if(entries_, [&](const Entry& e) { return e.first == language; }) > 0;
}

}  // namespace VoTech
