// The sea's and the water's layout values as a scene authors them (the defaults where it writes none), the
// sea's meshes reached through its mesh filters, and the water's lines.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "tests/ui/ui_fixture.h"
#include "ui/water_meshes.h"

namespace uitest {
namespace {

using VoTech::OceanMesh;
using VoTech::WaterMesh;

// Loads small scenes from inline JSON through the fixture's engine, then reads the components back
// and compares them with the authored numbers. Fields left out of the JSON are checked against
// their defaults. The sea test also sets meshes and follows them to the filters that hold them;
// the water test checks values computed from each line's two ends.
class WaterMeshesTest : public UiTest {};

TEST_F(WaterMeshesTest, TheSeaKeepsItsAuthoredValuesAndReachesItsMeshesThroughItsFilters) {
    // Sea leaves out maxDistance, stripCount, coreScale and extraTiles, so authored and default
    // values are checked on one component. Bare has neither a filter of its own nor a reference to
    // another.
    eng().LoadSceneNow("sea", nlohmann::json::parse(R"({"objects": [
        {"name": "Tiles", "components": [{"type": "MeshFilter"}]},
        {"name": "Sea", "components": [{"type": "MeshFilter"},
          {"type": "OceanMesh", "extraMeshFilter": {"ref": "Tiles"}, "minDistance": 0.2, "segmentCount": 16,
           "offset": [3, 4], "extraRect": [-2, -2, 4, 4]}]},
        {"name": "Bare", "components": [{"type": "OceanMesh"}]}]})"));
    auto* sea = eng().activeScene().FindRoot("Sea")->GetComponent<OceanMesh>();
    ASSERT_NE(sea, nullptr);
    EXPECT_FLOAT_EQ(sea->minDistance, 0.2f);
    EXPECT_FLOAT_EQ(sea->maxDistance, 0.4f);
    EXPECT_EQ(sea->segmentCount, 16);
    EXPECT_EQ(sea->stripCount, 5);
    EXPECT_EQ(sea->offset, (engine::Vec2{3, 4}));
    EXPECT_EQ(sea->coreScale, (engine::Vec2{1, 1}));
    EXPECT_EQ(sea->extraRect, (engine::Rect{-2, -2, 4, 4}));
    EXPECT_EQ(sea->extraTiles, (engine::Vec2{1, 1}));

    // The filter exists but holds no mesh yet, so null here means an empty filter, unlike Bare
    // below, which has none.
    EXPECT_EQ(sea->mesh(), nullptr);
    engine::Mesh* surface = engine::Mesh::Create("surface");
    engine::Mesh* tiles = engine::Mesh::Create("tiles");
    sea->SetMesh(surface);
    sea->SetExtraMesh(tiles);
    EXPECT_EQ(sea->mesh(), surface);
    // The surface lands in the filter on the sea's own object, the extra mesh in the one on Tiles
    // that the reference names.
    EXPECT_EQ(sea->object()->GetComponent<engine::MeshFilter>()->mesh(), surface);
    EXPECT_EQ(sea->extraMesh(), tiles);
    EXPECT_EQ(eng().activeScene().FindRoot("Tiles")->GetComponent<engine::MeshFilter>()->mesh(), tiles);

    // Without filters there is no mesh, and setting one changes nothing.
    auto* bare = eng().activeScene().FindRoot("Bare")->GetComponent<OceanMesh>();
    bare->SetMesh(surface);
    bare->SetExtraMesh(tiles);
    EXPECT_EQ(bare->mesh(), nullptr);
    EXPECT_EQ(bare->extraMesh(), nullptr);
    // Sea overrides these two, so their defaults can only be seen here.
    EXPECT_FLOAT_EQ(bare->minDistance, 0.17f);
    EXPECT_EQ(bare->extraRect, (engine::Rect{-1, -1, 2, 2}));
}

TEST_F(WaterMeshesTest, TheWaterKeepsItsLinesWithTheirCentresAndLengths) {
    eng().LoadSceneNow("water", nlohmann::json::parse(R"({"objects": [
        {"name": "Water", "components": [{"type": "WaterMesh", "uvFactor": 0.5, "uvShift": [0.25, 0],
          "lines": [{"a": [0, 0], "b": [6, 8], "blendFactor": 0.3, "density": 2},
                    {"a": [-1, 2], "b": [-1, 2]}]}]}]})"));
    auto* water = eng().activeScene().FindRoot("Water")->GetComponent<WaterMesh>();
    ASSERT_NE(water, nullptr);
    EXPECT_FLOAT_EQ(water->uvFactor, 0.5f);
    EXPECT_EQ(water->uvShift, (engine::Vec2{0.25f, 0}));
    // An assertion, because the indexing below needs both lines to exist.
    ASSERT_EQ(water->lines.size(), 2u);
    // The centre is the midpoint, (0 + 6) / 2 and (0 + 8) / 2; the length is the root of 36 + 64.
    EXPECT_EQ(water->lines[0].Center(), (engine::Vec2{3, 4}));
    EXPECT_FLOAT_EQ(water->lines[0].Length(), 10);
    EXPECT_FLOAT_EQ(water->lines[0].blendFactor, 0.3f);
    EXPECT_FLOAT_EQ(water->lines[0].density, 2);
    EXPECT_EQ(water->lines[1].Center(), (engine::Vec2{-1, 2}));
    EXPECT_FLOAT_EQ(water->lines[1].Length(), 0) << "a line of one point";
}

}  // namespace
}  // namespace uitest
