// Draw lists only when asked for: a headless renderer that builds no draw lists in the frames nobody looks at
// gives the same picture, the same answers to "was it seen" and the same text layout as one that builds them in
// every frame; and a mesh renderer follows its object's mesh source as components come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/text_mesh.h"
#include "tests/engine/graphics/graphics_fixture.h"

namespace graphicstest {
namespace {

// What one run of the scene shows and answers, frame by frame.
struct Played {
    std::vector<std::vector<bool>> seen;  // per frame, per renderer: isVisible after the frame
    std::vector<int> glyphs;              // per frame: the text's glyph quads
    engine::Image picture;                // the last frame's screenshot
    std::size_t passes = 0;               // draw lists of the last frame
};

class DrawListsTest : public GraphicsTest {
protected:
    // A camera that sees layer 0, two quads (one on a layer no camera sees), sparks and a text that changes.
    Played Play(engine::DrawLists drawLists) {
        renderer_.reset();
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{64, 48}, drawLists);
        engine::Resources::Override("Fonts/TestSans+20", R"({"file": "DejaVuSans.ttf", "size": 20})");
        MakeCamera()->SetCullingMask(engine::LayerBit(0));
        std::vector<engine::Renderer*> renderers;
        renderers.push_back(MakeQuad("seen", {-10, 0, 0}, 8, {255, 0, 0, 255})->GetComponent<engine::MeshRenderer>());
        engine::Object* unseen = MakeQuad("unseen", {10, 0, 0}, 8, {0, 255, 0, 255});
        unseen->SetLayer(4);
        renderers.push_back(unseen->GetComponent<engine::MeshRenderer>());
        engine::Object* sparks = engine::Object::Create("sparks");
        auto* system = sparks->AddComponent<engine::ParticleSystem>();
        system->burstCount = 3;
        system->emissionRate = 0;
        system->loop = false;
        system->duration = 0.05f;
        system->startLifetime = 0.05f;
        system->randomSeed = 4;
        renderers.push_back(system);
        engine::Object* label = engine::Object::Create("label");
        label->transform().SetLocalPosition({0, 10, 0});
        auto* text = label->AddComponent<engine::TextMesh>();
        text->SetFont(engine::Font::Load("Fonts/TestSans+20"));
        text->SetCharacterSize(0.3f);
        renderers.push_back(label->GetComponent<engine::MeshRenderer>());

        Played run;
        const std::vector<std::string> words = {"a", "ab", "", "Zy", "xyz!", "W", "", "q"};
        for (std::size_t frame = 0; frame < words.size(); ++frame) {
            text->SetText(words[frame]);
            if (frame == 5) unseen->SetLayer(0);
            Frames(1);
            std::vector<bool> seen;
            for (engine::Renderer* r : renderers) seen.push_back(r->isVisible());
            run.seen.push_back(seen);
            run.glyphs.push_back(text->glyphCount());
        }
        run.picture = renderer_->Screenshot();
        run.passes = renderer_->lastFrame().passes.size();
        engine::Resources::ClearOverrides();
        return run;
    }
};

TEST_F(DrawListsTest, FramesWithoutDrawListsShowAndAnswerAsDrawnOnes) {
    const Played drawn = Play(engine::DrawLists::EveryFrame);
    // A new engine for the second run, as a new program would have.
    renderer_.reset();
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    const Played asked = Play(engine::DrawLists::WhenAsked);

    EXPECT_EQ(asked.seen, drawn.seen);
    EXPECT_EQ(asked.glyphs, drawn.glyphs);
    ASSERT_EQ(asked.passes, 1u);
    ASSERT_EQ(asked.picture.width, drawn.picture.width);
    EXPECT_EQ(asked.picture.rgba, drawn.picture.rgba);
    // The runs do tell things apart: the quad on the unseen layer is seen once moved, the sparks die out.
    EXPECT_EQ(drawn.seen.front(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(drawn.seen.back(), (std::vector<bool>{true, true, false, true}));
}

TEST_F(DrawListsTest, OnlyTheFrameThatIsAskedForIsBuilt) {
    renderer_.reset();
    renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{64, 48}, engine::DrawLists::WhenAsked);
    MakeCamera();
    MakeQuad("q", {0, 0, 0}, 8, {255, 255, 255, 255});
    Frames(3);
    const engine::RenderFrame& frame = renderer_->lastFrame();
    EXPECT_EQ(frame.frameCount, 3);
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0].items.size(), 1u);
    EXPECT_TRUE(Near(renderer_->Screenshot().At(32, 24), {255, 255, 255, 255}));
    // A frame with a listener is built as it ends, like a window's.
    int built = 0;
    renderer_->system().onFrame = [&built](const engine::RenderFrame&) { ++built; };
    Frames(2);
    EXPECT_EQ(built, 2);
}

TEST_F(GraphicsTest, AMeshRendererFollowsItsObjectsMeshSource) {
    MakeCamera();
    engine::Object* o = MakeQuad("q", {0, 0, 0}, 8, {255, 255, 255, 255});
    auto* renderer = o->GetComponent<engine::MeshRenderer>();
    auto* filter = o->GetComponent<engine::MeshFilter>();
    ASSERT_NE(renderer->renderMesh(), nullptr);
    EXPECT_EQ(renderer->renderMesh(), filter->mesh());
    // The mesh the filter is given now is the one drawn.
    engine::Mesh* other = engine::Mesh::Create("other");
    filter->SetMesh(other);
    EXPECT_EQ(renderer->renderMesh(), other);
    // A source being destroyed gives no mesh at once, before the end of the frame takes it away.
    engine::Destroy(filter);
    EXPECT_EQ(renderer->renderMesh(), nullptr);
    Frames(1);
    EXPECT_EQ(renderer->renderMesh(), nullptr);
    EXPECT_TRUE(renderer_->lastFrame().passes.at(0).items.empty());
    // A text added later is the new source.
    engine::Resources::Override("Fonts/TestSans+20", R"({"file": "DejaVuSans.ttf", "size": 20})");
    auto* text = o->AddComponent<engine::TextMesh>();
    text->SetFont(engine::Font::Load("Fonts/TestSans+20"));
    text->SetText("hi");
    EXPECT_EQ(renderer->renderMesh(), text->sourceMesh());
    EXPECT_TRUE(renderer->laysOutGlyphs());
    engine::Resources::ClearOverrides();
}

}  // namespace
}  // namespace graphicstest
