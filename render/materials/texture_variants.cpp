// Choosing a texture variant by platform tags.
#include "render/materials/texture_variants.h"

#include <algorithm>

#include "render/core/graphics_core.h"

namespace VoTech {
namespace {

// Scores the items in one pass by how many device tags each carries and returns the index of the
// winner. Items with an excluded tag drop out before scoring, while untagged ones skip that test
// and score 0.
bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

int ChooseTextureVariant(std::span<const VoTextureBundleItem> items, std::span<const std::string> platformTags,
                         std::span<const std::string> excludedTags) {
    int best = -1, chosen = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::vector<std::string>& tags = items[i].platformTags;
        int score = 0;
        if (!tags.empty()) {
            if (std::any_of(excludedTags.begin(), excludedTags.end(),
                            [&](const std::string& t) { return Contains(tags, t); }))
                continue;
            score = static_cast<int>(std::count_if(platformTags.begin(), platformTags.end(),
                                                   [&](const std::string& t) { return Contains(tags, t); }));
        }
        // Starting best at -1 lets an item scoring 0 win when nothing better exists. For device
        // tags "default" and "retina", items tagged "retina" and untagged score 1 and 0, so index
        // 0 is chosen.
        if (score > best || (score == best && VoGraphicsCore::AreDefaultTags(tags))) {
            chosen = static_cast<int>(i);
            best = score;
        }
    }
    return chosen;
}

}  // namespace VoTech
