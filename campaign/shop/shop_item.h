// ShopItem: one offer of a shop (an attribute bonus, a creature ability, a creature, an item, a spell or a
// story flag; the kinds are in shop_item_kinds.h) with its stock, its enabled state, its icon, comment and
// information card, its price, and the story routine run after each purchase. An offer does not know where
// it is sold: it reaches its host through IShopItemsContainer, which keeps its saved state, runs its story
// routine and makes its cards. The map's shop event and the arena's lobby are hosts.
//
// The slot that sells an offer pays for it: it spends the gold, lowers the stock (ShopRules) and then calls
// Buy(), whose kind's effect happens at once and whose routine runs the story routine and refreshes the host.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/data/record_json.h"

namespace VoTech {
class Popup;
}
namespace Kestrava::GameData {
class CreatureMetadata;
class Item;
}  // namespace Kestrava::GameData

namespace Kestrava {

class ShopItem;

// What an offer needs of the shop that sells it. The host is a component; offers hold it by a checked handle.
class IShopItemsContainer {
public:
    virtual ~IShopItemsContainer() = default;
    // Starts the story routine `name` with the offer as its argument; a null handle when none was started.
    virtual engine::WaitHandle RunScript(const std::string& name, ShopItem& item) = 0;
    // Brings the host's display up to date after a purchase.
    virtual void Refresh() = 0;
    // The object that holds the offer's saved state, made when missing; none when the host cannot keep one.
    // It is used at once and never kept: the host's record may move as it grows.
    virtual GameData::Json* ResolveConfig(const ShopItem& item) = 0;
    // The same object as it is now, without making anything; none when there is none.
    virtual const GameData::Json* FindConfig(const ShopItem& item) const = 0;
    // The cards: a creature kind's, an information card, an item's. Each is none when it cannot be made.
    virtual VoTech::Popup* MakeUnitInfoPopup(const GameData::CreatureMetadata& creature) = 0;
    virtual VoTech::Popup* MakeInfo(const std::string& title, const std::string& description,
                                    const std::string& comment, const std::string& iconSpriteBundle,
                                    const std::string& iconSprite) = 0;
    virtual VoTech::Popup* MakeItemInfo(const GameData::Item& item) = 0;
};

enum class ShopItemIconPosition : std::int32_t { Center = 0, Bottom = 1 };

// An offer's picture: shown only when both the bundle (a resource path) and the sprite are given; a centred
// picture is raised into the slot's frame.
struct ShopItemIconInfo {
    std::string bundle;
    std::string sprite;
    float scale = 1;
    ShopItemIconPosition position = ShopItemIconPosition::Center;

    bool present() const { return !bundle.empty() && !sprite.empty(); }
};

// The saved states of a host that keeps its offers' state only while it lives (the arena's lobby): one
// object per offer, by the offer's object name.
class ShopItemStates {
public:
    GameData::Json* Resolve(const ShopItem& item);
    const GameData::Json* Find(const ShopItem& item) const;
    void Clear() { states_ = GameData::Json::object(); }

private:
    GameData::Json states_ = GameData::Json::object();
};

class ShopItem : public engine::Component {
public:
    // How far in front of the window an offer's card is put.
    static constexpr float CardFront = 5;

    void Fields(engine::FieldSet& f) override;

    // The host, set by it before the offer's state is read or written.
    IShopItemsContainer* shop() const { return shop_.get(); }
    void SetShop(IShopItemsContainer* shop) { shop_ = engine::Ref<IShopItemsContainer>(shop); }

    // The stock: the saved "amount", else `startAmount` (ShopRules says what -1 and 0 mean).
    virtual std::int32_t amount() const;
    virtual bool isAvailable() const { return true; }
    virtual bool isSoldOut() const;
    virtual bool hasAmountLabel() const;
    // Called for every offer a shop window is about to show.
    virtual void Activate() {}
    // Writes the stock lowered by n, never below 0; an unlimited stock stays as it is.
    virtual void DecreaseAmount(std::int32_t n);
    virtual ShopItemIconInfo GetIcon() const { return {}; }
    // The slot's comment line; empty for none.
    virtual std::string GetComment() const { return {}; }
    virtual std::int32_t GetCost() const { return 1; }
    virtual bool CanBeBought() const { return true; }
    // The kind's effect happens now; the routine then runs the story routine and refreshes the host.
    virtual engine::Routine Buy();
    virtual bool HasHint() const { return false; }
    // The information card's routine (it ends once the card is closed); none when there is none.
    virtual engine::Routine ShowHint() { return {}; }

    // The saved "enabled", else `startEnabled`.
    bool isEnabled() const;
    void SetEnabled(bool value);
    // The saved state (none while the host holds none) and the one to write to (made by the host).
    const GameData::Json* config() const;
    GameData::Json* configW();

    std::int32_t startAmount = -1;
    bool startEnabled = true;
    std::string onBuy;

protected:
    // The end of every kind's Buy.
    engine::Routine BuyRoutine();
    // Puts a card 5 units in front of where it was made and waits until it is gone; none without a card.
    static engine::Routine ShowCard(VoTech::Popup* card);

private:
    engine::Ref<IShopItemsContainer> shop_;
};

}  // namespace Kestrava
