// The hero record's JSON form: the current form with "availableArmy" and "selectedArmy", and the older
// "slots" form that is still read. Names that come from the file go through the catalogues, which refuse
// anything that is not a plain name; an entry whose name the content lacks is kept as it was read and
// written back (UnresolvedEntries), with one warning for the whole record, and the rest still loads.
#include <algorithm>

#include "engine/core/log.h"
#include "framework/utilities.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/data/date_saved.h"
#include "model/data/player.h"
#include "model/data/quantity.h"

namespace Kestrava::GameData {
namespace {

// The limits of what a record may hold; see docs/save-format.md.
constexpr std::size_t kMaxArmyEntries = 1000;
constexpr std::size_t kMaxItemEntries = 1000;
constexpr std::int32_t kMaxAttributeBonus = 1'000'000;

// A name that is not a string is shown as its JSON text (the number 7 as 7), since
// get<std::string>() would throw on it.
std::string Shown(const Json& name) { return name.is_string() ? name.get<std::string>() : name.dump(); }

// The names a record's entries are stored under: the catalogue's own look-up keys, so what is written is
// found again.
std::string KeyOf(const CreatureMetadata& kind) { return kind.name.empty() ? kind.className : kind.name; }
// The stored key is the last part of the template path: "a/b/Sword" gives "Sword". A path without
// a slash is kept whole, because npos + 1 wraps round to 0.
template <class Entry>
std::string FileKeyOf(const Entry& entry) {
    const std::string& path = entry.templatePath;
    return path.empty() ? entry.className : path.substr(path.find_last_of('/') + 1);
}

// Null stands both for an entry that names no creature and for a name the catalogue lacks. The
// callers tell the two apart with Names(), and keep only the entries that do name something.
const CreatureMetadata* FindCreature(const Json& entry) {
    const Json& name = Member(entry, "creature");
    return name.is_string() ? CreatureMetadata::Find(name.get_ref<const std::string&>()) : nullptr;
}

// A name member that names something, resolved or not (an empty text or a missing member names nothing).
bool Names(const Json& name) {
    // A value of another type, such as the number 5, still counts as a name, so its entry is kept
    // for the next write instead of being dropped.
    return !name.is_null() && !(name.is_string() && name.get_ref<const std::string&>().empty());
}

// A count read from a record: whole numbers from 0 up; a negative one reads as 0.
std::int32_t ReadCount(const Json& entry, std::string_view key) { return std::max(0, ReadInt(entry, key)); }

}  // namespace

Json Player::ToElementary() { return DoToElementary(); }

void Player::FromElementary(const Json& data) {
    // A record of another kind than an object is as good as none.
    static const Json none;
    // The null value takes the same path as a real record, so the old army, slots, spells and
    // items are cleared before NewGame runs.
    DoFromElementary(data.is_object() ? data : none);
    if (!data.is_object()) NewGame();
}

// Returns the "availableArmy" array and fills `selected` with one index into that array for each
// army slot, -1 for an empty one. With known stacks A and B and a kept stack X at position 1, the
// array is [A, X, B], `from` is {0, none, 1} and `at` is {0, 2}, so a slot that holds B is written
// as 2.
Json Player::WriteArmy(Json& selected) const {
    std::vector<Json> known;
    // Runs parallel to `known`: the same index means the same stack. Both must be pushed together,
    // as `at` is looked up through this list.
    std::vector<const PlayerArmy*> written;
    for (const ArmyRef& stack : availableArmy_) {
        if (!stack->Creature) continue;
        Json entry = Json::object();
        entry["creature"] = KeyOf(*stack->Creature);
        entry["count"] = stack->Count;
        known.push_back(std::move(entry));
        written.push_back(stack.get());
    }
    // The stacks the content lacks go back where they stood, each in its slot while nothing else took it.
    std::vector<std::optional<std::size_t>> from;
    Json army = UnresolvedEntries::Merge(std::move(known), unresolved_.army, &from);
    std::vector<std::int32_t> at(written.size(), -1);
    // Turns `from` round: from "output entry to known stack" into "known stack to output entry",
    // which is what the slots need.
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i]) at[*from[i]] = static_cast<std::int32_t>(i);
    selected = Json::array();
    for (const ArmyRef& slot : slots_) {
        // The search compares pointers, not contents, because two stacks may have the same kind
        // and count. A slot therefore has to hold the very object that is in availableArmy_, or it
        // is written as -1.
        auto it = std::find(written.begin(), written.end(), slot.get());
        selected.push_back(slot && it != written.end() ? at[static_cast<std::size_t>(it - written.begin())] : -1);
    }
    std::size_t keptIndex = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i]) continue;
        // Merge puts the kept stacks out in their stored order, so the n-th entry without a source
        // is the n-th kept stack. The index must advance for each of them, even when its slot is
        // not given back.
        const std::int32_t slot = unresolved_.army[keptIndex++].slot;
        if (slot >= 0 && static_cast<std::size_t>(slot) < selected.size() && selected[slot] == -1)
            selected[slot] = static_cast<std::int32_t>(i);
    }
    return army;
}

Json Player::WriteItems(Json& equipped) const {
    std::vector<Json> known;
    for (const ItemRef& owned : items_) {
        if (!owned->Item) continue;
        Json entry = Json::object();
        entry["name"] = FileKeyOf(*owned->Item);
        if (owned->IsNew) entry["isNew"] = true;
        known.push_back(std::move(entry));
    }
    // Worn items are stored by name under their slot's key, not by index as the army is, so the
    // order of the item list does not matter to them.
    equipped = Json::object();
    for (std::size_t i = 0; i < itemSlots_.size(); ++i) {
        const std::string key(ItemSlotKey(itemSlots_[i]));
        // An unresolved name is written only while the slot is empty; once another item is
        // equipped there, that item's name takes its place. The list of unresolved names must be
        // as long as itemSlots_, which Reset sees to on a read.
        if (equippedItems_[i]) equipped[key] = FileKeyOf(*equippedItems_[i]);
        else if (!unresolved_.equipped[i].empty()) equipped[key] = unresolved_.equipped[i];
    }
    return UnresolvedEntries::Merge(std::move(known), unresolved_.items);
}

Json Player::DoToElementary() {
    // Writing changes the record too: the save time is set first, so that the "dateSaved" member
    // below and the object in memory hold the same moment.
    dateSaved_ = Now();
    Json out = Json::object();
    out["progressId"] = progressId_;
    out["playTime"] = playSeconds_;
    out["notifyHero"] = notifyHero_;
    out["gold"] = gold_;
    out["xp"] = xp_;
    out["level"] = level_;
    Json selected;
    // WriteArmy must run before `selected` is moved into the record, since it is the call that
    // fills it.
    out["availableArmy"] = WriteArmy(selected);
    out["selectedArmy"] = std::move(selected);

    Json spells = Json::array();
    // Each spell slot writes one entry, because the position in the array is the slot number. An
    // empty slot writes the null that Reset left in unresolved_.spells, and a slot whose spell the
    // content lacks writes what was read: [null, "x", null] for three slots with only the middle
    // one filled.
    for (std::size_t i = 0; i < spells_.size(); ++i) {
        if (spells_[i] && spells_[i]->Spell) spells.push_back(FileKeyOf(*spells_[i]->Spell));
        else spells.push_back(unresolved_.spells[i]);
    }
    out["spells"] = std::move(spells);
    out["attributeBonuses"] = AttributesToJson(attributeBonuses_);
    out["dateSaved"] = FormatDateSaved(dateSaved_);
    if (GhostMode) out["ghostMode"] = true;
    Json equipped;
    out["items"] = WriteItems(equipped);
    out["equippedItems"] = std::move(equipped);
    return out;
}

// Replaces the state of the record in a fixed order: plain fields, the reset of the unresolved
// entries and the army, then the lists that may add unresolved entries, and last the warning that
// sums them up.
void Player::DoFromElementary(const Json& data) {
    playDelta_ = 0;
    playSeconds_ = std::max(0, ReadInt(data, "playTime"));
    progressId_ = ReadString(data, "progressId");
    // A record without an id is given a new one here, and keeps it from the next write on.
    if (progressId_.empty()) progressId_ = VoTech::Utilities::GenerateRandomHexString(16);
    SetNotifyHero(ReadBool(data, "notifyHero"));
    gold_ = std::max(0, ReadInt(data, "gold"));
    xp_ = std::max(0, ReadInt(data, "xp"));
    const auto levels = static_cast<std::int32_t>(levelTable_.size());
    // The level is an index into the level table: with 10 levels, a stored 12 becomes 9. While the
    // table is empty the upper bound is Quantity::kMax, because levels - 1 would be -1 and
    // std::clamp is undefined when the upper bound is below the lower.
    level_ = std::clamp(ReadInt(data, "level"), 0, levels > 0 ? levels - 1 : Quantity::kMax);
    GhostMode = ReadBool(data, "ghostMode");
    dateSaved_ = ParseDateSaved(ReadString(data, "dateSaved")).value_or(NeverSaved());
    // This has to come before the readers below, which append to these lists or write to them by
    // slot index. Without it, entries kept from an earlier read would be written into this record.
    unresolved_.Reset(itemSlots_.size(), spells_.size());

    availableArmy_.clear();
    // The slots share ownership of the stacks, so clearing the list alone would leave old stacks
    // fielded, and ReadArmy fills only slots that are empty.
    std::fill(slots_.begin(), slots_.end(), nullptr);
    slotsDirty_ = true;
    // One member of the current form is enough to choose it, even when "slots" is there as well.
    // With "selectedArmy" alone, ReadArmy returns at once and the hero has no army.
    if (!Member(data, "availableArmy").is_null() || !Member(data, "selectedArmy").is_null()) ReadArmy(data);
    else if (!Member(data, "slots").is_null()) ReadLegacySlots(Member(data, "slots"));

    ReadSpells(data);
    AttributesFromJson(Member(data, "attributeBonuses"), attributeBonuses_);
    // The bounds are applied after the whole map is read, on both sides, since a bonus may be
    // negative: 5,000,000 becomes 1,000,000 and -5,000,000 becomes -1,000,000.
    for (std::size_t i = 0; i < attributeBonuses_.attributes().size(); ++i)
        attributeBonuses_.SetAt(i, std::clamp(attributeBonuses_.GetAt(i), -kMaxAttributeBonus, kMaxAttributeBonus));
    ReadItems(data);
    equippedItemsDirty_ = true;
    stateDirty_ = true;
    ReportUnresolved();
}

void Player::ReadArmy(const Json& data) {
    const Json& army = Member(data, "availableArmy");
    const Json& selected = Member(data, "selectedArmy");
    if (!army.is_array()) return;
    // Stacks past the limit are neither owned nor kept as unresolved, so the next write leaves
    // them out.
    if (army.size() > kMaxArmyEntries)
        engine::Log::Error("Hero record: availableArmy holds " + std::to_string(army.size()) + " stacks; the first " +
                           std::to_string(kMaxArmyEntries) + " are read");
    // When "selectedArmy" is missing or is not an array this is 0, slotOf finds nothing, and the
    // stacks are owned but not fielded. The smaller of the two sizes keeps the search inside both
    // lists.
    const std::size_t searched = selected.is_array() ? std::min(slots_.size(), selected.size()) : 0;
    // A stack named by two slots goes to the higher one only: with [2, 2], stack 2 stands in slot
    // 1 and slot 0 stays empty.
    const auto slotOf = [&](std::size_t k) {
        // Slot indexes count stored positions, skipped entries included; searched from the last slot down.
        for (std::size_t s = searched; s-- > 0;)
            if (engine::JsonInt32(selected[s]) == static_cast<std::int32_t>(k)) return static_cast<std::int32_t>(s);
        return -1;
    };
    for (std::size_t k = 0; k < std::min(army.size(), kMaxArmyEntries); ++k) {
        const Json& entry = army[k];
        // The skipped entry still uses up its k, so the indexes in "selectedArmy" go on pointing
        // at the right stacks after it.
        if (!entry.is_object()) continue;
        const CreatureMetadata* kind = FindCreature(entry);
        // The kept position counts the entries retained so far, known and unresolved, and not k,
        // because Merge compares it with the length of its output. In [A, 5, X, B] with X unknown,
        // X is at k = 2 but gets position 1.
        if (!kind) {
            if (Names(Member(entry, "creature")))
                unresolved_.army.push_back({entry, availableArmy_.size() + unresolved_.army.size(), slotOf(k)});
            continue;
        }
        // The list and the slot share this one object, so a change to a fielded stack shows in the
        // list, and WriteArmy can find it by its pointer.
        auto stack = std::make_shared<PlayerArmy>(PlayerArmy{kind, ReadCount(entry, "count")});
        availableArmy_.push_back(stack);
        if (stack->Count <= 0) continue;
        const std::int32_t slot = slotOf(k);
        if (slot >= 0 && !slots_[static_cast<std::size_t>(slot)]) slots_[static_cast<std::size_t>(slot)] = stack;
    }
}

// In this form the array index is the slot, and the fielded stacks are all there is. [A, null, B]
// gives an army of A and B in slots 0 and 2, and with three slots the next write stores it in the
// current form with "selectedArmy" [0, -1, 1].
void Player::ReadLegacySlots(const Json& legacy) {
    if (!legacy.is_array()) return;
    for (std::size_t s = 0; s < slots_.size() && s < legacy.size(); ++s) {
        const Json& entry = legacy[s];
        if (!entry.is_object()) continue;
        // A stack without a kind would reach the army rules with nothing to read: it is left out.
        const CreatureMetadata* kind = FindCreature(entry);
        if (!kind) {
            if (Names(Member(entry, "creature")))
                unresolved_.army.push_back(
                    {entry, availableArmy_.size() + unresolved_.army.size(), static_cast<std::int32_t>(s)});
            continue;
        }
        auto stack = std::make_shared<PlayerArmy>(PlayerArmy{kind, ReadCount(entry, "count")});
        availableArmy_.push_back(stack);
        // As in the current form, a stack of no creatures stays out of the slots.
        if (stack->Count > 0) slots_[s] = stack;
    }
}

// An empty or unknown name leaves its slot null instead of moving later spells up. The unknown one
// is kept at the same index, where DoToElementary looks for it.
void Player::ReadSpells(const Json& data) {
    std::fill(spells_.begin(), spells_.end(), nullptr);
    const Json& spells = Member(data, "spells");
    if (!spells.is_array()) return;
    for (std::size_t i = 0; i < std::min(spells.size(), spells_.size()); ++i) {
        if (!Names(spells[i])) continue;
        const SpellTemplate* spell =
            spells[i].is_string() ? SpellTemplate::Find(spells[i].get<std::string>()) : nullptr;
        if (spell) spells_[i] = std::make_shared<PlayerSpell>(PlayerSpell{spell});
        else unresolved_.spells[i] = spells[i];
    }
}

// The item list must be filled before the equipped slots are read, because a slot can hold only an
// item found in that list.
void Player::ReadItems(const Json& data) {
    items_.clear();
    if (const Json& items = Member(data, "items"); items.is_array()) {
        if (items.size() > kMaxItemEntries)
            engine::Log::Error("Hero record: items holds " + std::to_string(items.size()) + " entries; the first " +
                               std::to_string(kMaxItemEntries) + " are read");
        for (std::size_t k = 0; k < std::min(items.size(), kMaxItemEntries); ++k) {
            const Json& entry = items[k];
            const std::string name = ReadString(entry, "name");
            const Item* item = name.empty() ? nullptr : Item::Find(name);
            if (!item) {
                if (Names(Member(entry, "name")))
                    unresolved_.items.push_back({entry, items_.size() + unresolved_.items.size()});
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
        // Only a name the content lacks is kept for the next write. A name the content has but the
        // hero does not own leaves the slot empty and is not kept.
        if (!Item::Find(name)) {
            unresolved_.equipped[i] = name;
            continue;
        }
        for (const ItemRef& owned : items_) {
            // Both sides must be in the form FileKeyOf writes. Item is not null here, since the
            // loop above adds only items that were found.
            if (FileKeyOf(*owned->Item) != name) continue;
            // The first owned item of that name decides: if it belongs to another slot, this one
            // stays empty and the search still ends.
            if (owned->Item->slot == itemSlots_[i]) equippedItems_[i] = owned->Item;
            break;
        }
    }
}

// Gathers the names into one comma-separated list, so a record with many missing templates logs a
// single warning. A lacking item that is both owned and worn is named twice, as "item" and as
// "equipped item".
void Player::ReportUnresolved() const {
    if (unresolved_.empty()) return;
    std::string names;
    const auto add = [&](std::string_view what, const Json& name) {
        names += (names.empty() ? "" : ", ") + std::string(what) + " " + Shown(name);
    };
    for (const auto& kept : unresolved_.army) add("creature kind", Member(kept.entry, "creature"));
    for (const auto& kept : unresolved_.items) add("item", Member(kept.entry, "name"));
    for (std::size_t i = 0; i < unresolved_.equipped.size(); ++i)
        if (!unresolved_.equipped[i].empty()) add("equipped item", Json(unresolved_.equipped[i]));
    for (const Json& kept : unresolved_.spells)
        if (!kept.is_null()) add("spell", kept);
    engine::Log::Warning(
        "Hero record: the content lacks " + names +
        "; kept in the save as they are, and not fielded, equipped or cast until their templates load");
}

}  // namespace Kestrava::GameData
