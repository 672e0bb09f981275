// A fresh game engine with the first campaign's components, a 1366 × 768 screen, a save in a folder of its own,
// and helpers to load the developer map scene (the first campaign's map with its walk) or the map's template
// alone.
#pragma once

#include <memory>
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

class MapTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        Kestrava::GameData::SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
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
