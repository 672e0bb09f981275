// Device information: languages from locale names, the installed locale source, version and description.
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::SystemLanguage;

// Checks how locale names become a language and what the device reports about itself. This class
// stands in for the system's list of preferred locales; once installed, it decides what
// systemLanguage answers until another source is set, so the test that uses it ends by passing
// null. The environment source is tested directly, by setting and clearing the variables it reads.
class ScriptedLocales final : public engine::LocaleSource {
public:
    explicit ScriptedLocales(std::vector<std::string> locales) : locales_(std::move(locales)) {}
    std::vector<std::string> PreferredLocales() const override { return locales_; }

private:
    std::vector<std::string> locales_;
};

TEST(DeviceTest, LanguagesOfLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // The table covers underscore and hyphen, encoding and modifier suffixes, and upper case. The
    // region matters for Chinese: zh alone and zh_CN are simplified, zh_TW and zh-Hant-HK
    // traditional. Hebrew is given by its older code iw.
    for (const Case& c :
         {Case{"en", SystemLanguage::English}, Case{"en_US.UTF-8", SystemLanguage::English},
          Case{"ru_RU", SystemLanguage::Russian}, Case{"uk-UA", SystemLanguage::Ukrainian},
          Case{"be_BY@latin", SystemLanguage::Belarusian}, Case{"de_DE.ISO-8859-1", SystemLanguage::German},
          Case{"pt-BR", SystemLanguage::Portuguese}, Case{"nb_NO", SystemLanguage::Norwegian},
          Case{"zh_CN", SystemLanguage::ChineseSimplified}, Case{"zh", SystemLanguage::ChineseSimplified},
          Case{"zh_TW", SystemLanguage::ChineseTraditional}, Case{"zh-Hant-HK", SystemLanguage::ChineseTraditional},
          Case{"iw_IL", SystemLanguage::Hebrew}, Case{"sr_RS", SystemLanguage::SerboCroatian},
          Case{"EN_gb", SystemLanguage::English}, Case{"xx_YY", SystemLanguage::Unknown},
          Case{"", SystemLanguage::Unknown}, Case{"C", SystemLanguage::Unknown}})
        EXPECT_EQ(engine::LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(DeviceTest, LanguageNamesRoundTrip) {
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::Russian), "Russian");
    EXPECT_EQ(engine::SystemLanguageFromName("ChineseTraditional"), SystemLanguage::ChineseTraditional);
    // A name that is not in the list gives no value at all, which differs from the language
    // Unknown.
    EXPECT_EQ(engine::SystemLanguageFromName("Klingon"), std::nullopt);
    // Walks the values from 0 up to Vietnamese. A language added after Vietnamese would not be
    // covered until this bound is moved.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Vietnamese); ++i) {
        auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(engine::SystemLanguageFromName(engine::SystemLanguageName(language)), language) << i;
    }
}

TEST(DeviceTest, TheSystemLanguageIsTheFirstKnownPreferredOne) {
    engine::Device::SetLocaleSource(
        std::make_unique<ScriptedLocales>(std::vector<std::string>{"xx_YY", "de_AT", "ru"}));
    // xx_YY names no known language and is passed over, de_AT gives German, and ru is not used
    // although it is known.
    EXPECT_EQ(engine::Device::systemLanguage(), SystemLanguage::German);
    engine::Device::SetLocaleSource(std::make_unique<ScriptedLocales>(std::vector<std::string>{}));
    EXPECT_EQ(engine::Device::systemLanguage(), SystemLanguage::Unknown);
    engine::Device::SetLocaleSource(nullptr);
}

TEST(DeviceTest, TheEnvironmentGivesLanguageListThenTheLocale) {
    ::setenv("LANGUAGE", "uk:ru", 1);
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    // LANGUAGE is split at its colon and comes first, then one locale follows. LC_ALL supplies it,
    // so LANG adds nothing.
    EXPECT_EQ(engine::EnvironmentLocaleSource().PreferredLocales(),
              (std::vector<std::string>{"uk", "ru", "de_DE.UTF-8"}));
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "C", 1);  // names no language, and stops the search as the C library does
    // LANG still holds fr_FR.UTF-8 here, so the empty result shows that LC_MESSAGES is looked at
    // before it and ends the search.
    EXPECT_TRUE(engine::EnvironmentLocaleSource().PreferredLocales().empty());
    ::unsetenv("LC_MESSAGES");
    EXPECT_EQ(engine::EnvironmentLocaleSource().PreferredLocales(), std::vector<std::string>{"fr_FR.UTF-8"});
}

TEST(DeviceTest, VersionPackageAndDescription) {
    // The expected version is a macro that must be defined when this test is compiled.
    EXPECT_EQ(engine::Device::applicationVersion(), KESTRAVA_EXPECTED_VERSION);
    EXPECT_EQ(engine::Device::packageName(), "com.quillfen.kestrava");
    EXPECT_GE(engine::Device::processorCount(), 1);
    // The graphics fields are whatever was set last, so they are set before the description is
    // taken.
    engine::Device::SetGraphicsDevice("software", "Null", 0);
    auto d = engine::Device::description();
    EXPECT_EQ(d.processorCount, engine::Device::processorCount());
    // These values depend on the machine running the test, so they are only checked for being
    // present.
    EXPECT_FALSE(d.operatingSystem.empty());
    EXPECT_FALSE(d.deviceModel.empty());
    EXPECT_GT(d.systemMemorySize, 0);
    EXPECT_EQ(d.graphicsDeviceName, "software");
    EXPECT_EQ(d.graphicsDeviceType, "Null");
}

}  // namespace
