/*
 * Keeps the hero side's rage and decides from it when a spell may be cast. MakeHeroSide fills the
 * limit, the starting rage and the spells; Initialize then binds the spells to this side and finds
 * out whether there is a rage button to offer. During the battle, damage raises rage and
 * ConsumeSpell lowers it, while spellCasted_ blocks further casts until StartNewTurn clears it.
 */
#include "content/tome1/battle/battle_player.h"

#include <algorithm>
#include <string>

#include "battle/battle_scene.h"
#include "battle/hud/rage_button.h"
#include "content/tome1/battle/rage_counter_animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/animation/animation_sequence.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/catalogue/spell_template.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/spell.h"
#include "model/data/quantity.h"
#include "model/tome1/tome1_player.h"

namespace Kestrava::Tome1 {

BattlePlayer* BattlePlayer::MakeHeroSide(engine::Object& army, const GameData::Player& hero) {
    auto* side = army.AddComponent<BattlePlayer>();
    const std::int32_t spirit = hero.GetAttributeValue(Kestrava::GameData::PlayerAttribute::Spirit);
    // A negative spirit (a damaged save's bonus) gives no rage below nothing.
    side->maxRage = std::max(0, Kestrava::GameData::Quantity::Add(Kestrava::GameData::Quantity::Mul(2, spirit), 10));
    // Spirit 7 gives a limit of 24 and a start of 7; Spirit -3 gives a limit of 4 and a start of
    // 0.
    side->rage = std::max(0, spirit);
    for (const auto& slot : hero.Spells()) {
        const Kestrava::GameData::SpellTemplate* spell = slot ? slot->Spell : nullptr;
        // An empty slot adds a null entry, so an index here means the same slot as in the hero's
        // own list.
        side->availableSpells.emplace_back(spell ? Spell::Create(spell->className, &army) : nullptr);
    }
    return side;
}

void BattlePlayer::Fields(engine::FieldSet& f) {
    Kestrava::BattlePlayer::Fields(f);
    f("maxRage", maxRage)("rage", rage);
}

void BattlePlayer::Initialize(RageButton* specialButton) {
    specialButton_ = specialButton;
    hasSpells_ = false;
    for (const auto& slot : availableSpells) {
        Spell* spell = slot.get();
        if (!spell) continue;
        // One filled slot is enough for the side to have its special button; with none the flag
        // stays false.
        hasSpells_ = true;
        // The spell gets its side before Initialize runs, so its setup can rely on having one.
        spell->SetPlayer(this);
        spell->Initialize();
    }
}

void BattlePlayer::RefreshSpecialButton() {
    if (RageButton* button = specialButton_.get()) button->SetValue(rage);
}

void BattlePlayer::OnCreatureDamageTaken(CreatureStack* target, ActionBase* action, CreatureStack*, bool,
                                         AnimationSequence* sequence) {
    // Damage that comes with no action passes this test and counts as the other side's.
    if (action && action->player() == this) return;
    if (rage >= maxRage) return;
    // The value rises at once, while the button's counter waits for the sequence. At the limit the
    // method has already returned, so no gain is animated either.
    ++rage;
    if (playerSide() == PlayerSide::Player && hasSpecialButton()) PlayRageGain(target, sequence);
}

void BattlePlayer::PlayRageGain(CreatureStack* target, AnimationSequence* sequence) {
    RageButton* button = specialButton_.get();
    if (!button || button->generateRageAnimation.empty() || !sequence) return;
    engine::Object* copy = engine::Engine::current().Instantiate(button->generateRageAnimation, {0, 0, 0});
    AnimationBase* animation = copy ? copy->GetComponent<AnimationBase>() : nullptr;
    if (!animation) {
        engine::Log::Error("battle: the rage button's gain animation makes no animation");
        if (copy) engine::Destroy(copy);
        return;
    }
    if (!copy->activeSelf()) copy->SetActive(true);
    if (auto* counter = copy->GetComponentInChildren<RageCounterAnimation>()) {
        // Matches the single point just added to rage.
        counter->delta = 1;
        counter->destroyWhenReleased = true;
    }
    sequence->Play(animation, target, target ? target->tile() : nullptr);
}

bool BattlePlayer::CheckSpellAvailable(Spell* spell) {
    if (spellCasted_ || !spell) return false;
    return rage >= spell->GetCost();
}

// Checks nothing itself: callers ask CheckSpellAvailable first, or rage could fall below zero. A
// cost equal to the rage is allowed and leaves 0. A null spell costs nothing but still uses up the
// round's cast.
void BattlePlayer::ConsumeSpell(Spell* spell) {
    if (spell) rage -= spell->GetCost();
    spellCasted_ = true;
}

engine::Routine BattlePlayer::StartNewTurn() {
    spellCasted_ = false;
    return {};
}

}  // namespace Kestrava::Tome1
