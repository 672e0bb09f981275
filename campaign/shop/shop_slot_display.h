// What every shop card draws alike, the map's shop window's slots and the arena's shop row's cards: what
// the rules read of an offer, its picture, its price (or the word for free, centred, without the coin), and
// a button armed with a handler or switched off without one.
#pragma once

#include <cstdint>
#include <string>

#include "campaign/shop/shop_rules.h"
#include "render/buttons/vo_button_base.h"

namespace engine {
class TextMesh;
}
namespace VoTech {
class VoOpacityController;
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class ShopItem;
struct ShopItemIconInfo;

namespace ShopSlotDisplay {

inline constexpr const char* FreeId = "Shop.FreeSmall";
// A centred offer picture is raised by this much into the card's frame.
inline constexpr float CentredPictureOffsetY = 57;

// What the shop's rules read of an offer, with its comment as the caller took it.
ShopRules::SlotFacts FactsOf(const ShopItem& offer, const std::string& comment);
// The offer's picture, when its icon names both a bundle and a sprite; otherwise the picture stays as
// authored.
void ShowPicture(VoTech::VoSprite* picture, const ShopItemIconInfo& icon);
// The price and the coin, or the word for free centred in place of both.
void ShowPrice(engine::TextMesh* price, VoTech::VoSprite* coin, std::int32_t cost, bool free);
// A button that takes taps through `handler`, or one that is off without a handler.
void Arm(VoTech::VoButtonBase* button, VoTech::VoButtonBase::Handler handler);

}  // namespace ShopSlotDisplay
}  // namespace Kestrava
