// The creature features and their effects.
#include "model/effects/creature_features.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "model/board/battle_seam.h"
#include "model/board/board_utilities.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/data/quantity.h"

namespace Kestrava {
namespace {

using Attributes = GameData::CreatureAttributes;

// A feature effect that raises one counter.
class CounterFeatureEffect final : public CreatureFeatureEffect {
public:
    // The view does not own its text, so the counter name must outlive the effect. The features
    // below pass names held by Attributes.
    explicit CounterFeatureEffect(std::string_view counter) : counter_(counter) {}
    void Affect(Attributes& a) override { a.Raise(counter_); }

private:
    std::string_view counter_;
};

// A feature effect that hands its hooks to the feature that made it (none once the feature is gone).
template <class T>
class FeatureEffectOf : public CreatureFeatureEffect {
public:
    explicit FeatureEffectOf(T* feature) : feature_(feature) {}
    // Can turn null during a battle if the feature is destroyed, so each hook fetches it anew and
    // tests it before use.
    T* data() const { return feature_.get(); }

private:
    engine::Ref<T> feature_;
};

class EvasionFeatureEffect final : public FeatureEffectOf<EvasionFeature> {
public:
    using FeatureEffectOf::FeatureEffectOf;
    void BeforeReceiveAction(CreatureStack* source, ActionBase* action, ActionState& state) override {
        if (EvasionFeature* f = data()) f->CheckEvasion(source, action, state);
    }
};

class SkeletonResistanceEffect final : public FeatureEffectOf<SkeletonResistanceFeature> {
public:
    using FeatureEffectOf::FeatureEffectOf;
    // Works on the value after the roll. With a factor of 0.67, a roll of 10 gives 6.7 and is
    // floored to 6, while a roll of 1 gives 0.67, floors to 0 and is lifted back to 1.
    void AffectTakenDamageValue(CreatureStack*, const ActionBase* action, bool, std::int32_t& value) const override {
        const SkeletonResistanceFeature* f = data();
        // A value of 0 has to leave here, because the minimum below would turn it into 1 damage.
        if (!f || value == 0 || !action || !action->isRangedAttack() ||
            action->damageType() != ActionDamageType::Physical)
            return;
        value = std::max(GameData::Quantity::FromFloat(std::floor(f->damageFactor * static_cast<float>(value))), 1);
    }
};

class TimidFeatureEffect final : public FeatureEffectOf<TimidFeature> {
public:
    using FeatureEffectOf::FeatureEffectOf;
    // Passes on only the source: the size of the hit and whether it was critical do not change the
    // odds of fear.
    void OnDamageTaken(CreatureStack* source, ActionBase*, std::int32_t, bool, AnimationSequence*) override {
        if (TimidFeature* f = data()) f->CheckFear(source);
    }
};

// Compares the single tile of each stack. A null stack, or one without a tile, counts as not
// adjacent.
bool Adjacent(const CreatureStack* a, const CreatureStack* b) {
    const FieldTile* at = a ? a->tile() : nullptr;
    const FieldTile* other = b ? b->tile() : nullptr;
    if (!at || !other) return false;
    for (int direction = 0; direction < Hex::DirectionCount; ++direction)
        if (Hex::Neighbour(at->index(), direction) == other->index()) return true;
    return false;
}

}  // namespace

std::shared_ptr<CreatureStackEffect> AlwaysRetaliateFeature::CreateEffect() {
    return std::make_shared<CounterFeatureEffect>(Attributes::AlwaysRetaliate);
}

std::shared_ptr<CreatureStackEffect> ImmovableFeature::CreateEffect() {
    return std::make_shared<CounterFeatureEffect>(Attributes::CantMove);
}

std::shared_ptr<CreatureStackEffect> NoEnemyRetaliationFeature::CreateEffect() {
    return std::make_shared<CounterFeatureEffect>(Attributes::NoEnemyRetaliation);
}

void EvasionFeature::Fields(engine::FieldSet& f) { f("evasionProbability", evasionProbability); }

std::shared_ptr<CreatureStackEffect> EvasionFeature::CreateEffect() {
    return std::make_shared<EvasionFeatureEffect>(this);
}

// The guards run before the draw, so an action that cannot be evaded neither uses a random number
// nor spends the evasion. A failed draw leaves evaded_ unset, and the next attack gets its own
// chance.
void EvasionFeature::CheckEvasion(CreatureStack* source, ActionBase* action, ActionState& state) {
    const CreatureStack* own = stack();
    // A result other than Apply means the action's outcome has already been changed, and it must
    // not be overwritten with Evasion.
    if (evaded_ || state.result != ActionResult::Apply || !source || !own || source->player() == own->player()) return;
    if (evasionProbability <= 0 || !action || !(action->isMeleeAttack() || action->isRangedAttack())) return;
    // A probability of 1 or more skips the draw and always evades. At 0.5, a draw of 0.3 evades
    // and a draw of 0.5 does not.
    if (evasionProbability < 1 && !(engine::Random::Value() < evasionProbability)) return;
    evaded_ = true;
    state.result = ActionResult::Evasion;
}

void SkeletonResistanceFeature::Fields(engine::FieldSet& f) { f("damageFactor", damageFactor); }

std::shared_ptr<CreatureStackEffect> SkeletonResistanceFeature::CreateEffect() {
    return std::make_shared<SkeletonResistanceEffect>(this);
}

void TimidFeature::Fields(engine::FieldSet& f) {
    f("fearIndicator", fearIndicator)("fearProbability", fearProbability);
}

std::shared_ptr<CreatureStackEffect> TimidFeature::CreateEffect() { return std::make_shared<TimidFeatureEffect>(this); }

// Tests the cheap conditions first, then draws, then asks the battle to apply the fear. The
// indicator comes last and is optional: without a tile or a template the stack still counts as
// scared.
void TimidFeature::CheckFear(CreatureStack* source) {
    CreatureStack* own = stack();
    if (!source || source->isDead || !own || own->isDead || !Adjacent(own, source)) return;
    // The comparison runs the opposite way to the one in CheckEvasion: at 0.7, a draw of 0.6 keeps
    // the stack calm and a draw of 0.7 goes on to the fear rule.
    if (engine::Random::Value() < fearProbability) return;
    IBattleScene* battle = BattleSeam::current();
    // scared_ is set only after ApplyFear succeeds, so a refused fear leaves no order to defend
    // behind.
    if (!battle || !battle->ApplyFear(own, source)) return;
    scared_ = true;
    // Read after ApplyFear, so the indicator goes to the tile the stack stands on once the fear
    // has been applied.
    FieldTile* at = own->tile();
    if (!at || fearIndicator.empty()) return;
    engine::Object* copy = engine::Engine::current().Instantiate(fearIndicator, at->transform().position());
    ITileIndicator* indicator = copy ? copy->GetComponent<ITileIndicator>() : nullptr;
    const Creature* c = own->creature();
    if (indicator) at->AddIndicator(indicator, c ? c->visualHeight : 0);
}

void TimidFeature::OnNextCreatureTurn(CreatureStack* next) {
    CreatureStack* own = stack();
    // The order to defend is left in the stack's script data under DefendOnceKey; nothing here
    // carries it out.
    if (scared_ && own && next == own) own->scriptData()[DefendOnceKey] = Utilities::DummyValue;
    scared_ = false;
}

}  // namespace Kestrava
