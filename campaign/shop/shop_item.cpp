/*
 * Keeps an offer's stock and enabled state in its host's record, and ends its purchases and shows
 * its cards. Reads fall back to the start values when there is no host or record, and writes are
 * then dropped. A purchase ends with the story routine, then a refresh of the host.
 */
#include "campaign/shop/shop_item.h"

#include <algorithm>

#include "campaign/map/map_windows.h"
#include "campaign/shop/shop_rules.h"
#include "engine/core/object.h"
#include "ui/popup.h"

namespace Kestrava {

GameData::Json* ShopItemStates::Resolve(const ShopItem& item) {
    GameData::Json& state = states_[item.object()->name()];
    // A name met for the first time yields a null value, so it becomes an object that callers can
    // set keys on.
    if (!state.is_object()) state = GameData::Json::object();
    return &state;
}

const GameData::Json* ShopItemStates::Find(const ShopItem& item) const {
    auto it = states_.find(item.object()->name());
    return it == states_.end() ? nullptr : &*it;
}

void ShopItem::Fields(engine::FieldSet& f) {
    f("startAmount", startAmount)("startEnabled", startEnabled)("onBuy", onBuy);
}

const GameData::Json* ShopItem::config() const {
    const IShopItemsContainer* host = shop();
    return host ? host->FindConfig(*this) : nullptr;
}

GameData::Json* ShopItem::configW() {
    IShopItemsContainer* host = shop();
    return host ? host->ResolveConfig(*this) : nullptr;
}

std::int32_t ShopItem::amount() const {
    const GameData::Json* c = config();
    return c ? GameData::ReadInt(*c, "amount", startAmount) : startAmount;
}

bool ShopItem::isSoldOut() const { return ShopRules::IsSoldOut(amount()); }
bool ShopItem::hasAmountLabel() const { return ShopRules::HasAmountLabel(startAmount); }

void ShopItem::DecreaseAmount(std::int32_t n) {
    const std::int32_t now = amount();
    if (ShopRules::IsUnlimited(now) || n <= 0) return;
    // With 1 left and n = 3 this writes 0, not -2.
    if (GameData::Json* c = configW()) (*c)["amount"] = std::max(now - n, 0);
}

bool ShopItem::isEnabled() const {
    const GameData::Json* c = config();
    return c ? GameData::ReadBool(*c, "enabled", startEnabled) : startEnabled;
}

void ShopItem::SetEnabled(bool value) {
    if (GameData::Json* c = configW()) (*c)["enabled"] = value;
}

engine::Routine ShopItem::Buy() { return BuyRoutine(); }

engine::Routine ShopItem::BuyRoutine() {
    engine::Ref<ShopItem> self(this);
    // The wait is a single frame after the story routine has started, not until it ends.
    if (!onBuy.empty())
        if (IShopItemsContainer* host = shop(); host && !host->RunScript(onBuy, *this).null())
            co_yield engine::NextFrame{};
    // The offer may be destroyed during that frame, so from here on it is reached only through the
    // checked handle.
    if (!self) co_return;
    if (IShopItemsContainer* host = self->shop()) host->Refresh();
}

engine::Routine ShopItem::ShowCard(VoTech::Popup* card) {
    if (!card) return {};
    engine::Object* window = card->object();
    engine::Vec3 at = window->transform().localPosition();
    at.z -= CardFront;
    window->transform().SetLocalPosition(at);
    // The handle is passed as a parameter, not captured: the lambda object is gone before the
    // routine ends, but parameters live in the routine's own frame.
    return [](engine::WaitHandle gone) -> engine::Routine { co_yield gone; }(MapWindows::UntilGone(window));
}

}  // namespace Kestrava
