// What a map scene must hold before its controller may start: the start node, the hero, the view, the story script, the
// nodes' container and the templates of its windows. A scene that lacks any of them is refused as it loads, with the
// list of what is missing.
#pragma once

#include <string>
#include <vector>

namespace Kestrava {

struct MapSceneParts {
    bool nodesContainer = false;
    bool startNode = false;
    bool hero = false;
    bool view = false;
    bool storyScript = false;
    bool rewardPopup = false;
    bool infoPopup = false;
};

// The names of the missing parts, in the order above; empty when nothing is missing.
std::vector<std::string> MissingMapParts(const MapSceneParts& parts);
// "the hero, the view" for a list of two.
std::string JoinParts(const std::vector<std::string>& parts);

}  // namespace Kestrava
