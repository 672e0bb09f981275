// The creature stack: its creature, effects, attributes, turns and life.
#include "model/board/creature_stack.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/run_context.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/stack_badge.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/data/quantity.h"

namespace Kestrava {

// Keeps one battle unit's state consistent while effects, controllers, turns and death change it.
// Other methods read attributes through GetEffectiveAttributes, which caches the creature's own
// values after the effects have acted on them and recomputes them once marked dirty; that same
// step can move the hit points. Control changes go from a request to ApplySideChange to
// SetEffectivePlayer, which moves the stack between the armies. Initialize has to run after the
// count is set and before the stack fights, as it fixes the starting count, owner, hit points and
// badge. The actor at the end borrows a stack's movement counter for an extra turn.
CreatureStack::CreatureStack() = default;

bool& CreatureStack::debugDamage() {
    static engine::RunScoped<bool> on;
    return on.get();
}
CreatureStack::~CreatureStack() = default;

void CreatureStack::Fields(engine::FieldSet& f) {
    f("creature", creatureObject_)("count", count)("indicationType", indicationType)("showHealthBar", showHealthBar)(
        "isDead", isDead);
}

engine::Object* CreatureStack::creatureObject() const {
    if (engine::Object* o = creatureObject_.get()) return o;
    return object() ? object()->child(0) : nullptr;
}

Creature* CreatureStack::creature() const {
    // A creature object that was set is searched on itself alone; the search through the children
    // below serves a stack that has none set.
    if (engine::Object* o = creatureObject_.get()) return o->GetComponent<Creature>();
    return object() ? object()->GetComponentInChildren<Creature>(true) : nullptr;
}

void CreatureStack::SetCreatureZ(float z) {
    if (engine::Object* o = creatureObject()) {
        engine::Vec3 p = o->transform().position();
        o->transform().SetPosition({p.x, p.y, z});
    }
}

bool CreatureStack::isCreatureVisible() const {
    if (const Creature* c = creature()) return c->isVisible();
    engine::Object* o = creatureObject();
    return o && o->activeSelf();
}

void CreatureStack::SetCreatureVisible(bool visible) {
    if (Creature* c = creature()) {
        c->SetVisible(visible);
        return;
    }
    if (engine::Object* o = creatureObject()) o->SetActive(visible);
}

IBattlePlayer* CreatureStack::player() const {
    if (IBattlePlayer* effective = effectivePlayer_.get()) return effective;
    return startPlayer_.get();
}

std::int32_t CreatureStack::initiative() { return GetEffectiveAttributes().initiative; }

std::int32_t CreatureStack::power() const {
    const Creature* c = creature();
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    return kind ? GameData::Quantity::Mul(count, kind->leadership) : 0;
}

std::int32_t CreatureStack::totalHitPoints() {
    using namespace GameData::Quantity;
    // The top creature is counted by its own hit points and the others as full: 5 creatures with a
    // maximum of 10 and 3 left on top give 3 + 10 × 4 = 43.
    return Add(hitPoints, Mul(GetEffectiveAttributes().maxHitPoints, Sub(count, 1)));
}

std::int32_t CreatureStack::GetActionPoints() {
    if (hasFinishedTurn) return 0;
    // An effect can lower the speed after points were spent, so the difference is held at 0: 4
    // spent and a speed cut to 3 gives 0, not -1.
    return std::max(0, GetEffectiveAttributes().effectiveSpeed() - actionPointsSpent);
}

std::map<std::string, std::any>& CreatureStack::perActionData() {
    IBattleScene* battle = BattleSeam::current();
    const std::int32_t number = battle ? battle->actionNumber() : 0;
    // Old data is dropped lazily, on the first access under a new action number. Outside a battle
    // the number stays 0, so the data then lasts from call to call. A caller that keeps the
    // returned reference into a later action may find it emptied.
    if (number != perActionDataNumber_) {
        perActionData_.clear();
        perActionDataNumber_ = number;
    }
    return perActionData_;
}

bool CreatureStack::HasPerActionData(const std::string& key) const {
    const IBattleScene* battle = BattleSeam::current();
    const std::int32_t number = battle ? battle->actionNumber() : 0;
    return number == perActionDataNumber_ && perActionData_.count(key) > 0;
}

// The returned reference points at the cache, so a later recomputation changes the values behind
// it. Code that needs both the old and the new attributes must copy them first.
const GameData::CreatureAttributes& CreatureStack::GetEffectiveAttributes() {
    if (attributes_ && !isDirty_) return *attributes_;
    const bool first = !attributes_;
    // Taken before the record is overwritten, because it needs the old maximum. It is zero or
    // negative for a top creature at or below its maximum: 7 of 10 gives -3.
    const std::int32_t loss = first ? 0 : hitPoints - attributes_->maxHitPoints;
    if (first) attributes_.emplace();
    // Starting again from the creature's own values keeps the effects from piling up on the
    // previous result.
    if (const Creature* c = creature()) attributes_->Assign(c->attributes);
    for (const auto& effect : effects) effect->Affect(*attributes_);
    // With a loss of -3, a new maximum of 15 gives 12 hit points, and a new maximum of 2 gives 1
    // instead of -1. Hit points already below 1 are left alone, so a recomputation cannot revive a
    // dead stack. The first computation has no old maximum to compare with and changes nothing.
    if (!first && hitPoints >= 1) hitPoints = std::max(1, attributes_->maxHitPoints + loss);
    isDirty_ = false;
    return *attributes_;
}

void CreatureStack::ApplyEffectsToAttributes(GameData::CreatureAttributes& attributes,
                                             CreatureStackEffectType types) const {
    for (const auto& effect : effects)
        if (SharesBit(effect->type(), types)) effect->Affect(attributes);
}

void CreatureStack::Initialize(IBattlePlayer* owner) {
    initialized = true;
    startCount = count;
    startPlayer_ = owner;
    specialsAIDelay = engine::Random::Range(0, 2);
    if (Creature* c = creature()) {
        c->Initialize(this);
        c->LookDefault();
        c->SetIdle();
        // The first computation of the attributes does not touch the hit points, so they are
        // filled here.
        hitPoints = GetEffectiveAttributes().maxHitPoints;
    }
    // Comes last because the new badge at once reads the count, the side and the hit points set
    // above.
    CreateIndication();
}

void CreatureStack::SetPosition(engine::Vec2 position) {
    engine::Transform& t = object()->transform();
    t.SetPosition({position.x, position.y, t.position().z});
    IBattleScene* battle = BattleSeam::current();
    const Field* field = battle ? battle->field() : nullptr;
    // Without a battle field the tile's own field gives the depth; with neither, the creature
    // keeps its z.
    if (!field && tile()) field = tile()->field.get();
    if (field) SetCreatureZ(field->GetZForY(position.y));
}

void CreatureStack::AddEffectToList(std::shared_ptr<CreatureStackEffect> effect) {
    if (!effect) return;
    effect->SetTarget(this);
    // New effects go to the end. That order decides how they act on the attributes, and
    // RefreshEffectIndication reads it backwards to start from the newest.
    effects.push_back(std::move(effect));
}

bool CreatureStack::RemoveEffectFromList(const CreatureStackEffect* effect) {
    auto it = std::find_if(effects.begin(), effects.end(), [&](const auto& e) { return e.get() == effect; });
    if (it == effects.end()) return false;
    std::shared_ptr<CreatureStackEffect> keep = *it;  // alive while the list changes
    effects.erase(it);
    return true;
}

// Turns a plain pointer into shared ownership, or gives null once the effect has left the list.
std::shared_ptr<CreatureStackEffect> CreatureStack::FindEffect(const CreatureStackEffect* effect) const {
    for (const auto& e : effects)
        if (e.get() == effect) return e;
    return nullptr;
}

void CreatureStack::StopVisual() {
    // The visual needs the cookie that its start returned, so it is stopped before either is
    // cleared.
    if (CreatureStackEffectVisual* visual = currentVisual_.get()) visual->StopVisualization(currentVisualCookie_, this);
    currentVisual_.reset();
    currentVisualCookie_.reset();
    currentVisualEffect_ = nullptr;
}

void CreatureStack::RefreshEffectIndication() {
    IndicationCombiner combined;
    // Goes from the newest effect to the oldest until the combiner takes no more.
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        if (!combined.Add((*it)->GetIndication())) break;
    effectIndication_ = combined.result();

    CreatureStackEffect* shown = nullptr;
    CreatureStackEffectVisual* visual = nullptr;
    // The newest effect that has a visual wins, and the older ones are not asked.
    for (auto it = effects.rbegin(); it != effects.rend() && !visual; ++it)
        if ((visual = (*it)->GetVisualization())) shown = it->get();
    if (IStackBadge* badge = indication.get()) badge->SetEffect(effectIndication_);
    // A visual that is already running for the same effect is left alone, so repeated refreshes do
    // not restart it. Both pointers are compared because two effects may return the same visual.
    if (shown == currentVisualEffect_ && visual == currentVisual_.get()) return;
    StopVisual();
    if (!visual) return;
    currentVisualEffect_ = shown;
    currentVisual_ = visual;
    currentVisualCookie_ = visual->StartVisualization(this);
}

void CreatureStack::SetEffectivePlayer(IBattlePlayer* controller) {
    // The owner is stored as null, so player() falls back to the start player and a return to the
    // owner has one form.
    if (controller == startPlayer_.get()) controller = nullptr;
    if (controller == effectivePlayer_.get()) return;
    // Must be read before effectivePlayer_ changes, or the old side would be lost.
    IBattlePlayer* previous = player();
    IBattlePlayer* next = controller ? controller : startPlayer_.get();
    if (previous && next && previous != next) {
        // The stack joins a list of the new side only when the old side reports having removed it
        // from the matching list. The two lists are handled apart, so a stack missing from the
        // alive army is not added to the other one.
        if (previous->RemoveFromArmy(this)) next->AddToArmy(this);
        if (previous->RemoveFromAliveArmy(this)) next->AddToAliveArmy(this);
    }
    effectivePlayer_ = controller;
    IStackBadge* badge = indication.get();
    if (badge && previous && next && previous->onRightSide() != next->onRightSide())
        badge->SetRightSide(next->onRightSide());
}

void CreatureStack::RequestEffectivePlayer(IBattlePlayer* controller) {
    requestedPlayer_ = controller;
    // A separate flag is needed because a null controller is a valid request, the return to the
    // owner. A second request before the change is made replaces the first.
    sideChangePending_ = true;
    if (IBattleScene* battle = BattleSeam::current()) {
        battle->OnSideChangeRequested(this);
    } else {
        ApplySideChange();
    }
}

void CreatureStack::ApplySideChange() {
    if (!sideChangePending_) return;
    // Cleared before the change, so a further call finds nothing pending and returns.
    sideChangePending_ = false;
    SetEffectivePlayer(requestedPlayer_.get());
    requestedPlayer_ = nullptr;
}

bool CreatureStack::Resurrect(std::int32_t newCount) {
    FieldTile* at = tile();
    // A tile another stack has entered since the death is not free: the raising fails.
    if (!isDead || !at || newCount < 1 || at->creature) return false;
    // ShowIndication below does nothing for a dead stack, so the flag has to fall before it.
    isDead = false;
    at->RemoveDeadCreature(this);
    IBattleScene* battle = BattleSeam::current();
    Field* field = battle ? battle->field() : at->field.get();
    if (field) {
        field->AssignStackToTile(this, at);
    } else {
        at->creature = this;
    }
    if (IBattlePlayer* side = player()) side->AddToAliveArmy(this);
    if (battle) battle->SetCreatureAlive(this);
    count = newCount;
    // Set outright, since the recomputation leaves hit points below 1 as they are. The badge
    // update that follows needs this value and the new count.
    hitPoints = GetEffectiveAttributes().maxHitPoints;
    if (Creature* c = creature()) {
        c->LookDefault();
        c->SetAlive();
    }
    UpdateIndication();
    ShowIndication();
    retaliated_ = 0;
    return true;
}

// The retaliation count is not part of this reset; NewTurn clears it.
void CreatureStack::ResetTurn() {
    hasFinishedTurn = false;
    isWaiting = false;
    actionPointsSpent = 0;
}

void CreatureStack::InitializeTurn() {
    if (Creature* c = creature()) c->InitializeTurn();
}

void CreatureStack::NextCreatureTurn(CreatureStack* next) {
    if (Creature* c = creature()) c->RunNextCreatureTurnScripts(next);
}

// Copies the donor's place in the line once and keeps no link to it, so later changes of the donor
// do not move this actor. Without a donor the values stay at zero and not waiting.
InstantCreatureActor::InstantCreatureActor(CreatureStack* stack, IBattleSceneActor* donor) : stack_(stack) {
    if (!donor) return;
    initiative_ = donor->initiative();
    order_ = donor->order();
    extraOrder_ = donor->extraOrder();
    isWaitingOrder_ = donor->isWaitingOrder();
}

bool InstantCreatureActor::expired() const {
    const CreatureStack* s = stack_.get();
    return !s || s->isDead;
}

// Must be paired with FinishTurn, which puts the saved number back. A stack with speed 5 that has
// spent 3 and not finished its turn has 5 points during the extra turn and 2 again afterwards.
void InstantCreatureActor::StartTurn() {
    if (CreatureStack* s = stack_.get()) {
        actionPointsSpent_ = s->actionPointsSpent;
        s->actionPointsSpent = 0;
    }
}

void InstantCreatureActor::FinishTurn() {
    if (CreatureStack* s = stack_.get()) s->actionPointsSpent = actionPointsSpent_;
}

}  // namespace Kestrava
