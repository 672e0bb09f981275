/*
 * Turns the flags of a MapSceneParts into the text of a refusal: MissingMapParts collects the
 * names of the parts whose flag is false, and JoinParts makes one line of them.
 */
#include "campaign/map/map_scene_check.h"

namespace Kestrava {

std::vector<std::string> MissingMapParts(const MapSceneParts& p) {
    std::vector<std::string> missing;
    // The table's order is the order of the result: with hero and view false the list is "the
    // hero", "the view".
    const std::pair<bool, const char*> parts[] = {{p.nodesContainer, "the nodes' container"},
                                                  {p.startNode, "a start node"},
                                                  {p.hero, "the hero"},
                                                  {p.view, "the view"},
                                                  {p.storyScript, "the story script"},
                                                  {p.rewardPopup, "the reward window's template"},
                                                  {p.infoPopup, "the information window's template"}};
    for (const auto& [present, name] : parts)
        if (!present) missing.emplace_back(name);
    return missing;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace Kestrava
