// MainMenuScreen: the screen of the main menu's scene ("mainmenu", resolved per book). It enables save
// writing, plays the book's menu music, wires the panels (start, save slots, difficulty, languages) and the
// social and game-service buttons, fits the logo between the button block and the top of the screen, hides
// the loading curtain, repairs achievements, asks the player to keep display settings changed in the previous
// scene (reverting them after 15 s without an answer), and then runs the campaign's own start steps.
//
// Panels stack under the shared dimmer (Popup::AddFade / RemoveFade): the one in front has it right behind.
// Once a tap has asked for another scene the menu takes no further scene-changing tap, so a repeated tap
// while the curtain comes up never starts a second game or a second load.
//
// The class is abstract: a campaign's subclass fills StartSpecial, ConfigureSpecial and EnablePanelSpecial.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "render/layout/resolution_aware_behaviour.h"
#include "render/quads/background_area.h"
#include "shell/main_menu/main_menu_panels.h"

namespace Kestrava {

class MainMenuScreen : public VoTech::ResolutionAwareBehaviour {
public:
    static constexpr float WindowDepth = 10;
    static constexpr float ConfirmSeconds = 15;
    static constexpr std::string_view WorldMapScene = "worldmap";
    static constexpr std::string_view ComicsScene = "comics_start";
    static constexpr std::string_view ArenaScene = "arena";

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    void OnResolutionChange(engine::Vec2 previousResolution, engine::Vec2 newResolution) override;

    // Tap handlers; each takes the tapped button.
    virtual void OnStartTap(VoTech::VoButtonBase* button);
    void OnCreditsTap(VoTech::VoButtonBase* button);
    void OnArenaTap(VoTech::VoButtonBase* button);
    void OnExitTap(VoTech::VoButtonBase* button);
    void OnSlotTap(VoTech::VoButtonBase* button);
    void OnSlotBackTap(VoTech::VoButtonBase* button);
    void OnSlotDeleteTap(VoTech::VoButtonBase* button);
    void OnDifficultyTap(VoTech::VoButtonBase* button);
    void OnLanguageTap(VoTech::VoButtonBase* button);
    void OnFacebookTap(VoTech::VoButtonBase* button);
    void OnTwitterTap(VoTech::VoButtonBase* button);
    void OnVKTap(VoTech::VoButtonBase* button);
    void OnCrossPromoTap(VoTech::VoButtonBase* button);
    void OnAchievementAuthenticateTap(VoTech::VoButtonBase* button);
    void OnAchievementAuthenticated(bool success);

    // The screen has hidden the curtain and asked its questions (tests and scripted runs wait for it).
    bool isReady() const { return ready_; }
    // A tap has asked for another scene; the menu takes no more of them.
    bool isLeaving() const { return leaving_; }

    engine::Ref<VoTech::VoBackgroundArea> background;
    engine::Ref<MainMenuSlots> slots;
    engine::Ref<MainMenuDifficulties> difficulties;
    engine::Ref<MainMenuLanguages> languages;
    engine::Ref<MainMenuPanel> startBig;
    engine::Ref<MainMenuPanel> startSmall;
    engine::Ref<VoTech::VoButtonBase> settingsButton;
    engine::Ref<VoTech::VoButtonBase> facebookButton;
    engine::Ref<VoTech::VoButtonBase> twitterButton;
    engine::Ref<VoTech::VoOpacityController> vkButtonOpacity;
    engine::Ref<VoTech::VoButtonBase> vkButton;
    engine::Ref<VoTech::VoSprite> languageIcon;
    engine::Ref<VoTech::VoButtonBase> languageButton;
    engine::Ref<engine::TextMesh> languageText;
    engine::Ref<VoTech::VoButtonBase> crossPromoButton;
    engine::Ref<engine::Object> crossPromoTransform;
    engine::Ref<engine::Component> crossPromoNewsNormal;
    engine::Ref<engine::Component> crossPromoNewsMail;
    engine::Template crossPromoPopup;
    engine::Ref<VoTech::VoButtonBase> socialButton;
    engine::Ref<VoTech::VoOpacityController> socialNetworksOpacity;  // authored, not read

protected:
    void DoDestroy() override;
    virtual void PreparePanel() { DeterminePanel(true); }
    // The campaign's start steps, run last; none in the base.
    virtual std::optional<engine::Routine> StartSpecial() { return std::nullopt; }
    virtual void ConfigureSpecial() {}
    virtual void EnablePanelSpecial(MainMenuPanel& /*panel*/) {}
    virtual void DeterminePanel(bool isMobile);
    virtual engine::Routine CheckPromo();
    virtual engine::Routine DeleteCoroutine(engine::Ref<VoTech::VoButtonBase> button);
    engine::Routine PromptTutorialCoroutine(engine::Ref<VoTech::VoButtonBase> button);

    void EnablePanel(MainMenuPanel& panel);
    // Claims the one scene change the menu may ask for; false when one was asked already.
    bool BeginLeaving();

private:
    engine::Routine Run();
    void WireButtons();
    void OpenPromoWindow();
    void StartNewGame(std::int32_t difficulty, std::optional<bool> disableTutorial);
    static void OpenSocialPage(std::string_view appLink, std::string_view secureAddress, std::string_view plainAddress);
    MainMenuSlot* SlotOf(VoTech::VoButtonBase* button) const;

    engine::Connection authenticated_;
    bool ready_ = false;
    bool leaving_ = false;
    // The player tapped Sign in and its answer has not come yet.
    bool signInAsked_ = false;
    bool asking_ = false;  // a question of the menu is open
};

// Whether any of the three slots holds a save whose hero was saved at least once.
std::optional<std::int32_t> FirstDatedSlot();

}  // namespace Kestrava
