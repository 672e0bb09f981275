/*
 * Two pure functions that keep no state and answer with indexes into the caller's list, so equal
 * candidates are settled by their order there.
 */
#include "app/campaign_autoplay_rules.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace Kestrava::App {

std::optional<std::size_t> NextCampaignNode(std::span<const CampaignNodeView> nodes, std::int32_t shopSteps) {
    const auto shop = [&](std::int32_t within) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const CampaignNodeView& n = nodes[i];
            if (n.reachable && n.shopNeeded && !n.shopTried && n.steps <= within) return i;
        }
        return std::nullopt;
    };
    // With shopSteps 2, a needed shop 3 steps off loses to a due node that can be reached, yet is
    // still chosen by the last search when no such node is left.
    if (auto near = shop(shopSteps)) return near;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].due && nodes[i].reachable) return i;
    return shop(std::numeric_limits<std::int32_t>::max());
}

std::vector<std::size_t> ChooseCampaignArmy(std::span<const CampaignStack> stacks, std::int32_t slots,
                                            std::int32_t maxStars) {
    std::vector<std::size_t> order(stacks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return stacks[a].power > stacks[b].power; });
    std::vector<std::size_t> chosen;
    std::int32_t stars = 0;
    for (const std::size_t i : order) {
        if (static_cast<std::int32_t>(chosen.size()) >= slots) break;
        // Skipping instead of stopping gives weaker stacks their chance at the stars left over:
        // with maxStars 5 and stars 3, 3, 2 in falling power, the first and third go.
        if (stacks[i].power <= 0 || stars + stacks[i].stars > maxStars) continue;
        stars += stacks[i].stars;
        chosen.push_back(i);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

}  // namespace Kestrava::App
