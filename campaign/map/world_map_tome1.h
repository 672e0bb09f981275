// The first campaign's map (`Kestrava.Tome1.WorldMap`): the world map with the items tutorial's map step after
// every fired event and after the battles' results were delivered, so a new item the hero was given is pointed
// at on the hero button as soon as the map has its controls back.
#pragma once

#include "campaign/map/world_map.h"

namespace Kestrava::Tome1 {

class WorldMapScript;

class WorldMap final : public Kestrava::WorldMap {
protected:
    engine::Routine OnAfterFireEvent(NodeEvent& event) override;
    engine::Routine OnAfterNotifyEvents() override;

private:
    // The tutorial's step, or none when the map's story script is not the first campaign's.
    engine::Routine ItemsTutorialStep();
};

}  // namespace Kestrava::Tome1
