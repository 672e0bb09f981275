// Fonts and the text mesh: glyph metrics and advances, colour spans, alignment, glyph presence, atlas rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/font.h"
#include "engine/graphics/rich_text.h"
#include "engine/graphics/text_mesh.h"
#include "engine/graphics/texture.h"
#include "tests/engine/graphics/graphics_fixture.h"

namespace graphicstest {
namespace {

// Text is followed from the font file to the drawn pixels: glyphs are placed in a font's atlas, a
// text mesh lays out four vertices a glyph from their metrics, and the renderer draws that mesh
// with the font's material. DemoFont gives null when the font file is not found, and TextTest's
// SetUp then fails the test before its body runs. The labels of one test share one font, so a
// request made for one label can grow the atlas and move the glyphs of another. A glyph's metrics
// can be read only after something has requested it, which is why layouts come before lookups
// here.
engine::Font* DemoFont(int size = 24) {
    auto file = engine::Font::FindFontFile("DejaVuSans.ttf");
    if (!file) return nullptr;
    return engine::Font::FromFile(*file, size, "DejaVuSans+" + std::to_string(size));
}

class TextTest : public GraphicsTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the font is made, and TearDown goes the other way
        // round: font first, then the base.
        GraphicsTest::SetUp();
        font_ = DemoFont();
        ASSERT_NE(font_, nullptr) << "DejaVuSans.ttf (fonts-dejavu-core) is needed";
    }
    void TearDown() override {
        engine::DestroyAsset(font_);
        GraphicsTest::TearDown();
    }
    // Leaves the defaults in place that the tests count on: an upper left anchor, character size 1
    // and rich text switched on.
    engine::TextMesh* MakeText(const std::string& text) {
        engine::Object* o = engine::Object::Create("label");
        auto* t = o->AddComponent<engine::TextMesh>();
        t->SetFont(font_);
        t->SetText(text);
        return t;
    }
    // The left edge of glyph quad i (four vertices each: bottom left first).
    static float QuadLeft(const engine::Mesh& m, int i) { return m.vertices()[static_cast<std::size_t>(i) * 4].x; }
    engine::Font* font_ = nullptr;
};

TEST_F(TextTest, GlyphPresenceFollowsTheFontFile) {
    EXPECT_TRUE(font_->HasCharacter(U'A'));
    EXPECT_TRUE(font_->HasCharacter(U'ж'));
    // HasCharacter answers from the font file, so it needs no request; GetCharacterInfo answers
    // from the atlas, so it fails until the glyph has been placed there.
    EXPECT_FALSE(font_->HasCharacter(U'\U000E0001'));
    engine::CharacterInfo info;
    EXPECT_FALSE(font_->GetCharacterInfo(U'Q', info));  // not requested yet
    font_->RequestCharactersInTexture("Q", 24);
    ASSERT_TRUE(font_->GetCharacterInfo(U'Q', info, 24));
    EXPECT_GT(info.advance, 0);
    EXPECT_GT(info.glyphWidth(), 0);
    EXPECT_GT(info.maxY, 0);
    EXPECT_LT(info.minY, 0);  // the tail of Q goes under the base line
    EXPECT_LT(info.uvBottomLeft.x, info.uvBottomRight.x);
    // Texture v grows upwards here, so the bottom corner has the smaller value.
    EXPECT_LT(info.uvBottomLeft.y, info.uvTopLeft.y);
}

TEST_F(TextTest, LineIsLaidOutByTheGlyphAdvances) {
    engine::TextMesh* t = MakeText("HIH");
    t->SetCharacterSize(0.5f);
    const engine::Mesh* mesh = t->sourceMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(t->glyphCount(), 3);
    engine::CharacterInfo h, i;
    ASSERT_TRUE(font_->GetCharacterInfo(U'H', h));
    ASSERT_TRUE(font_->GetCharacterInfo(U'I', i));
    int kerningHI = font_->Kerning(U'H', U'I'), kerningIH = font_->Kerning(U'I', U'H');
    EXPECT_FLOAT_EQ(QuadLeft(*mesh, 0), h.minX * 0.5f);
    EXPECT_FLOAT_EQ(QuadLeft(*mesh, 1), (h.advance + kerningHI + i.minX) * 0.5f);
    EXPECT_FLOAT_EQ(QuadLeft(*mesh, 2), (h.advance + kerningHI + i.advance + kerningIH + h.minX) * 0.5f);
    // Upper left anchor: the block's top is at 0 and the base line one ascent below.
    EXPECT_FLOAT_EQ(mesh->vertices()[0].y, (-font_->Ascent() + h.minY) * 0.5f);
    EXPECT_FLOAT_EQ(t->textBounds().max().y, 0);
    // The width is the sum of advances and kerning, not of the inked parts, so it includes the
    // space at either side of the letters.
    EXPECT_FLOAT_EQ(t->textBounds().size().x, (h.advance * 2 + i.advance + kerningHI + kerningIH) * 0.5f);
}

TEST_F(TextTest, SpacesAdvanceAndMissingGlyphsLeaveNoGap) {
    engine::TextMesh* a = MakeText("A A");
    // The \U escape takes exactly eight digits, so the A after it is a letter of its own.
    engine::TextMesh* b = MakeText("A\U000E0001A");
    engine::TextMesh* c = MakeText("AA");
    EXPECT_EQ(a->glyphCount(), 2);
    EXPECT_EQ(b->glyphCount(), 2);
    engine::CharacterInfo space;
    ASSERT_TRUE(font_->GetCharacterInfo(U' ', space));
    // Subtracting the second quad of "AA" cancels the first A's advance and the offset of the
    // second, leaving the space's advance and the change in kerning.
    EXPECT_FLOAT_EQ(QuadLeft(*a->sourceMesh(), 1) - QuadLeft(*c->sourceMesh(), 1),
                    static_cast<float>(space.advance + font_->Kerning(U'A', U' ') + font_->Kerning(U' ', U'A') -
                                       font_->Kerning(U'A', U'A')));
    // A character the font lacks takes no width and does not break the pair: the two A's are
    // kerned as neighbours.
    EXPECT_FLOAT_EQ(QuadLeft(*b->sourceMesh(), 1), QuadLeft(*c->sourceMesh(), 1));
}

TEST_F(TextTest, ColourSpansColourTheirGlyphsOnly) {
    engine::TextMesh* t = MakeText("a<color=#ff000080>bc</color>d");
    t->SetColor({0, 0, 1, 1});
    const engine::Mesh* mesh = t->sourceMesh();
    ASSERT_EQ(t->glyphCount(), 4);
    // The four corners of a glyph follow one another in the colour array, so the first one stands
    // for the quad.
    auto colorOf = [&](int glyph) { return mesh->colors()[static_cast<std::size_t>(glyph) * 4]; };
    EXPECT_EQ(colorOf(0), (engine::Color32{0, 0, 255, 255}));
    // A span's colour replaces the label's, alpha included: hex 80 is 128. Multiplying it with the
    // blue would give black.
    EXPECT_EQ(colorOf(1), (engine::Color32{255, 0, 0, 128}));
    EXPECT_EQ(colorOf(2), (engine::Color32{255, 0, 0, 128}));
    EXPECT_EQ(colorOf(3), (engine::Color32{0, 0, 255, 255}));
    t->SetRichText(false);
    EXPECT_GT(t->glyphCount(), 4);  // the tags show as text
}

TEST(RichTextTest, TagsAndColourForms) {
    struct Case {
        const char* value;
        std::optional<engine::Color32> color;
    };
    // Short forms double each digit: f80 becomes ff, 88, 00, or 255, 136, 0, and a fourth digit c
    // becomes cc, 204. Five digits, letters outside hex and unknown names give no colour, not a
    // default one.
    for (Case k : {Case{"#f80", engine::Color32{255, 136, 0, 255}}, Case{"#f80c", engine::Color32{255, 136, 0, 204}},
                   Case{"#FF8800", engine::Color32{255, 136, 0, 255}},
                   Case{"#ff8800cc", engine::Color32{255, 136, 0, 204}}, Case{"red", engine::Color32{255, 0, 0, 255}},
                   Case{"#ff880", std::nullopt}, Case{"#gg0000", std::nullopt}, Case{"nocolour", std::nullopt}})
        EXPECT_EQ(engine::ParseColorValue(k.value), k.color) << k.value;

    // Spans nest: closing the blue one brings back red for z. The size tag is taken out of the
    // text, while the unknown u tag stays in it as plain characters.
    auto chars = engine::ParseRichText("<color=red>x<color=#00f>y</color>z</color><b>w</b><size=20>v</size><u>", true);
    std::u32string seen;
    for (auto& c : chars) seen.push_back(c.c);
    EXPECT_EQ(seen, U"xyzwv<u>");
    EXPECT_EQ(chars[0].color, (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(chars[1].color, (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(chars[2].color, (engine::Color32{255, 0, 0, 255}));
    EXPECT_FALSE(chars[3].color.has_value());
    EXPECT_EQ(chars[3].style, engine::FontStyle::Bold);
    EXPECT_EQ(chars[4].style, engine::FontStyle::Normal);
}

TEST_F(TextTest, AlignmentAndAnchorPlaceTheBlock) {
    engine::TextMesh* t = MakeText("WW\nW");
    t->SetAnchor(engine::TextAnchor::MiddleCenter);
    t->SetAlignment(engine::TextAlignment::Center);
    t->SetLineSpacing(2);
    engine::Bounds box = t->textBounds();
    EXPECT_NEAR(box.center.x, 0, 1e-4);
    EXPECT_NEAR(box.center.y, 0, 1e-4);
    const engine::Mesh* mesh = t->sourceMesh();
    ASSERT_EQ(t->glyphCount(), 3);
    engine::CharacterInfo w;
    ASSERT_TRUE(font_->GetCharacterInfo(U'W', w));
    // The short second line is centred under the first, two line heights lower.
    float firstLineWidth = static_cast<float>(2 * w.advance + font_->Kerning(U'W', U'W'));
    // The line break makes no quad, so the second line's W is glyph 2. With an advance of 20 and
    // no kerning the first line is 40 wide, and this W starts at -20 + 10 = -10 plus its left
    // offset, centred on 0.
    EXPECT_FLOAT_EQ(QuadLeft(*mesh, 2), -firstLineWidth / 2 + (firstLineWidth - w.advance) / 2 + w.minX);
    // Vertex 8 is the first corner of glyph 2. Both corners belong to a W, so their offsets from
    // the base line cancel and the bare line distance remains.
    EXPECT_FLOAT_EQ(mesh->vertices()[0].y - mesh->vertices()[8].y, 2.0f * font_->LineHeight());
}

TEST_F(TextTest, AtlasGrowthRebuildsAndTheTextLaysOutAgain) {
    engine::TextMesh* t = MakeText("Ag");
    // The pointer is taken before the growth and read after it: the atlas grows inside the same
    // Texture, so materials that refer to it stay valid.
    engine::Texture* atlas = font_->texture();
    // Forces a layout with the old corners, so the check at the end proves a new layout and not a
    // first one.
    t->sourceMesh();
    std::vector<engine::Font*> rebuilt;
    engine::Connection listener =
        engine::Font::AddTextureRebuiltListener([&](engine::Font* f) { rebuilt.push_back(f); });
    engine::Font* other = DemoFont(12);
    ASSERT_NE(other, nullptr);
    other->RequestCharactersInTexture("abc", 12);
    EXPECT_TRUE(rebuilt.empty());  // glyphs that fit do not move anything
    // Many large glyphs cannot fit in the first atlas.
    std::string many;
    for (char32_t c = U'A'; c <= U'Z'; ++c) many.push_back(static_cast<char>(c));
    for (char32_t c = U'a'; c <= U'z'; ++c) many.push_back(static_cast<char>(c));
    int before = font_->rebuildCount();
    font_->RequestCharactersInTexture(many, 96);
    EXPECT_GT(font_->rebuildCount(), before);
    EXPECT_GT(atlas->width(), 256);
    ASSERT_FALSE(rebuilt.empty());
    // The second font has an atlas of its own, so listeners hear of the one font that was rebuilt.
    EXPECT_TRUE(std::all_of(rebuilt.begin(), rebuilt.end(), [&](engine::Font* f) { return f == font_; }));
    listener.Disconnect();
    // The label takes the glyphs' new corners.
    engine::CharacterInfo a;
    ASSERT_TRUE(font_->GetCharacterInfo(U'A', a));
    // Asking for the mesh again is enough: the label notices the rebuild and takes fresh corners
    // without being set anew.
    EXPECT_EQ(t->sourceMesh()->uv()[0], a.uvBottomLeft);
    engine::DestroyAsset(other);
}

// A text laid out late in a frame grows the atlas and moves the glyphs of a text laid out before it: that text
// is laid out again before the frame is drawn, so the first frame already shows what every later one shows.
TEST_F(TextTest, AtlasGrowingWhileAFrameIsBuiltNeverDrawsMovedGlyphs) {
    MakeCamera(24);
    engine::TextMesh* early = MakeText("Ag");
    early->SetCharacterSize(0.5f);
    std::string many;
    for (char c = 'A'; c <= 'Z'; ++c) many.push_back(c);
    for (char c = 'a'; c <= 'z'; ++c) many.push_back(c);
    engine::TextMesh* late = MakeText(many);
    // Size 96 makes the glyphs large in the atlas, and the scale of 0.05 makes them small on
    // screen, about 4.8 units, so the text needs much atlas room but little of the picture.
    late->SetFontSize(96);
    late->SetCharacterSize(0.05f);
    late->object()->transform().SetLocalPosition({-30, -20, 0});
    // Counted after both labels are made and before the frame, so the assertion below shows that
    // the growth happened while the frame was built. Otherwise the test would prove nothing.
    const int before = font_->rebuildCount();
    Frames(1);
    ASSERT_GT(font_->rebuildCount(), before) << "the late text must grow the atlas during the frame";
    const engine::Image first = renderer_->Screenshot();
    // The early text's drawn corners are the glyphs' corners in the grown atlas.
    engine::CharacterInfo a;
    // The size is needed: the late text has put another A into the same atlas at 96.
    ASSERT_TRUE(font_->GetCharacterInfo(U'A', a, 24));
    const auto& batches = renderer_->lastFrame().passes.at(0).batches;
    ASSERT_FALSE(batches.empty());
    const engine::ScreenVertex& drawn = batches.front().vertices.at(0);
    EXPECT_FLOAT_EQ(drawn.u, a.uvBottomLeft.x);
    // The vertical coordinate is flipped on the way to the screen vertex: a v of 0.25 in the
    // glyph's metrics is drawn as 0.75.
    EXPECT_FLOAT_EQ(drawn.v, 1.0f - a.uvBottomLeft.y);
    Frames(1);
    const engine::Image second = renderer_->Screenshot();
    // Nothing changes between the two frames, so the pictures can be compared byte for byte.
    EXPECT_TRUE(first.rgba == second.rgba) << "the first frame drew glyphs from where they were before the atlas grew";
}

TEST_F(TextTest, TextIsDrawnWithTheFontMaterial) {
    MakeCamera(24);
    engine::TextMesh* t = MakeText("I");
    t->SetFontSize(40);
    t->SetAnchor(engine::TextAnchor::MiddleCenter);
    Frames(1);
    // The test never adds a MeshRenderer: the text mesh brings one along and gives it the font's
    // material.
    auto* r = t->object()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sharedMaterial(), font_->material());
    EXPECT_EQ(renderer_->lastFrame().passes.at(0).items.size(), 1u);
    engine::Image shot = renderer_->Screenshot();
    int lit = 0;
    for (int y = 0; y < shot.height; ++y)
        if (shot.At(32, y).r > 200) ++lit;
    EXPECT_GT(lit, 15);  // a tall white stroke through the middle column
}

TEST(FontFilesTest, OnlyPlainFileNamesAreLookedUp) {
    EXPECT_FALSE(engine::Font::FindFontFile("../etc/passwd"));
    // A full path is refused for its form, even where a font exists at that place: lookups take a
    // bare file name and search the font folders themselves.
    EXPECT_FALSE(engine::Font::FindFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_FALSE(engine::Font::FindFontFile(""));
    EXPECT_TRUE(engine::Font::FindFontFile("DejaVuSans.ttf"));
}

TEST_F(TextTest, FontSizesOutsideTheirRangeAreRefused) {
    struct Case {
        const char* name;
        const char* description;
        bool loads;
    };
    // A missing size falls back to a default, but one that is present and wrong refuses the font.
    // 3000000000 does not fit a signed 32-bit integer, so the range must be checked before the
    // number is narrowed.
    const Case cases[] = {
        {"Fonts/Fine+24", R"({"file": "DejaVuSans.ttf", "size": 24})", true},
        {"Fonts/Default", R"({"file": "DejaVuSans.ttf"})", true},
        {"Fonts/Zero", R"({"file": "DejaVuSans.ttf", "size": 0})", false},
        {"Fonts/Huge", R"({"file": "DejaVuSans.ttf", "size": 3000000000})", false},
        {"Fonts/Big", R"({"file": "DejaVuSans.ttf", "size": 1025})", false},
        {"Fonts/Text", R"({"file": "DejaVuSans.ttf", "size": "big"})", false},
        {"Fonts/NoFile", R"({"file": 7, "size": 24})", false},
    };
    for (const Case& c : cases) {
        // The override makes the description available under the name that Load then asks for, so
        // no file is needed for the cases.
        engine::Resources::Override(c.name, c.description);
        engine::Font* font = engine::Font::Load(c.name);
        EXPECT_EQ(font != nullptr, c.loads) << c.name;
        if (font && std::string_view(c.name) == "Fonts/Fine+24") { EXPECT_EQ(font->fontSize(), 24); }
    }
    engine::Resources::ClearOverrides();
    // The text mesh's own size from content: beyond the largest font size it keeps its value.
    engine_->LoadSceneNow("texts", nlohmann::json::parse(R"({"objects": [
        {"name": "huge", "components": [{"type": "TextMesh", "fontSize": 2000000}]},
        {"name": "fine", "components": [{"type": "TextMesh", "fontSize": 30}]}]})"));
    // Zero is the value the component starts with: a size out of range is dropped, not cut down to
    // the largest allowed.
    EXPECT_EQ(engine_->FindObject("huge")->GetComponent<engine::TextMesh>()->fontSize(), 0);
    EXPECT_EQ(engine_->FindObject("fine")->GetComponent<engine::TextMesh>()->fontSize(), 30);
}

}  // namespace
}  // namespace graphicstest
