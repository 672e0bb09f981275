// MapResultStage: the developer scenes that start the map as a battle has just left it (`kestrava --scene
// b1_worldmap_defeat`), for trying how the map settles a result by hand and in program runs. As the scene
// wakes, before the map starts, it writes into the save: the difficulty and the run of lost battles, the nodes
// to open and the events to close, the hero on `node` come from `previous`, and `notification` stored for the
// event `event` of `node`, which the map then hands to that event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"

namespace Kestrava {

class MapResultStage final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;

    std::string node;
    std::string event;
    std::string previous;
    std::int32_t difficulty = 1;
    std::int32_t consecutiveLosses = 0;
    nlohmann::json notification;
    std::vector<std::string> openNodes;
    std::vector<std::string> closedEvents;
};

}  // namespace Kestrava
