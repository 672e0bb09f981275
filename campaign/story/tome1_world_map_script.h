// The first campaign's story script: every row of the story table under its name, played by the one story
// runner, and the two handlers of the shop offers that open the map further ("ArchersBought" opens node "6",
// "EquipBought" the nodes "6_4", "6_5" and "7"; a node the map lacks is logged).
#pragma once

#include <string_view>

#include "campaign/story/world_map_script.h"

namespace Kestrava::Tome1 {

class WorldMapScript final : public Kestrava::WorldMapScript {
public:
    static constexpr std::string_view ArchersBoughtHandler = "ArchersBought";
    static constexpr std::string_view EquipBoughtHandler = "EquipBought";

    WorldMapScript();

private:
    void EnableNodes(std::initializer_list<std::string_view> nodes);
};

}  // namespace Kestrava::Tome1
