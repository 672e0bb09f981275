// The demo exchange.
#include "examples/exchange_demo.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "examples/volley_demo.h"
#include "model/animation/animation_sequence.h"
#include "model/board/board.h"
#include "model/board/creature_hit_animations.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/effects/creature_stack_effect.h"

namespace Kestrava::Examples {
namespace {

// Scene files give tiles as floats. Rounding to the nearest integer turns 1.9999 into 2, where a
// plain cast would give 1.
VoTech::IntVector2 ExchangeIndex(engine::Vec2 v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

// A missing stack, creature or metadata gives the word "stack", so the log lines can call this
// without checks of their own.
std::string KindOf(const Kestrava::CreatureStack* stack) {
    const Kestrava::Creature* c = stack ? stack->creature() : nullptr;
    const Kestrava::GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    return kind ? kind->className : std::string("stack");
}

// The fill fraction of a top creature with these hit points.
float Fraction(Kestrava::CreatureStack* stack, std::int32_t hitPoints) {
    // A maximum of zero or less gives an empty bar instead of a division by zero; 30 of 40 hit
    // points give 0.75.
    const std::int32_t maximum = stack->GetEffectiveAttributes().maxHitPoints;
    return maximum > 0 ? static_cast<float>(hitPoints) / static_cast<float>(maximum) : 0.0f;
}

}  // namespace

void DemoExchange::Fields(engine::FieldSet& f) {
    // The scene key "field" fills the member `board`, since the name field() is taken by the
    // battle's accessor.
    f("field", board)("left", left)("right", right)("leftKind", leftKind)("rightKind", rightKind);
    f("leftTile", leftTile)("rightTile", rightTile)("leftCount", leftCount)("rightCount", rightCount);
    f("leftDamage", leftDamage)("rightDamage", rightDamage)("rounds", rounds)("pause", pause);
    f("badge", badge)("hitBar", hitBar)("countChange", countChange)("leftEffect", leftEffect)("rightEffect",
                                                                                              rightEffect);
}

void DemoExchange::Start() {
    Kestrava::Field* field = board.get();
    if (!field || !left || !right) {
        engine::Log::Error("the demo exchange needs its board and its two stacks");
        return;
    }
    // Binds before the stacks are placed and initialised, so this component is already the running
    // battle by then. The connection is a member because the routine needs the binding long after
    // Start returns.
    binding_ = Kestrava::BattleSeam::Bind(*this);
    auto* leftSide = object()->AddComponent<DemoSide>();
    auto* rightSide = object()->AddComponent<DemoSide>();
    rightSide->side_ = 1;
    field->AssignStackToTile(left.get(), field->GetTileAtIndex(ExchangeIndex(leftTile)));
    field->AssignStackToTile(right.get(), field->GetTileAtIndex(ExchangeIndex(rightTile)));
    // An index off the board shows up here, as a stack left without a tile; the assignments above
    // are not checked one by one.
    if (!left->tile() || !right->tile()) {
        engine::Log::Error("the demo exchange's tiles are not on the board");
        return;
    }
    // Both creatures must exist before the stacks are initialised below. If the left one fails,
    // the right one is not tried and no exchange starts.
    if (!MakeCreature(*left, leftKind) || !MakeCreature(*right, rightKind)) return;
    left->count = leftCount;
    right->count = rightCount;
    left->showHealthBar = right->showHealthBar = true;
    left->Initialize(leftSide);
    right->Initialize(rightSide);
    // The left side puts both: a blessing on its own stack, a curse on the other.
    for (auto [stack, builder] : {std::pair{left.get(), leftEffect.get()}, std::pair{right.get(), rightEffect.get()}})
        if (Kestrava::CreatureStackEffect* effect = builder ? AddEffect(builder, leftSide, stack, 1) : nullptr)
            engine::Log::Info("exchange: " + KindOf(stack) + " is under " + effect->id());
    StartRoutine(Exchange(), "Exchange");
}

// Success is judged by the stack, not just by the new body: a template that instantiates but
// leaves the stack without a creature fails too.
bool DemoExchange::MakeCreature(Kestrava::CreatureStack& stack, const std::string& kind) {
    const engine::Object* body =
        engine::Engine::current().Instantiate(kind, stack.transform().position(), stack.object());
    if (!body || !stack.creature()) {
        engine::Log::Error("the demo exchange has no creature " + kind);
        return false;
    }
    return true;
}

engine::Routine DemoExchange::Exchange() {
    // The loop counts in the member because currentRound() reports it to the stacks while blows
    // are dealt. After three full rounds it stands at 4; after a death it stays at the round of
    // the last blow.
    for (round_ = 1; round_ <= rounds; ++round_) {
        left->NewTurn();
        right->NewTurn();
        // The sides take turns to strike first.
        Kestrava::CreatureStack* first = round_ % 2 == 1 ? left.get() : right.get();
        Kestrava::CreatureStack* second = first == left.get() ? right.get() : left.get();
        // Round 1 runs left then right, round 2 right then left, so over two full rounds each side
        // opens once.
        for (Kestrava::CreatureStack* attacker : {first, second}) {
            Kestrava::CreatureStack* defender = attacker == left.get() ? right.get() : left.get();
            // Tested before every blow, so a stack felled by the first strike does not hit back.
            // This break leaves only the inner loop; the test after it ends the rounds.
            if (attacker->isDead || defender->isDead) break;
            co_yield engine::WaitSeconds{pause};
            // Yields the blow's own routine, so the next pause starts only when that blow's
            // animations are over.
            co_yield Blow(attacker, defender, attacker == left.get() ? leftDamage : rightDamage);
        }
        if (left->isDead || right->isDead) break;
    }
    engine::Log::Info("exchange: done");
}

engine::Routine DemoExchange::Blow(Kestrava::CreatureStack* attacker, Kestrava::CreatureStack* defender,
                                   const Kestrava::ActionDamage& damage) {
    // Raised before the damage is dealt, so that actionNumber() already names this blow while the
    // stacks work it out.
    ++action_;
    // Read before the damage, which lowers the count; the log line needs both values.
    const int before = defender->count;
    Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
    // The stacks' damage rules call back into ShowDamage or ShowDamageAndDead, which put their
    // animations into this sequence. The counts change here at once, so the line below is logged
    // before the animations run.
    const int dealt = defender->TakeActionDamage(attacker, nullptr, damage, 1, sequence);
    engine::Log::Info("exchange: round " + std::to_string(round_) + ": " + KindOf(attacker) + " hits " +
                      KindOf(defender) + " for " + std::to_string(dealt) + ": " + std::to_string(before) + " -> " +
                      std::to_string(defender->count) + " creatures, top " + std::to_string(defender->hitPoints));
    co_yield sequence->Run();
    // Pairs with Acquire and has to wait until the run is over; the sequence must not be used
    // afterwards.
    sequence->Release();
}

// An empty template, a failed instantiation or a copy without the hit animation just means no bar
// is shown; the damage itself stands.
void DemoExchange::PlayHitBar(Kestrava::CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints,
                              bool critical, Kestrava::AnimationSequence* sequence) {
    engine::Object* copy = hitBar.empty() ? nullptr : engine::Engine::current().Instantiate(hitBar, {0, 0, 0});
    auto* animation = copy ? copy->GetComponent<Kestrava::CreatureHitAnimation>() : nullptr;
    if (!animation) return;
    animation->Configure(stack, Fraction(stack, oldHitPoints), Fraction(stack, newHitPoints), critical);
    if (sequence) sequence->Play(animation);
}

void DemoExchange::ShowDamage(Kestrava::CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints,
                              bool critical, Kestrava::AnimationSequence* sequence) {
    PlayHitBar(stack, oldHitPoints, newHitPoints, critical, sequence);
}

void DemoExchange::ShowDamageAndDead(Kestrava::CreatureStack* stack, std::int32_t oldHitPoints,
                                     std::int32_t newHitPoints, std::int32_t oldCount, std::int32_t newCount,
                                     bool critical, Kestrava::AnimationSequence* sequence) {
    // The bar is handed to the sequence ahead of the count change, and a missing count template
    // does not keep the bar from showing.
    PlayHitBar(stack, oldHitPoints, newHitPoints, critical, sequence);
    engine::Object* copy =
        countChange.empty() ? nullptr : engine::Engine::current().Instantiate(countChange, {0, 0, 0});
    auto* animation = copy ? copy->GetComponent<Kestrava::CreatureCountAnimation>() : nullptr;
    if (!animation) return;
    animation->Configure(stack, oldCount, newCount);
    if (sequence) sequence->Play(animation);
}

// Only logs the death. Exchange finds it out for itself through isDead.
void DemoExchange::SetCreatureDead(Kestrava::CreatureStack* stack) {
    engine::Log::Info("exchange: " + KindOf(stack) + " falls");
}

void RegisterExchangeDemo() {
    engine::ComponentRegistry::Register<DemoExchange>("DemoExchange");
    // RegisterComponents calls this one as well, so it runs twice and has to stay harmless when
    // repeated.
    RegisterVolleyDemo();
    Kestrava::RegisterBoardComponents();
}

}  // namespace Kestrava::Examples
