// What the program knows of the device and of itself: the system language (from the preferred locales), the
// application's version and package name, the processor count and a description for telemetry records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Languages by the name content uses for them ("English", "Russian"); Unknown stands for none.
enum class SystemLanguage {
    Unknown,
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

std::string_view SystemLanguageName(SystemLanguage language);
// The language of that name (exact case); nothing for an unknown name.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
// The language of a locale name in any of the usual spellings ("ru_RU.UTF-8", "pt-BR", "zh_TW", "zh-Hant",
// "en"); Unknown when the language is not one of the list.
SystemLanguage LanguageOfLocale(std::string_view locale);

// Where the user's preferred locales come from, best first. The SDL backend installs one that asks SDL.
class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    virtual std::vector<std::string> PreferredLocales() const = 0;
};

// The POSIX environment: the LANGUAGE list, then LC_ALL, LC_MESSAGES or LANG (the first that is set);
// "C" and "POSIX" name no language and are left out.
class EnvironmentLocaleSource final : public LocaleSource {
public:
    std::vector<std::string> PreferredLocales() const override;
};

// The device as telemetry describes it. Sizes in MB, frequency in MHz; what is unknown is empty or 0.
struct DeviceDescription {
    std::string deviceName;
    std::string deviceModel;
    std::string graphicsDeviceName;
    std::string graphicsDeviceType;
    int graphicsMemorySize = 0;
    std::string operatingSystem;
    int processorFrequency = 0;
    std::string processorType;
    int processorCount = 0;
    int systemMemorySize = 0;
};

class Device {
public:
    static void SetLocaleSource(std::unique_ptr<LocaleSource> source);
    static std::vector<std::string> preferredLocales();
    // The language of the first preferred locale whose language is known; Unknown when none is.
    static SystemLanguage systemLanguage();

    // The version the program was built as ("0.1.0").
    static std::string applicationVersion();
    // The application's package name; a setting, "com.quillfen.kestrava" by default.
    static std::string packageName();
    static void SetPackageName(std::string name);

    // At least 1.
    static int processorCount();

    // Read from the system on the first call and kept; the graphics fields are what the backend set.
    static DeviceDescription description();
    static void SetGraphicsDevice(std::string name, std::string type, int memoryMegabytes);
};

}  // namespace engine
