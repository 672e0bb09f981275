/*
 * Opens the map's windows and gives callers something to wait on. The Make methods create a window
 * and fill it; the Show methods add what is left and return a handle that ends when the window's
 * object is gone, while OpenChat hands back the chat itself. A missing window or subject leads to
 * an early return of null or of an empty handle, which counts as finished, so a waiting routine
 * goes on. Rewards for items, creatures and spells can carry a hint callback that opens a second
 * window in front of the reward.
 */
#include "campaign/map/map_windows.h"

#include "campaign/map/item_card.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/creatures/spell.h"
#include "render/core/vo_cameras.h"
#include "render/sprites/sprite_bundle.h"
#include "shell/chat/chat_base.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/reward_popup.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {
namespace {

// An instance of the template in front of the map, with its window of kind T; none (logged) without one.
template <class T>
T* Instantiate(const engine::Template& source, const char* what) {
    // An empty template and an instance without a T both end in the log line and null, so callers
    // test the result.
    engine::Object* o = source.empty()
                            ? nullptr
                            : engine::Engine::current().Instantiate(source, engine::Vec3{0, 0, MapWindows::PopupZ});
    T* window = o ? o->GetComponent<T>() : nullptr;
    if (!window) {
        engine::Log::Error(std::string("map: the ") + what + " window's template holds no window; nothing is shown");
        // The instance without the wanted window would otherwise stay on the map.
        if (o) engine::Destroy(o);
    }
    return window;
}

// A reward's hint window stands nearer the camera than the reward.
void BeforeTheReward(engine::Component* window) {
    // Takes the null of a Make method that failed. The smaller z brings the window nearer the
    // camera, counted from where it was placed.
    if (window)
        window->transform().SetLocalPosition(window->transform().localPosition() +
                                             engine::Vec3{0, 0, -MapWindows::HintNearer});
}

const Spell* FindSpell(const std::string& name) {
    // An empty name is not looked up, but it is logged like an unknown one.
    const Spell* spell = name.empty() ? nullptr : Spell::Find(name);
    if (!spell) engine::Log::Error("No spell provided!");
    return spell;
}

}  // namespace

engine::WaitHandle MapWindows::UntilGone(engine::Object* object) {
    if (!object) return {};
    // The condition holds a Ref, which turns null when the object is destroyed, so no plain
    // pointer is kept while waiting.
    return engine::WaitHandle::When([ref = engine::Ref<engine::Object>(object)] { return ref.get() == nullptr; });
}

ChatBase* MapWindows::OpenChat() const {
    ChatBase* chat = Instantiate<ChatBase>(chat_, "dialogue");
    if (!chat) return nullptr;
    // In front of the camera that shows it, as the windows are.
    if (engine::Camera* shows = VoTech::VoCameras::Showing(chat->object()->layer())) {
        // x and y come from the camera and z is fixed; when no camera shows the layer, the chat
        // stays where Instantiate put it.
        const engine::Vec3 at = shows->transform().position();
        chat->transform().SetPosition({at.x, at.y, ChatZ});
    }
    chat->object()->SetActive(true);
    return chat;
}

VoTech::InfoPopup* MapWindows::MakeInfo(const std::string& title, const std::string& description,
                                        std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle,
                                        const std::string& iconSprite) const {
    VoTech::InfoPopup* info = Instantiate<VoTech::InfoPopup>(info_, "information");
    if (!info) return nullptr;
    // The fields are set before SetActive, so that the window starts with its content.
    info->title = title;
    info->description = description;
    info->iconSpriteBundle = std::move(iconSpriteBundle);
    info->iconSprite = iconSprite;
    info->object()->SetActive(true);
    return info;
}

engine::WaitHandle MapWindows::ShowInfo(const std::string& title, const std::string& description,
                                        std::shared_ptr<VoTech::VoSpriteBundle> iconSpriteBundle,
                                        const std::string& iconSprite) const {
    VoTech::InfoPopup* info = MakeInfo(title, description, std::move(iconSpriteBundle), iconSprite);
    return UntilGone(info ? info->object() : nullptr);
}

engine::WaitHandle MapWindows::ShowMessage(const std::string& text) const {
    VoTech::AlertPopup* alert = VoTech::AlertPopup::Create(PopupZ, text);
    return UntilGone(alert ? alert->object() : nullptr);
}

engine::WaitHandle MapWindows::ShowReward(const std::string& text, const std::string& spriteBundle,
                                          const std::string& sprite, const std::string& comment) const {
    VoTech::RewardPopup* reward = MakeReward(text);
    if (!reward) return {};
    reward->SetImage(spriteBundle, sprite);
    reward->OffsetImageToCenter();
    if (!comment.empty()) reward->SetImageText(comment);
    return Open(*reward);
}

VoTech::UnitInfoShortPopup* MapWindows::MakeUnitShortInfo(const GameData::CreatureMetadata* creature) const {
    if (!creature) return nullptr;
    VoTech::UnitInfoShortPopup* card = Instantiate<VoTech::UnitInfoShortPopup>(unitInfo_, "creature card");
    if (!card) return nullptr;
    card->SetCreature(creature);
    card->object()->SetActive(true);
    return card;
}

VoTech::ItemInfoPopup* MapWindows::MakeItemInfo(const GameData::Item* item) const {
    if (!item) return nullptr;
    VoTech::ItemInfoPopup* card = Instantiate<VoTech::ItemInfoPopup>(itemInfo_, "item card");
    if (!card) return nullptr;
    FillItemCard(*card, *item);
    card->object()->SetActive(true);
    return card;
}

// Unlike the other Make methods it leaves the activation to Open, so that callers can set the
// image, its text and the hint first.
VoTech::RewardPopup* MapWindows::MakeReward(const std::string& text) const {
    VoTech::RewardPopup* reward = Instantiate<VoTech::RewardPopup>(reward_, "reward");
    if (reward) reward->SetText(text);
    return reward;
}

engine::WaitHandle MapWindows::Open(VoTech::RewardPopup& reward) {
    reward.object()->SetActive(true);
    // Waits for the reward alone; a hint window opened from it is not part of the handle.
    return UntilGone(reward.object());
}

engine::WaitHandle MapWindows::ShowItemReward(const std::string& text, const GameData::Item* item,
                                              const std::string& customBundle, const std::string& customIcon) const {
    // Tested before MakeReward, so that a refused call leaves no unfinished window behind.
    if (!item) {
        engine::Log::Error("map: no item for the reward \"" + text + "\"");
        return {};
    }
    VoTech::RewardPopup* reward = MakeReward(text);
    if (!reward) return {};
    // The icon decides: a custom bundle without a custom icon is ignored and the item's own
    // picture is shown.
    if (!customIcon.empty()) reward->SetImage(customBundle, customIcon);
    else reward->SetImage(item->iconBundle, item->iconSprite);
    reward->OffsetImageToCenter();
    // Without a card template no hint is set. The callback keeps a copy of this MapWindows and
    // does not depend on the original, but it holds item as a plain pointer, which must live as
    // long as the reward can call it.
    if (!itemInfo_.empty())
        reward->SetHint([windows = *this, item](VoTech::RewardPopup&) { BeforeTheReward(windows.MakeItemInfo(item)); });
    return Open(*reward);
}

engine::WaitHandle MapWindows::ShowCreatureReward(const std::string& text, const GameData::CreatureMetadata* creature,
                                                  std::int32_t count) const {
    if (!creature) {
        engine::Log::Error("map: no creature for the reward \"" + text + "\"");
        return {};
    }
    VoTech::RewardPopup* reward = MakeReward(text);
    if (!reward) return {};
    reward->SetImage(creature->iconSpriteBundle, creature->iconSprite);
    // The count is written whatever it is, so a single creature shows "1".
    reward->SetImageText(std::to_string(count));
    // As with items, creature is held as a plain pointer and must outlive the reward.
    if (!unitInfo_.empty())
        reward->SetHint([windows = *this, creature](VoTech::RewardPopup&) {
            BeforeTheReward(windows.MakeUnitShortInfo(creature));
        });
    return Open(*reward);
}

engine::WaitHandle MapWindows::ShowSpellReward(const std::string& text, const std::string& name) const {
    const Spell* spell = FindSpell(name);
    if (!spell) return {};
    VoTech::RewardPopup* reward = MakeReward(text);
    if (!reward) return {};
    reward->SetImage(spell->iconSpriteBundle, spell->iconSprite);
    reward->OffsetImageToCenter();
    // Copies the spell's texts and icon names instead of keeping the spell; the bundle is loaded
    // when the hint is opened, not with the reward.
    reward->SetHint([windows = *this, title = spell->title(), description = spell->description(),
                     bundle = spell->iconSpriteBundle, icon = spell->iconSprite](VoTech::RewardPopup&) {
        BeforeTheReward(windows.MakeInfo(title, description, VoTech::VoSpriteBundle::LoadPath(bundle), icon));
    });
    return Open(*reward);
}

engine::WaitHandle MapWindows::ShowSpellInfo(const std::string& name) const {
    const Spell* spell = FindSpell(name);
    if (!spell) return {};
    // The window opens at once here, so the bundle is loaded right away.
    return ShowInfo(spell->title(), spell->description(), VoTech::VoSpriteBundle::LoadPath(spell->iconSpriteBundle),
                    spell->iconSprite);
}

}  // namespace Kestrava
