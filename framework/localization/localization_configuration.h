// The localization's authored data: one locale (LocalizationInfo), one text replacement, the configuration
// asset "Configuration/VoLocalizationConfiguration" that lists them, and the ordered locale table built from
// it (LocaleTable) with the arguments handed to the LoadLanguages handlers.
//
// The asset, as JSON:
//   {"useJsonTxtExtension": true,
//    "locales": [{"language": "English", "code": "en", "title": "English", "fallbackFont": "",
//                 "wrapFactor": 1, "fontSizeFactor": 1, "wrapChars": ""}, ...],
//    "replacements": [{"template": "{Hero}", "value": "Common.HeroName", "isLocalized": true}, ...]}
// A language is named as engine::SystemLanguageName names it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/device.h"

namespace VoTech {

struct LocalizationInfo {
    engine::SystemLanguage language = engine::SystemLanguage::Unknown;
    // Names the locale's resource folder and is what the "Language" preference stores.
    std::string code;
    std::string title;
    // The font for characters the label's own font lacks; empty for none.
    std::string fallbackFont;
    float wrapFactor = 1.0f;
    float fontSizeFactor = 1.0f;
    // Characters after which a line may break inside a run of text (besides white space).
    std::string wrapChars;
};

struct LocalizationReplacement {
    // The text looked for in messages; never empty.
    std::string templateText;
    // What takes its place, or the id of the message that does when isLocalized.
    std::string value;
    bool isLocalized = false;
};

class LocalizationConfiguration {
public:
    static constexpr std::string_view kResourcePath = "Configuration/VoLocalizationConfiguration";

    virtual ~LocalizationConfiguration() = default;

    bool useJsonTxtExtension = true;
    // In the order offered to the player; entries that were null or unreadable are left out.
    std::vector<LocalizationInfo> locales;
    std::vector<LocalizationReplacement> replacements;

    // The device's language as the platform reports it.
    virtual engine::SystemLanguage GetSystemLanguage() const { return engine::Device::systemLanguage(); }

    // The asset, or null when there is none or it is not an object (that is logged).
    static std::unique_ptr<LocalizationConfiguration> Load();
    // Fills the fields from the asset's JSON; members of the wrong kind are logged and keep their defaults.
    void Read(const nlohmann::json& asset, std::string_view source);
};

// The locales by language, in insertion order. Putting a language that is already there replaces its entry
// and keeps its place.
class LocaleTable {
public:
    using Entry = std::pair<engine::SystemLanguage, LocalizationInfo>;

    const LocalizationInfo* Find(engine::SystemLanguage language) const;
    LocalizationInfo* Find(engine::SystemLanguage language);
    bool Contains(engine::SystemLanguage language) const { return Find(language) != nullptr; }
    void Put(engine::SystemLanguage language, LocalizationInfo info);
    void Put(LocalizationInfo info) { Put(info.language, std::move(info)); }
    bool Remove(engine::SystemLanguage language);
    template <class Predicate>
    std::size_t RemoveIf(Predicate predicate) {
        return std::erase_if(entries_, [&](const Entry& e) { return predicate(e.second); });
    }
    void Clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const Entry& front() const { return entries_.front(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

// What the LoadLanguages handlers get: the locale table and the replacement list themselves, to edit in place.
class LoadLocalesEventArgs {
public:
    LoadLocalesEventArgs(LocaleTable& locales, std::vector<LocalizationReplacement>& replacements)
        : locales_(locales), replacements_(replacements) {}
    LocaleTable& locales() { return locales_; }
    std::vector<LocalizationReplacement>& replacements() { return replacements_; }

private:
    LocaleTable& locales_;
    std::vector<LocalizationReplacement>& replacements_;
};

}  // namespace VoTech
