// The locale table, the current locale, on-demand message files and the lookups.
#include "framework/localization/localization.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/localization/message_tables.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/singleton_containers.h"

namespace VoTech {
namespace {

using engine::SystemLanguage;

// Holds what all lookups share, each part filled on demand: Table() builds the locale table,
// currentLocale() resolves the locale, and LoadFile reads a message file when an id with its
// prefix is asked for. A locale switch empties loaded and tables together, while the locale table
// and the replacements stay.
struct State {
    // Null until BuildTable runs; handlers can be added only while it is null.
    std::unique_ptr<LocaleTable> languages;
    std::vector<LocalizationReplacement> replacements;
    SystemLanguage currentLocale = SystemLanguage::Unknown;
    // "Localization/<code>/"; none until the locale is first resolved.
    std::optional<std::string> localePath;
    // The files requested in the current locale, found or not.
    std::vector<std::string> loaded;
    MessageTables tables;
    // Held by pointer so that BuildTable can move the event out, fire it and leave a fresh one
    // behind.
    std::unique_ptr<Event<const void*, LoadLocalesEventArgs&>> loadLanguages =
        std::make_unique<Event<const void*, LoadLocalesEventArgs&>>();
    // ".json", or none when the configuration says the files are named without it.
    std::optional<std::string> resourceSuffix;
    std::unique_ptr<LocalizationConfiguration> config;
    // Separate from config, because a load that found nothing leaves config null and must not be
    // repeated.
    bool configRequested = false;
    // How many replacement lookups are in progress, one inside the other.
    int replacementDepth = 0;
};

State& Get() {
    static RunScoped<State> state;
    return state.get();
}

const LocalizationConfiguration* Configuration() {
    State& s = Get();
    if (!s.configRequested) {
        s.configRequested = true;
        s.config = LocalizationConfiguration::Load();
    }
    return s.config.get();
}

// The preference store through the facade; none while the engine is down.
VoPlayerPrefs* Prefs() { return VoPlayerPrefs::current(); }

void BuildTable(State& s) {
    // Assigned before the handlers run: a handler that calls a lookup then gets the table as
    // filled so far, instead of starting BuildTable again from Table().
    s.languages = std::make_unique<LocaleTable>();
    s.resourceSuffix = ".json";
    if (const LocalizationConfiguration* config = Configuration()) {
        s.replacements = config->replacements;
        for (const LocalizationInfo& info : config->locales) s.languages->Put(info);
        if (!config->useJsonTxtExtension) s.resourceSuffix.reset();
    }
    // The handlers edit the table in place, once; later subscriptions are ignored.
    auto handlers = std::move(s.loadLanguages);
    // The member must not stay null, because RemoveLoadLanguages uses it without a check even
    // after the table is built.
    s.loadLanguages = std::make_unique<Event<const void*, LoadLocalesEventArgs&>>();
    LoadLocalesEventArgs args(*s.languages, s.replacements);
    handlers->Fire(nullptr, args);
    // A handler may have left a replacement that would match everywhere.
    std::erase_if(s.replacements, [](const LocalizationReplacement& r) { return r.templateText.empty(); });
    // Neither the configuration nor a handler supplied a locale; one English entry gives
    // SwitchLocale something to fall back on.
    if (s.languages->empty()) {
        LocalizationInfo english;
        english.language = SystemLanguage::English;
        english.code = "en";
        english.title = "English";
        s.languages->Put(std::move(english));
    }
}

const LocaleTable& Table() {
    State& s = Get();
    if (!s.languages) BuildTable(s);
    return *s.languages;
}

bool IsLoaded(const State& s, std::string_view name) {
    // Searched from the newest entry, as lookups tend to repeat the file just loaded; the order
    // does not affect the result.
    for (auto it = s.loaded.rbegin(); it != s.loaded.rend(); ++it)
        if (*it == name) return true;
    return false;
}

void LoadFile(std::string_view name) {
    State& s = Get();
    if (IsLoaded(s, name)) return;
    // Marked before it is read, so a missing or broken file is not tried again in this locale.
    s.loaded.emplace_back(name);
    // For the path "Localization/en/", the name "ui" and the suffix ".json" this gives
    // "Localization/en/ui.json"; without a suffix it ends in "ui".
    const std::string path = s.localePath.value_or("") + std::string(name) + s.resourceSuffix.value_or("");
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Warning("Asset " + path + " not found");
        return;
    }
    MessageFileReader::Read(*text, name, path, s.tables);
}

// `from` must not be empty, since an empty string is found at every position and the loop would
// not end; BuildTable drops such templates.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        // Goes on behind the inserted text, so a value that contains its own template is not
        // expanded again: "a" to "aa" turns "a" into "aa" and stops.
        position += to.size();
    }
}

std::string ApplyReplacements(std::string text, std::string_view id) {
    State& s = Get();
    if (s.replacements.empty()) return text;
    // Looks for a template before the depth is tested, so a plain message reached at the deepest
    // level is returned without an error.
    bool any = false;
    for (const LocalizationReplacement& r : s.replacements)
        if (text.find(r.templateText) != std::string::npos) any = true;
    if (!any) return text;
    // Two localized replacements that refer to each other raise the depth by one per lookup until
    // this stops them; the innermost text then comes back with its template still in it.
    if (s.replacementDepth >= Localization::kMaxReplacementDepth) {
        engine::Log::Error("Localization: replacements in " + std::string(id) + " nest deeper than " +
                           std::to_string(Localization::kMaxReplacementDepth) +
                           " levels (do they refer to each other?); its templates are left in place");
        return text;
    }
    // Lowers the depth on every way out, exceptions included; a depth left raised would make later
    // messages hit the limit too early.
    struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested(s.replacementDepth);
    // The list does not change once the table is built, so the lookups below cannot disturb this loop.
    for (const LocalizationReplacement& r : s.replacements) {
        // Only a template that occurs needs its value; looking up the others could only recurse.
        if (text.find(r.templateText) == std::string::npos) continue;
        // Entries apply in list order, so text inserted by one can still hold a template that a
        // later entry replaces. A localized value comes through GetMessage with its own
        // replacements done, or as the red id when it is missing.
        ReplaceAll(text, r.templateText, r.isLocalized ? Localization::GetMessage(r.value) : r.value);
    }
    return text;
}

// factor x value as a 32-bit float product, rounded with halves to even, kept inside the 32-bit range.
std::int32_t Scale(float factor, std::int32_t value) {
    // In the default rounding mode 0.5 x 5 = 2.5 gives 2 and 0.5 x 7 = 3.5 gives 4.
    const float rounded = std::nearbyint(factor * static_cast<float>(value));
    // A NaN factor gets past the callers' tests, because it compares false with both 0 and 1.
    if (std::isnan(rounded)) return value;
    // The largest 32-bit integer has no exact float, so the test is against 2^31. Converting a
    // float outside the range would be undefined.
    if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

// Asking for the table builds it, after which AddLoadLanguages refuses handlers.
const LocaleTable& Localization::languages() { return Table(); }

bool Localization::AddLoadLanguages(const LoadLanguagesHandler& handler) {
    State& s = Get();
    // The handlers have already been fired, or are being fired now, so a new one would not be
    // called.
    if (s.languages) return false;
    return s.loadLanguages->AddListener(handler);
}

bool Localization::RemoveLoadLanguages(const LoadLanguagesHandler& handler) {
    return Get().loadLanguages->RemoveListener(handler);
}

SystemLanguage Localization::currentLocale() {
    if (Get().currentLocale == SystemLanguage::Unknown) {
        std::string code;
        // An empty code, or one that is not in the table, resolves to Unknown, which SwitchLocale
        // takes as a wish to follow the device; it also deletes the useless saved code.
        if (VoPlayerPrefs* prefs = Prefs()) code = prefs->GetString(kLanguagePreference).value_or("");
        SetCurrentLocale(ResolveCode(code));
    }
    return Get().currentLocale;
}

namespace {

// Switches the locale; `remember` keeps the choice in the player's preferences (and forgets it when following
// the device).
void SwitchLocale(SystemLanguage language, bool remember) {
    const LocaleTable& table = Table();
    bool followDevice = false;
    if (language == SystemLanguage::Unknown) {
        language = Localization::GetSystemLanguage();
        followDevice = true;
        // HasKey avoids writing the preferences when there is no saved choice to forget.
        if (VoPlayerPrefs* prefs = Prefs(); remember && prefs && prefs->HasKey(Localization::kLanguagePreference)) {
            prefs->DeleteKey(Localization::kLanguagePreference);
            prefs->Save();
        }
    }
    // Falls back from the requested language to English and then to the first entry: French asked
    // of a table with only German and Japanese, in that order, gives German.
    const LocalizationInfo* entry = table.Find(language);
    if (!entry) {
        if (const LocalizationInfo* english = table.Find(SystemLanguage::English)) {
            language = SystemLanguage::English;
            entry = english;
        } else if (!table.empty()) {
            language = table.front().first;
            entry = &table.front().second;
        } else {
            language = SystemLanguage::English;
        }
    }
    State& s = Get();
    // The messages already loaded belong to this locale and are kept.
    if (language == s.currentLocale) return;
    if (entry) {
        s.currentLocale = language;
        s.localePath = "Localization/" + entry->code + "/";
        // The texts and the loaded marks belong to the old folder; without this, old texts would
        // still be found and their files would not be read from the new path.
        Localization::Clear();
        // Stores the code of the entry actually used, so a request that fell back to English saves
        // the English code. When following the device nothing is stored, and the next run asks the
        // device again.
        if (remember && !followDevice) {
            if (VoPlayerPrefs* prefs = Prefs()) {
                prefs->SetString(Localization::kLanguagePreference, entry->code);
                prefs->Save();
            }
        }
    } else {
        // Reached only when the table has no entry at all; while the locale is Unknown, the TryGet
        // lookups report nothing found.
        s.currentLocale = SystemLanguage::Unknown;
        s.localePath = "Localization/";
        Localization::Clear();
    }
}

}  // namespace

void Localization::SetCurrentLocale(SystemLanguage language) { SwitchLocale(language, true); }

// Leaves the preferences alone, so a saved choice is still there for the next run.
void Localization::UseLocaleForRun(SystemLanguage language) { SwitchLocale(language, false); }

// A language given by the configuration goes before the device's. The mapping to Russian applies
// to both, and before the table is consulted, so it holds even when the table lists Ukrainian; a
// language passed directly to SetCurrentLocale is not mapped.
SystemLanguage Localization::GetSystemLanguage() {
    SystemLanguage language = SystemLanguage::Unknown;
    if (const LocalizationConfiguration* config = Configuration()) language = config->GetSystemLanguage();
    if (language == SystemLanguage::Unknown) language = engine::Device::systemLanguage();
    if (language == SystemLanguage::Belarusian || language == SystemLanguage::Ukrainian)
        language = SystemLanguage::Russian;
    return language;
}

SystemLanguage Localization::ResolveCode(std::string_view code) {
    // Keeps an empty code from matching a table entry that has no code.
    if (code.empty()) return SystemLanguage::Unknown;
    for (const auto& [language, info] : Table())
        if (info.code == code) return language;
    return SystemLanguage::Unknown;
}

std::string Localization::GetLocaleCode(SystemLanguage language) {
    const LocalizationInfo* info = Table().Find(language);
    return info ? info->code : std::string();
}

std::string Localization::GetLocaleName(SystemLanguage language) {
    const LocalizationInfo* info = Table().Find(language);
    return info ? info->title : std::string();
}

std::string Localization::GetLocaleFallbackFont(SystemLanguage language) {
    const LocalizationInfo* info = Table().Find(language);
    return info ? info->fallbackFont : std::string();
}

std::string Localization::GetLocaleWrapChars(SystemLanguage language) {
    const LocalizationInfo* info = Table().Find(language);
    return info ? info->wrapChars : std::string();
}

std::int32_t Localization::CalculateLocaleWrap(SystemLanguage language, std::int32_t wrap) {
    const LocalizationInfo* info = Table().Find(language);
    // An unlisted language, a factor of 1 or one that is not positive leaves the value unchanged;
    // the font size below follows the same rule.
    if (!info || info->wrapFactor <= 0 || info->wrapFactor == 1.0f) return wrap;
    // A wrap of 40 with factor 0.5 gives 20; a wrap of 1 would round to 0 and is raised to 1.
    return std::max(Scale(info->wrapFactor, wrap), 1);
}

std::int32_t Localization::CalculateLocaleFontSize(SystemLanguage language, std::int32_t size) {
    const LocalizationInfo* info = Table().Find(language);
    if (!info || info->fontSizeFactor <= 0 || info->fontSizeFactor == 1.0f) return size;
    return Scale(info->fontSizeFactor, size);
}

std::string Localization::GetMessage(std::string_view id) {
    std::string message;
    if (TryGetMessage(id, message)) return message;
    // A missing id shows up in red in the interface instead of as a blank. An empty result
    // therefore means that the message itself is empty.
    return "<color=red>" + std::string(id) + "</color>";
}

std::string Localization::GetMessageDefault(std::string_view id, std::string_view defaultMessage) {
    std::string message;
    if (TryGetMessage(id, message)) return message;
    return std::string(defaultMessage);
}

std::string Localization::GetMessageFormatArgs(std::string_view id, std::span<const FormatArg> args) {
    std::string text = GetMessage(id);
    if (text.empty()) return text;
    std::string error;
    if (auto formatted = CompositeFormat::TryFormat(text, args, &error)) return *std::move(formatted);
    engine::Log::Error("Localization: the message " + std::string(id) + " cannot be formatted: " + error);
    // The text goes out with its placeholders unfilled, so a broken message is still shown.
    return text;
}

bool Localization::TryGetMessage(std::string_view id, std::string& message) {
    message.clear();
    // Has to come before LoadFile: resolving the locale sets the path and suffix from which the
    // file name is built.
    if (currentLocale() == SystemLanguage::Unknown) return false;
    const std::size_t dot = id.find('.');
    // "ui.title" loads the file "ui". An id without a dot, or starting with one, loads nothing and
    // is found only if it is already in the tables.
    if (dot != std::string_view::npos && dot > 0) LoadFile(id.substr(0, dot));
    const MessageTables& tables = Get().tables;
    auto it = tables.texts.find(id);
    if (it == tables.texts.end()) return false;
    // The text is passed as a copy, because a nested lookup may load another file into the same
    // tables while the replacements are being made.
    message = ApplyReplacements(it->second, id);
    return true;
}

std::optional<std::string> Localization::TryGetMessage(std::string_view id) {
    std::string message;
    if (!TryGetMessage(id, message)) return std::nullopt;
    return message;
}

bool Localization::TryGetInt(std::string_view id, std::int32_t& value) {
    value = 0;
    if (currentLocale() == SystemLanguage::Unknown) return false;
    const std::size_t dot = id.find('.');
    if (dot != std::string_view::npos && dot > 0) LoadFile(id.substr(0, dot));
    const MessageTables& tables = Get().tables;
    // Integers are tried before doubles here; TryGetFloat goes the other way round.
    if (auto it = tables.integers.find(id); it != tables.integers.end()) {
        // Keeps the low 32 bits instead of clamping: 4294967295 gives -1.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(it->second));
        return true;
    }
    if (auto it = tables.doubles.find(id); it != tables.doubles.end()) {
        // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Values beyond the 32-bit range are
        // clamped, since converting them directly would be undefined.
        const double truncated = std::trunc(it->second);
        if (truncated <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
            value = std::numeric_limits<std::int32_t>::min();
        else if (truncated >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            value = std::numeric_limits<std::int32_t>::max();
        else value = static_cast<std::int32_t>(truncated);
        return true;
    }
    return false;
}

bool Localization::TryGetFloat(std::string_view id, float& value) {
    value = 0;
    if (currentLocale() == SystemLanguage::Unknown) return false;
    const std::size_t dot = id.find('.');
    if (dot != std::string_view::npos && dot > 0) LoadFile(id.substr(0, dot));
    const MessageTables& tables = Get().tables;
    if (auto it = tables.doubles.find(id); it != tables.doubles.end()) {
        const double d = it->second;
        constexpr double kLargest = std::numeric_limits<float>::max();
        // A double beyond the float range becomes an infinity of its sign, for example 1e39, as
        // the plain conversion would be undefined.
        value = d > kLargest    ? std::numeric_limits<float>::infinity()
                : d < -kLargest ? -std::numeric_limits<float>::infinity()
                                : static_cast<float>(d);
        return true;
    }
    if (auto it = tables.integers.find(id); it != tables.integers.end()) {
        // Integers above 2^24 may lose their last digits: 16777217 becomes 16777216.
        value = static_cast<float>(it->second);
        return true;
    }
    return false;
}

void Localization::Load(std::string_view resource) { LoadFile(resource); }

// Both parts go together: with only the tables emptied, the files would still count as loaded and
// their messages would stay missing. Changes made by UpdatePhrase are lost as well.
void Localization::Clear() {
    State& s = Get();
    s.loaded.clear();
    s.tables.Clear();
}

void Localization::UpdatePhrase(std::string_view localeCode, std::string_view key,
                                std::optional<std::string_view> text) {
    State& s = Get();
    // Reads the field instead of calling currentLocale(), so an update does not itself trigger
    // resolving the locale.
    if (s.currentLocale == SystemLanguage::Unknown) return;
    if (GetLocaleCode(s.currentLocale) != localeCode) return;
    const std::size_t dot = key.find('.');
    // A phrase of a file that was not requested yet is ignored; the first lookup reads that file
    // anyway. A key without a dot belongs to no file and passes.
    if (dot != std::string_view::npos && !IsLoaded(s, key.substr(0, dot))) return;
    if (text) {
        s.tables.texts.insert_or_assign(std::string(key), std::string(*text));
    } else if (auto it = s.tables.texts.find(key); it != s.tables.texts.end()) {
        // The file still counts as loaded, so the removed phrase is not read back and lookups
        // report it missing until the next Clear.
        s.tables.texts.erase(it);
    }
}

}  // namespace VoTech
