// Chests and loot: they open, pay their gold (to the battle's rewards when the first player opened them)
// with a coin indicator over the tile, hand out their effects and fade away.
#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/achievements/achievement_helper.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/activatables/activatable.h"
#include "model/board/board_looks.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"

namespace Kestrava {
namespace {

// A null stack, or a stack that has no player, counts as not the first player, so callers can pass
// an activator without checking it.
bool IsFirstPlayer(const CreatureStack* stack) {
    const IBattlePlayer* player = stack ? stack->player() : nullptr;
    return player && player->side() == 0;
}

}  // namespace

void Chest::Fields(engine::FieldSet& f) {
    Activatable::Fields(f);
    f("sprite", sprite)("openedAnimation", openedAnimation)("targetAnimation", targetAnimation)("openSound", openSound);
    f("visualHeight", visualHeight)("rewards", rewards)("effects", effects);
}

void Chest::Awake() {
    // With an empty name or no sound manager `openSound_` stays null, and both Activate and
    // OnDestroy then skip the sound.
    if (!openSound.empty())
        if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current())
            openSound_ = sounds->RequestSound(openSound);
}

void Chest::OnDestroy() {
    if (!openSound_) return;
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->ReleaseSound(openSound_);
    openSound_.reset();
}

void Chest::CheckAchievements(CreatureStack* activator) {
    if (IsFirstPlayer(activator)) AchievementHelper::PickChest();
}

void Chest::ApplyEffects(AnimationSequence* sequence, CreatureStack* activator) {
    // The activator is checked again before each entry, because an earlier effect in the list may
    // have killed it; the remaining entries are then dropped.
    for (const ActionEffect& entry : effects) {
        if (!activator || activator->isDead) break;
        entry.Apply(activator, nullptr, 1, sequence);
    }
}

engine::Routine Chest::Activate(AnimationSequence* sequence, CreatureStack* activator) {
    // The routine is suspended at each co_yield, and the chest may be destroyed meanwhile. `self`
    // is therefore tested after every wait, before any member is touched again.
    const engine::Ref<Chest> self(this);
    const engine::Ref<CreatureStack> target(activator);
    // The coins stand over the tile the chest stood on.
    const engine::Ref<FieldTile> where(tile());
    // `where` is taken before this call, so the coins below do not depend on what tile() gives
    // once the chest is detached.
    DetachFromTiles();
    IBoardLooks* looks = BoardLooks::current();
    if (looks) looks->ShowOpened(*this);
    if (openSound_)
        if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->PlaySound(openSound_);
    if (sequence && activator)
        sequence->Play(AnimationBase::GetAnimation(targetAnimation.get()), target, activator->tile());

    IBattleScene* battle = BattleSeam::current();
    // Only the first player's rewards reach the battle, but the coins show whoever opened the
    // chest. Rewards of 50 and 0 gold are both added, while coins appear for the 50 alone.
    for (const BattleReward& reward : rewards) {
        if (battle && IsFirstPlayer(activator)) battle->AddReward(reward);
        if (FieldTile* at = where.get(); at && looks && reward.gold > 0) looks->ShowCoins(*this, *at, reward.gold);
    }
    CheckAchievements(activator);
    ApplyEffects(sequence, target.get());

    // A chest whose look starts opened waits 0.2 seconds before fading; any other, or one without
    // looks, waits a full second.
    co_yield engine::WaitSeconds{looks && looks->startsOpened(*this) ? 0.2f : 1.0f};
    if (!self) co_return;
    // Fades over the last half second: 0.5 left gives opacity 1, and 0.25 left gives 0.5. The loop
    // ends before it draws a value at or below zero, so the line after it sets the final 0.
    for (float left = 0.5f; left > 0;) {
        if (looks) looks->SetOpacity(*this, std::clamp(2 * left, 0.0f, 1.0f));
        co_yield engine::NextFrame{};
        if (!self) co_return;
        left -= engine::Engine::current().time().deltaTime;
    }
    if (looks) looks->SetOpacity(*this, 0);
    engine::Object* body = object();
    // Inside a sequence the object is kept until the sequence finishes. The handler holds a Ref
    // instead of a plain pointer, so it does nothing if the object has gone by then.
    if (sequence)
        sequence->Finished(
            AnimationSequence::FinishedHandler::Bind([ref = engine::Ref<engine::Object>(body)](AnimationSequence*) {
                if (engine::Object* o = ref.get()) engine::Destroy(o);
            }));
    else engine::Destroy(body);
}

void Loot::Fields(engine::FieldSet& f) {
    Chest::Fields(f);
    f("_stopMovement", stopMovement_);
}

// Walks the running sum of the weights and returns the first entry whose sum exceeds r. With
// weights 30, 0 and 20, r = 29 picks entry 0 and r = 30 picks entry 2; r = 50 is past the end and
// gives -1. Entries of zero or negative weight can't be picked.
int LootRandomEffect::Choose(const std::vector<ActionEffect>& entries, std::int32_t r) {
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::int32_t weight = entries[i].successPercent();
        if (weight <= 0) continue;
        sum += weight;
        if (sum > r) return static_cast<int>(i);
    }
    return -1;
}

void LootRandomEffect::ApplyEffects(AnimationSequence* sequence, CreatureStack* activator) {
    std::int32_t total = 0;
    // Negative weights count as zero here just as Choose skips them, so the range of the draw
    // matches the sums Choose builds.
    for (const ActionEffect& entry : effects) total += std::max(0, entry.successPercent());
    if (total <= 0) return;
    const int chosen = Choose(effects, engine::Random::Range(0, total));
    if (chosen >= 0) effects[static_cast<std::size_t>(chosen)].Apply(activator, nullptr, 1, sequence);
}

}  // namespace Kestrava
