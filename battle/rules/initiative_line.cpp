// The initiative line's order and its upkeep during a round.
#include "battle/rules/initiative_line.h"

#include <algorithm>
#include <utility>

namespace Kestrava {

// Ranks actors and keeps a list of entries in that ranking. Make fills the list from the armies,
// Place puts a single newcomer into a list already in order, and Append leaves its actor at the
// end until Update sorts again. An entry reads its actor through a live reference or keeps it by
// ownership. Owned actors that leave through Update or Remove move to removed_ and stay alive
// until Clear, which Make also calls.
std::int32_t CompareCreatureInitiative(IBattleSceneActor& a, IBattleSceneActor& b) {
    const bool aWaits = a.isWaitingOrder(), bWaits = b.isWaitingOrder();
    if (aWaits != bWaits) return aWaits ? 1 : -1;
    const std::int32_t ai = a.initiative(), bi = b.initiative();
    // Not waiting, 12 against 9 gives d = -3, so a acts first; when both wait, the same pair gives
    // d = 3 and a acts second.
    if (ai != bi) {
        // In 64 bits: the difference of two initiatives need not fit.
        const std::int64_t d = aWaits ? std::int64_t{ai} - bi : std::int64_t{bi} - ai;
        return d < 0 ? -1 : 1;
    }
    const float ao = a.order(), bo = b.order();
    if (ao != bo) {
        const bool aFirst = aWaits ? ao < bo : ao > bo;
        return aFirst ? -1 : 1;
    }
    const std::int32_t ae = a.extraOrder(), be = b.extraOrder();
    if (ae == 0 && be == 0) return 0;
    // Both set: the smaller first; only one set: the one that is set (and positive) first.
    const std::int64_t d = ae != 0 && be != 0 ? std::int64_t{ae} - be : std::int64_t{be} - ae;
    // For 3 against 5, d = -2 and a goes first; for 4 against 0, d = -4 and a goes first again.
    // Waiting does not reverse this rule.
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

InitiativeLine::Entry InitiativeLine::Kept(IBattleSceneActor* actor) {
    Entry e;
    e.actor = actor;
    e.alive = engine::Ref<IBattleSceneActor>(actor);
    return e;
}

InitiativeLine::Entry InitiativeLine::Owned(std::unique_ptr<IBattleSceneActor> actor) {
    Entry e;
    // The pointer is read before the move below empties actor. No live reference is set, so get()
    // falls back on this pointer, which owned keeps valid.
    e.actor = actor.get();
    e.owned = std::shared_ptr<IBattleSceneActor>(std::move(actor));
    return e;
}

void InitiativeLine::Make(const std::vector<const std::vector<CreatureStack*>*>& armies) {
    Clear();
    for (const std::vector<CreatureStack*>* army : armies) {
        if (!army) continue;
        for (CreatureStack* stack : *army) {
            if (!stack || stack->isDead) continue;
            stack->ResetTurn();
            entries_.push_back(Kept(stack));
        }
    }
    Sort();
}

void InitiativeLine::Update() {
    // Runs from the back so that an erase shifts only entries already checked.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        IBattleSceneActor* actor = entries_[i].get();
        if (actor && !actor->expired()) continue;
        if (entries_[i].owned) removed_.push_back(entries_[i].owned);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Sort();
}

void InitiativeLine::Sort() {
    const std::size_t n = entries_.size();
    if (n < 2) return;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        bool swapped = false;
        for (std::size_t j = n - 1; j-- > i;) {
            IBattleSceneActor* first = entries_[j].get();
            IBattleSceneActor* second = entries_[j + 1].get();
            // Only a strict result swaps, which keeps equal actors in their order. Initiatives 5,
            // 9, 7 become 9, 5, 7 in the first pass and 9, 7, 5 in the second.
            if (first && second && CompareCreatureInitiative(*second, *first) < 0) {
                std::swap(entries_[j], entries_[j + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

void InitiativeLine::Place(Entry entry, const CreatureStack* currentStack) {
    IBattleSceneActor* actor = entry.get();
    // An entry turned away here or below is dropped, and an owned actor is destroyed with it, so a
    // caller must not keep a raw pointer to it.
    if (!actor || entries_.empty()) return;
    IBattleSceneActor* head = front();
    if (head && head->actorType() == BattleSceneActorType::Creature && currentStack &&
        head == static_cast<const IBattleSceneActor*>(currentStack) && CompareCreatureInitiative(*head, *actor) > 0)
        return;
    auto after = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        IBattleSceneActor* other = e.get();
        return other && CompareCreatureInitiative(*other, *actor) > 0;
    });
    entries_.insert(after, std::move(entry));
}

void InitiativeLine::PlaceInLine(IBattleSceneActor* actor, const CreatureStack* currentStack) {
    Place(Kept(actor), currentStack);
}

void InitiativeLine::PlaceInLine(std::unique_ptr<IBattleSceneActor> actor, const CreatureStack* currentStack) {
    Place(Owned(std::move(actor)), currentStack);
}

void InitiativeLine::Append(IBattleSceneActor* actor) {
    if (actor) entries_.push_back(Kept(actor));
}

void InitiativeLine::Append(std::unique_ptr<IBattleSceneActor> actor) {
    if (actor) entries_.push_back(Owned(std::move(actor)));
}

bool InitiativeLine::Remove(const IBattleSceneActor* actor) {
    // Compares the stored pointer rather than get(), so the entry of a stack that is gone can
    // still be taken out by its old address.
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.actor == actor; });
    if (it == entries_.end()) return false;
    if (it->owned) removed_.push_back(it->owned);
    entries_.erase(it);
    return true;
}

void InitiativeLine::Clear() {
    entries_.clear();
    removed_.clear();
}

bool InitiativeLine::Contains(const IBattleSceneActor* actor) const {
    return actor && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.get() == actor; });
}

std::vector<IBattleSceneActor*> InitiativeLine::actors() const {
    std::vector<IBattleSceneActor*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        if (IBattleSceneActor* a = e.get()) out.push_back(a);
    return out;
}

}  // namespace Kestrava
