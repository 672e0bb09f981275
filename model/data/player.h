// Player: the hero record every book shares: gold, experience and level, the army (every stack the hero
// owns, and the few that sit in the army slots and go into battle), known spells, owned and equipped items,
// attribute bonuses, change notifications and the record's JSON form. A book's hero derives from it and
// adds its attribute formula (the first campaign's is in model/tome1/tome1_player.h). The campaign save record
// creates the hero, reads and writes it, and stores it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "framework/event.h"
#include "model/data/player_parts.h"
#include "model/data/record_json.h"
#include "model/data/tables.h"

namespace Kestrava::GameData {

class Player {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Clock = std::function<TimePoint()>;
    using ArmyRef = std::shared_ptr<PlayerArmy>;
    using SpellRef = std::shared_ptr<PlayerSpell>;
    using ItemRef = std::shared_ptr<PlayerItem>;

    Player(std::int32_t slotCount, std::int32_t maxStars, std::int32_t spellCount);
    virtual ~Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The current save's hero; null while there is none. The save record installs the source.
    static Player* Current();
    static void SetCurrentSource(std::function<Player*()> source);
    // The clock that stamps "dateSaved" (the system clock unless a test fixes it).
    static void SetClock(Clock clock);
    static TimePoint Now();
    // The minimum date-time: a record that was never saved.
    static constexpr TimePoint NeverSaved() { return TimePoint::min(); }

    virtual std::int32_t MaxStars() const { return maxStars_; }
    // Sum over the filled army slots of coolness x min(leadership / kind's leadership, count) x kind's
    // leadership; cached until the slots or the hero's leadership change.
    virtual float ArmyPower() const;
    virtual float ItemsSellFactor() const { return 0.5f; }
    // The hero's effective value of an attribute.
    virtual std::int32_t GetAttributeValue(PlayerAttribute attribute) const = 0;
    // Resets the record for a new campaign.
    virtual void NewGame();

    // The record's JSON form; reading null (or anything but an object) runs NewGame.
    Json ToElementary();
    void FromElementary(const Json& data);

    // Money, experience, level.
    std::int32_t gold() const { return gold_; }
    std::int32_t xp() const { return xp_; }
    std::int32_t level() const { return level_; }
    void AddGold(std::int32_t amount);
    bool SpendGold(std::int32_t amount);
    void SetGold(std::int32_t amount);
    void AddXP(std::int32_t amount);
    // How many levels the hero can gain now.
    std::int32_t ShouldLevelUp() const;

    // Army.
    std::int32_t SlotCount() const { return slotCount_; }
    const std::vector<ArmyRef>& AvailableArmy() const { return availableArmy_; }
    ArmyRef GetEquippedArmy(std::int32_t slot) const;
    void SetEquippedArmy(std::int32_t slot, const ArmyRef& army);
    bool IsArmyEquipped(const ArmyRef& army) const;
    // A stack's new count (at least 0); the slots' numbers follow when it is in one.
    void SetArmyCount(const ArmyRef& army, std::int32_t count);
    // Takes a stack out of its slot and out of the owned stacks; false when the hero does not own it.
    bool RemoveArmy(const ArmyRef& army);
    // Adds to an owned stack of the kind, else lists a new stack and puts it in the first empty slot when
    // the hero's leadership, the star budget and the slots allow; false when it was not put in a slot.
    bool AddCreatures(const CreatureMetadata* creature, std::int32_t count);
    // The slot shown at a display position, centre out (5 slots: positions 0..4 give 3, 1, 0, 2, 4).
    std::int32_t GetSlotIndexAtPosition(std::int32_t position) const;

    // Spells.
    const std::vector<SpellRef>& Spells() const { return spells_; }
    bool AddSpell(const SpellTemplate* spell);
    bool KnowsSpell(std::string_view className) const;
    // Whether a spell slot is free for a new spell (a slot that holds a spell the content lacks is not).
    bool HasFreeSpellSlot() const { return FreeSpellSlot() < spells_.size(); }

    // Items.
    std::vector<ItemRef>& Items() { return items_; }
    const std::vector<ItemRef>& Items() const { return items_; }
    std::span<const PlayerItemSlot> ItemSlots() const { return itemSlots_; }
    const Item* GetEquippedItem(PlayerItemSlot slot) const;
    void SetEquippedItem(PlayerItemSlot slot, const Item* item);
    std::int32_t GetAttributeItemBonus(PlayerAttribute attribute) const;

    // What the last read record named but the content lacks; kept and written back as it was.
    const UnresolvedEntries& Unresolved() const { return unresolved_; }

    bool NotifyHero() const { return notifyHero_; }
    void SetNotifyHero(bool value);

    // Attributes.
    std::span<const PlayerAttribute> Attributes() const { return attributes_; }
    PlayerAttributes& AttributeBonuses() { return attributeBonuses_; }
    const PlayerAttributes& AttributeBonuses() const { return attributeBonuses_; }

    // The state tags of the equipped items.
    const std::set<std::string>& State();

    std::chrono::seconds PlayTime() const { return std::chrono::seconds(playSeconds_); }
    void AdvancePlayTime(float delta);

    const std::string& ProgressId() const { return progressId_; }
    TimePoint DateSaved() const { return dateSaved_; }
    bool GhostMode = false;

    std::span<const DifficultyInfo> DifficultyTable() const { return difficultyTable_; }
    std::span<const DungeonInfo> DungeonTable() const { return dungeonTable_; }
    std::span<const LevelInfo> LevelTable() const { return levelTable_; }

    VoTech::Event<Player&> GoldChanged;
    VoTech::Event<Player&> XPChanged;
    VoTech::Event<Player&> LevelChanged;
    VoTech::Event<Player&> NotifyHeroChanged;
    VoTech::Event<Player&> EquippedArmyChanged;

protected:
    void Configure(std::span<const PlayerAttribute> attributes, std::span<const LevelInfo> levels,
                   std::span<const DifficultyInfo> difficulties, std::span<const PlayerItemSlot> itemSlots,
                   std::span<const DungeonInfo> dungeons);
    bool BeginLevelUp();
    void EndLevelUp();
    void RefreshState() { stateDirty_ = true; }
    virtual void LoadState(std::set<std::string>& state);
    virtual Json DoToElementary();
    virtual void DoFromElementary(const Json& data);

    // The equipment part of the attribute cache: set when the equipped items change.
    bool equippedItemsDirty_ = true;

private:
    void ReadArmy(const Json& data);
    void ReadLegacySlots(const Json& legacy);
    void ReadItems(const Json& data);
    void ReadSpells(const Json& data);
    Json WriteArmy(Json& selected) const;
    Json WriteItems(Json& equipped) const;
    void ReportUnresolved() const;
    void ReportEquipment(const Item* item);
    // The first free spell slot; the slot count when none is free.
    std::size_t FreeSpellSlot() const;

    std::vector<const Item*> equippedItems_;
    bool notifyHero_ = false;
    std::vector<ArmyRef> slots_;
    mutable bool slotsDirty_ = true;
    mutable float armyPower_ = 0;
    mutable std::int32_t armyPowerLeadership_ = 0;
    std::set<std::string> state_;
    bool stateDirty_ = true;
    std::int32_t maxStars_ = 0;
    std::int32_t playSeconds_ = 0;
    float playDelta_ = 0;
    std::span<const DifficultyInfo> difficultyTable_;
    std::span<const DungeonInfo> dungeonTable_;
    std::span<const LevelInfo> levelTable_;
    std::int32_t slotCount_ = 0;
    TimePoint dateSaved_ = NeverSaved();
    std::int32_t gold_ = 0;
    std::int32_t xp_ = 0;
    std::int32_t level_ = 0;
    std::string progressId_;
    std::vector<ArmyRef> availableArmy_;
    std::vector<SpellRef> spells_;
    std::vector<ItemRef> items_;
    std::vector<PlayerAttribute> attributes_;
    PlayerAttributes attributeBonuses_;
    std::vector<PlayerItemSlot> itemSlots_;
    UnresolvedEntries unresolved_;
};

}  // namespace Kestrava::GameData
