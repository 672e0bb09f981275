/*
 * Runs a fork from the player's tap to the closing of the ways not taken. Fire stores the index of
 * the tapped branch, and ShowEffect reads it to tell the chosen branch from the others, so the
 * index must stay set until the effect has shown. `effectShown_` lets both the hook and Fire call
 * ShowEffect while only the first call of a firing acts.
 */
#include "campaign/events/fork_event.h"

#include "campaign/events/event_hooks.h"
#include "campaign/map/map_firing.h"
#include "campaign/map/node.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/world_map.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Kestrava {

void ForkEvent::Fields(engine::FieldSet& f) {
    NodeEvent::Fields(f);
    f("nodes", nodes)("onSelect", onSelect);
}

// The base class is told active only when both flags hold, in whichever order they arrive: active
// without the hero passes false, and the hero's arrival then passes true.
void ForkEvent::SetActive(bool active) {
    active_ = active;
    visible_ = active && hasHero_;
    NodeEvent::SetActive(visible_);
}

void ForkEvent::SetHasHero(bool hasHero) {
    hasHero_ = hasHero;
    visible_ = hasHero && active_;
    NodeEvent::SetActive(visible_);
}

engine::Routine ForkEvent::Fire() {
    const engine::Ref<ForkEvent> self(this);
    selectedIndex_ = -1;
    // Taps on other nodes are passed over; a fork without branches goes on after the first tap.
    while (true) {
        co_yield WorldMap::WaitForNodeTap;
        ForkEvent* e = self.get();
        if (!e) co_return;
        const WorldMap* map = WorldMap::current();
        const Node* tapped = map ? map->tappedNode() : nullptr;
        for (std::size_t i = 0; i < e->nodes.size() && tapped; ++i)
            if (e->nodes[i].node.get() == tapped) {
                // When two branches share a node, the first one listed wins.
                e->selectedIndex_ = static_cast<int>(i);
                break;
            }
        if (e->selectedIndex_ >= 0 || e->nodes.empty()) break;
    }
    SetEnabled(false);
    // Both flags are reset before the hook starts, because its first step runs inside RunHook and
    // may already set `showEffectManual` or call ShowEffect.
    effectShown_ = false;
    showEffectManual = false;
    if (selectedIndex_ >= 0)
        if (const Node* way = nodes[static_cast<std::size_t>(selectedIndex_)].node.get())
            engine::Log::Info("map: " + object()->name() + " takes the way to " + way->object()->name());
    const engine::WaitHandle hook = RunHook(onSelect, *this);
    if (!showEffectManual) ShowEffect();
    if (!hook.null()) co_yield hook;
    ForkEvent* e = self.get();
    if (!e) co_return;
    // Catches a manual hook that ended without showing the choice; otherwise this call does
    // nothing.
    e->ShowEffect();
    e->selectedIndex_ = -1;
}

void ForkEvent::ShowEffect() {
    if (effectShown_) return;
    effectShown_ = true;
    WorldMap* map = WorldMap::current();
    Node* chosen = nullptr;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ForkEventNode& branch = nodes[i];
        if (static_cast<int>(i) == selectedIndex_) {
            chosen = branch.node.get();
            continue;
        }
        if (Node* n = branch.node.get()) n->SetEnabled(false);
        if (VisualScript* visual = branch.visual.get()) visual->SetScriptEnabled(true);
    }
    if (map) {
        // The map is only given the target here; this routine does not start the walk itself.
        if (!nodes.empty()) map->SetGotoNode(chosen);
        map->Refresh();
    }
}

}  // namespace Kestrava
