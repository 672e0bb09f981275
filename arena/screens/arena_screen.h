// ArenaScreen: the arena's lobby between waves (scene "arena"). As it wakes it makes sure a run exists (the
// stored one continued, else a new one); as it opens it sends a run that is over to the finish screen, fits
// its background, shows its button panel (start and exit; shrunk on a camera below the design's height), the
// settings and sign-in buttons and the wave's title, and places the shop row above its anchor. Then it takes
// the hero's pending levels (the level-up window, one after another), has the run draw or restore the wave's
// shop and enemies, stores the run and shows the shop row. The start button starts the wave's battle while
// some army slot holds troops; the exit button keeps a run at its first wave and loses an advanced one. The
// lobby hosts the arena's offers (their state lasts while the lobby does) and opens their cards. The rules
// are in arena_lobby_rules.h.
#pragma once

#include <string>
#include <string_view>

#include "arena/screens/arena_screen_parts.h"
#include "campaign/map/map_windows.h"
#include "campaign/shop/shop_item.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class VoBackgroundArea;
class VoButtonBase;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class ArenaPools;
class ArenaShop;
class MainMenuPanel;

class ArenaScreen final : public engine::Component, public IShopItemsContainer {
public:
    static constexpr std::string_view sceneName = "arena";
    // The lobby's own windows (volume settings) stand here; the level-up window and the cards at the map's
    // window depth.
    static constexpr float PopupZ = 10;

    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Whether the start button may start the wave.
    bool CheckCanStart() const;
    void OnStartTap();
    void OnExitTap();
    void OnSettingsTap();
    void OnAchievementAuthenticateTap();
    void OnAchievementAuthenticated(bool success);

    // The shop row is shown and every card has turned over.
    bool isShopShown() const { return shopShown_; }

    // The offers' host.
    engine::WaitHandle RunScript(const std::string& name, ShopItem& item) override;
    void Refresh() override;
    GameData::Json* ResolveConfig(const ShopItem& item) override { return states_.Resolve(item); }
    const GameData::Json* FindConfig(const ShopItem& item) const override { return states_.Find(item); }
    VoTech::Popup* MakeUnitInfoPopup(const GameData::CreatureMetadata& creature) override;
    VoTech::Popup* MakeInfo(const std::string& title, const std::string& description, const std::string& comment,
                            const std::string& iconSpriteBundle, const std::string& iconSprite) override;
    VoTech::Popup* MakeItemInfo(const GameData::Item& item) override;

    engine::Ref<VoTech::VoBackgroundArea> background;
    engine::Ref<MainMenuPanel> panel;
    engine::Ref<ArenaShop> shop;
    engine::Ref<VoTech::VoSprite> shopAnchor;
    engine::Ref<VoTech::VoButtonBase> settingsButton;
    engine::Ref<VoTech::VoButtonBase> socialButton;
    engine::Template volumePopup;
    engine::Template unitInfoShortPopup;
    engine::Template infoPopup;
    engine::Template levelUpPopup;
    engine::Ref<VoTech::VoTextMesh> battleTitle;
    engine::Ref<ArenaPools> pools;

private:
    engine::Routine Open();
    engine::Routine ConfigureSession();
    void ShowPanel();
    void PlaceShop();
    // Leaves for the scene through the curtain, once.
    void Leave(std::string_view scene);

    ShopItemStates states_;
    MapWindows windows_;
    ArenaScreenParts::SignInButton signIn_;
    bool leaving_ = false;
    bool shopShown_ = false;
};

}  // namespace Kestrava
