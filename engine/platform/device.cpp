// Device information on Linux: locales from the environment (or the installed source), the rest from
// /proc, /sys, uname and sysconf.
#include "engine/platform/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {
namespace {

// Works out the user's language and describes the machine. Locale names come from a replaceable
// source, are split into parts and matched against a code table, in order of preference, until one
// is known. The description is read from the system outside the lock and then cached, while the
// graphics fields are stored apart and copied into each answer. These settings and the cache live
// in one shared state behind a mutex.
struct LanguageEntry {
    SystemLanguage language;
    std::string_view name;
    std::string_view codes;  // ISO 639 codes, blank-separated
};

// Serves lookups by name and by code; the first matching row wins, so a code belongs in one row
// only. Rows without codes are found by name alone, and ChineseOf chooses between the two Chinese
// ones.
constexpr std::array kLanguages = {
    LanguageEntry{SystemLanguage::Unknown, "Unknown", ""},
    LanguageEntry{SystemLanguage::Afrikaans, "Afrikaans", "af"},
    LanguageEntry{SystemLanguage::Arabic, "Arabic", "ar"},
    LanguageEntry{SystemLanguage::Basque, "Basque", "eu"},
    LanguageEntry{SystemLanguage::Belarusian, "Belarusian", "be"},
    LanguageEntry{SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    LanguageEntry{SystemLanguage::Catalan, "Catalan", "ca"},
    LanguageEntry{SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    LanguageEntry{SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    LanguageEntry{SystemLanguage::Czech, "Czech", "cs"},
    LanguageEntry{SystemLanguage::Danish, "Danish", "da"},
    LanguageEntry{SystemLanguage::Dutch, "Dutch", "nl"},
    LanguageEntry{SystemLanguage::English, "English", "en"},
    LanguageEntry{SystemLanguage::Estonian, "Estonian", "et"},
    LanguageEntry{SystemLanguage::Faroese, "Faroese", "fo"},
    LanguageEntry{SystemLanguage::Finnish, "Finnish", "fi"},
    LanguageEntry{SystemLanguage::French, "French", "fr"},
    LanguageEntry{SystemLanguage::German, "German", "de"},
    LanguageEntry{SystemLanguage::Greek, "Greek", "el"},
    LanguageEntry{SystemLanguage::Hebrew, "Hebrew", "he iw"},
    LanguageEntry{SystemLanguage::Hungarian, "Hungarian", "hu"},
    LanguageEntry{SystemLanguage::Icelandic, "Icelandic", "is"},
    LanguageEntry{SystemLanguage::Indonesian, "Indonesian", "id in"},
    LanguageEntry{SystemLanguage::Italian, "Italian", "it"},
    LanguageEntry{SystemLanguage::Japanese, "Japanese", "ja"},
    LanguageEntry{SystemLanguage::Korean, "Korean", "ko"},
    LanguageEntry{SystemLanguage::Latvian, "Latvian", "lv"},
    LanguageEntry{SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    LanguageEntry{SystemLanguage::Norwegian, "Norwegian", "no nb nn"},
    LanguageEntry{SystemLanguage::Polish, "Polish", "pl"},
    LanguageEntry{SystemLanguage::Portuguese, "Portuguese", "pt"},
    LanguageEntry{SystemLanguage::Romanian, "Romanian", "ro mo"},
    LanguageEntry{SystemLanguage::Russian, "Russian", "ru"},
    LanguageEntry{SystemLanguage::SerboCroatian, "SerboCroatian", "sh sr hr bs"},
    LanguageEntry{SystemLanguage::Slovak, "Slovak", "sk"},
    LanguageEntry{SystemLanguage::Slovenian, "Slovenian", "sl"},
    LanguageEntry{SystemLanguage::Spanish, "Spanish", "es"},
    LanguageEntry{SystemLanguage::Swedish, "Swedish", "sv"},
    LanguageEntry{SystemLanguage::Thai, "Thai", "th"},
    LanguageEntry{SystemLanguage::Turkish, "Turkish", "tr"},
    LanguageEntry{SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    LanguageEntry{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
};

// Compares whole codes, not parts of them: in "no nb nn", "nb" matches and "n" does not. An empty
// list matches nothing.
bool HasCode(std::string_view codes, std::string_view code) {
    while (!codes.empty()) {
        std::size_t blank = codes.find(' ');
        if (codes.substr(0, blank) == code) return true;
        // Without this stop, npos + 1 would wrap to 0 after the last code, nothing would be
        // removed and the loop would never end.
        if (blank == std::string_view::npos) break;
        codes.remove_prefix(blank + 1);
    }
    return false;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Chinese is told apart by script or region: Hant, TW, HK and MO write the traditional characters.
SystemLanguage ChineseOf(const std::vector<std::string>& parts) {
    // Part 0 is the language itself, and the parts are already in lower case. "zh_TW" arrives as
    // "zh", "tw" and is traditional; a plain "zh" is simplified.
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
            return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
}

std::string Trim(std::string text) {
    auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    // base() points just past the last non-blank character, so only trailing blanks go. Text of
    // blanks alone is already empty here.
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    return text;
}

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    // A file that cannot be opened leaves the line empty, so callers see a missing file as an
    // empty value.
    std::getline(in, line);
    return Trim(line);
}

// The value after "key<blanks>:" on the first matching line of a "key : value" file such as /proc/cpuinfo.
std::string ColonValue(const char* file, std::string_view key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key)) continue;
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Only blanks may stand between key and colon: the key "model" passes over a line "model
        // name : X" and goes on searching.
        if (Trim(line.substr(key.size(), colon - key.size())).empty()) return Trim(line.substr(colon + 1));
    }
    return {};
}

std::string OsReleaseName() {
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // 12 is the length of "PRETTY_NAME=".
        std::string value = line.substr(12);
        // Quotes are removed only as a pair; the size test keeps a single quote from counting as
        // both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

// The mutex guards all the other fields. `described` tells whether `description` has been filled;
// the graphics fields stay outside it so that they can still change after the system was read.
struct DeviceState {
    std::mutex mutex;
    std::unique_ptr<LocaleSource> locales = std::make_unique<EnvironmentLocaleSource>();
    std::string packageName = "com.quillfen.kestrava";
    bool described = false;
    DeviceDescription description;
    std::string graphicsName;
    std::string graphicsType = "None";
    int graphicsMemory = 0;
};

DeviceState& deviceState() {
    // Built on first use, so it is ready even during static initialisation elsewhere; the language
    // makes concurrent first calls wait for one construction.
    static DeviceState state;
    return state;
}

DeviceDescription ReadDescription() {
    DeviceDescription d;
    char host[256] = {};
    // One byte is held back: the buffer starts zeroed, so a long name that was cut still ends in a
    // zero.
    if (gethostname(host, sizeof host - 1) == 0) d.deviceName = host;
    d.deviceModel = FirstLine("/sys/class/dmi/id/product_name");
    if (d.deviceModel.empty()) d.deviceModel = "PC";
    utsname u{};
    if (uname(&u) == 0) d.operatingSystem = std::string(u.sysname) + " " + u.release;
    if (std::string distro = OsReleaseName(); !distro.empty()) d.operatingSystem += " (" + distro + ")";
    d.processorType = ColonValue("/proc/cpuinfo", "model name");
    // This file holds kHz, so 3600000 becomes 3600 MHz. When it gives nothing, the "cpu MHz" line
    // is used and its fraction dropped.
    if (std::string khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"); !khz.empty())
        d.processorFrequency = static_cast<int>(std::strtol(khz.c_str(), nullptr, 10) / 1000);
    else if (std::string mhz = ColonValue("/proc/cpuinfo", "cpu MHz"); !mhz.empty())
        d.processorFrequency = static_cast<int>(std::strtod(mhz.c_str(), nullptr));
    d.processorCount = Device::processorCount();
    // sysconf answers -1 for what it cannot tell, and the size then stays 0. The product is
    // widened first: 4194304 pages of 4096 bytes are 17179869184 bytes, too many for 32 bits, and
    // give 16384 MB.
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        d.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    return d;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& entry : kLanguages)
        if (entry.language == language) return entry.name;
    return "Unknown";
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    for (const auto& entry : kLanguages)
        if (entry.name == name) return entry.language;
    return std::nullopt;
}

SystemLanguage LanguageOfLocale(std::string_view locale) {
    // "ll_CC.charset@modifier" or "ll-Script-CC": cut the charset and modifier, split on "_" and "-".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    // "ru_RU", left from "ru_RU.UTF-8", gives "ru", "ru"; "zh-Hant-TW" gives "zh", "hant", "tw".
    while (!locale.empty()) {
        std::size_t cut = locale.find_first_of("_-");
        parts.push_back(Lower(locale.substr(0, cut)));
        if (cut == std::string_view::npos) break;
        locale.remove_prefix(cut + 1);
    }
    // A name such as ".UTF-8" leaves no parts at all, so this must come before parts[0] is used.
    if (parts.empty() || parts[0].empty()) return SystemLanguage::Unknown;
    // Decided before the table is searched, because the Chinese rows carry no codes.
    if (parts[0] == "zh") return ChineseOf(parts);
    for (const auto& entry : kLanguages)
        if (HasCode(entry.codes, parts[0])) return entry.language;
    return SystemLanguage::Unknown;
}

std::vector<std::string> EnvironmentLocaleSource::PreferredLocales() const {
    std::vector<std::string> out;
    auto add = [&](std::string_view name) {
        if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.")) return;
        // Keeps the first place of a repeated name: LANGUAGE "de:en" with LANG "de" gives "de",
        // "en". The comparison is exact, so "de" and "de_DE" both stay.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.emplace_back(name);
    };
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest(list);
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // Only the first variable that is set counts. If LC_ALL is "C", add drops it and the loop
    // still ends, so LANG is not consulted.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            add(value);
            break;
        }
    }
    return out;
}

void Device::SetLocaleSource(std::unique_ptr<LocaleSource> source) {
    std::lock_guard lock(deviceState().mutex);
    // A null source brings back the environment one, so preferredLocales can use the pointer
    // without a test.
    deviceState().locales = source ? std::move(source) : std::make_unique<EnvironmentLocaleSource>();
}

std::vector<std::string> Device::preferredLocales() {
    std::lock_guard lock(deviceState().mutex);
    // The source runs with the mutex held, so it must not call a Device function that locks it:
    // std::mutex is not recursive and the call would deadlock.
    return deviceState().locales->PreferredLocales();
}

SystemLanguage Device::systemLanguage() {
    // Locales of unlisted languages are passed over: "eo" followed by "de_DE" answers German.
    for (const auto& locale : preferredLocales())
        if (auto language = LanguageOfLocale(locale); language != SystemLanguage::Unknown) return language;
    return SystemLanguage::Unknown;
}

std::string Device::applicationVersion() { return KESTRAVA_VERSION; }

std::string Device::packageName() {
    std::lock_guard lock(deviceState().mutex);
    return deviceState().packageName;
}

void Device::SetPackageName(std::string name) {
    std::lock_guard lock(deviceState().mutex);
    deviceState().packageName = std::move(name);
}

// hardware_concurrency may answer 0 when the count is unknown.
int Device::processorCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

DeviceDescription Device::description() {
    auto& s = deviceState();
    {
        std::lock_guard lock(s.mutex);
        if (s.described) {
            DeviceDescription d = s.description;
            d.graphicsDeviceName = s.graphicsName;
            d.graphicsDeviceType = s.graphicsType;
            d.graphicsMemorySize = s.graphicsMemory;
            return d;
        }
    }
    // Read without the lock, so slow system files do not hold up other callers. Two first callers
    // may both read; the test below keeps whichever result is stored first.
    DeviceDescription read = ReadDescription();
    {
        std::lock_guard lock(s.mutex);
        if (!s.described) {
            s.description = std::move(read);
            s.described = true;
        }
    }
    // `described` is now set, so this second pass returns from the first block, with the current
    // graphics fields filled in.
    return description();
}

void Device::SetGraphicsDevice(std::string name, std::string type, int memoryMegabytes) {
    // One lock covers all three fields, so description() cannot return a mix of two devices.
    std::lock_guard lock(deviceState().mutex);
    deviceState().graphicsName = std::move(name);
    deviceState().graphicsType = std::move(type);
    deviceState().graphicsMemory = memoryMegabytes;
}

}  // namespace engine
