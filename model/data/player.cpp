// The hero record's rules: money, experience, army slots, spells, items and the play clock.
#include "model/data/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "framework/utilities.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/data/quantity.h"

namespace Kestrava::GameData {
namespace {

// The function-local static is built on first use, so the source can be installed or asked for
// even while other statics are still being initialised. The clock below works the same way.
std::function<Player*()>& currentSource() {
    static std::function<Player*()> source;
    return source;
}

Player::Clock& clock() {
    static Player::Clock c = [] { return std::chrono::system_clock::now(); };
    return c;
}

}  // namespace

// Negative counts become 0. The item slots are not known until Configure runs, so the unresolved
// entries start with room for spells only. The level stays 0 until NewGame sets it to 1.
Player::Player(std::int32_t slotCount, std::int32_t maxStars, std::int32_t spellCount)
    : maxStars_(maxStars), slotCount_(std::max(0, slotCount)) {
    slots_.resize(static_cast<std::size_t>(slotCount_));
    spells_.resize(static_cast<std::size_t>(std::max(0, spellCount)));
    unresolved_.Reset(0, spells_.size());
}

Player* Player::Current() { return currentSource() ? currentSource()() : nullptr; }

void Player::SetCurrentSource(std::function<Player*()> source) { currentSource() = std::move(source); }

// An empty function puts the system clock back, since calling an empty std::function in Now would
// throw.
void Player::SetClock(Clock c) {
    clock() = c ? std::move(c) : Clock([] { return std::chrono::system_clock::now(); });
}

Player::TimePoint Player::Now() { return clock()(); }

// The difficulty, dungeon and level tables are kept as spans, so the arrays behind them must
// outlive the hero; the attributes and item slots are copied. equippedItems_ and the unresolved
// equipment run parallel to itemSlots_, one entry per slot at the same index, so all three must be
// sized together. Running this again empties the equipment.
void Player::Configure(std::span<const PlayerAttribute> attributes, std::span<const LevelInfo> levels,
                       std::span<const DifficultyInfo> difficulties, std::span<const PlayerItemSlot> itemSlots,
                       std::span<const DungeonInfo> dungeons) {
    difficultyTable_ = difficulties;
    dungeonTable_ = dungeons;
    levelTable_ = levels;
    attributes_.assign(attributes.begin(), attributes.end());
    attributeBonuses_ = PlayerAttributes(attributes_);
    itemSlots_.assign(itemSlots.begin(), itemSlots.end());
    equippedItems_.assign(itemSlots_.size(), nullptr);
    unresolved_.Reset(itemSlots_.size(), spells_.size());
}

// Depends on slotsDirty_ being set by whoever changes a slot or the count of a stack in one.
// Writing Count directly on a stack leaves the old power in the cache; SetArmyCount marks it.
float Player::ArmyPower() const {
    const std::int32_t leadership = GetAttributeValue(PlayerAttribute::Leadership);
    // The cache also follows the hero's leadership: a level-up or a leadership bonus changes how many
    // creatures of each stack count.
    if (!slotsDirty_ && leadership == armyPowerLeadership_) return armyPower_;
    slotsDirty_ = false;
    armyPowerLeadership_ = leadership;
    float power = 0;
    for (const ArmyRef& army : slots_) {
        if (!army || !army->Creature) continue;
        const CreatureMetadata& kind = *army->Creature;
        // Also keeps the division below from dividing by zero.
        if (kind.leadership <= 0) continue;
        // Whole creatures only: leadership 100 over a kind that needs 30 leads 3, so a stack of 10
        // adds coolness x 3 x 30, and a stack of 2 adds coolness x 2 x 30.
        const std::int32_t led = std::min(leadership / kind.leadership, army->Count);
        power += kind.coolness * static_cast<float>(led) * static_cast<float>(kind.leadership);
    }
    armyPower_ = power;
    return power;
}

// Writes the fields directly, so gold, experience, level and army listeners hear nothing; only the
// notify flag can raise its event, when it was set before. The slot lists keep their sizes and are
// only emptied.
void Player::NewGame() {
    progressId_ = VoTech::Utilities::GenerateRandomHexString(16);
    gold_ = 0;
    xp_ = 0;
    level_ = 1;
    std::fill(slots_.begin(), slots_.end(), nullptr);
    slotsDirty_ = true;
    std::fill(spells_.begin(), spells_.end(), nullptr);
    attributeBonuses_.Clear();
    availableArmy_.clear();
    items_.clear();
    unresolved_.Reset(itemSlots_.size(), spells_.size());
    GhostMode = false;
    std::fill(equippedItems_.begin(), equippedItems_.end(), nullptr);
    equippedItemsDirty_ = true;
    dateSaved_ = NeverSaved();
    SetNotifyHero(false);
}

void Player::AddGold(std::int32_t amount) {
    if (amount <= 0) return;
    gold_ = Quantity::Add(gold_, amount);
    GoldChanged.Fire(*this);
}

// A price of zero or less succeeds without touching the gold or raising the event. When the gold
// falls short nothing is taken, so a caller can use the result as the whole check.
bool Player::SpendGold(std::int32_t amount) {
    if (amount <= 0) return true;
    if (gold_ < amount) return false;
    gold_ -= amount;
    GoldChanged.Fire(*this);
    return true;
}

void Player::SetGold(std::int32_t amount) {
    if (amount < 0 || amount == gold_) return;
    gold_ = amount;
    GoldChanged.Fire(*this);
}

void Player::AddXP(std::int32_t amount) {
    if (amount <= 0) return;
    xp_ = Quantity::Add(xp_, amount);
    XPChanged.Fire(*this);
}

// Row i holds the experience at which level i is left. With rows 0, 100, 300, 600, level 1 and 350
// experience, rows 1 and 2 are passed and row 3 is not, which gives 3 - 1 = 2 levels. The last
// row's index is the highest level, so 700 experience gives 2 as well.
std::int32_t Player::ShouldLevelUp() const {
    const auto rows = static_cast<std::int32_t>(levelTable_.size());
    for (std::int32_t i = std::max(level_, 0); i < rows; ++i)
        if (xp_ < levelTable_[static_cast<std::size_t>(i)].XP) return std::max(0, i - level_);
    return level_ >= rows - 1 ? 0 : (rows - 1) - level_;
}

// Raises the level without telling anyone; listeners hear of it from EndLevelUp. False at the top
// level, which is the last row's index: 4 rows end at level 3.
bool Player::BeginLevelUp() {
    if (level_ >= static_cast<std::int32_t>(levelTable_.size()) - 1) return false;
    ++level_;
    return true;
}

void Player::EndLevelUp() {
    XPChanged.Fire(*this);
    LevelChanged.Fire(*this);
}

Player::ArmyRef Player::GetEquippedArmy(std::int32_t slot) const {
    if (slot < 0 || slot >= slotCount_) return nullptr;
    return slots_[static_cast<std::size_t>(slot)];
}

// A stack sits in one slot at most, so placing it clears the slot it came from. The stack that was
// in the target slot is put out, not swapped over, and stays among the owned stacks. A null army
// empties the slot. A move raises one event, and placing a stack where it already sits raises
// none.
void Player::SetEquippedArmy(std::int32_t slot, const ArmyRef& army) {
    if (slot < 0 || slot >= slotCount_) return;
    bool removedElsewhere = false;
    if (army) {
        for (std::int32_t other = 0; other < slotCount_; ++other) {
            ArmyRef& held = slots_[static_cast<std::size_t>(other)];
            if (other != slot && held == army) {
                held = nullptr;
                removedElsewhere = true;
            }
        }
    }
    ArmyRef& target = slots_[static_cast<std::size_t>(slot)];
    const bool changed = target != army;
    target = army;
    if (!changed && !removedElsewhere) return;
    slotsDirty_ = true;
    EquippedArmyChanged.Fire(*this);
}

bool Player::IsArmyEquipped(const ArmyRef& army) const {
    return army && std::find(slots_.begin(), slots_.end(), army) != slots_.end();
}

// A stack brought down to 0 keeps its slot and stays owned; RemoveArmy is what takes it away.
// Stacks outside the slots change without an event, as they add nothing to the army's power.
void Player::SetArmyCount(const ArmyRef& army, std::int32_t count) {
    if (!army || army->Count == std::max(0, count)) return;
    army->Count = std::max(0, count);
    if (!IsArmyEquipped(army)) return;
    slotsDirty_ = true;
    EquippedArmyChanged.Fire(*this);
}

bool Player::RemoveArmy(const ArmyRef& army) {
    const auto owned = std::find(availableArmy_.begin(), availableArmy_.end(), army);
    if (!army || owned == availableArmy_.end()) return false;
    // Asked before the loop below clears the slots, after which the answer would be no.
    const bool equipped = IsArmyEquipped(army);
    for (ArmyRef& held : slots_)
        if (held == army) held = nullptr;
    // Comes after the slots are cleared: `army` may refer to the very element of availableArmy_
    // that goes, and after the erase it would name the next stack.
    availableArmy_.erase(owned);
    if (equipped) {
        slotsDirty_ = true;
        EquippedArmyChanged.Fire(*this);
    }
    return true;
}

// Kinds are matched by class name. Joining an owned stack returns true even when that stack sits
// in no slot.
bool Player::AddCreatures(const CreatureMetadata* creature, std::int32_t count) {
    if (!creature) return false;
    for (const ArmyRef& army : availableArmy_) {
        if (!army->Creature || army->Creature->className != creature->className) continue;
        army->Count = Quantity::Add(army->Count, count);
        if (IsArmyEquipped(army)) {
            slotsDirty_ = true;
            EquippedArmyChanged.Fire(*this);
        }
        return true;
    }
    auto army = std::make_shared<PlayerArmy>(PlayerArmy{creature, count});
    // Listed before the checks below, so the hero owns the new stack even when the result is
    // false.
    availableArmy_.push_back(army);
    if (std::min(count, creature->MaxCreaturesFor(*this)) <= 0) return false;
    // The budget counts one creature level per stack, whatever its size: stacks of levels 2 and 3
    // with a new one of level 4 need 9 stars.
    std::int32_t stars = creature->level;
    for (const ArmyRef& held : slots_)
        if (held && held->Creature) stars += held->Creature->level;
    if (stars > MaxStars()) return false;
    for (std::int32_t slot = 0; slot < slotCount_; ++slot) {
        if (!slots_[static_cast<std::size_t>(slot)]) {
            SetEquippedArmy(slot, army);
            return true;
        }
    }
    return false;
}

// Positions left of the centre get the odd slots and those right of it the even ones. Of 5 slots
// the centre is position 2, so position 0 gives 2 x 2 - 1 = 3 and position 4 gives 2 x 2 = 4. An
// even count has no centre; it is logged and the position comes back unchanged.
std::int32_t Player::GetSlotIndexAtPosition(std::int32_t position) const {
    if (slotCount_ % 2 == 0) {
        engine::Log::Error("GetSlotIndexAtPosition needs an odd slot count, not " + std::to_string(slotCount_));
        return position;
    }
    const std::int32_t half = slotCount_ / 2;
    if (position == half) return 0;
    return 2 * std::abs(position - half) - (position < half ? 1 : 0);
}

// A spell the hero already knows takes no second slot, yet is reported as learnt again and counts
// as success. With no free slot nothing is stored or reported.
bool Player::AddSpell(const SpellTemplate* spell) {
    if (!spell) return false;
    auto report = [spell] {
        if (HeroAchievements* a = HeroAchievements::current()) a->LearnSpell(*spell);
    };
    if (KnowsSpell(spell->className)) {
        report();
        return true;
    }
    const std::size_t free = FreeSpellSlot();
    if (free >= spells_.size()) return false;
    spells_[free] = std::make_shared<PlayerSpell>(PlayerSpell{spell});
    report();
    return true;
}

// The size check lets a slot beyond the end of the unresolved list count as free when it is empty.
std::size_t Player::FreeSpellSlot() const {
    for (std::size_t i = 0; i < spells_.size(); ++i)
        // A slot that holds a spell the content lacks stays that spell's.
        if (!spells_[i] && (i >= unresolved_.spells.size() || unresolved_.spells[i].is_null())) return i;
    return spells_.size();
}

bool Player::KnowsSpell(std::string_view className) const {
    return std::any_of(spells_.begin(), spells_.end(),
                       [&](const SpellRef& s) { return s && s->Spell && s->Spell->className == className; });
}

const Item* Player::GetEquippedItem(PlayerItemSlot slot) const {
    auto it = std::find(itemSlots_.begin(), itemSlots_.end(), slot);
    return it == itemSlots_.end() ? nullptr : equippedItems_[static_cast<std::size_t>(it - itemSlots_.begin())];
}

void Player::SetEquippedItem(PlayerItemSlot slot, const Item* item) {
    auto it = std::find(itemSlots_.begin(), itemSlots_.end(), slot);
    if (it == itemSlots_.end()) return;
    const auto at = static_cast<std::size_t>(it - itemSlots_.begin());
    equippedItems_[at] = item;
    // A new item takes over from the kept name of one the content lacks; emptying the slot with
    // null leaves that name in place.
    if (item) unresolved_.equipped[at].clear();
    equippedItemsDirty_ = true;
    stateDirty_ = true;
    // Must follow the assignment, because the report counts what equippedItems_ holds now.
    ReportEquipment(item);
}

void Player::ReportEquipment(const Item* item) {
    HeroAchievements* achievements = HeroAchievements::current();
    if (!achievements) return;
    if (item) achievements->Report("equipped_1", 1.0f);
    const auto slots = static_cast<std::int32_t>(itemSlots_.size());
    std::int32_t filled = 0, topClass = 0;
    for (const Item* equipped : equippedItems_) {
        if (!equipped) continue;
        ++filled;
        if (equipped->isTopClass) ++topClass;
    }
    auto share = [slots](std::int32_t n) {
        // With 8 slots, 3 items report 0.375. A full set reports exactly 1, and this branch also
        // keeps a slot count of 0 out of the division.
        return n >= slots ? 1.0f : static_cast<float>(n) / static_cast<float>(slots);
    };
    if (filled > 0) achievements->Report("equipped_2", share(filled));
    if (topClass > 0) achievements->Report("equipped_3", share(topClass));
}

// Adds up each matching bonus, also when one item lists the attribute twice: 3 and 2 on one item
// and 4 on another give 9.
std::int32_t Player::GetAttributeItemBonus(PlayerAttribute attribute) const {
    std::int32_t sum = 0;
    for (const Item* item : equippedItems_) {
        if (!item) continue;
        for (const ItemAttributeBonus& bonus : item->attributeBonuses)
            if (bonus.attribute == attribute) sum = Quantity::Add(sum, bonus.value);
    }
    return sum;
}

void Player::SetNotifyHero(bool value) {
    if (value == notifyHero_) return;
    notifyHero_ = value;
    NotifyHeroChanged.Fire(*this);
}

const std::set<std::string>& Player::State() {
    if (stateDirty_) {
        state_.clear();
        // Cleared before the load, so a RefreshState called from within an override of LoadState
        // still brings a rebuild at the next call.
        stateDirty_ = false;
        LoadState(state_);
    }
    return state_;
}

// Items that share a tag give it once, and blank tags are left out.
void Player::LoadState(std::set<std::string>& state) {
    for (const Item* item : equippedItems_)
        if (item && !IsBlank(item->stateTag)) state.insert(item->stateTag);
}

void Player::AdvancePlayTime(float delta) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(delta > 0) || !std::isfinite(delta)) return;
    playDelta_ += delta;
    // Whole seconds leave the delta while more than one is left in it (one second stays until the next
    // frame goes past it), counted at once so that a long frame costs no loop.
    if (playDelta_ > 1.0f) {
        // A delta of 3.25 gives ceil 4 - 1 = 3 seconds and leaves 0.25; exactly 3.0 gives 2
        // seconds and leaves 1.0.
        const float seconds = std::ceil(playDelta_) - 1.0f;
        playSeconds_ = Quantity::Add(playSeconds_, Quantity::FromFloat(seconds));
        playDelta_ = std::clamp(playDelta_ - seconds, 0.0f, 1.0f);
    }
}

}  // namespace Kestrava::GameData
