// ForkEvent: a parting of the ways. It shows only while it is its node's current event and the hero stands
// there. Firing waits until the player taps one of its branches' first nodes (a tap elsewhere is passed
// over), closes the fork, runs the `onSelect` hook and shows the choice: every other branch's node closes and
// its visual script comes on (showing the way closed), and the hero walks on to the chosen node once the fork
// has ended. A hook that sets `showEffectManual` in its first step shows the choice itself, when it calls
// ShowEffect; `selectedIndex` tells it which branch was chosen. A fork without branches only refreshes the map.
#pragma once

#include <string>
#include <vector>

#include "campaign/map/node_event.h"

namespace Kestrava {

class VisualScript;

// One way on from a fork: its first node, and the visual script that shows it closed (none: nothing shows).
struct ForkEventNode {
    void Fields(engine::FieldSet& f) { f("node", node)("visual", visual); }
    engine::Ref<Node> node;
    engine::Ref<VisualScript> visual;
};

class ForkEvent final : public NodeEvent {
public:
    void Fields(engine::FieldSet& f) override;
    bool isAutoActivated() const override { return true; }
    engine::Routine Fire() override;
    void SetActive(bool active) override;
    void SetHasHero(bool hasHero) override;
    std::string GetSpotSprite() const override { return "spot_common"; }

    // Closes the other branches and sends the hero on: once per firing.
    void ShowEffect();
    // The branch chosen, -1 while none is.
    int selectedIndex() const { return selectedIndex_; }
    // For the `onSelect` hook: set in its first step, the choice shows when the hook calls ShowEffect.
    bool showEffectManual = false;
    bool visible() const { return visible_; }

    std::vector<ForkEventNode> nodes;
    std::string onSelect;

private:
    bool active_ = false;
    bool hasHero_ = false;
    bool visible_ = false;
    bool effectShown_ = false;
    int selectedIndex_ = -1;
};

}  // namespace Kestrava
