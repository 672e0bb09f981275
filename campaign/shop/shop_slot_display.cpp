/*
 * These helpers keep no state: FactsOf reads an offer into the plain facts the shop's rules work
 * on, and the others write to the parts of one card. Each part may be null and is then left alone,
 * so a card without a coin, picture or button can use them too.
 */
#include "campaign/shop/shop_slot_display.h"

#include <string>
#include <utility>

#include "campaign/shop/shop_item.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"

namespace Kestrava::ShopSlotDisplay {

ShopRules::SlotFacts FactsOf(const ShopItem& offer, const std::string& comment) {
    ShopRules::SlotFacts facts;
    facts.amount = offer.amount();
    facts.hasAmountLabel = offer.hasAmountLabel();
    facts.canBeBought = offer.CanBeBought();
    facts.cost = offer.GetCost();
    facts.hasHint = offer.HasHint();
    // The comment comes from the caller, not from the offer, and an empty one counts as none.
    facts.hasComment = !comment.empty();
    return facts;
}

void ShowPicture(VoTech::VoSprite* picture, const ShopItemIconInfo& icon) {
    if (!picture || !icon.present()) return;
    picture->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(icon.bundle), icon.sprite);
    if (icon.position == ShopItemIconPosition::Center) picture->SetOffset({0, CentredPictureOffsetY});
    if (icon.scale != 1) picture->SetScale({icon.scale, icon.scale});
}

void ShowPrice(engine::TextMesh* price, VoTech::VoSprite* coin, std::int32_t cost, bool free) {
    // Done before the price's null check, so the coin is right even on a card without a price
    // text.
    if (coin) coin->SetOpacity(free ? 0.0f : 1.0f);
    if (!price) return;
    if (!free) {
        price->SetText(std::to_string(cost));
        return;
    }
    price->SetAnchor(engine::TextAnchor::MiddleCenter);
    engine::Vec3 at = price->object()->transform().localPosition();
    at.x = 0;
    price->object()->transform().SetLocalPosition(at);
    price->SetText(VoTech::Localization::GetMessage(FreeId));
}

void Arm(VoTech::VoButtonBase* button, VoTech::VoButtonBase::Handler handler) {
    if (!button) return;
    // Tested before the move, because a moved-from handler no longer tells whether one was given.
    button->IsEnabled = static_cast<bool>(handler);
    button->TapHandler = std::move(handler);
}

}  // namespace Kestrava::ShopSlotDisplay
