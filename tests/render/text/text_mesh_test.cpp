// The text mesh: localized text with size and wrap from its key, colour spans that fade with the label, the
// locale fallback font, size variants and retina doubles from "Fonts/", and shared material copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "framework/text/vo_text.h"
#include "framework/unicode.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/vo_text_mesh.h"
#include "tests/render/render_fixture.h"

namespace {

using engine::SystemLanguage;
using VoTech::Localization;
using VoTech::VoTextMesh;

class TextMeshTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A key's size factor and wrap width are entries of their own, named after the key with
        // ".Size" and ".Wrap". "Other" has neither, so the tests can see where the values come
        // from instead.
        engine::Resources::Override("Localization/en/TextTest.json", R"({
            "Title": "one two three four five six",
            "Title.Size": 1.2,
            "Title.Wrap": 10,
            "Other": "seven eight nine ten eleven",
            "Flat": "twelve thirteen",
            "Flat.Size": 0,
            "Same": "aaaa bbbb cccc dddd eeee",
            "Same.Wrap": 10,
            "Warm": "<color=#f80>warm</color> words"})");
        // The words have the same letter counts as the English ones, but each Cyrillic letter
        // takes two bytes in UTF-8.
        engine::Resources::Override("Localization/ru/TextTest.json", R"({
            "Same": "аааа бббб вввв гггг дддд",
            "Same.Wrap": 10})");
        engine::Resources::Override("Fonts/TestBody+", R"({"file": "DejaVuSans.ttf", "size": 16})");
        // The number after the plus is the variant's size. Sizes 24, 32 and 48 exist and 40 does
        // not; the tests for variants and retina screens depend on that gap.
        engine::Resources::Override("Fonts/TestBody+32", R"({"file": "DejaVuSans.ttf", "size": 32})");
        engine::Resources::Override("Fonts/TestBody+24", R"({"file": "DejaVuSans.ttf", "size": 24})");
        engine::Resources::Override("Fonts/TestBody+48", R"({"file": "DejaVuSans.ttf", "size": 48})");
        engine::Resources::Override("Fonts/TestSerif", R"({"file": "DejaVuSerif.ttf", "size": 20})");
    }

    // Both pointers belong to the same object, which owns the components; they must not be used
    // after it is destroyed.
    struct Made {
        engine::TextMesh* mesh;
        VoTextMesh* label;
    };

    // A text mesh and its label on a new object; `configure` sets the label's fields before it wakes.
    Made Make(const std::string& text, const std::function<void(VoTextMesh&)>& configure = {},
              const std::string& font = "Fonts/DemoSans+24", float characterSize = 2) {
        engine::Object* o = engine::Object::Create("Label");
        // The object stays inactive while it is put together, because the label works from the
        // mesh's text and character size as it wakes. Adding it to an active object would wake it
        // before its fields are set.
        o->SetActive(false);
        auto* mesh = o->AddComponent<engine::TextMesh>();
        mesh->SetFont(engine::Font::Load(font));
        mesh->SetText(text);
        mesh->SetCharacterSize(characterSize);
        auto* label = o->AddComponent<VoTextMesh>();
        if (configure) configure(*label);
        o->SetActive(true);
        return {mesh, label};
    }

    // Counts UTF-16 units and not bytes, so a Cyrillic letter counts as one, like a Latin letter.
    static std::vector<std::size_t> LineLengths(const std::string& text) {
        std::vector<std::size_t> out;
        std::size_t start = 0;
        while (true) {
            std::size_t end = text.find('\n', start);
            out.push_back(
                VoTech::Unicode::Utf16Length(text.substr(start, end == std::string::npos ? end : end - start)));
            // The last line is stored before this return, so a text without a break gives one
            // entry and an empty text gives a single 0.
            if (end == std::string::npos) return out;
            start = end + 1;
        }
    }
};

TEST_F(TextMeshTest, LocalizedTextTakesSizeAndWrapFromItsKey) {
    Made m = Make("TextTest.Title", [](VoTextMesh& l) { l.isLocalized = true; });
    // The key's factor multiplies the authored size: 2 × 1.2 = 2.4. This happens on waking, before
    // a frame has run.
    EXPECT_FLOAT_EQ(m.mesh->characterSize(), 2.4f);
    EXPECT_EQ(m.mesh->text(), VoTech::VoText::WrapRich("one two three four five six", 10));
    // "three four" is exactly 10 characters and still fits, while "one two three" would be 13.
    EXPECT_EQ(m.mesh->text(), "one two\nthree four\nfive six");

    // A key without entries uses the base key's, else the given width and the authored size.
    m.label->SetLocalizedText("TextTest.Other", "TextTest.Title", Localization::GetMessage("TextTest.Other"), 0);
    // Size and wrap both come from the base key Title, so the width of 0 passed in is not used.
    // "seven eight" has 11 characters and breaks at 10.
    EXPECT_FLOAT_EQ(m.mesh->characterSize(), 2.4f);
    EXPECT_EQ(m.mesh->text(), "seven\neight nine\nten eleven");
    m.label->SetLocalizedText("TextTest.Other", 12);
    // Back to 2: the size is worked out from the authored one each time, so the earlier factor of
    // 1.2 does not linger.
    EXPECT_FLOAT_EQ(m.mesh->characterSize(), 2);
    EXPECT_EQ(m.mesh->text(), "seven eight\nnine ten\neleven");
    // A size of 0 or below leaves the authored size.
    m.label->SetLocalizedText("TextTest.Flat");
    EXPECT_FLOAT_EQ(m.mesh->characterSize(), 2);
    EXPECT_EQ(m.mesh->text(), "twelve thirteen");
}

TEST_F(TextMeshTest, MissingIdShowsInRed) {
    Made m = Make("TextTest.Nothing", [](VoTextMesh& l) { l.isLocalized = true; });
    EXPECT_EQ(m.mesh->text(), "<color=red>TextTest.Nothing</color>");
}

TEST_F(TextMeshTest, RussianWrapsLikeEnglishOfTheSameLength) {
    Localization::SetCurrentLocale(SystemLanguage::English);
    Made english = Make("TextTest.Same", [](VoTextMesh& l) { l.isLocalized = true; });
    // The text is looked up when a label wakes, so the locale has to change between the two Make
    // calls.
    Localization::SetCurrentLocale(SystemLanguage::Russian);
    Made russian = Make("TextTest.Same", [](VoTextMesh& l) { l.isLocalized = true; });
    // "аааа бббб" is 9 characters but 17 bytes; a wrap that counted bytes would break after each
    // word.
    EXPECT_EQ(russian.mesh->text(), "аааа бббб\nвввв гггг\nдддд");
    EXPECT_EQ(LineLengths(russian.mesh->text()), LineLengths(english.mesh->text()));
    EXPECT_EQ(LineLengths(english.mesh->text()), (std::vector<std::size_t>{9, 9, 4}));
    // The locale is shared by the whole program, so it is put back for the tests that follow. The
    // checks above are EXPECT, which lets a failing test still get here.
    Localization::SetCurrentLocale(SystemLanguage::English);
}

TEST_F(TextMeshTest, HiddenUntilStartedThenFollowsTheOpacityTree) {
    engine::Object* panel = engine::Object::Create("Panel");
    auto* controller = panel->AddComponent<VoTech::VoOpacityController>();
    Made m = Make("<color=#f80>Hot</color> cold", [&](VoTextMesh& l) {
        l.richTextOpacity = true;
        l.opacityController = controller;
    });
    int changes = 0;
    m.label->onTextChanged = [&](VoTextMesh&) { ++changes; };
    // Fully transparent until the start, so the text is not seen before the label has set it up.
    EXPECT_EQ(m.mesh->color().a, 0);
    Frames(1);
    ASSERT_TRUE(m.label->isStarted());
    EXPECT_EQ(m.mesh->text(), "<color=#ff8800ff>Hot</color> cold");
    EXPECT_EQ(m.mesh->color().a, 1);
    // The label gives back the text as it was set; the eight-digit tags exist only in the text
    // mesh.
    EXPECT_EQ(m.label->text(), "<color=#f80>Hot</color> cold");

    // Starting the label may already have counted changes, so the count begins again here.
    changes = 0;
    controller->SetOpacity(0.5f);
    // Half of 255 rounds to 128, which is 80 in hex. An opacity of 0.502 also gives 128, so the
    // string stays equal.
    EXPECT_EQ(m.mesh->text(), "<color=#ff880080>Hot</color> cold");
    EXPECT_FLOAT_EQ(m.mesh->color().a, 0.5f);
    EXPECT_EQ(changes, 1);
    // The same digits: the text mesh's text is not replaced again.
    controller->SetOpacity(0.502f);
    EXPECT_EQ(m.mesh->text(), "<color=#ff880080>Hot</color> cold");
    EXPECT_EQ(changes, 1);

    engine::Renderer* renderer = m.label->object()->GetComponent<engine::Renderer>();
    controller->SetOpacity(0);
    EXPECT_FALSE(renderer->enabled());
    // The digits are patched even while the renderer is off.
    EXPECT_EQ(m.mesh->text(), "<color=#ff880000>Hot</color> cold");
    controller->SetOpacity(1);
    EXPECT_TRUE(renderer->enabled());
    // The tag returns to ff because each fade starts from the alpha it was given. Scaling the
    // current digits could not bring them back from 00.
    EXPECT_EQ(m.mesh->text(), "<color=#ff8800ff>Hot</color> cold");
}

// The span's glyphs and the plain glyphs both fade: the span through its patched digits, the rest through
// the text mesh's colour.
TEST_F(TextMeshTest, NestedSpansFadeWithTheLabelInTheDrawnMesh) {
    Made m = Make("a<color=#ff0000>b<color=#00ff0080>c</color>d</color>e<color=#12345>f",
                  [](VoTextMesh& l) { l.richTextOpacity = true; });
    Frames(1);
    m.label->SetOpacity(0.5f);
    // The inner tag starts at 80 hex, 128, and half of that is 64, or 40 hex.
    EXPECT_EQ(m.mesh->text(), "a<color=#ff000080>b<color=#00ff0040>c</color>d</color>e<color=#12345>f");
    const engine::Mesh* mesh = m.mesh->sourceMesh();
    // The five-digit tag is no colour: the engine shows it as text, so there are more glyphs than letters.
    ASSERT_GE(mesh->vertexCount(), 24u);
    const auto& colors = mesh->colors();
    // Each glyph has four vertices, so the first one of glyph i is at i × 4. The size check above
    // covers the highest index used here.
    auto glyph = [&](int i) { return colors[static_cast<std::size_t>(i) * 4]; };
    EXPECT_EQ(glyph(0), (engine::Color32{255, 255, 255, 128}));  // a
    // The tag's alpha replaces that of the mesh colour and is not multiplied by it; otherwise the
    // half opacity would count twice and give 64.
    EXPECT_EQ(glyph(1), (engine::Color32{255, 0, 0, 128}));      // b
    EXPECT_EQ(glyph(2), (engine::Color32{0, 255, 0, 64}));       // c: 0.5 × 128/255
    EXPECT_EQ(glyph(3), (engine::Color32{255, 0, 0, 128}));      // d
    EXPECT_EQ(glyph(4), (engine::Color32{255, 255, 255, 128}));  // e
}

TEST_F(TextMeshTest, RichTextSetFromCodeAndLocalizedRichText) {
    Made m = Make("TextTest.Warm", [](VoTextMesh& l) {
        l.isLocalized = true;
        l.richTextOpacity = true;
    });
    Frames(1);
    EXPECT_EQ(m.mesh->text(), "<color=#ff8800ff>warm</color> words");
    // Setting a text replaces the localized one, and its short tag is widened in the same way: the
    // alpha digit 8 becomes 88.
    m.label->SetText("<color=#0f08>new</color>");
    EXPECT_EQ(m.mesh->text(), "<color=#00ff0088>new</color>");
    m.label->SetText("no tags");
    EXPECT_EQ(m.mesh->text(), "no tags");
    // Positions left over from the previous text would make the next fade write hex digits into
    // the plain words.
    EXPECT_TRUE(m.label->richText().positions().empty());
}

TEST_F(TextMeshTest, OpacityStartsFromTheClampedStartValueUnlessSet) {
    Made a = Make("x", [](VoTextMesh& l) { l.startOpacity = 3; });
    Made b = Make("x", [](VoTextMesh& l) { l.startOpacity = 0.25f; });
    // Set before the start, this value has to survive it; startOpacity must not overwrite it in
    // the first frame.
    b.label->SetOpacity(0.75f);
    EXPECT_FLOAT_EQ(a.label->opacity(), 1);
    EXPECT_FLOAT_EQ(b.label->opacity(), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(a.mesh->color().a, 1);
    EXPECT_FLOAT_EQ(b.mesh->color().a, 0.75f);
    a.label->SetColor({1, 0, 0, 0.1f});
    // The 0.1 passed in is dropped: SetColor changes only red, green and blue, and the alpha stays
    // with the opacity.
    EXPECT_EQ(a.mesh->color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(a.label->color(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(TextMeshTest, WithoutTextMeshEverythingIsQuiet) {
    engine::Object* o = engine::Object::Create("Bare");
    auto* label = o->AddComponent<VoTextMesh>();
    // There is no text mesh to write to, so both setters have no effect and the getters return an
    // empty text and a clear colour.
    label->SetText("anything");
    label->SetLocalizedText("TextTest.Title");
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->color(), engine::Color::Clear());
    Frames(1);
    EXPECT_TRUE(label->isStarted());
}

TEST_F(TextMeshTest, LettersTheFontLacksSwitchToTheLocaleFallbackOnce) {
    engine::Resources::Override("Configuration/VoLocalizationConfiguration", R"({"locales": [
        {"language": "English", "code": "en", "title": "English", "fallbackFont": "TestSerif", "fontSizeFactor": 1.5}]})");
    engine::Resources::UnloadUnused();
    Made m = Make("plain", [](VoTextMesh& l) { l.richTextOpacity = true; });
    // A value other than 1, so that the reset by the font switch can be seen.
    m.mesh->SetLineSpacing(0.8f);
    Frames(1);
    EXPECT_FALSE(m.label->usesFallbackFont());
    engine::Font* own = m.mesh->font();
    // Tags are passed over: a CJK letter inside one does not count.
    m.label->SetText("<color=#漢>still plain</color>");
    EXPECT_FALSE(m.label->usesFallbackFont());
    m.label->SetText("漢字");
    ASSERT_TRUE(m.label->usesFallbackFont());
    EXPECT_EQ(m.mesh->font()->name(), "TestSerif");
    EXPECT_NE(m.mesh->font(), own);
    // Size 0 takes the old font's own size (24) before the locale's factor.
    EXPECT_EQ(m.mesh->fontSize(), 36);
    EXPECT_FLOAT_EQ(m.mesh->lineSpacing(), 1);
    // The material has to change along with the font, since the glyphs are looked up in that
    // font's own texture.
    EXPECT_EQ(m.label->object()->GetComponent<engine::Renderer>()->sharedMaterial(), m.mesh->font()->material());
    m.label->SetText("back to latin");
    // The switch is not undone for a text the first font could draw, and the factor is not applied
    // again: the size stays 36 and does not become 54.
    EXPECT_EQ(m.mesh->font()->name(), "TestSerif");
    EXPECT_EQ(m.mesh->fontSize(), 36);
}

TEST_F(TextMeshTest, SizedFontNamedWithAPlusUsesItsPreRenderedVariant) {
    Made found = Make("x", {}, "Fonts/TestBody+");
    // Size and style can still be set after Make, because the variant is looked for in the first
    // frame.
    found.mesh->SetFontSize(32);
    found.mesh->SetFontStyle(engine::FontStyle::Bold);
    Made missing = Make("x", {}, "Fonts/TestBody+");
    missing.mesh->SetFontSize(40);
    Frames(1);
    EXPECT_EQ(found.mesh->font()->name(), "TestBody+32");
    // The variant already has its size built in, so the text mesh goes back to 0, the font's own
    // size, and the bold style is dropped.
    EXPECT_EQ(found.mesh->fontSize(), 0);
    EXPECT_EQ(found.mesh->fontStyle(), engine::FontStyle::Normal);
    EXPECT_EQ(found.label->object()->GetComponent<engine::Renderer>()->sharedMaterial(),
              found.mesh->font()->material());
    // Without a variant the font and the requested size both stay, and a warning names the font
    // that was looked for.
    EXPECT_EQ(missing.mesh->font()->name(), "TestBody+");
    EXPECT_EQ(missing.mesh->fontSize(), 40);
    EXPECT_TRUE(Logged("warning: Label: font TestBody+40 is missing!"));
}

TEST_F(TextMeshTest, RetinaScreensUseTheDoubledFontAtHalfTheCharacterSize) {
    // The screen size is set before the labels are made, so they find a retina screen when they
    // set themselves up.
    engine::Screen::SetSize({2048, 1536});
    Made doubled = Make(
        "TextTest.Title", [](VoTextMesh& l) { l.isLocalized = true; }, "Fonts/TestBody+24");
    Made lacking = Make("x", {}, "Fonts/TestSerif");
    Made sized = Make("x", {}, "Fonts/TestBody+");
    sized.mesh->SetFontSize(16);
    Frames(1);
    EXPECT_TRUE(doubled.label->isConfiguredForRetina());
    EXPECT_EQ(doubled.mesh->font()->name(), "TestBody+48");
    // Authored size 2 × key factor 1.2 × 0.5 for the doubled font. "Other" has no factor, so it
    // gives 2 × 0.5 = 1.
    EXPECT_FLOAT_EQ(doubled.mesh->characterSize(), 1.2f);
    // A later localized text keeps the retina scale.
    doubled.label->SetLocalizedText("TextTest.Other");
    EXPECT_FLOAT_EQ(doubled.mesh->characterSize(), 1);
    // No "+<size>" in the name: nothing to look for.
    EXPECT_EQ(lacking.mesh->font()->name(), "TestSerif");
    // A sized font doubles its size, then takes that size's variant.
    EXPECT_EQ(sized.mesh->font()->name(), "TestBody+32");
    // Size 16 became 32 and then 0, as the variant carries the size itself.
    EXPECT_EQ(sized.mesh->fontSize(), 0);
}

TEST_F(TextMeshTest, MissingRetinaVariantKeepsTheFontWithAWarning) {
    engine::Screen::SetSize({2048, 1536});
    Made m = Make("x", {}, "Fonts/DemoSans+24");
    Frames(1);
    EXPECT_EQ(m.mesh->font()->name(), "DemoSans+24");
    // One message shows that the missing font is reported once for this label.
    EXPECT_EQ(CountLogged("Label: font DemoSans+48 is missing!"), 1);
}

TEST_F(TextMeshTest, BaseMaterialCopiesAreSharedPerFontAndEndWithTheirLastLabel) {
    engine::Resources::Override("Materials/TestTextBase",
                                R"({"shader": "VoTech/Text", "colors": {"_Color": [1, 0, 0, 1]}})");
    auto withBase = [](VoTextMesh& l) { l.baseMaterial = engine::LoadMaterial("Materials/TestTextBase"); };
    Made a = Make("a", withBase);
    Made b = Make("b", withBase);
    Frames(1);
    engine::Material* copy = a.label->object()->GetComponent<engine::Renderer>()->sharedMaterial();
    ASSERT_NE(copy, nullptr);
    // Labels with the same base material and font get one copy between them, so its lifetime
    // depends on both.
    EXPECT_EQ(b.label->object()->GetComponent<engine::Renderer>()->sharedMaterial(), copy);
    EXPECT_NE(copy, a.mesh->font()->material());
    // The copy joins two sources: the texture comes from the font, the colour from the base
    // material. The base material alone would lack the glyphs.
    EXPECT_EQ(copy->mainTexture(), a.mesh->font()->material()->mainTexture());
    EXPECT_EQ(copy->color(), (engine::Color{1, 0, 0, 1}));
    // This reference does not keep the material alive; it turns false once the material is
    // destroyed, which the last check relies on.
    engine::Ref<engine::Material> watched = copy;
    engine::Destroy(a.label->object());
    Frames(1);
    // The second label still draws with the copy, so destroying the first must not take it away.
    EXPECT_TRUE(watched);
    engine::Destroy(b.label->object());
    Frames(1);
    EXPECT_FALSE(watched);
}

}  // namespace
