// Localization: the locales the game offers, the current one, and every text the player sees, looked up by
// an id made of a file name, "." and a key ("Common.TapCapImp", "Creatures.Peasant.Title").
//
// Messages are read on demand, one file at a time, from the text resources "Localization/<code>/<File>.json"
// (flattened by MessageFileReader) and kept until the locale changes. The current locale is the one stored
// under the player preference "Language", else the device's language, else English, else the first locale.
//
//   Localization::GetMessage("MainMenu.SlotDeletePrompt");
//   Localization::GetMessageFormat("Arena.BattleTitle", wave + 1, 10);
//
// A missing id reads as "<color=red>" + id + "</color>". A broken message file is logged and never throws.
// The state lasts for one run of the engine: tests get a fresh localization with each engine.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/device.h"
#include "framework/event.h"
#include "framework/localization/localization_configuration.h"
#include "framework/text/composite_format.h"

namespace VoTech {

class Localization {
public:
    using LoadLanguagesHandler = EventHandler<void(const void* sender, LoadLocalesEventArgs& args)>;

    static constexpr engine::SystemLanguage DefaultLanguage = engine::SystemLanguage::English;
    static constexpr std::string_view kLanguagePreference = "Language";
    // How deep replacements whose values are messages may bring in further replacements.
    static constexpr int kMaxReplacementDepth = 8;

    // The locale table, built on first use from the configuration asset and the LoadLanguages handlers;
    // never empty.
    static const LocaleTable& languages();
    // Handlers that may edit the locale table once, while it is built. Adding does nothing (false) once the
    // table exists; the handlers are dropped after that call.
    static bool AddLoadLanguages(const LoadLanguagesHandler& handler);
    static bool RemoveLoadLanguages(const LoadLanguagesHandler& handler);

    // Resolved on first use from the "Language" preference.
    static engine::SystemLanguage currentLocale();
    // Switches to the language when the table has it, else English, else the first locale, and remembers the
    // choice under "Language"; Unknown follows the device's language and forgets the preference. A switch
    // drops every loaded message.
    static void SetCurrentLocale(engine::SystemLanguage language);
    // The same switch for this run only: the "Language" preference stays as it is (a language asked for on
    // the command line, not chosen by the player).
    static void UseLocaleForRun(engine::SystemLanguage language);
    // The device's language (through the configuration when there is one); Belarusian and Ukrainian read
    // as Russian.
    static engine::SystemLanguage GetSystemLanguage();

    // The language of the first locale with this code; Unknown for an empty or unknown code.
    static engine::SystemLanguage ResolveCode(std::string_view code);
    // The locale's fields; empty when the language is not in the table.
    static std::string GetLocaleCode(engine::SystemLanguage language);
    static std::string GetLocaleName(engine::SystemLanguage language);
    static std::string GetLocaleFallbackFont(engine::SystemLanguage language);
    static std::string GetLocaleWrapChars(engine::SystemLanguage language);
    // A wrap width scaled by the locale's wrapFactor, rounded with halves to even and at least 1; unchanged
    // when the factor is 1, not above 0 or the language is not in the table.
    static std::int32_t CalculateLocaleWrap(engine::SystemLanguage language, std::int32_t wrap);
    // A font size scaled by fontSizeFactor the same way, without the lower bound.
    static std::int32_t CalculateLocaleFontSize(engine::SystemLanguage language, std::int32_t size);

    // The text of the id with the replacements applied, else the id in red.
    static std::string GetMessage(std::string_view id);
    // The text of the id, else the default.
    static std::string GetMessageDefault(std::string_view id, std::string_view defaultMessage);
    // The text of the id used as a composite format ("{0}", "{1:0.0}"). An empty text comes back as it is;
    // a text that cannot be formatted with these arguments is logged and comes back unformatted.
    template <class First, class... Rest>
    static std::string GetMessageFormat(std::string_view id, const First& first, const Rest&... rest) {
        const FormatArg args[] = {FormatArg(first), FormatArg(rest)...};
        return GetMessageFormatArgs(id, args);
    }
    static std::string GetMessageFormatArgs(std::string_view id, std::span<const FormatArg> args);
    static bool TryGetMessage(std::string_view id, std::string& message);
    static std::optional<std::string> TryGetMessage(std::string_view id);
    // An integer stored under the id (its low 32 bits), else a fractional one truncated toward zero
    // (saturated at the 32-bit limits); false and 0 when there is neither.
    static bool TryGetInt(std::string_view id, std::int32_t& value);
    // A fractional number stored under the id, else an integer one converted; false and 0 otherwise.
    static bool TryGetFloat(std::string_view id, float& value);

    // Reads the message file of that name in the current locale now (once per locale). It does not resolve
    // the locale itself: call it after the first lookup.
    static void Load(std::string_view resource);
    // Forgets every loaded file and message.
    static void Clear();
    // Replaces one message in memory while the current locale has this code; a key whose file has not been
    // loaded yet is left to the file. No text removes the message.
    static void UpdatePhrase(std::string_view localeCode, std::string_view key, std::optional<std::string_view> text);
};

}  // namespace VoTech
