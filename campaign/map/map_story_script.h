// MapStoryScript: the map's story script, a component of the map scene whose story routines are started by
// name (each registered with RegisterRoutine, taking the node event, shop offer or trigger name that starts it
// as its one argument, or none). The campaign's own script derives from it and registers its routines; the
// map sets `map` to itself as its start begins and runs the routines its events and start triggers name. This
// base holds no routines: a name it does not know is logged and runs nothing.
#pragma once

#include <any>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class WorldMap;

class MapStoryScript : public engine::Component {
public:
    // Starts the routine of that name with the argument; a finished handle (logged) when there is none, and
    // a finished handle without a word for an empty name.
    engine::WaitHandle Run(std::string_view name, const std::any& argument = {});

    engine::Ref<WorldMap> map;
};

}  // namespace Kestrava
