// Cutting a batch at its texture's edges: every piece has coordinates in 0..1, and the software renderer draws
// the cut batch as it draws the batch itself.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/software_rasterizer.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_cells.h"
#include "tests/engine/graphics/picture_difference.h"

namespace {

using engine::ScreenVertex;

struct CellCase {
    const char* name;
    engine::WrapMode wrap;
    float u0, v0, u1, v1;  // the coordinates at the quad's upper left and lower right corners
};

class TextureCellsTest : public ::testing::TestWithParam<CellCase> {
protected:
    void SetUp() override {
        texture_ = engine::Texture::Create(5, 3, "cells");
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                texture_->SetPixel(x, y,
                                   {static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(120 * y), 90, 255});
        texture_->Apply();
    }
    engine::Engine engine_;
    engine::Texture* texture_ = nullptr;
};

// A quad over most of a 64 × 48 picture, slightly turned so that the cuts cross it at a slant.
engine::DrawBatch Quad(engine::Texture* texture, const CellCase& c) {
    engine::DrawBatch batch;
    batch.texture = texture;
    engine::Color32 white{255, 255, 255, 255};
    batch.vertices = {
        {4, 6, c.u0, c.v0, white}, {58, 3, c.u1, c.v0, white}, {61, 44, c.u1, c.v1, white}, {2, 42, c.u0, c.v1, white}};
    batch.indices = {0, 1, 2, 0, 2, 3};
    return batch;
}

engine::Image Draw(const engine::DrawBatch& batch) {
    engine::Image image(64, 48);
    engine::RasterizeBatch(image, batch);
    return image;
}

TEST_P(TextureCellsTest, TheCutBatchHasCoordinatesInOneCopyAndLooksTheSame) {
    const CellCase& c = GetParam();
    texture_->SetWrapMode(c.wrap);
    const engine::DrawBatch batch = Quad(texture_, c);
    ASSERT_FALSE(engine::BatchFitsOneCopy(batch, true));
    engine::DrawBatch cut;
    cut.texture = texture_;
    engine::CutIntoCopies(batch, c.wrap, cut.vertices, cut.indices);
    ASSERT_FALSE(cut.indices.empty());
    for (const ScreenVertex& v : cut.vertices) {
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
    EXPECT_TRUE(engine::BatchFitsOneCopy(cut, true));
    // The pieces drawn with the texture clamped (as a renderer that takes 0..1 does) give the batch's picture.
    const engine::Image whole = Draw(batch);
    texture_->SetWrapMode(engine::WrapMode::Clamp);
    graphicstest::ExpectSamePicture(Draw(cut), whole, ::testing::TempDir(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextureCellsTest,
                         ::testing::Values(CellCase{"tiled", engine::WrapMode::Repeat, 0.37f, 0, 3.37f, 2},
                                           CellCase{"behind", engine::WrapMode::Repeat, -1.6f, -0.4f, 0.3f, 0.9f},
                                           CellCase{"clamped", engine::WrapMode::Clamp, -0.5f, -0.5f, 1.5f, 1.5f}),
                         [](const ::testing::TestParamInfo<CellCase>& param) { return std::string(param.param.name); });

// A copy is only cut when it must be; triangles the software renderer would skip are dropped.
TEST(TextureCells, BadTrianglesAreDroppedAndFittingBatchesLeftAlone) {
    engine::Engine e;
    engine::DrawBatch batch;
    engine::Color32 white{255, 255, 255, 255};
    batch.vertices = {{0, 0, 0, 0, white}, {10, 0, 1, 0, white}, {10, 10, 1, 1, white}};
    batch.indices = {0, 1, 2};
    EXPECT_TRUE(engine::BatchFitsOneCopy(batch, true));
    batch.indices = {0, 1, 3};
    EXPECT_FALSE(engine::BatchFitsOneCopy(batch, true));
    batch.indices = {0, 1, 2, 0, 1, 3, 0, -1, 2};
    std::vector<ScreenVertex> vertices;
    std::vector<int> indices;
    engine::CutIntoCopies(batch, engine::WrapMode::Repeat, vertices, indices);
    EXPECT_EQ(indices.size(), 3u);
    batch.indices = {0, 1, 2};
    batch.vertices[1].x = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(engine::BatchFitsOneCopy(batch, false));
    engine::CutIntoCopies(batch, std::nullopt, vertices, indices);
    EXPECT_TRUE(indices.empty());
    // Untextured, coordinates do not matter: only the triangles are sorted out.
    batch.vertices[1].x = 10;
    batch.vertices[1].u = 7;
    EXPECT_TRUE(engine::BatchFitsOneCopy(batch, false));
}

}  // namespace
