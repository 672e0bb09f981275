// The first campaign's story script: every row of the story table under its name, played by the one story
// runner, and the two handlers of the shop offers that open the map further ("ArchersBought" opens node "6",
// "EquipBought" the nodes "6_4", "6_5" and "7"; a node the map lacks is logged). What the lessons teach comes
// from the story on the map (the map's events open each lesson's battle), not from the handlers. It holds the
// items tutorial, whose map step the map runs after it fired an event and after it delivered the battles' results.
#pragma once

#include <string_view>

#include <memory>

#include "campaign/story/items_tutorial.h"
#include "campaign/story/world_map_script.h"

namespace Kestrava::Tome1 {

class WorldMapScript final : public Kestrava::WorldMapScript {
public:
    static constexpr std::string_view ArchersBoughtHandler = "ArchersBought";
    static constexpr std::string_view EquipBoughtHandler = "EquipBought";

    WorldMapScript();

    void Fields(engine::FieldSet& f) override;

    ItemsTutorial& itemsTutorial();
    // The tutorial's map step: the arrow at the map's hero button when a new item waits; an empty routine
    // otherwise.
    engine::Routine ItemsTutorialMapStep();

    engine::Template tutorialMessageArrowPrototype;

private:
    void EnableNodes(std::initializer_list<std::string_view> nodes);

    std::unique_ptr<ItemsTutorial> itemsTutorial_;
};

}  // namespace Kestrava::Tome1
