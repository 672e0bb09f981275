// The bitmap-font text label: layout, alignment and offset, kerning, pages and materials, opacity, and the
// errors of fonts that cannot be drawn.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/text_label.h"
#include "tests/render/render_fixture.h"

namespace {

using engine::TextAlignment;
using engine::Vec2;
using engine::Vec3;
using VoTech::VoTextLabel;

constexpr const char* kFontPath = "Fonts/Test/Letters";

// The numbers are small enough to lay out by hand: A covers 1 to 11 and advances 12, B covers 0 to
// 8, and A before B pulls B back by 2. Character 55 names page 2 although the page ids end at 1,
// and the space has an advance but no size.
const char* kDescriptor =
    "info face=Letters size=20 bold=0 italic=0 charset= unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
    "spacing=1,1 outline=0\n"
    "common lineHeight=24 base=20 scaleW=64 scaleH=32 pages=2 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n"
    "page id=0 file=letters_0.png\n"
    "page id=1 file=letters_1.png\n"
    "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=8 height=20 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=49 x=0 y=0 width=6 height=10 xoffset=0 yoffset=12 xadvance=8 page=1 chnl=15\n"
    "char id=55 x=0 y=0 width=6 height=10 xoffset=0 yoffset=12 xadvance=8 page=2 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "kerning first=65 second=66 amount=-2\n";

class TextLabelTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::Resources::Override("Fonts/Test/Letters.fnt", kDescriptor);
        engine::Resources::Override(kFontPath, R"({"fontShader": "VoTech/Sprite", "fonts": [{"platformTags": [],
            "fonts": [{"data": "Fonts/Test/Letters.fnt", "textures": ["", ""]}]}]})");
    }

    // Only fields are set here. The label builds its mesh in the next Frames call, so a test can
    // still change the start values after this returns.
    VoTextLabel* MakeLabel(const std::string& text, TextAlignment alignment = TextAlignment::Center,
                           const std::string& font = kFontPath) {
        engine::Object* o = engine::Object::Create("Label");
        auto* label = o->AddComponent<VoTextLabel>();
        label->font = font;
        label->startText = text;
        label->alignment = alignment;
        return label;
    }

    // The x of each quad's left and right edges, in order.
    static std::vector<std::pair<float, float>> Edges(const VoTextLabel& label) {
        std::vector<std::pair<float, float>> out;
        const auto& v = label.mesh()->vertices();
        // Four vertices make one quad, in the order bottom left, bottom right, top right, top
        // left, so the first two give its x range.
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) out.emplace_back(v[i].x, v[i + 1].x);
        return out;
    }
};

using EdgeList = std::vector<std::pair<float, float>>;

struct AlignmentCase {
    TextAlignment alignment;
    Vec2 offset;
    EdgeList edges;
    friend void PrintTo(const AlignmentCase& c, std::ostream* os) {
        *os << "alignment " << static_cast<int>(c.alignment) << " offset " << c.offset.x << "," << c.offset.y;
    }
};

// WithParamInterface adds the parameter to the existing fixture, so the cases keep MakeLabel and
// Edges.
class TextLabelAlignmentTest : public TextLabelTest, public ::testing::WithParamInterface<AlignmentCase> {};

// "AB": A spans 1..11, B (kerned by -2) 10..18 before aligning; the offset then moves the aligned line.
TEST_P(TextLabelAlignmentTest, AlignsTheLineThenMovesItByTheOffset) {
    VoTextLabel* label = MakeLabel("AB", GetParam().alignment);
    label->startOffset = GetParam().offset;
    Frames(1);
    ASSERT_NE(label->mesh(), nullptr);
    EXPECT_EQ(Edges(*label), GetParam().edges);
    // y: the glyph hangs yoffset + height below the pen line, moved by the offset.
    EXPECT_FLOAT_EQ(label->mesh()->vertices()[0].y, GetParam().offset.y - 22);
    // Vertex 2 is a top corner, so only the yoffset of 2 counts; vertex 0 lies the glyph height of
    // 20 lower.
    EXPECT_FLOAT_EQ(label->mesh()->vertices()[2].y, GetParam().offset.y - 2);
}

// Alignment works on the drawn edges, 1 to 18, and not on the advances. Center subtracts their
// middle, 9.5, so A goes from 1..11 to -8.5..1.5; Left subtracts 1 and Right subtracts 18. The
// unknown value subtracts nothing, so A keeps its xoffset.
INSTANTIATE_TEST_SUITE_P(Cases, TextLabelAlignmentTest,
                         ::testing::Values(AlignmentCase{TextAlignment::Center, {0, 0}, {{-8.5f, 1.5f}, {0.5f, 8.5f}}},
                                           AlignmentCase{TextAlignment::Left, {0, 0}, {{0, 10}, {9, 17}}},
                                           AlignmentCase{TextAlignment::Right, {0, 0}, {{-17, -7}, {-8, 0}}},
                                           AlignmentCase{TextAlignment::Left, {5, 3}, {{5, 15}, {14, 22}}},
                                           AlignmentCase{
                                               TextAlignment::Center, {-4, 0}, {{-12.5f, -2.5f}, {-3.5f, 4.5f}}},
                                           // An authored value outside the three aligns on nothing.
                                           AlignmentCase{static_cast<TextAlignment>(7), {0, 0}, {{1, 11}, {10, 18}}}));

TEST_F(TextLabelTest, SpacesAdvanceAndMissingCharactersLeaveNoGap) {
    // A advances 12 and the space 6, so B starts at 18, or 17 once aligned. The kerning of A and B
    // does not reach across the space.
    VoTextLabel* label = MakeLabel("A B", TextAlignment::Left);
    Frames(1);
    // The space advances by 6 and makes no quad.
    EXPECT_EQ(Edges(*label), (EdgeList{{0, 10}, {17, 25}}));
    // "x" is in no font: no quad, no advance; B's kerning pair is (x, B), which has none.
    label->SetText("AxB");
    // B starts at 12 and is aligned to 11; kerned against A it would be at 9.
    EXPECT_EQ(Edges(*label), (EdgeList{{0, 10}, {11, 19}}));
}

TEST_F(TextLabelTest, ScaleMultipliesAdvancesKerningAndSizes) {
    VoTextLabel* label = MakeLabel("AB", TextAlignment::Left);
    label->startScale = {2, 0.5f};
    Frames(1);
    // A spans 2 to 22, B starts at 24 - 4 = 20, and left alignment subtracts 2.
    EXPECT_EQ(Edges(*label), (EdgeList{{0, 20}, {18, 34}}));
    EXPECT_FLOAT_EQ(label->mesh()->vertices()[0].y, -11);
}

TEST_F(TextLabelTest, TextureCoordinatesComeFromTheGlyphBounds) {
    VoTextLabel* label = MakeLabel("A");
    Frames(1);
    const auto& uv = label->mesh()->uv();
    ASSERT_EQ(uv.size(), 4u);
    // The descriptor counts y from the top of the page, the texture from the bottom: a glyph of
    // height 20 at y 0 on a page 32 high runs from 1 - 20/32 = 0.375 up to 1.
    EXPECT_EQ(uv[0], (Vec2{0, 0.375f}));
    EXPECT_EQ(uv[1], (Vec2{10.0f / 64, 0.375f}));
    EXPECT_EQ(uv[2], (Vec2{10.0f / 64, 1}));
    EXPECT_EQ(uv[3], (Vec2{0, 1}));
    // The two triangles share the diagonal from vertex 0 to vertex 2 and have the same winding.
    EXPECT_EQ(label->mesh()->GetTriangles(0), (std::vector<int>{0, 2, 1, 2, 0, 3}));
}

TEST_F(TextLabelTest, GlyphsFromTwoPagesMakeTwoSubmeshesInPageOrder) {
    VoTextLabel* label = MakeLabel("1A");
    Frames(1);
    engine::Mesh* mesh = label->mesh();
    ASSERT_EQ(mesh->subMeshCount(), 2);
    // Page 0 ("A", the second glyph) comes first.
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{4, 6, 5, 6, 4, 7}));
    // Vertices stay in text order, so "1" keeps 0 to 3 and "A" has 4 to 7; only the index lists
    // are ordered by page.
    EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{0, 2, 1, 2, 0, 3}));
    // Material and submesh are matched by position, so both lists need the same page order and
    // length.
    auto materials = label->meshRenderer()->sharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_NE(materials[0], materials[1]);
    EXPECT_EQ(materials[0], label->fontAsset()->GetPageMaterial(0, 0));
    EXPECT_EQ(materials[1], label->fontAsset()->GetPageMaterial(0, 1));

    label->SetText("AB");
    EXPECT_EQ(label->mesh()->subMeshCount(), 1);
    EXPECT_EQ(label->meshRenderer()->sharedMaterials(), (std::vector<engine::Material*>{materials[0]}));
}

TEST_F(TextLabelTest, LabelsOfOneAssetShareTheirPageMaterials) {
    VoTextLabel* a = MakeLabel("A");
    VoTextLabel* b = MakeLabel("B");
    Frames(1);
    // Compared by pointer: the page material belongs to the font asset, so a change made to it
    // through one label would show in the other.
    EXPECT_EQ(a->meshRenderer()->sharedMaterial(), b->meshRenderer()->sharedMaterial());
    EXPECT_EQ(a->meshRenderer()->sharedMaterial()->shader().name(), "VoTech/Sprite");
}

// "7" lies on page 2, which has no texture entry: the glyph is left out (its advance kept) with one error.
TEST_F(TextLabelTest, PageWithoutTextureIsAnErrorForItsGlyphsOnly) {
    VoTextLabel* label = MakeLabel("A7B", TextAlignment::Left);
    Frames(1);
    // A advances to 12, the omitted 7 adds 8, and B lands at 20, or 19 once aligned.
    EXPECT_EQ(Edges(*label), (EdgeList{{0, 10}, {19, 27}}));
    EXPECT_EQ(CountLogged("has no texture for page 2"), 1);
    label->SetText("77B");
    EXPECT_EQ(label->mesh()->vertexCount(), 4u);
    // Two more glyphs from page 2 add no second message, so a text that changes often does not
    // flood the log.
    EXPECT_EQ(CountLogged("has no texture for page 2"), 1);
    EXPECT_EQ(label->fontAsset()->GetPageMaterial(0, 2), nullptr);
    label->SetText("7");
    EXPECT_EQ(label->mesh(), nullptr);
}

TEST_F(TextLabelTest, NothingToDrawMeansNoMeshAndNoMaterials) {
    VoTextLabel* label = MakeLabel("");
    Frames(1);
    EXPECT_EQ(label->mesh(), nullptr);
    EXPECT_EQ(label->meshRenderer()->materialCount(), 0u);
    label->SetText("AB");
    ASSERT_NE(label->mesh(), nullptr);
    // Not empty, yet without a quad: x is in no font and the spaces only advance.
    label->SetText("x  ");
    EXPECT_EQ(label->mesh(), nullptr);
    EXPECT_EQ(label->meshRenderer()->materialCount(), 0u);
    // The filter has to let go of the mesh too, or the previous text could still be drawn.
    EXPECT_EQ(label->object()->GetComponent<engine::MeshFilter>()->mesh(), nullptr);
}

TEST_F(TextLabelTest, SettersBeforeStartOnlyStoreAndTheSameTextRebuildsOnce) {
    VoTextLabel* label = MakeLabel("A");
    label->SetText("AB");
    EXPECT_EQ(label->mesh(), nullptr);
    EXPECT_EQ(label->text(), "AB");
    Frames(1);
    ASSERT_NE(label->mesh(), nullptr);
    EXPECT_EQ(label->mesh()->vertexCount(), 8u);
    // The version shows whether the mesh was rebuilt. AB and BA have the same vertex count, so the
    // count could not tell them apart.
    const auto version = label->mesh()->version();
    label->SetText("AB");
    EXPECT_EQ(label->mesh()->version(), version);
    label->SetText("BA");
    EXPECT_NE(label->mesh()->version(), version);
}

TEST_F(TextLabelTest, ColourScaleAndOffsetWaitForTheNextText) {
    VoTextLabel* label = MakeLabel("A", TextAlignment::Left);
    Frames(1);
    label->SetColor({1, 0, 0, 1});
    label->SetOffset({10, 0});
    EXPECT_EQ(label->mesh()->colors()[0], (engine::Color32{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(label->mesh()->vertices()[0].x, 0);
    // The text must differ from "A", as setting the same text rebuilds nothing and would leave the
    // new colour and offset unused.
    label->SetText("B");
    EXPECT_EQ(label->mesh()->colors()[0], (engine::Color32{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(label->mesh()->vertices()[0].x, 10);
}

TEST_F(TextLabelTest, OpacityGoesIntoTheVertexAlphaOnly) {
    engine::Object* panel = engine::Object::Create("Panel");
    auto* controller = panel->AddComponent<VoTech::VoOpacityController>();
    VoTextLabel* label = MakeLabel("AB");
    label->opacityController = controller;
    // The colour's own alpha is not used.
    label->startColor = {0.5f, 1, 0, 0.2f};
    Frames(1);
    // 0.5 × 255 = 127.5 rounds up to 128.
    EXPECT_EQ(label->mesh()->colors()[0], (engine::Color32{128, 255, 0, 255}));
    // The alpha is own × parent × 255, and the product is clamped, not the factors: 2 × 0.9 = 1.8
    // becomes 255, where clamping the label's own value first would give 230.
    const struct {
        float own, parent;
        std::uint8_t alpha;
    } cases[] = {{0.5f, 1, 128}, {1, 1, 255}, {1, 0.25f, 64}, {2, 0.9f, 255}};
    for (auto c : cases) {
        controller->SetOpacity(c.parent);
        label->SetOpacity(c.own);
        for (const engine::Color32& color : label->mesh()->colors())
            EXPECT_EQ(color.a, c.alpha) << c.own << " " << c.parent;
        EXPECT_TRUE(label->meshRenderer()->enabled());
    }
    // At zero the renderer is switched off as a whole, so raising the opacity again has to switch
    // it back on.
    label->SetOpacity(0);
    EXPECT_FALSE(label->meshRenderer()->enabled());
    label->SetOpacity(1);
    EXPECT_TRUE(label->meshRenderer()->enabled());
}

TEST_F(TextLabelTest, AddsItsMeshFilterAndRendererWithoutShadows) {
    VoTextLabel* label = MakeLabel("A");
    Frames(1);
    engine::Object* o = label->object();
    ASSERT_NE(o->GetComponent<engine::MeshFilter>(), nullptr);
    ASSERT_NE(o->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_FALSE(label->meshRenderer()->castShadows);
    EXPECT_EQ(o->GetComponent<engine::MeshFilter>()->mesh(), label->mesh());
}

TEST_F(TextLabelTest, LocalizedStartTextIsLookedUp) {
    engine::Resources::Override("Localization/en/LabelTest.json", R"({"Count": "AB"})");
    VoTextLabel* label = MakeLabel("LabelTest.Count");
    label->isLocalized = true;
    // The id splits at the dot into the file LabelTest and its key Count. The lookup already works
    // before the first frame, although isLocalized was set after startText.
    EXPECT_EQ(label->text(), "AB");
    Frames(1);
    EXPECT_EQ(label->mesh()->vertexCount(), 8u);
}

TEST_F(TextLabelTest, UnreadableDescriptorLeavesTheLabelWithoutMeshAndSaysWhere) {
    engine::Resources::Override("Fonts/Test/Broken.fnt", "chars count=1\nchar id=65 x=oops\n");
    engine::Resources::Override("Fonts/Test/Broken",
                                R"({"fonts": [{"fonts": [{"data": "Fonts/Test/Broken.fnt", "textures": [""]}]}]})");
    VoTextLabel* a = MakeLabel("A", TextAlignment::Center, "Fonts/Test/Broken");
    VoTextLabel* b = MakeLabel("A", TextAlignment::Center, "Fonts/Test/Broken");
    Frames(1);
    EXPECT_EQ(a->mesh(), nullptr);
    EXPECT_EQ(b->mesh(), nullptr);
    // The bad x value is on the second line of the descriptor. Two labels use the asset but one
    // message is logged, so the failed read is not reported again for the second label.
    EXPECT_EQ(CountLogged("bitmap font Fonts/Test/Broken: bitmap font descriptor, line 2"), 1);
}

TEST_F(TextLabelTest, GroupIsChosenByPlatformTags) {
    // A retina screen gives the platform tag "retina".
    engine::Screen::SetSize({2048, 1536});
    engine::Resources::Override("Fonts/Test/Both", R"({"fonts": [
        {"platformTags": ["default"], "fonts": [{"data": "Fonts/Test/Letters.fnt", "textures": ["", ""]}]},
        {"platformTags": ["retina"], "fonts": [{"data": "Fonts/Test/Letters.fnt", "textures": ["", ""], "scale": 0.5}]}]})");
    VoTextLabel* label = MakeLabel("A", TextAlignment::Left, "Fonts/Test/Both");
    Frames(1);
    ASSERT_NE(label->fontAsset()->GetData(), nullptr);
    // Both entries name the same descriptor, so only the address tells which one was chosen.
    EXPECT_EQ(label->fontAsset()->GetData(), &label->fontAsset()->fonts[1]);
    // At the entry's scale of 0.5 A spans 0.5 to 5.5, then moves left by 0.5.
    EXPECT_EQ(Edges(*label), (EdgeList{{0, 5}}));
}

}  // namespace
