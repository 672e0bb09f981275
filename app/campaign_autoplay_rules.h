// The unattended campaign's choices as plain values: where the hero goes next on the map and which of his
// stacks go into battle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Kestrava::App {

// A node of the map as the unattended player weighs it, in the order the story opened the nodes.
struct CampaignNodeView {
    bool due = false;         // never stood on since it opened, or an event of the story still waits there
    bool reachable = false;   // a route leads there from the hero's node (his own node is not reachable)
    bool shopNeeded = false;  // its shop sells troops the army can take and the hero can pay for
    bool shopTried = false;   // its shop was visited since the last battle
    std::int32_t steps = 0;   // the route's length in nodes
};

// The node to walk to: a shop the army needs within `shopSteps` nodes, not visited since the last battle,
// comes first; else the first due node that can be reached; else the first reachable shop the army needs
// and that was not visited since the last battle; none when there is nowhere to go.
std::optional<std::size_t> NextCampaignNode(std::span<const CampaignNodeView> nodes, std::int32_t shopSteps);

// An owned stack: its stars in the army slots and its power with what the hero may lead of it.
struct CampaignStack {
    std::int32_t stars = 1;
    float power = 0;
};

// The stacks to field, in the order given: the strongest first, each while a slot is free and the stars stay
// within the budget; stacks of no power stay out.
std::vector<std::size_t> ChooseCampaignArmy(std::span<const CampaignStack> stacks, std::int32_t slots,
                                            std::int32_t maxStars);

}  // namespace Kestrava::App
