// The demo's settings.
#include "examples/settings_demo.h"

#include <functional>
#include <sstream>

#include "content/tome1/tome1.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "examples/text_demo.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/text/vo_text_mesh.h"
#include "shell/credits/credits_popup.h"
#include "shell/settings/settings_difficulty_popup.h"
#include "shell/settings/settings_popup.h"
#include "shell/settings/settings_volume_popup.h"

namespace Kestrava::Examples {

namespace {

// Wraps an action without parameters as a tap handler, replacing the one the button had. A button
// left unset in the scene is skipped.
void Bind(const engine::Ref<VoTech::VoButtonBase>& button, std::function<void()> action) {
    if (VoTech::VoButtonBase* b = button.get())
        b->TapHandler = [action = std::move(action)](VoTech::VoButtonBase*) { action(); };
}

// The windows shown now, by kind, in a fixed order; a settings window without its difficulty says so.
std::string ShownWindows() {
    // Each name starts with a space, so the caller can append the result directly to its log text.
    // Hidden popups and popups of other kinds add nothing, which makes an empty string mean that
    // none of these windows is visible.
    std::ostringstream out;
    for (VoTech::Popup* popup : engine::Engine::current().FindComponents<VoTech::Popup>()) {
        if (!popup->isVisible()) continue;
        if (auto* settings = dynamic_cast<Kestrava::SettingsPopup*>(popup))
            out << (settings->disableDifficulty ? " SettingsPopup (difficulty disabled)" : " SettingsPopup");
        else if (dynamic_cast<Kestrava::SettingsVolumePopup*>(popup)) out << " SettingsVolumePopup";
        else if (dynamic_cast<Kestrava::SettingsDifficultyPopup*>(popup)) out << " SettingsDifficultyPopup";
        else if (dynamic_cast<Kestrava::CreditsPopup*>(popup)) out << " CreditsPopup";
    }
    return out.str();
}

}  // namespace

void DemoSettings::Fields(engine::FieldSet& f) {
    f("mapButton", mapButton)("battleButton", battleButton)("creditsButton", creditsButton);
    f("languageButton", languageButton)("labels", labels);
}

void DemoSettings::Start() {
    // The handlers capture a reference and test it on every tap instead of capturing this, because
    // a button can keep its handler after this component is gone.
    const engine::Ref<DemoSettings> self(this);
    Bind(mapButton, [self] {
        if (DemoSettings* demo = self.get()) demo->OpenSettings(false);
    });
    Bind(battleButton, [self] {
        if (DemoSettings* demo = self.get()) demo->OpenSettings(true);
    });
    Bind(creditsButton, [] { Kestrava::CreditsPopup::Create(Kestrava::CreditsPopup::MainMenuDepth); });
    Bind(languageButton, [self] {
        if (DemoSettings* demo = self.get()) demo->SwitchLanguage();
    });
    engine::Log::Info("settings: language " +
                      VoTech::Localization::GetLocaleCode(VoTech::Localization::currentLocale()));
}

void DemoSettings::OpenSettings(bool inBattle) {
    // Does nothing while any popup is counted, so repeated taps can't stack settings windows. The
    // credits button doesn't pass through this check.
    if (VoTech::Popup::popupsCount() > 0) return;
    if (Kestrava::SettingsPopup* settings = Kestrava::SettingsPopup::Create(Kestrava::SettingsPopup::GameDepth))
        settings->disableDifficulty = inBattle;
}

void DemoSettings::SwitchLanguage() {
    // An empty result means there is no new locale to show, so the labels stay as they are and
    // nothing is logged.
    const std::optional<engine::SystemLanguage> locale = SwitchToNextLocale();
    if (!locale) return;
    // Labels are kept with their keys rather than their text, so each can be looked up again in
    // the new language.
    for (Label& line : labels)
        if (VoTech::VoTextMesh* label = line.label.get()) label->SetLocalizedText(line.key);
    engine::Log::Info("settings: language " + VoTech::Localization::GetLocaleCode(*locale));
}

void DemoSettings::Update() {
    // Logs only when the text differs from the last one kept. As shown_ starts empty, nothing is
    // logged before the first window appears; closing the last window then logs "settings: shown
    // nothing".
    if (std::string shown = ShownWindows(); shown != shown_) {
        shown_ = shown;
        engine::Log::Info("settings: shown" + (shown.empty() ? std::string(" nothing") : shown));
    }
    const VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
    // Exact float comparison is enough here, since kept is a copy of an earlier reading. Both
    // volumes start at -1, so the first Update also logs the initial value of any volume that
    // isn't -1.
    auto report = [](const char* what, float& kept, float now) {
        if (now == kept) return;
        kept = now;
        std::ostringstream line;
        line << "settings: " << what << " " << now;
        engine::Log::Info(line.str());
    };
    report("music", music_, sound->musicVolumePersistent());
    report("sound", sound_, sound->soundVolume());
    // Without a current save the difficulty check is skipped. The kept value starts at -1, so the
    // first save with another difficulty is reported, and so is a later save whose difficulty
    // differs.
    if (Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current();
        save && save->Progress().difficulty() != difficulty_) {
        difficulty_ = save->Progress().difficulty();
        engine::Log::Info("settings: difficulty " + std::to_string(difficulty_));
    }
}

void RegisterSettingsDemo() {
    Kestrava::Tome1::RegisterTome1Components();
    engine::ComponentRegistry::Register<DemoSettings>("DemoSettings");
}

}  // namespace Kestrava::Examples
