// The demo's text, headless: the language switcher localizes its lines again in the next locale, and the
// battle numbers are drawn from the committed bitmap font, rising and fading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "examples/text_demo.h"
#include "framework/localization/localization.h"
#include "tests/render/render_fixture.h"

using Kestrava::Examples::DemoBattleNumbers;
using Kestrava::Examples::DemoLocaleSwitcher;

namespace {

// Two text components run in one scene on a headless engine, and the tests step the clock past
// their intervals to see what changes. SetUp supplies its own English and Russian strings and
// picks English before the scene loads, so the starting text does not depend on the machine's
// language. The switcher test compares the label's text with the current locale; the number test
// reads mesh, opacity, position and screen pixels.
class TextDemoTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Kestrava::Examples::RegisterTextDemo();
        // The wrap width of 6 is what breaks "Hello there" after its first word; the tests expect
        // that line break.
        engine::Resources::Override("Localization/en/DemoTest.json", R"({"Line": "Hello there", "Line.Wrap": 6})");
        engine::Resources::Override("Localization/ru/DemoTest.json", R"({"Line": "Привет всем", "Line.Wrap": 6})");
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{256, 128});
        engine_->builder().LoadSceneNow("text", nlohmann::json::parse(R"({"objects": [
          {"name": "Camera", "position": [0, 0, -100],
           "components": [{"type": "Camera", "orthographicSize": 64, "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Line", "components": [{"type": "TextMesh", "text": "DemoTest.Line", "font": "Fonts/DemoSans+24"},
                                          {"type": "VoTextMesh", "isLocalized": true}]},
          {"name": "Number", "position": [0, -20, 0],
           "components": [{"type": "VoTextLabel", "font": "Fonts/Bitmap/BattleNumbers", "startColor": [1, 0, 0, 1]},
                          {"type": "DemoBattleNumbers", "texts": ["-25", "+7"], "interval": 1, "rise": 30}]},
          {"name": "Switcher", "components": [{"type": "DemoLocaleSwitcher", "interval": 0.5,
            "lines": [{"label": {"ref": "Line"}, "key": "DemoTest.Line"}]}]}
        ]})"));
    }
    void TearDown() override {
        renderer_.reset();
        RenderTest::TearDown();
    }
    std::unique_ptr<engine::HeadlessRenderer> renderer_;
};

TEST_F(TextDemoTest, SwitcherShowsItsLinesInTheNextLocale) {
    auto* mesh = engine_->FindObject("Line")->GetComponent<engine::TextMesh>();
    // No frame has run yet, so this is the text as it stands right after loading.
    EXPECT_EQ(mesh->text(), "Hello\nthere");
    // At sixty frames a second the 0.5 s interval takes 30 frames; one more leaves room for
    // rounding in the summed time.
    Frames(31);
    EXPECT_EQ(VoTech::Localization::currentLocale(), engine::SystemLanguage::Russian);
    EXPECT_EQ(mesh->text(), "Привет\nвсем");
    Frames(30);
    EXPECT_EQ(VoTech::Localization::currentLocale(), engine::SystemLanguage::English);
    EXPECT_EQ(mesh->text(), "Hello\nthere");
}

TEST_F(TextDemoTest, BattleNumbersComeFromTheBitmapFontAndFadeAsTheyRise) {
    Frames(1);
    auto* label = engine_->FindObject("Number")->GetComponent<VoTech::VoTextLabel>();
    ASSERT_NE(label->mesh(), nullptr);
    // "-25" has three glyphs of four corners each.
    EXPECT_EQ(label->mesh()->vertexCount(), 12u);
    EXPECT_FLOAT_EQ(label->opacity(), 1);
    engine::Image shot = renderer_->Screenshot();
    // Somewhere in the number's box a red glyph shows over the black background.
    bool red = false;
    // The number stands at y -20, which is screen row 64 + 20 = 84, inside the rows searched.
    for (int y = 64 + 10; y < 64 + 50; ++y)
        for (int x = 100; x < 156; ++x)
            if (engine::Color32 c = shot.At(x, y); c.r > 200 && c.g < 60) red = true;
    EXPECT_TRUE(red);
    // About 45 frames in, t is near 0.75: opacity 2 - 1.5 = 0.5, and a rise of 22.5 units.
    Frames(44);
    EXPECT_LT(label->opacity(), 0.6f);
    EXPECT_GT(label->object()->transform().localPosition().y, -20 + 20);
    // This passes the one-second interval, so the second text is up.
    Frames(20);
    EXPECT_EQ(label->text(), "+7");
}

}  // namespace
