/*
 * Runs the lobby before a wave. Awake makes sure there is a session, Start launches Open, and Open
 * either loads another scene or prepares the panel behind the curtain and hands over to
 * ConfigureSession, which fills the shop and generates the enemy army. The choices come from the
 * Lobby functions; this class applies them to the scene's objects. The flag leaving_ is shared by
 * the ways out: once it is set, taps on start, exit and settings do nothing.
 */
#include "arena/screens/arena_screen.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arena/arena_pools.h"
#include "arena/arena_run.h"
#include "arena/arena_shop_items.h"
#include "arena/screens/arena_lobby_rules.h"
#include "arena/screens/arena_screen_parts.h"
#include "arena/screens/arena_shop_row.h"
#include "campaign/map/map_level_ups.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/books/products_manager.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/player.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "render/buttons/vo_button_base.h"
#include "render/core/graphics_core.h"
#include "render/quads/background_area.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "render/textures/texture_manager.h"
#include "shell/loader.h"
#include "shell/main_menu/main_menu_panels.h"
#include "shell/menu_background.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {

namespace {

using GameData::ArenaSession;
namespace Lobby = Arena::Lobby;

using ArenaScreenParts::WireTap;

}  // namespace

void ArenaScreen::Fields(engine::FieldSet& f) {
    f("background", background)("panel", panel)("shop", shop)("shopAnchor", shopAnchor)(
        "settingsButton", settingsButton)("socialButton", socialButton)("volumePopup", volumePopup)(
        "unitInfoShortPopup", unitInfoShortPopup)("infoPopup", infoPopup)("levelUpPopup", levelUpPopup)(
        "battleTitle", battleTitle)("pools", pools);
}

// A session already in memory wins, then a continued one, and a new run is started only when both
// fail. This happens in Awake because Open, launched from Start, chooses its path by the current
// session.
void ArenaScreen::Awake() {
    if (ArenaSession::Current()) return;
    if (!ArenaSession::Continue()) ArenaSession::StartNew();
}

void ArenaScreen::Start() {
    // Set before Open is launched, since the unit, item and info windows asked for later are made
    // through it.
    windows_ = MapWindows({}, infoPopup, unitInfoShortPopup);
    StartRoutine(Open(), "Open");
}

void ArenaScreen::OnDestroy() {
    signIn_.Disconnect();
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
}

// The two early exits set leaving_ and return before the buttons are wired or the curtain is
// touched. On the staying path the order matters: panel and shop row are put in place while the
// curtain still covers them, and the shop is filled once it is gone.
engine::Routine ArenaScreen::Open() {
    switch (Lobby::OpeningOf(ArenaSession::Current())) {
        case Lobby::Opening::MainMenu:
            engine::Log::Warning("arena: the lobby opened without a run; back to the main menu");
            leaving_ = true;
            GameData::ProductsManager::LoadLevel(Lobby::MainMenuScene);
            co_return;
        case Lobby::Opening::Finish:
            engine::Log::Info("arena: the run is over; on to the finish screen");
            leaving_ = true;
            GameData::ProductsManager::LoadLevel(Lobby::FinishScene);
            co_return;
        case Lobby::Opening::Stay: break;
    }
    if (VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current())
        sound->PlayMusic(GameData::ProductsManager::CurrentProduct().MusicTheme, true);
    FitMenuBackground(background.get());
    // Held as a Ref because frames pass before it is used again; it is tested once more before
    // Hide is called on it.
    const engine::Ref<Loader> curtain(Loader::FinishLoading());
    ShowPanel();

    WireTap(settingsButton, this, &ArenaScreen::OnSettingsTap);
    signIn_.Wire(socialButton, this, &ArenaScreen::OnAchievementAuthenticateTap,
                 &ArenaScreen::OnAchievementAuthenticated);
    if (VoTech::VoTextMesh* title = battleTitle.get())
        if (const ArenaSession* session = ArenaSession::Current()) title->SetText(Lobby::BattleTitle(session->Wave()));

    co_yield engine::NextFrame{};
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->UnloadUnusedTextures();
    PlaceShop();
    while (ArenaScreenParts::StillLoading()) co_yield engine::NextFrame{};
    if (Loader* loader = curtain.get()) co_yield loader->Hide();
    StartRoutine(ConfigureSession(), "ConfigureSession");
}

// Without a panel the lobby still opens, but with no start or exit button wired here. The first
// Refresh sets the start button before the curtain lifts.
void ArenaScreen::ShowPanel() {
    MainMenuPanel* p = panel.get();
    if (!p) {
        engine::Log::Error("arena: the lobby has no button panel; the wave cannot be started");
        return;
    }
    if (VoTech::VoOpacityController* fade = p->opacityController.get()) fade->SetOpacity(1);
    WireTap(p->startButton, this, &ArenaScreen::OnStartTap);
    WireTap(p->exitButton, this, &ArenaScreen::OnExitTap);
    Refresh();
    const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    const engine::Camera* view = core ? core->view() : nullptr;
    if (!view) return;
    // The factor multiplies the scale the panel already has, so a second call would shrink it
    // again: 0.64 applied twice leaves about 0.41. Depth is left alone.
    if (const std::optional<float> s = Lobby::PanelScale(core->originalCameraSize(), view->orthographicSize())) {
        engine::Transform& t = p->object()->transform();
        const engine::Vec3 scale = t.localScale();
        t.SetLocalScale({scale.x * *s, scale.y * *s, scale.z});
    }
}

// Moves the row vertically only, keeping its x and z. When the row, the anchor or a camera is
// missing, it stays where the scene put it. Unlike the panel's scaling, this falls back to the
// main camera when the graphics core has no view.
void ArenaScreen::PlaceShop() {
    ArenaShop* row = shop.get();
    const VoTech::VoSprite* anchor = shopAnchor.get();
    const VoTech::VoGraphicsCore* core = VoTech::VoGraphicsCore::current();
    const engine::Camera* view = core && core->view() ? core->view() : engine::Camera::main();
    if (!row || !anchor || !view) return;
    const engine::Transform& at = anchor->object()->transform();
    const engine::Rect area = anchor->GetSpriteArea();
    const float top = Lobby::AnchorTop(at.position().y, area.y, area.height, at.worldScale().y);
    engine::Transform& t = row->object()->transform();
    const engine::Vec3 p = t.position();
    t.SetPosition({p.x, Lobby::ShopRowY(top, view->orthographicSize()), p.z});
}

// Prepares the wave in a fixed order: items learn their shop, pending level-ups are shown and
// waited for, then offers and enemies are generated, stored and displayed. The session, row and
// pools are looked up after the wait, so no pointer to them is carried across it.
engine::Routine ArenaScreen::ConfigureSession() {
    for (ShopItem* item : object()->GetComponentsInChildren<ShopItem>(true)) item->SetShop(this);
    co_yield MapLevelUps::Show(MapLevelUps(levelUpPopup, {}));

    ArenaSession* session = ArenaSession::Current();
    ArenaShop* row = shop.get();
    ArenaPools* offers = pools.get();
    if (!session || !row || !offers) {
        if (session) engine::Log::Error("arena: the lobby has no shop row or no pools; the wave cannot be drawn");
        co_return;
    }
    std::vector<ShopItem*> items;
    Arena::FillShopItems(*session, items, offers->CreatureOffers(), offers->AbilityOffers(), offers->SpellOffers());
    Arena::GenerateEnemyArmy(*session, offers->EnemyKinds());
    // Stored after both generating calls, so that whatever they wrote to the session is included,
    // and before the row's opening is waited for.
    session->Store();
    std::string told = "arena: wave " + std::to_string(session->Wave() + 1) + " offers";
    // A negative amount marks an offer without a count, so only its name is logged; an amount of 0
    // still prints " x0".
    for (const ShopItem* item : items)
        told += " " + item->object()->name() + (item->amount() >= 0 ? " x" + std::to_string(item->amount()) : "");
    told += "; enemies";
    for (const GameData::PlayerArmy& stack : session->EnemyArmy())
        if (stack.Creature) told += " " + stack.Creature->className + " x" + std::to_string(stack.Count);
    engine::Log::Info(told);

    // Cleared first, so the row holds just this wave's items when Configure runs.
    row->items.clear();
    for (ShopItem* item : items) row->items.emplace_back(item);
    row->Configure();
    Refresh();
    // The routine is suspended while the row opens and the row may be gone by the time it resumes;
    // the Ref then tests false and shopShown_ stays false.
    const engine::Ref<ArenaShop> shown(row);
    co_yield row->Show();
    shopShown_ = static_cast<bool>(shown);
}

// Needs a session, a save and at least one army stack with creatures. It decides both how the
// start button looks and whether a tap counts.
bool ArenaScreen::CheckCanStart() const {
    GameData::Save* save = GameData::Save::Current();
    return ArenaSession::Current() && save && Lobby::CanStart(save->Player());
}

// The condition is checked again here because the button's state is only as recent as the last
// Refresh. If StartBattle returns false, leaving_ stays false and the lobby remains usable.
void ArenaScreen::OnStartTap() {
    ArenaSession* session = ArenaSession::Current();
    if (leaving_ || !session || !CheckCanStart()) return;
    leaving_ = Arena::StartBattle(*session);
}

// With no session, or one that has not advanced, nothing is lost and the main menu opens. An
// advanced run is marked lost before the finish scene is loaded, so the session is already over
// when that scene starts.
void ArenaScreen::OnExitTap() {
    ArenaSession* session = ArenaSession::Current();
    if (leaving_) return;
    const Lobby::Exit exit = Lobby::ExitOf(session && session->IsAdvanced());
    if (session && exit == Lobby::Exit::LoseAndFinish) {
        engine::Log::Info("arena: the run is left at wave " + std::to_string(session->Wave() + 1) +
                          " and counts as lost");
        session->Lose(0);
    }
    Leave(Lobby::ExitScene(exit));
}

// The flag is set only when the loader returns an object; after a null result the buttons keep
// responding.
void ArenaScreen::Leave(std::string_view scene) {
    if (leaving_) return;
    leaving_ = Loader::LoadLevel(scene) != nullptr;
}

void ArenaScreen::OnSettingsTap() {
    if (!leaving_) ArenaScreenParts::OpenVolumeWindow(volumePopup, PopupZ);
}

void ArenaScreen::OnAchievementAuthenticateTap() { signIn_.Ask(); }

void ArenaScreen::OnAchievementAuthenticated(bool success) { signIn_.Answered(success, PopupZ); }

// Nothing is run for a named routine: the name is logged and an empty handle returned.
engine::WaitHandle ArenaScreen::RunScript(const std::string& name, ShopItem& item) {
    if (!name.empty())
        engine::Log::Warning("arena: the offer " + item.object()->name() + " names the story routine " + name +
                             ", which the arena does not run");
    return {};
}

// IsEnabled is a snapshot, so call this after a change to the army or the session. A missing panel
// or button is skipped.
void ArenaScreen::Refresh() {
    if (MainMenuPanel* p = panel.get())
        if (VoTech::VoButtonBase* start = p->startButton.get()) start->IsEnabled = CheckCanStart();
}

VoTech::Popup* ArenaScreen::MakeUnitInfoPopup(const GameData::CreatureMetadata& creature) {
    return windows_.MakeUnitShortInfo(&creature);
}

// An empty bundle path means no icon bundle is loaded and null is passed on. The comment is set on
// the finished card, as the window maker takes no such argument, and a null card is returned as it
// is.
VoTech::Popup* ArenaScreen::MakeInfo(const std::string& title, const std::string& description,
                                     const std::string& comment, const std::string& iconSpriteBundle,
                                     const std::string& iconSprite) {
    VoTech::InfoPopup* card = windows_.MakeInfo(
        title, description, iconSpriteBundle.empty() ? nullptr : VoTech::VoSpriteBundle::LoadPath(iconSpriteBundle),
        iconSprite);
    if (card) card->comment = comment;
    return card;
}

VoTech::Popup* ArenaScreen::MakeItemInfo(const GameData::Item& item) { return windows_.MakeItemInfo(&item); }

}  // namespace Kestrava
