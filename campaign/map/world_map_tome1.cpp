/*
 * Sends both of the map's hooks to one tutorial step, taken from the story script; a missing
 * script or one of another type gives an empty routine.
 */
#include "campaign/map/world_map_tome1.h"

#include "campaign/map/node_event.h"
#include "campaign/story/tome1_world_map_script.h"

namespace Kestrava::Tome1 {

engine::Routine WorldMap::OnAfterFireEvent(NodeEvent& /*event*/) { return ItemsTutorialStep(); }

engine::Routine WorldMap::OnAfterNotifyEvents() { return ItemsTutorialStep(); }

engine::Routine WorldMap::ItemsTutorialStep() {
    auto* story = dynamic_cast<WorldMapScript*>(script.get());
    return story ? story->ItemsTutorialMapStep() : engine::Routine{};
}

}  // namespace Kestrava::Tome1
