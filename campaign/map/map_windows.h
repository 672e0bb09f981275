// MapWindows: the windows the map opens for its events and story: an information window, a creature's short
// card, an item's card, a message and the reward windows (a picture, an item that is found, a creature that
// joins, a spell that is learnt), each made from the map's templates in front of the map (z 20) and each with a wait
// handle that finishes once the window is gone, for the caller to wait on before its next step. A template that is
// missing or holds no window of its kind is logged and opens nothing (its handle reads finished).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/field_set.h"
#include "engine/core/routine.h"

namespace engine {
class Object;
}
namespace VoTech {
class InfoPopup;
class ItemInfoPopup;
class RewardPopup;
class UnitInfoShortPopup;
class VoSpriteBundle;
}  // namespace VoTech
namespace Kestrava::GameData {
class CreatureMetadata;
class Item;
}  // namespace Kestrava::GameData

namespace Kestrava {

class ChatBase;

class MapWindows {
public:
    static constexpr float PopupZ = 20;
    // The dialogue box stands behind the windows and before the map's interface.
    static constexpr float ChatZ = 35;
    // How much nearer the camera a reward's hint window stands than the reward.
    static constexpr float HintNearer = 5;

    MapWindows() = default;
    MapWindows(engine::Template reward, engine::Template info, engine::Template unitInfo = {},
               engine::Template itemInfo = {}, engine::Template chat = {})
        : reward_(std::move(reward)),
          info_(std::move(info)),
          unitInfo_(std::move(unitInfo)),
          itemInfo_(std::move(itemInfo)),
          chat_(std::move(chat)) {}

    // Finishes once the object is gone; a null object gives a finished handle.
    static engine::WaitHandle UntilGone(engine::Object* object);

    // A dialogue box in front of the map's camera, for the caller to drive and close; none (logged) without its
    // template.
    ChatBase* OpenChat() const;
    VoTech::InfoPopup* MakeInfo(const std::string& title, const std::string& description,
                                std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle,
                                const std::string& iconSprite) const;
    engine::WaitHandle ShowInfo(const std::string& title, const std::string& description,
                                std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle,
                                const std::string& iconSprite) const;
    // The kind's short card; none (logged) without its template or a kind.
    VoTech::UnitInfoShortPopup* MakeUnitShortInfo(const GameData::CreatureMetadata* creature) const;
    // The item's card, for the current hero; none (logged) without its template or an item.
    VoTech::ItemInfoPopup* MakeItemInfo(const GameData::Item* item) const;
    engine::WaitHandle ShowMessage(const std::string& text) const;
    // The sprite centred, the comment under it when there is one.
    engine::WaitHandle ShowReward(const std::string& text, const std::string& spriteBundle, const std::string& sprite,
                                  const std::string& comment) const;
    // The custom icon when one is named, else the item's, centred; its hint button opens the item's card.
    engine::WaitHandle ShowItemReward(const std::string& text, const GameData::Item* item,
                                      const std::string& customBundle, const std::string& customIcon) const;
    // The kind's icon (not centred) with the count under it; its hint button opens the kind's short card.
    engine::WaitHandle ShowCreatureReward(const std::string& text, const GameData::CreatureMetadata* creature,
                                          std::int32_t count) const;
    // The spell's icon, centred; its hint button opens the spell's information. A name that finds no spell is
    // logged ("No spell provided!") and shows nothing.
    engine::WaitHandle ShowSpellReward(const std::string& text, const std::string& spell) const;
    // The spell's title, description and icon in the information window; nothing (logged) for no spell.
    engine::WaitHandle ShowSpellInfo(const std::string& spell) const;

private:
    // A reward window with its text, not yet shown; Open shows it and gives its wait.
    VoTech::RewardPopup* MakeReward(const std::string& text) const;
    static engine::WaitHandle Open(VoTech::RewardPopup& reward);

    engine::Template reward_;
    engine::Template info_;
    engine::Template unitInfo_;
    engine::Template itemInfo_;
    engine::Template chat_;
};

}  // namespace Kestrava
