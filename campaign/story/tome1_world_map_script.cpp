/*
 * Ties the story table to the map's script of the first campaign. The constructor registers a
 * handler under each row's name, which plays that row through PlayStory, and two shop handlers
 * that open further nodes. The items tutorial is kept here too, so that the map and its windows
 * share one object and its progress.
 */
#include "campaign/story/tome1_world_map_script.h"

#include <string>

#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/story/story_runner.h"
#include "campaign/story/story_stage.h"
#include "campaign/story/story_table.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "render/buttons/vo_sprite_button.h"

namespace Kestrava::Tome1 {

// The handlers keep `this` and a pointer to the row, so the rows must stay in place as long as the
// script lives. A row that takes its event is registered with a NodeEvent parameter; the others
// pass null to PlayStory.
WorldMapScript::WorldMapScript() {
    for (const StoryRoutine* row : AllStoryRoutines()) {
        if (row->takesEvent)
            Add(std::string(row->name), std::function<engine::Routine(NodeEvent*)>(
                                            [this, row](NodeEvent* e) { return PlayStory(*this, *row, e); }));
        else
            Add(std::string(row->name),
                std::function<engine::Routine()>([this, row] { return PlayStory(*this, *row, nullptr); }));
    }
    AddHandler(std::string(ArchersBoughtHandler), [this](ShopItem*) { EnableNodes({"6"}); });
    AddHandler(std::string(EquipBoughtHandler), [this](ShopItem*) { EnableNodes({"6_4", "6_5", "7"}); });
}

void WorldMapScript::Fields(engine::FieldSet& f) {
    Kestrava::WorldMapScript::Fields(f);
    f("tutorialMessageArrowPrototype", tutorialMessageArrowPrototype);
}

// Made at first use because the arrow template is not yet filled in when the constructor runs; it
// comes through Fields.
ItemsTutorial& WorldMapScript::itemsTutorial() {
    if (!itemsTutorial_) itemsTutorial_ = std::make_unique<ItemsTutorial>(tutorialMessageArrowPrototype);
    return *itemsTutorial_;
}

engine::Routine WorldMapScript::ItemsTutorialMapStep() {
    Kestrava::WorldMap* m = map.get();
    if (!m) return {};
    // The callbacks may be called after the map is gone, so they hold a checked handle and test it
    // each time instead of keeping the raw pointer.
    const engine::Ref<Kestrava::WorldMap> at(m);
    return itemsTutorial().MapStep(
        m->heroMenuButton.get(),
        [at](bool on) {
            if (at) at->EnableMapControls(on);
        },
        [at] {
            if (!at || at->heroPopupPrototype.empty()) return;
            if (engine::Object* window = engine::Engine::current().Instantiate(at->heroPopupPrototype, {0, 0, 20}))
                window->SetActive(true);
        });
}

// A name the map does not have is logged, and the remaining nodes are still opened.
void WorldMapScript::EnableNodes(std::initializer_list<std::string_view> nodes) {
    for (std::string_view node : nodes)
        if (!stage().SetNodeEnabled(std::string(node), true))
            engine::Log::Warning("story: the map has no node " + std::string(node) + " to open");
}

}  // namespace Kestrava::Tome1
