// The engine-font text label: alignment, snapping to whole units, opacity, its own mesh filter and renderer,
// and rebuilding when its font's glyph texture is rebuilt.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/host_text_label.h"
#include "tests/render/render_fixture.h"

namespace {

using engine::TextAlignment;
using VoTech::VoHostTextLabel;

// Labels are built on real engine fonts, and their mesh, material and rebuild count are checked
// against the font's own glyph metrics. Make fills in a label's start values, which the first
// update turns into a mesh, so tests may still change them before calling Frames. Later calls such
// as SetText and SetOpacity take effect at once. Glyph reads the metrics from the shared font, so
// expected positions are computed and not written as fixed numbers.
class HostTextLabelTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Two separate fonts are served so that one glyph texture can grow while the other stays
        // as it is. The overrides must be in place before the font is loaded from its path.
        engine::Resources::Override("Fonts/TestHost", R"({"file": "DejaVuSans.ttf", "size": 20})");
        engine::Resources::Override("Fonts/TestOther", R"({"file": "DejaVuSerif.ttf", "size": 20})");
        font = engine::Font::Load("Fonts/TestHost");
        ASSERT_NE(font, nullptr);
    }

    VoHostTextLabel* Make(const std::string& text, TextAlignment alignment = TextAlignment::Center) {
        engine::Object* o = engine::Object::Create("Host Label");
        auto* label = o->AddComponent<VoHostTextLabel>();
        label->font = font;
        label->startText = text;
        label->alignment = alignment;
        return label;
    }

    engine::CharacterInfo Glyph(char32_t c) {
        std::string s;
        // The cast keeps a single byte, so this helper works for ASCII characters only.
        s.push_back(static_cast<char>(c));
        // Metrics can be read only for characters that are in the font's texture, so the character
        // is requested first.
        font->RequestCharactersInTexture(s);
        engine::CharacterInfo info;
        EXPECT_TRUE(font->GetCharacterInfo(c, info));
        return info;
    }

    engine::Font* font = nullptr;
};

struct SnapCase {
    float offsetX;
    float left;  // where the first glyph's left edge lands
    friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << "offset " << c.offsetX; }
};

// The fixture already derives from the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class HostTextLabelSnapTest : public HostTextLabelTest, public ::testing::WithParamInterface<SnapCase> {};

// With Left alignment the first glyph's left edge lies at offset x before snapping; halves go to even.
TEST_P(HostTextLabelSnapTest, LeftEdgeStartsAtTheOffsetSnapped) {
    VoHostTextLabel* label = Make("HI", TextAlignment::Left);
    label->startOffset = {GetParam().offsetX, 0.5f};
    Frames(1);
    ASSERT_NE(label->mesh(), nullptr);
    const auto& v = label->mesh()->vertices();
    EXPECT_FLOAT_EQ(v[0].x, GetParam().left);
    const engine::CharacterInfo h = Glyph(U'H');
    // Vertices run bottom left, bottom right, top right, top left. The first two therefore span
    // the glyph's width, which snapping must not change.
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, static_cast<float>(h.glyphWidth()));
    // Bottom: 0.5 + minY snaps to the even neighbour.
    EXPECT_FLOAT_EQ(v[0].y, std::nearbyint(0.5f + static_cast<float>(h.minY)));
    // The second glyph stands one advance further, snapped.
    const engine::CharacterInfo i = Glyph(U'I');
    // Vertex 4 opens the second quad. The pen starts at offset - h.minX so that the first glyph's
    // edge meets the offset, and the second glyph adds the first one's advance and its own minX.
    EXPECT_FLOAT_EQ(v[4].x, std::nearbyint(GetParam().offsetX + static_cast<float>(h.advance + i.minX - h.minX)));
}

// 0.5 goes down to 0 and 1.5 up to 2, the even neighbours, and -2.5 goes to -2. Rounding halves
// away from zero would give 1, 2 and -3.
INSTANTIATE_TEST_SUITE_P(Cases, HostTextLabelSnapTest,
                         ::testing::Values(SnapCase{0, 0}, SnapCase{0.5f, 0}, SnapCase{1.5f, 2}, SnapCase{-2.5f, -2},
                                           SnapCase{10.25f, 10}));

TEST_F(HostTextLabelTest, RightAndCentreAlignmentPlaceTheLineAroundTheOrigin) {
    VoHostTextLabel* right = Make("HH", TextAlignment::Right);
    VoHostTextLabel* centre = Make("HH", TextAlignment::Center);
    Frames(1);
    const engine::CharacterInfo h = Glyph(U'H');
    // Width = (minX + w) twice + (advance - w) once.
    const float width = static_cast<float>(2 * (h.minX + h.glyphWidth()) + h.advance - h.glyphWidth());
    const auto& r = right->mesh()->vertices();
    EXPECT_FLOAT_EQ(r[0].x, std::nearbyint(-width + static_cast<float>(h.minX)));
    const auto& c = centre->mesh()->vertices();
    EXPECT_FLOAT_EQ(c[0].x, std::nearbyint(-(width + static_cast<float>(h.minX)) * 0.5f + static_cast<float>(h.minX)));
    // Each glyph is a quad of four vertices cut into two triangles, so the second glyph repeats
    // the pattern shifted by 4.
    EXPECT_EQ(right->mesh()->GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(right->mesh()->uv()[0], h.uvBottomLeft);
    EXPECT_EQ(right->mesh()->uv()[2], h.uvTopRight);
}

TEST_F(HostTextLabelTest, WhiteSpaceAdvancesWithoutAQuad) {
    VoHostTextLabel* label = Make("H H", TextAlignment::Left);
    Frames(1);
    ASSERT_EQ(label->mesh()->vertexCount(), 8u);
    const engine::CharacterInfo h = Glyph(U'H'), space = Glyph(U' ');
    const auto& v = label->mesh()->vertices();
    // Both glyphs are the same letter, so their minX cancels out and the distance is exactly one
    // letter and one space advance.
    EXPECT_FLOAT_EQ(v[4].x - v[0].x, static_cast<float>(h.advance + space.advance));
}

TEST_F(HostTextLabelTest, NothingTheFontCanShowMeansNoMeshAndNoMaterial) {
    VoHostTextLabel* label = Make("");
    Frames(1);
    EXPECT_EQ(label->mesh(), nullptr);
    EXPECT_EQ(label->meshRenderer()->materialCount(), 0u);
    // The font has no glyphs for these characters and the space draws nothing, so text that isn't
    // empty can still end without a mesh.
    label->SetText("漢字 ");
    EXPECT_EQ(label->mesh(), nullptr);
    label->SetText("H");
    ASSERT_NE(label->mesh(), nullptr);
    EXPECT_EQ(label->meshRenderer()->sharedMaterial(), font->material());
    // Going from something to nothing has to clear the material as well as the mesh, or the
    // renderer would keep one with nothing to draw.
    label->SetText("漢");
    EXPECT_EQ(label->mesh(), nullptr);
    EXPECT_EQ(label->meshRenderer()->materialCount(), 0u);
}

// The label adds the mesh filter and renderer it draws with.
TEST_F(HostTextLabelTest, ObjectWithoutMeshFilterAndRendererGetsThem) {
    VoHostTextLabel* label = Make("H");
    engine::Object* o = label->object();
    ASSERT_EQ(o->GetComponent<engine::MeshFilter>(), nullptr);
    Frames(1);
    ASSERT_NE(o->GetComponent<engine::MeshFilter>(), nullptr);
    ASSERT_NE(o->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(o->GetComponent<engine::MeshFilter>()->mesh(), label->mesh());
    EXPECT_EQ(o->GetComponent<engine::MeshRenderer>(), label->meshRenderer());
}

TEST_F(HostTextLabelTest, OwnMaterialIsUsedWhenSet) {
    engine::Resources::Override("Materials/TestHost", R"({"shader": "VoTech/Text"})");
    VoHostTextLabel* label = Make("H");
    label->material = engine::LoadMaterial("Materials/TestHost");
    Frames(1);
    // Without a material of its own the label would use the font's.
    EXPECT_EQ(label->meshRenderer()->sharedMaterial(), label->material.get());
}

TEST_F(HostTextLabelTest, VertexAlphaComesFromTheEffectiveOpacityOnly) {
    engine::Object* panel = engine::Object::Create("Panel");
    auto* controller = panel->AddComponent<VoTech::VoOpacityController>();
    VoHostTextLabel* label = Make("HI");
    label->opacityController = controller;
    label->startColor = {1, 0.5f, 0, 0.1f};
    Frames(1);
    // Green 0.5 is 127.5 of 255 and rounds to 128. The start colour's alpha of 0.1 is ignored, and
    // full opacity gives 255.
    EXPECT_EQ(label->mesh()->colors()[0], (engine::Color32{255, 128, 0, 255}));
    controller->SetOpacity(0.5f);
    for (const auto& c : label->mesh()->colors()) EXPECT_EQ(c.a, 128);
    label->SetOpacity(0);
    EXPECT_FALSE(label->meshRenderer()->enabled());
    label->SetOpacity(1);
    EXPECT_TRUE(label->meshRenderer()->enabled());
    // The label's own opacity is 1 again, but the controller still holds 0.5, and their product
    // gives 128.
    EXPECT_EQ(label->mesh()->colors()[0].a, 128);
}

TEST_F(HostTextLabelTest, RebuildsForItsOwnFontsTextureOnly) {
    VoHostTextLabel* label = Make("H");
    Frames(1);
    const int before = label->rebuildCount();
    // Another font's atlas grows: not this label's business.
    engine::Font* other = engine::Font::Load("Fonts/TestOther");
    ASSERT_NE(other, nullptr);
    const int otherRebuilds = other->rebuildCount();
    other->RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 90);
    // If the texture hadn't grown, the check after this would pass without proving anything; the
    // same holds for the other growth checks here.
    ASSERT_GT(other->rebuildCount(), otherRebuilds);
    EXPECT_EQ(label->rebuildCount(), before);
    // Its own font's atlas grows because of someone else: the label lays itself out again.
    const int fontRebuilds = font->rebuildCount();
    font->RequestCharactersInTexture("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 90);
    ASSERT_GT(font->rebuildCount(), fontRebuilds);
    EXPECT_EQ(label->rebuildCount(), before + 1);
    // Its own request grows the atlas: one rebuild, not a second one for the notice.
    VoHostTextLabel* big = Make("x");
    big->startSize = 120;
    Frames(1);
    const int bigBefore = big->rebuildCount();
    const int mine = font->rebuildCount();
    big->SetText("abcdefghijklmnopqrstuvwxyz0123456789");
    ASSERT_GT(font->rebuildCount(), mine);
    // The label lays itself out for the new text anyway, so the notice that arrives during its own
    // request must not cause another layout.
    EXPECT_EQ(big->rebuildCount(), bigBefore + 1);
    // One rebuild came from the direct request and one from the big label's text. The total also
    // relies on the big label's first "x" not growing the texture.
    EXPECT_EQ(label->rebuildCount(), before + 2);
}

}  // namespace
