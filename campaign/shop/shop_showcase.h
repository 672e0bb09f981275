// ShopShowcase: the developer scene that shows the shop window over a plain backdrop, for the pictures of
// docs/screenshots/ and for trying the window by hand or by a script (`kestrava --scene b1_window_shop`). As
// the scene starts it gives the hero `gold` gold when he has less, then opens the window from its template
// over the offers in its subtree, and opens it again each time it has gone. It is the offers' host: their
// state lasts while the scene does, their cards are the map's kinds, and a story routine they name is only
// logged.
#pragma once

#include <cstdint>
#include <string>

#include "campaign/map/map_windows.h"
#include "campaign/shop/shop_item.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace Kestrava {

class ShopShowcase final : public engine::Component, public IShopItemsContainer {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    engine::WaitHandle RunScript(const std::string& name, ShopItem& item) override;
    void Refresh() override {}
    GameData::Json* ResolveConfig(const ShopItem& item) override { return states_.Resolve(item); }
    const GameData::Json* FindConfig(const ShopItem& item) const override { return states_.Find(item); }
    VoTech::Popup* MakeUnitInfoPopup(const GameData::CreatureMetadata& creature) override;
    VoTech::Popup* MakeInfo(const std::string& title, const std::string& description, const std::string& comment,
                            const std::string& iconSpriteBundle, const std::string& iconSprite) override;
    VoTech::Popup* MakeItemInfo(const GameData::Item& item) override;

    engine::Template window;
    std::int32_t gold = 500;
    engine::Template infoPopupPrototype;
    engine::Template unitInfoShortPopupPrototype;
    engine::Template itemInfoPopupPrototype;

private:
    void Open();

    ShopItemStates states_;
    MapWindows windows_;
    engine::Ref<engine::Object> shown_;
};

}  // namespace Kestrava
