// A fresh game engine with the first campaign's components, a 1366 × 768 screen, a save in a folder of its own,
// and helpers to load the developer map scene (the first campaign's map with its walk) or the map's template
// alone.
#pragma once

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "campaign/map/map_scene_graph.h"
#include "campaign/map/map_walk_driver.h"
#include "engine/core/engine.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"

namespace campaigntest {

// The developer map scene with the controller in place of its walk and a story script without routines
// (`scriptType` names another kind of script).
inline nlohmann::json ControllerScene(const std::string& scriptType = "MapStoryScript") {
    std::ifstream in(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/b1_worldmap_walk.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json scene = nlohmann::json::parse(text.str());
    for (nlohmann::json& o : scene["objects"]) {
        if (!o.contains("components")) continue;
        for (nlohmann::json& c : o["components"])
            if (c["type"] == "MapWalkDriver") {
                c["type"] = "WorldMap";
                c.erase("openAllNodes");
                c.erase("backScene");
                c["rewardPopupPrototype"] = "RewardPopup";
                c["infoPopupPrototype"] = "Popups/InfoPopup";
                c["script"] = {{"ref", o["name"]}};
                o["components"].push_back({{"type", scriptType}});
                break;
            }
    }
    return scene;
}

class MapTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        Kestrava::GameData::SaveManager::current()->UseStorage(
            std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        Kestrava::GameData::Save::Reload();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
    }

    // The developer map scene, started: its walk, or null.
    Kestrava::MapWalkDriver* OpenWalkScene() {
        EXPECT_TRUE(eng().LoadScene("b1_worldmap_walk"));
        Frames(2);
        return eng().FindComponent<Kestrava::MapWalkDriver>();
    }
    // The map's template alone, awake: its nodes' container.
    engine::Object* MapNodes() {
        LoadPlainScene();
        engine::Object* map = eng().Instantiate("Tome 1/WorldMap/Map", engine::Vec3{0, 0, 0});
        return map ? map->Find("Nodes") : nullptr;
    }

    platformtest::TempFolder folder_;
};

}  // namespace campaigntest
