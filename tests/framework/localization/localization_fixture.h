// A fresh engine, an empty preference store, a chosen device language and content served from memory (the
// real assets folder is out of reach unless a test points at it), so every test starts a new localization.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "engine/platform/device.h"
#include "engine/platform/prefs.h"
#include "tests/engine/core/engine_fixture.h"

namespace localizationtest {

class FixedLocales final : public engine::LocaleSource {
public:
    explicit FixedLocales(std::vector<std::string> locales) : locales_(std::move(locales)) {}
    std::vector<std::string> PreferredLocales() const override { return locales_; }

private:
    std::vector<std::string> locales_;
};

class LocalizationTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(nullptr);
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot("/nonexistent/kestrava-localization-test");
        SetDeviceLocale("en_US");
    }
    void TearDown() override {
        engine::Prefs::Install(nullptr);
        engine::Resources::SetRoot(previousRoot_);
        engine::Device::SetLocaleSource(std::make_unique<engine::EnvironmentLocaleSource>());
        EngineTest::TearDown();
    }

    // A new run of the engine, so the localization starts afresh, with empty preferences and the same
    // content.
    void NewRun() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine::Prefs::Install(nullptr);
    }
    static void SetDeviceLocale(std::string locale) {
        engine::Device::SetLocaleSource(std::make_unique<FixedLocales>(std::vector<std::string>{std::move(locale)}));
    }
    static void Configure(const nlohmann::json& configuration) {
        engine::Resources::Override("Configuration/VoLocalizationConfiguration", configuration.dump());
    }
    static nlohmann::json Locale(const std::string& language, const std::string& code, float wrapFactor = 1.0f,
                                 const std::string& wrapChars = "") {
        return {{"language", language},     {"code", code},        {"title", language},
                {"wrapFactor", wrapFactor}, {"fontSizeFactor", 1}, {"wrapChars", wrapChars}};
    }
    // English and Russian, as the game ships them.
    static void ConfigureEnglishAndRussian() {
        Configure({{"locales", {Locale("English", "en"), Locale("Russian", "ru")}}});
    }
    static void File(const std::string& path, const std::string& text) { engine::Resources::Override(path, text); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

private:
    std::string previousRoot_;
};

}  // namespace localizationtest
