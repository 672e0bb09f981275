// The hero record's JSON form: the current form with "availableArmy" and "selectedArmy", and the older
// "slots" form that is still read. Names that come from the file go through the catalogues, which refuse
// anything that is not a plain name; an unknown name is skipped with a warning and the rest still loads.
#include <algorithm>

#include "engine/core/log.h"
#include "framework/utilities.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/data/date_saved.h"
#include "model/data/player.h"

namespace Kestrava::GameData {
namespace {

void Skipped(std::string_view what, const Json& name) {
    engine::Log::Warning("Hero record: skipped unknown " + std::string(what) + " " +
                         (name.is_string() ? name.get<std::string>() : name.dump()));
}

const CreatureMetadata* FindCreature(const Json& entry) {
    const Json& name = Member(entry, "creature");
    const CreatureMetadata* kind = name.is_string() ? CreatureMetadata::Find(name.get_ref<const std::string&>()) : nullptr;
    if (!kind) Skipped("creature kind", name);
    return kind;
}

}  // namespace

Json Player::ToElementary() { return DoToElementary(); }

void Player::FromElementary(const Json& data) {
    // A record of another kind than an object is as good as none.
    static const Json none;
    DoFromElementary(data.is_object() ? data : none);
    if (!data.is_object()) NewGame();
}

Json Player::DoToElementary() {
    dateSaved_ = Now();
    Json out = Json::object();
    out["progressId"] = progressId_;
    out["playTime"] = playSeconds_;
    out["notifyHero"] = notifyHero_;
    out["gold"] = gold_;
    out["xp"] = xp_;
    out["level"] = level_;

    Json army = Json::array();
    std::vector<const PlayerArmy*> written;
    for (const ArmyRef& stack : availableArmy_) {
        if (!stack->Creature) continue;
        Json entry = Json::object();
        entry["creature"] = stack->Creature->className;
        entry["count"] = stack->Count;
        army.push_back(std::move(entry));
        written.push_back(stack.get());
    }
    out["availableArmy"] = std::move(army);
    Json selected = Json::array();
    for (const ArmyRef& slot : slots_) {
        auto it = std::find(written.begin(), written.end(), slot.get());
        selected.push_back(slot && it != written.end() ? static_cast<std::int32_t>(it - written.begin()) : -1);
    }
    out["selectedArmy"] = std::move(selected);

    Json spells = Json::array();
    for (const SpellRef& spell : spells_) {
        if (spell && spell->Spell) spells.push_back(spell->Spell->className);
        else spells.push_back(nullptr);
    }
    out["spells"] = std::move(spells);
    out["attributeBonuses"] = AttributesToJson(attributeBonuses_);
    out["dateSaved"] = FormatDateSaved(dateSaved_);
    if (GhostMode) out["ghostMode"] = true;

    Json items = Json::array();
    for (const ItemRef& owned : items_) {
        if (!owned->Item) continue;
        Json entry = Json::object();
        entry["name"] = owned->Item->className;
        if (owned->IsNew) entry["isNew"] = true;
        items.push_back(std::move(entry));
    }
    out["items"] = std::move(items);
    Json equipped = Json::object();
    for (std::size_t i = 0; i < itemSlots_.size(); ++i)
        if (equippedItems_[i]) equipped[std::string(ItemSlotKey(itemSlots_[i]))] = equippedItems_[i]->className;
    out["equippedItems"] = std::move(equipped);
    return out;
}

void Player::DoFromElementary(const Json& data) {
    playDelta_ = 0;
    playSeconds_ = ReadInt(data, "playTime");
    progressId_ = ReadString(data, "progressId");
    if (progressId_.empty()) progressId_ = VoTech::Utilities::GenerateRandomHexString(16);
    SetNotifyHero(ReadBool(data, "notifyHero"));
    gold_ = ReadInt(data, "gold");
    xp_ = ReadInt(data, "xp");
    level_ = ReadInt(data, "level");
    GhostMode = ReadBool(data, "ghostMode");
    dateSaved_ = ParseDateSaved(ReadString(data, "dateSaved")).value_or(NeverSaved());

    availableArmy_.clear();
    std::fill(slots_.begin(), slots_.end(), nullptr);
    slotsDirty_ = true;
    if (!Member(data, "availableArmy").is_null() || !Member(data, "selectedArmy").is_null()) ReadArmy(data);
    else if (!Member(data, "slots").is_null()) ReadLegacySlots(Member(data, "slots"));

    std::fill(spells_.begin(), spells_.end(), nullptr);
    if (const Json& spells = Member(data, "spells"); spells.is_array()) {
        for (std::size_t i = 0; i < std::min(spells.size(), spells_.size()); ++i) {
            if (spells[i].is_null()) continue;
            const SpellTemplate* spell = spells[i].is_string() ? SpellTemplate::Find(spells[i].get<std::string>()) : nullptr;
            if (spell) spells_[i] = std::make_shared<PlayerSpell>(PlayerSpell{spell});
            else Skipped("spell", spells[i]);
        }
    }
    AttributesFromJson(Member(data, "attributeBonuses"), attributeBonuses_);
    ReadItems(data);
    equippedItemsDirty_ = true;
    stateDirty_ = true;
}

void Player::ReadArmy(const Json& data) {
    const Json& army = Member(data, "availableArmy");
    const Json& selected = Member(data, "selectedArmy");
    if (!army.is_array()) return;
    const std::size_t searched = selected.is_array() ? std::min(slots_.size(), selected.size()) : 0;
    for (std::size_t k = 0; k < army.size(); ++k) {
        const Json& entry = army[k];
        if (!entry.is_object()) continue;
        const CreatureMetadata* kind = FindCreature(entry);
        if (!kind) continue;
        auto stack = std::make_shared<PlayerArmy>(PlayerArmy{kind, ReadInt(entry, "count")});
        availableArmy_.push_back(stack);
        if (stack->Count <= 0) continue;
        // Slot indexes count stored positions, skipped entries included.
        for (std::size_t s = searched; s-- > 0;) {
            if (engine::JsonInt32(selected[s]) == static_cast<std::int32_t>(k)) {
                slots_[s] = stack;
                break;
            }
        }
    }
}

void Player::ReadLegacySlots(const Json& legacy) {
    if (!legacy.is_array()) return;
    for (std::size_t s = 0; s < slots_.size() && s < legacy.size(); ++s) {
        const Json& entry = legacy[s];
        if (!entry.is_object()) continue;
        // A stack without a kind would reach the army rules with nothing to read: it is left out.
        const CreatureMetadata* kind = FindCreature(entry);
        if (!kind) continue;
        auto stack = std::make_shared<PlayerArmy>(PlayerArmy{kind, ReadInt(entry, "count")});
        availableArmy_.push_back(stack);
        slots_[s] = stack;
    }
}

void Player::ReadItems(const Json& data) {
    items_.clear();
    if (const Json& items = Member(data, "items"); items.is_array()) {
        for (const Json& entry : items) {
            const std::string name = ReadString(entry, "name");
            if (name.empty()) continue;
            const Item* item = Item::Find(name);
            if (!item) {
                Skipped("item", Member(entry, "name"));
                continue;
            }
            items_.push_back(std::make_shared<PlayerItem>(PlayerItem{item, ReadBool(entry, "isNew")}));
        }
    }
    const Json& equipped = Member(data, "equippedItems");
    for (std::size_t i = 0; i < itemSlots_.size(); ++i) {
        equippedItems_[i] = nullptr;
        const std::string name = ReadString(equipped, ItemSlotKey(itemSlots_[i]));
        if (name.empty()) continue;
        for (const ItemRef& owned : items_) {
            if (owned->Item->className != name) continue;
            if (owned->Item->slot == itemSlots_[i]) equippedItems_[i] = owned->Item;
            break;
        }
    }
}

}  // namespace Kestrava::GameData
