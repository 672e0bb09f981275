// The mass actions' step and their choice of stacks.
#include "model/actions/multi_target_step.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/actions/action_looks.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/board/player_side.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"

namespace Kestrava {
namespace {

// Pictures or sounds are still on their way: a freshly made animation would stall in the middle.
bool StillLoading() {
    // A missing looks provider or sound manager counts as nothing to wait for, so the step cannot
    // hang on one that does not exist.
    if (const IActionLooks* looks = ActionLooks::current(); looks && looks->picturesLoading()) return true;
    const VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    return sounds && sounds->isLoading();
}

bool Raised(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.rbegin(), events.rend(), name) != events.rend();
}

// One target of a use: its own sequence and animation copy while they play.
struct SubTarget {
    engine::Ref<FieldTile> tile;
    // Non-null exactly while this target's copy is being prepared or played; the step's end test
    // counts on it being reset after the release.
    AnimationSequence* sequence = nullptr;
    engine::Ref<engine::Object> copy;
    // Set by whichever apply event comes first, the main animation's or the copy's, so that a
    // target is acted on once per use.
    bool applied = false;
};

}  // namespace

// Only Ally and Enemy narrow the side here. Any passes both tests, and so does None, which
// AnyQualifies() and Collect() turn away themselves before they ask.
bool MassTargetChoice::AppliesTo(const CreatureStack* stack, const IBattlePlayer* player) const {
    if (!stack || targetType == ActionTargetType::None) return false;
    const IBattlePlayer* side = stack->player();
    if (!side || side->side() == static_cast<int>(PlayerSide::Neutral)) return false;
    const int own = player ? player->side() : -1;
    if (targetSide == ActionTargetSide::Ally && side->side() != own) return false;
    if (targetSide == ActionTargetSide::Enemy && side->side() == own) return false;
    // No list and an empty list both accept every kind, even a stack whose creature has no
    // metadata; such a stack is refused only once kinds are asked for.
    if (!targetTypes || targetTypes->empty()) return true;
    const Creature* creature = stack->creature();
    const GameData::CreatureMetadata* kind = creature ? creature->metadata() : nullptr;
    if (!kind) return false;
    // Kinds are compared by class name. A name the catalogue does not know is passed over, so a
    // list made up solely of unknown names matches nothing.
    for (const std::string& name : *targetTypes)
        if (const GameData::CreatureMetadata* wanted = GameData::CreatureMetadata::Find(name);
            wanted && wanted->className == kind->className)
            return true;
    return false;
}

bool MassTargetChoice::AnyQualifies(const IBattlePlayer* player) const {
    if (targetSide == ActionTargetSide::None) return false;
    const IBattleScene* battle = BattleSeam::current();
    if (!battle) return false;
    for (const CreatureStack* stack : battle->AliveStacks())
        if (AppliesTo(stack, player)) return true;
    return false;
}

void MassTargetChoice::Collect(const IBattlePlayer* player, std::vector<FieldTile*>& targets,
                               const std::int32_t* maxTargets) const {
    const IBattleScene* battle = BattleSeam::current();
    if (targetSide == ActionTargetSide::None || !battle) return;
    // Tiles are appended to what the list already holds, and the cut below counts and may drop
    // those earlier entries too. A caller that wants a fresh choice clears the list first, as
    // Run() does.
    for (const CreatureStack* stack : battle->AliveStacks())
        if (AppliesTo(stack, player) && stack->tile()) targets.push_back(stack->tile());
    if (!maxTargets) return;
    // Clamping comes before the cast: a limit of -3 becomes 0 and empties the list, whereas
    // casting it directly would give a huge size and drop nothing.
    const std::size_t keep = static_cast<std::size_t>(std::max<std::int32_t>(0, *maxTargets));
    // With five tiles and a limit of 2, three draws are made, from 5, 4 and 3 entries. Erasing
    // keeps the survivors in the battle's order.
    while (targets.size() > keep) {
        const int drop = engine::Random::Range(0, static_cast<int>(targets.size()));
        targets.erase(targets.begin() + drop);
    }
}

engine::Routine MultiTargetStep::Run(AnimatedActionBase* action, FieldTile* target, std::vector<FieldTile*>& targets,
                                     Setup setup) {
    // The routine lives across frames, in which the action or a tile may be destroyed. `self` is
    // therefore tested after each wait before the action or its sequence is touched again.
    const engine::Ref<AnimatedActionBase> self(action);
    const engine::Ref<FieldTile> chosen(target);
    // Starting precedes the choice of targets and any application, so per-use state can be reset
    // in StartAction(), as InspirationSpell does with its counter.
    action->StartAction(target);
    targets.clear();
    if (setup.getTargets) setup.getTargets(targets);
    // The use works on its own records from here on; `targets` belongs to the action and is not
    // read again after the first wait.
    std::vector<SubTarget> subs;
    subs.reserve(targets.size());
    for (FieldTile* tile : targets) subs.push_back({engine::Ref<FieldTile>(tile)});
    AnimationSequence* main = action->animationSequence();
    const std::string applyEvent = action->actionAnimationEvent;
    const auto applyRemaining = [&] {
        bool any = false;
        // `self` is tested for each target because an application can have consequences that reach
        // the action itself.
        for (SubTarget& sub : subs)
            if (!sub.applied && self) {
                self->TryApply(sub.tile.get());
                sub.applied = true;
                any = true;
            }
        return any;
    };
    const auto running = [&] {
        return std::any_of(subs.begin(), subs.end(), [](const SubTarget& s) { return s.sequence != nullptr; });
    };

    // Without an animation the whole loop is skipped and every target is applied by the final
    // applyRemaining() below.
    if (IAnimation* start = action->startActionAnimation()) {
        main->Play(start, action->owner(), chosen);
        AnimationBase* perTarget = setup.perTargetAnimation.get();
        if (perTarget && perTarget->object() && perTarget->object()->activeInHierarchy()) {
            // One live object cannot play over several targets at once.
            engine::Log::Warning("the per-target animation of " + action->className +
                                 " is a live object, not a template: it is not played");
            // With no template the trigger starts nothing, and the targets depend on the main
            // apply event or the end of the step.
            perTarget = nullptr;
        }
        bool perTileStarted = false;
        bool applyHit = false;
        bool mainFinished = false;
        for (;;) {
            // The main sequence is scanned until both the apply event and the per-target start
            // have happened, or until it finishes.
            if (!mainFinished && !(applyHit && perTileStarted) && main->ScanEvents()) {
                // A copy, because the loop over it applies effects and may wait several frames,
                // during which the sequence's own list can change.
                const std::vector<std::string> events = *main->currentEvents();
                // Both names may turn up in one scan. For trigger then apply, walking from the
                // back applies to all first and then starts the copies, which are then merely
                // visual; the other order starts the copies first and still applies to all.
                for (auto it = events.rbegin(); it != events.rend(); ++it) {
                    if (*it == applyEvent && !applyHit) {
                        applyRemaining();
                        applyHit = true;
                        if (perTileStarted) break;
                    }
                    if (*it == setup.perTargetAnimationTrigger && !perTileStarted && perTarget) {
                        for (SubTarget& sub : subs) {
                            bool instantiated = false;
                            AnimationBase* copy = AnimationBase::GetAnimation(perTarget, instantiated);
                            // A target without a copy keeps a null sequence, so it does not hold
                            // up the end and is applied with the rest.
                            if (!copy) continue;
                            sub.sequence = AnimationSequence::Acquire();
                            sub.copy = copy->object();
                            while (StillLoading()) {
                                co_yield engine::NextFrame{};
                                // This leaves only the waiting loop; the test after it leaves the
                                // loop over the targets.
                                if (!self) break;
                            }
                            if (!self) break;
                            sub.sequence->Play(copy, action->owner(), sub.tile);
                        }
                        perTileStarted = true;
                        if (!self || applyHit) break;
                    }
                }
            }
            if (!self) break;
            if (perTileStarted)
                for (SubTarget& sub : subs) {
                    if (!sub.sequence) continue;
                    // The events are looked at before the finish test, since a copy may raise its
                    // apply event in the same frame in which it ends and its sequence is released
                    // below.
                    if (!sub.applied && sub.sequence->ScanEvents() &&
                        Raised(*sub.sequence->currentEvents(), applyEvent)) {
                        self->TryApply(sub.tile.get());
                        sub.applied = true;
                    }
                    if (!sub.sequence->CheckFinished()) continue;
                    sub.sequence->Release();
                    // Clearing the sequence and the copy lets running() see this target as done
                    // and keeps the cleanup after the loop from releasing them a second time.
                    sub.sequence = nullptr;
                    if (engine::Object* o = sub.copy.get()) engine::Destroy(o);
                    sub.copy = {};
                }
            // The main animation may end first; the loop then goes on until the last copy has
            // finished.
            if (main->CheckFinished()) mainFinished = true;
            if (mainFinished && !running()) break;
            co_yield engine::NextFrame{};
            if (!self) break;
        }
    }
    // A use cut short by the action's end gives its target sequences and copies back.
    for (SubTarget& sub : subs) {
        if (sub.sequence) sub.sequence->Release();
        if (engine::Object* o = sub.copy.get()) engine::Destroy(o);
    }
    if (!self) co_return;
    // Catches targets whose apply event never came: of three targets with one applied by its copy,
    // the other two are applied here.
    applyRemaining();
    // What the applications started plays to its end (at once when they started nothing).
    while (self && !main->CheckFinished()) co_yield engine::NextFrame{};
    if (self) self->FinishAction();
}

}  // namespace Kestrava
