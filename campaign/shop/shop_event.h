// ShopEvent: the map's shop, an event of a node whose offers (ShopItem components) lie in its subtree and
// keep their stock and enabled state in its record of the save ("items" . offer . "amount" / "enabled").
// While the shop has stock it fires by itself when the hero arrives, its node shows the active spot, its
// accent shows and its marker bobs while the hero stands there; a tap on its picture counts as a tap on its
// node. Firing opens the shop window (the map's `shopPopupPrototype`) with its enabled, available offers and
// ends once the window is gone.
//
// The offers' story routines are the map's story script's (WorldMap::RunStory); each is started with the
// offer (a Kestrava::ShopItem*) as its argument.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "campaign/map/node_event.h"
#include "campaign/shop/shop_item.h"
#include "engine/core/math.h"

namespace VoTech {
class VoButtonBase;
class VoOpacityController;
}  // namespace VoTech

namespace Kestrava {

class ShopEvent : public NodeEvent, public IShopItemsContainer {
public:
    static constexpr float PopupZ = 20;

    void Fields(engine::FieldSet& f) override;
    // The event's set-up; the offers are gathered and given this shop.
    void Awake() override;

    bool isAutoActivated() const override { return HasStock(); }
    bool isAutoActivatedWithGamepad() const override { return false; }
    engine::Routine Fire() override;
    void SetActive(bool active) override;
    void SetHasHero(bool hasHero) override;
    std::string GetSpotSprite() const override { return HasStock() ? "spot_active" : "spot_common"; }

    engine::WaitHandle RunScript(const std::string& name, ShopItem& item) override;
    void Refresh() override;
    GameData::Json* ResolveConfig(const ShopItem& item) override;
    const GameData::Json* FindConfig(const ShopItem& item) const override;
    VoTech::Popup* MakeUnitInfoPopup(const GameData::CreatureMetadata& creature) override;
    VoTech::Popup* MakeInfo(const std::string& title, const std::string& description, const std::string& comment,
                            const std::string& iconSpriteBundle, const std::string& iconSprite) override;
    VoTech::Popup* MakeItemInfo(const GameData::Item& item) override;

    // Some offer is available and not sold out (whether it is shown in the window does not count).
    bool HasStock() const;
    ShopItem* FindItem(const std::string& name) const;
    // Every offer in scene order.
    std::vector<ShopItem*> Items() const;
    bool isShown() const { return visible_; }
    bool accentShown() const { return accentVisible_; }

    engine::Ref<VoTech::VoButtonBase> button;
    engine::Ref<engine::Object> pulseTransform;
    float pulseDistance = 0;
    float pulsePeriod = 2;
    engine::Ref<VoTech::VoOpacityController> accent;

    // The marker's drop below its rest after `phase` seconds of bobbing: 0 at the top, `distance` at the
    // bottom, once every 2 x `period` seconds, slow at the top and fast at the bottom.
    static float PulseOffset(float phase, float distance, float period);

private:
    void SetVisible(bool visible);
    void OnTap();
    engine::Routine Pulse();

    std::vector<engine::Ref<ShopItem>> items_;
    std::map<std::string, engine::Ref<ShopItem>, std::less<>> byName_;
    engine::WaitHandle pulse_;
    engine::Vec3 position_{};
    bool active_ = false;
    bool hasHero_ = false;
    bool visible_ = false;
    bool accentVisible_ = false;
};

}  // namespace Kestrava
