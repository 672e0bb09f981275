/*
 * Runs the main menu from the arriving curtain to the departure for another scene. Run wires the
 * buttons, sets up the optional ones, takes over the curtain and hides it once textures and sounds
 * are loaded. The start tap leads to the save slots or straight to the difficulties; from there a
 * stored game or StartNewGame leads out through Loader. Two flags keep taps apart: leaving_ is
 * raised through BeginLeaving before a departure, and asking_ is up while a question is open. The
 * chosen slot must be made current before StartNewGame, which writes to the current save.
 */
#include "shell/main_menu/main_menu_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/localization/localization.h"
#include "framework/platform/platform_utilities.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/achievements/achievement_helper.h"
#include "model/achievements/achievement_manager.h"
#include "model/achievements/game_service_bridge.h"
#include "model/board/board_utilities.h"
#include "model/books/products_manager.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/core/graphics_core.h"
#include "render/layout/anchor.h"
#include "render/textures/texture_manager.h"
#include "shell/analytics.h"
#include "shell/credits/credits_popup.h"
#include "shell/display/change_resolution_screen.h"
#include "shell/loader.h"
#include "shell/main_menu/menu_questions.h"
#include "shell/promo/cross_promo_manager.h"
#include "ui/alert_popup.h"
#include "ui/popup.h"
#include "ui/prompt_popup.h"

namespace Kestrava {

namespace {

using VoTech::VoButtonBase;

constexpr std::string_view RussianCode = "ru";

// The makers' pages on the social networks: the network's app link, then the secure and the plain address.
struct SocialPage {
    std::string_view appLink, secure, plain;
};
constexpr SocialPage FacebookPage{"fb://page/kestrava.game", "https://www.facebook.com/kestrava.game",
                                  "http://www.facebook.com/kestrava.game"};
constexpr SocialPage TwitterPage{"twitter://user?screen_name=kestravagame", "https://twitter.com/kestravagame",
                                 "http://twitter.com/kestravagame"};
constexpr SocialPage VkPage{"vk://vk.com/kestravagame", "https://vk.com/kestravagame", "http://vk.com/kestravagame"};

void SetPanelOpacity(VoTech::VoOpacityController* controller, float value) {
    if (controller) controller->SetOpacity(value);
}

// Opacity and fade are changed together, so that each AddFade of a shown panel is matched by a
// RemoveFade when it is hidden. An unset panel is passed over.
template <class Panel>
void ShowPanel(const engine::Ref<Panel>& panel, bool shown) {
    if (Panel* p = panel.get()) {
        SetPanelOpacity(p->opacityController.get(), shown ? 1.0f : 0.0f);
        if (shown) VoTech::Popup::AddFade(p->object());
        else VoTech::Popup::RemoveFade(p->object());
    }
}

bool ApproximatelyEqual(float a, float b) {
    // The tolerance is relative, a millionth of the larger value: about 0.0004 at 384. The tiny
    // floor keeps it above zero, so that two zeros still compare equal under the strict
    // comparison.
    const float epsilon = std::numeric_limits<float>::denorm_min();
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), epsilon * 8);
}

}  // namespace

// Gives the lowest dated slot. Each peeked save lives until its statement ends, long enough for
// IsDated to look at it.
std::optional<std::int32_t> FirstDatedSlot() {
    for (std::int32_t slot = 0; slot < GameData::Save::SlotCount; ++slot)
        if (IsDated(GameData::Save::PeekSaveAtSlot(slot).get())) return slot;
    return std::nullopt;
}

void MainMenuScreen::Fields(engine::FieldSet& f) {
    f("background", background)("slots", slots)("difficulties", difficulties)("languages", languages)(
        "startBig", startBig)("startSmall", startSmall)("settingsButton", settingsButton)(
        "facebookButton", facebookButton)("twitterButton", twitterButton)("vkButtonOpacity", vkButtonOpacity)(
        "vkButton", vkButton)("languageIcon", languageIcon)("languageButton", languageButton)(
        "languageText", languageText)("crossPromoButton", crossPromoButton)("crossPromoTransform", crossPromoTransform)(
        "crossPromoNewsNormal", crossPromoNewsNormal)("crossPromoNewsMail", crossPromoNewsMail)(
        "crossPromoPopup", crossPromoPopup)("socialButton", socialButton)("socialNetworksOpacity",
                                                                          socialNetworksOpacity);
}

void MainMenuScreen::Start() { StartRoutine(Run(), "Run"); }

void MainMenuScreen::DoDestroy() {
    // The listener was registered with a plain pointer to this screen, so it must be cut before
    // the screen goes.
    authenticated_.Disconnect();
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
}

void MainMenuScreen::OnResolutionChange(engine::Vec2 /*previousResolution*/, engine::Vec2 /*newResolution*/) {
    PreparePanel();
}

// True for the first caller and false afterwards, so two quick taps on different buttons cannot
// both start a departure.
bool MainMenuScreen::BeginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

// The handler keeps a reference to the screen and tests it on each tap, so a button that outlives
// the screen does nothing. An unset button is passed over, which lets a template leave buttons
// out.
template <class Handler>
static void Wire(const engine::Ref<VoButtonBase>& button, MainMenuScreen* screen, Handler handler) {
    if (VoButtonBase* b = button.get()) {
        const engine::Ref<MainMenuScreen> self(screen);
        b->TapHandler = [self, handler](VoButtonBase* tapped) {
            if (MainMenuScreen* s = self.get()) (s->*handler)(tapped);
        };
    }
}

void MainMenuScreen::WireButtons() {
    if (MainMenuSlots* panel = slots.get()) {
        Wire(panel->backButton, this, &MainMenuScreen::OnSlotBackTap);
        for (const engine::Ref<MainMenuSlot>& slot : panel->slots) {
            if (!slot) continue;
            Wire(slot->button, this, &MainMenuScreen::OnSlotTap);
            Wire(slot->deleteButton, this, &MainMenuScreen::OnSlotDeleteTap);
            // Both buttons carry their slot, which is how SlotOf finds it from the tapped button
            // alone.
            for (const engine::Ref<VoButtonBase>* b : {&slot->button, &slot->deleteButton})
                if (VoButtonBase* button = b->get())
                    button->ComponentReference = engine::Ref<engine::Component>(slot.get());
        }
    }
    // The way back from the difficulties is a button of this same list, told apart by its Index of
    // -1; the panel's separate backButton is not wired.
    if (MainMenuDifficulties* panel = difficulties.get())
        for (const engine::Ref<VoTech::VoSpriteButton>& b : panel->buttons)
            Wire(engine::Ref<VoButtonBase>(b.get()), this, &MainMenuScreen::OnDifficultyTap);
}

engine::Routine MainMenuScreen::Run() {
    if (auto* saves = GameData::SaveManager::current()) saves->SetStoreEnabled(true);
    if (auto* sound = VoTech::VoSoundManager::current())
        sound->PlayMusic(GameData::ProductsManager::CurrentProduct().MusicMenu, true);
    // The panels are made active once, before their buttons are wired; from here on they are shown
    // and hidden by opacity and fade.
    for (engine::Object* panel : {difficulties ? difficulties->object() : nullptr, slots ? slots->object() : nullptr,
                                  languages ? languages->object() : nullptr})
        if (panel) panel->SetActive(true);
    WireButtons();
    PreparePanel();

    const engine::SystemLanguage locale = VoTech::Localization::currentLocale();
    if (VoTech::VoSprite* icon = languageIcon.get()) icon->TryPlay(VoTech::Localization::GetLocaleCode(locale));
    Utilities::SetText(languageText.get(), VoTech::Localization::GetLocaleName(locale));
    Wire(languageButton, this, &MainMenuScreen::OnLanguageTap);

    Wire(facebookButton, this, &MainMenuScreen::OnFacebookTap);
    Wire(twitterButton, this, &MainMenuScreen::OnTwitterTap);
    // Wired for the Russian locale alone; for the others the button is made transparent and gets
    // no handler.
    if (vkButton) {
        if (VoTech::Localization::GetLocaleCode(locale) == RussianCode) Wire(vkButton, this, &MainMenuScreen::OnVKTap);
        else SetPanelOpacity(vkButtonOpacity.get(), 0);
    }

    if (VoButtonBase* social = socialButton.get()) {
        const GooglePlatformExtras* service = GooglePlatformExtras::current();
        social->IsEnabled = !(service && service->GpgIsAuthenticated());
        // Signed in already: there is nothing for the button to do, and it is not offered.
        if (!social->IsEnabled) social->object()->SetActive(false);
        Wire(socialButton, this, &MainMenuScreen::OnAchievementAuthenticateTap);
        // Listens to every answer, not just to those asked for with the button, so a sign-in that
        // succeeds by itself removes the button too.
        authenticated_ =
            AchievementManager::Authenticated().Listen({this, &MainMenuScreen::OnAchievementAuthenticated});
    }

    if (VoButtonBase* promo = crossPromoButton.get()) {
        if (CrossPromoManager::configured()) {
            promo->object()->SetActive(true);
            const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
            const engine::Camera* view = core ? core->view() : nullptr;
            if (view && core->originalCameraSize() > 0) {
                // The button shrinks with a smaller view but does not grow with a larger one: a
                // size of 288 against an original 384 gives 0.75, while 480 leaves the authored
                // scale.
                const float s = view->orthographicSize() / core->originalCameraSize();
                if (s < 1 && crossPromoTransform) crossPromoTransform->transform().SetLocalScale({s, s, 1});
            }
            Wire(crossPromoButton, this, &MainMenuScreen::OnCrossPromoTap);
            StartRoutine(CheckPromo(), "CheckPromo");
        } else {
            // With no promotion configured the button's object is removed altogether, and
            // CheckPromo is not started.
            engine::Destroy(promo->object());
        }
    }

    ConfigureSpecial();
    // There is no wait above this line, so the menu is wired before the curtain is taken over. The
    // curtain is kept as a reference because several frames pass before it is used again.
    const engine::Ref<Loader> curtain(Loader::FinishLoading());
    co_yield engine::NextFrame{};
    VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current();
    if (textures) textures->UnloadUnusedTextures();
    // The curtain stays opaque until neither textures nor sounds are loading, so the player does
    // not see a half-loaded menu.
    while ((textures && textures->isLoading()) ||
           (VoTech::VoSoundManager::current() && VoTech::VoSoundManager::current()->isLoading()))
        co_yield engine::NextFrame{};
    // Waits for the whole fade-out, so the display question below comes up over an uncovered menu.
    if (Loader* loader = curtain.get()) co_yield loader->Hide();

    AchievementHelper::RepairAchievements();
    if (ChangeResolutionScreen::shouldConfirm()) co_yield Kestrava::ConfirmDisplayChange(WindowDepth);
    // Raised after the curtain has gone and the display question is answered, and before the
    // special routine starts.
    ready_ = true;
    if (std::optional<engine::Routine> special = StartSpecial()) co_yield std::move(*special);
}

void MainMenuScreen::DeterminePanel(bool isMobile) {
    if (MainMenuPanel* panel = (isMobile ? startSmall : startBig).get()) EnablePanel(*panel);
}

// Wires the panel and fits its logo into the room between the start button's block and the top of
// the view. The logo is scaled with the camera, shrunk if it is still too high, then centred in
// that room. EnablePanelSpecial ends both paths, with a logo or without.
void MainMenuScreen::EnablePanel(MainMenuPanel& panel) {
    panel.object()->SetActive(true);
    Wire(panel.startButton, this, &MainMenuScreen::OnStartTap);
    Wire(panel.creditsButton, this, &MainMenuScreen::OnCreditsTap);
    Wire(panel.exitButton, this, &MainMenuScreen::OnExitTap);

    const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    const engine::Camera* mainCamera = engine::Camera::main();
    const engine::Camera* view = core && core->view() ? core->view() : mainCamera;
    const float original = core ? core->originalCameraSize() : 384.0f;
    // How much larger the view is than the one the logo was authored for: a camera size of 480
    // against 384 gives 1.25. Nearly equal sizes keep exactly 1.
    float a = 1;
    if (mainCamera && original > 0 && !ApproximatelyEqual(mainCamera->orthographicSize(), original))
        a = mainCamera->orthographicSize() / original;

    // The logo component goes first, since it can state its own extent; the plain sprite is the
    // fallback.
    engine::Object* target = panel.logoComponent ? panel.logoComponent->object()
                             : panel.logo        ? panel.logo->object()
                                                 : nullptr;
    if (!target) {
        EnablePanelSpecial(panel);
        return;
    }
    // An all but zero scale means that none was kept yet. Later fittings start from the kept scale
    // rather than from the last result, so repeated calls do not add up.
    const engine::Vec3 kept = panel.logoScale;
    if (kept.x * kept.x + kept.y * kept.y + kept.z * kept.z < 1e-10f)
        panel.logoScale = target->transform().localScale();
    target->transform().SetLocalScale({panel.logoScale.x * a, panel.logoScale.y * a, panel.logoScale.z * a});

    // Half the view's height, used as the height of its upper edge; this holds for a view centred
    // on y = 0.
    const float d = view ? view->orthographicSize() : original;
    // Without a start button or a parent block, the room is the upper half of the view.
    float free = d;
    if (VoButtonBase* start = panel.startButton.get()) {
        if (engine::Object* block = start->object()->parent()) {
            // The anchor is applied first because the block's position is read just below and must
            // already suit the current screen.
            if (auto* anchor = block->GetComponent<VoTech::VoAnchor>()) anchor->Apply();
            const VoTech::VoSprite* area = block->GetComponent<VoTech::VoSprite>();
            const engine::Rect rect = area ? area->GetSpriteArea() : engine::Rect{};
            // The room from the block's upper edge to the top of the view: with d = 384, the block
            // at -100 and an area from -50 with height 100, the edge lies at -50 and 434 units are
            // free.
            free = d - (rect.height + rect.y + block->transform().position().y);
        }
    }
    // In local units, h is the logo's height and top the distance from its origin to its upper
    // edge; both stay 0 if neither source exists.
    float h = 0, top = 0;
    if (MainMenuLogo* logo = panel.logoComponent.get()) {
        h = logo->height;
        top = logo->height + logo->heightOffset;
    } else if (panel.logo) {
        const engine::Rect rect = panel.logo->GetSpriteArea();
        h = rect.height;
        top = rect.height + rect.y;
    }
    float g = a * h;
    // A logo higher than the room shrinks to fit: 300 units in a room of 240 give a factor of 0.8.
    // The factor goes into a as well, because the placing below needs the final scale.
    if (g > free && g > 0) {
        const float shrink = free / g;
        const engine::Vec3 scale = target->transform().localScale();
        target->transform().SetLocalScale({scale.x * shrink, scale.y * shrink, scale.z});
        a *= shrink;
        g = h * a;
    }
    const engine::Vec3 at = target->transform().position();
    // Leaves equal gaps above and below. With d = 384, free = 434, a height of 200, top = 100 and
    // a = 1, y is 384 - 117 - 100 = 167; the logo then spans 67 to 267, with 117 units to the
    // view's edge and to the block at -50.
    target->transform().SetPosition({at.x, d - (free - g) * 0.5f - top * a, at.z});
    if (MainMenuLogo* logo = panel.logoComponent.get()) logo->ConfigureScale();
    EnablePanelSpecial(panel);
}

void MainMenuScreen::OnStartTap(VoButtonBase* /*button*/) {
    if (leaving_) return;
    const bool anyDated = FirstDatedSlot().has_value();
    // With no dated save there is nothing to choose: slot 0 becomes current and the difficulties
    // come up at once. Making it current here matters, since StartNewGame writes to the current
    // save.
    if (!anyDated) {
        if (auto* saves = GameData::SaveManager::current()) {
            saves->SetCurrentSlot(0);
            saves->ReloadSlotData();
        }
        ShowPanel(difficulties, true);
    } else {
        ShowPanel(slots, true);
    }
    // The small start panel gives way to the one just opened and comes back in OnSlotBackTap; the
    // big one stays visible behind it.
    if (MainMenuPanel* panel = startSmall.get()) SetPanelOpacity(panel->opacityController.get(), 0);
}

void MainMenuScreen::OnSlotBackTap(VoButtonBase* /*button*/) {
    if (MainMenuPanel* panel = startSmall.get()) SetPanelOpacity(panel->opacityController.get(), 1);
    ShowPanel(slots, false);
}

// Null for a null button, for one that was given no component, and for one whose component is not
// a slot; the callers then ignore the tap.
MainMenuSlot* MainMenuScreen::SlotOf(VoButtonBase* button) const {
    return button ? dynamic_cast<MainMenuSlot*>(button->ComponentReference.get()) : nullptr;
}

void MainMenuScreen::OnSlotTap(VoButtonBase* button) {
    MainMenuSlot* slot = SlotOf(button);
    if (!slot || leaving_ || asking_) return;
    // The slot becomes current before either way is taken, as a new game chosen on the next panel
    // is written to the current save.
    if (auto* saves = GameData::SaveManager::current()) {
        saves->SetCurrentSlot(slot->index);
        saves->ReloadSlotData();
    }
    if (GameData::Save::PeekSaveAtSlot(slot->index)) {
        if (BeginLeaving()) Loader::LoadLevel(WorldMapScene);
        return;
    }
    ShowPanel(difficulties, true);
    ShowPanel(slots, false);
}

void MainMenuScreen::OnSlotDeleteTap(VoButtonBase* button) {
    if (!SlotOf(button) || leaving_ || asking_) return;
    StartRoutine(DeleteCoroutine(engine::Ref<VoButtonBase>(button)), "DeleteCoroutine");
}

// The button comes by value, so the reference lives in the routine while it is suspended. The
// question is handed the address of asking_, the flag that the slot and difficulty taps check.
engine::Routine MainMenuScreen::DeleteCoroutine(engine::Ref<VoButtonBase> button) {
    co_yield AskToDeleteSlot(engine::Ref<MainMenuSlot>(SlotOf(button.get())), WindowDepth, &asking_);
}

void MainMenuScreen::OnDifficultyTap(VoButtonBase* button) {
    if (!button || leaving_ || asking_) return;
    // Back leads to the slots even when OnStartTap had skipped them and opened the difficulties
    // directly.
    if (button->Index == -1) {
        ShowPanel(slots, true);
        ShowPanel(difficulties, false);
        return;
    }
    // The tutorial question is for players who already have a dated game. Without one the game
    // starts at once, and nullopt leaves the tutorial setting alone.
    if (FirstDatedSlot()) {
        StartRoutine(PromptTutorialCoroutine(engine::Ref<VoButtonBase>(button)), "PromptTutorialCoroutine");
        return;
    }
    StartNewGame(button->Index, std::nullopt);
}

engine::Routine MainMenuScreen::PromptTutorialCoroutine(engine::Ref<VoButtonBase> button) {
    // Up for as long as the prompt is open, so that taps on slots and difficulties behind it are
    // ignored.
    asking_ = true;
    // Stays false unless the prompt answers yes, so closing it any other way starts the game with
    // the tutorial disabled. The address may be handed out because the variable lives in the
    // suspended routine.
    bool yes = false;
    co_yield WatchAnswer(engine::Ref<VoTech::PromptPopup>(VoTech::PromptPopup::Create(
                             WindowDepth, VoTech::Localization::GetMessage("MainMenu.TutorialPrompt"), 0)),
                         &yes);
    asking_ = false;
    // Looked up again after the wait; if the button has gone meanwhile, no game is started.
    if (VoButtonBase* b = button.get()) StartNewGame(b->Index, !yes);
}

void MainMenuScreen::StartNewGame(std::int32_t difficulty, std::optional<bool> disableTutorial) {
    if (!BeginLeaving()) return;
    GameData::Save* save = GameData::Save::Current();
    if (!save) return;
    // A slot without a dated save may still hold an old document; the new game never inherits its hero or map.
    save->FromElementary(nullptr);
    // Has to follow the reset above, which would wipe the difficulty and the tutorial choice.
    // Store comes after both and before the load, so that the stored game already holds them when
    // the scene changes.
    save->Progress().InitializeDifficulty(difficulty);
    if (disableTutorial) save->Progress().disableTutorial = *disableTutorial;
    save->Store();
    if (StatisticsManager* statistics = StatisticsManager::current()) statistics->LogNewGame(difficulty);
    Loader::LoadLevel(ComicsScene);
}

void MainMenuScreen::OnLanguageTap(VoButtonBase* /*button*/) {
    if (MainMenuLanguages* picker = languages.get()) {
        // The picker's own OnCloseTap undoes both steps, the opacity and the fade.
        SetPanelOpacity(picker->opacityController.get(), 1);
        VoTech::Popup::AddFade(picker->object());
    }
}

void MainMenuScreen::OnCreditsTap(VoButtonBase* /*button*/) {
    if (!leaving_) CreditsPopup::Create(WindowDepth);
}

void MainMenuScreen::OnArenaTap(VoButtonBase* /*button*/) {
    if (leaving_) return;
    // Checked before BeginLeaving: the alert keeps the player in the menu, and a raised leaving_
    // would turn later taps away.
    if (!GameData::ArenaSession::IsAvailable()) {
        VoTech::AlertPopup::Create(WindowDepth, VoTech::Localization::GetMessage("MainMenu.ArenaNotAvailable"));
        return;
    }
    if (!BeginLeaving()) return;
    if (StatisticsManager* statistics = StatisticsManager::current()) statistics->LogSurvivalOpen();
    Loader::LoadLevel(ArenaScene);
}

void MainMenuScreen::OnExitTap(VoButtonBase* /*button*/) {
    // A desktop game has no background to go to: it ends, and the next run starts afresh.
    engine::Engine::current().Quit();
}

void MainMenuScreen::OpenSocialPage(std::string_view appLink, std::string_view secureAddress,
                                    std::string_view plainAddress) {
    // Reported for the tap itself, whether or not an address opens afterwards.
    AchievementManager::ReportAchievement("social");
    // The first address that opens ends the search: the app link, then the https address, then the
    // http one.
    for (std::string_view address : {appLink, secureAddress, plainAddress})
        if (VoTech::PlatformUtilities::OpenUrl(address)) return;
    // Nothing could open the page: the player is told, with the address to open by hand.
    engine::Log::Warning("main menu: could not open " + std::string(secureAddress));
    VoTech::AlertPopup::Create(WindowDepth,
                               VoTech::Localization::GetMessageFormat("MainMenu.PageNotOpened", secureAddress));
}

void MainMenuScreen::OnFacebookTap(VoButtonBase* /*button*/) {
    OpenSocialPage(FacebookPage.appLink, FacebookPage.secure, FacebookPage.plain);
}
void MainMenuScreen::OnTwitterTap(VoButtonBase* /*button*/) {
    OpenSocialPage(TwitterPage.appLink, TwitterPage.secure, TwitterPage.plain);
}
void MainMenuScreen::OnVKTap(VoButtonBase* /*button*/) { OpenSocialPage(VkPage.appLink, VkPage.secure, VkPage.plain); }

void MainMenuScreen::OnAchievementAuthenticateTap(VoButtonBase* /*button*/) {
    // Marks the next failure as an answer to the player, so that failures nobody asked about stay
    // silent. It is set before the call, so even an answer given during the call finds it.
    signInAsked_ = true;
    AchievementManager::Authenticate(false);
}

void MainMenuScreen::OnAchievementAuthenticated(bool success) {
    VoButtonBase* social = socialButton.get();
    if (!social) return;
    // After a failure the button stays enabled for another try.
    social->IsEnabled = !success;
    // The answer shows: signed in, the button goes; a sign-in the player asked for that failed says so.
    if (success) social->object()->SetActive(false);
    else if (std::exchange(signInAsked_, false))
        VoTech::AlertPopup::Create(WindowDepth, VoTech::Localization::GetMessage("MainMenu.SignInFailed"));
}

void MainMenuScreen::OnCrossPromoTap(VoButtonBase* /*button*/) {
    if (StatisticsManager* statistics = StatisticsManager::current()) statistics->LogCrossPromoTap();
    // Opening the window puts the normal look back, undoing the mail look that CheckPromo sets for
    // new banners.
    if (engine::Component* normal = crossPromoNewsNormal.get()) normal->SetEnabled(true);
    if (engine::Component* mail = crossPromoNewsMail.get()) mail->SetEnabled(false);
    OpenPromoWindow();
}

void MainMenuScreen::OpenPromoWindow() {
    // The window is placed at the depth the menu's other popups use; if the template cannot be
    // made, nothing happens.
    if (engine::Object* window = engine::Engine::current().Instantiate(crossPromoPopup, {0, 0, WindowDepth}))
        window->SetActive(true);
}

engine::Routine MainMenuScreen::CheckPromo() {
    // The manager is held by reference and tested on each pass, since it may go while the routine
    // waits; the check after the loop covers the same case.
    const engine::Ref<CrossPromoManager> manager(CrossPromoManager::configured());
    while (manager && manager->isLoading()) co_yield engine::NextFrame{};
    if (!manager) co_return;
    // The window wins over the marker: if it opens by itself, new banners are not announced on the
    // button as well.
    if (manager->shouldShow()) {
        OpenPromoWindow();
    } else if (manager->hasNewBanners()) {
        if (engine::Component* normal = crossPromoNewsNormal.get()) normal->SetEnabled(false);
        if (engine::Component* mail = crossPromoNewsMail.get()) mail->SetEnabled(true);
    }
}

}  // namespace Kestrava
