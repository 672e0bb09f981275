// Fitting a text into a box: lines broken between words by a measure of their width, the scale that brings
// what is still too big within the box, and a label with a maximum width and height that breaks and shrinks
// its text after every change, each time from its own size.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/graphics/font.h"
#include "engine/graphics/text_mesh.h"
#include "render/text/text_fit.h"
#include "render/text/vo_text_mesh.h"
#include "tests/render/render_fixture.h"

namespace {

using VoTech::FitLines;
using VoTech::FitScale;

// Ten units a character.
float TenEach(std::string_view line) { return 10.0f * static_cast<float>(line.size()); }

TEST(TextFitTest, ALineTooWideBreaksBetweenWordsAndTheRestStaysAsItIs) {
    const struct {
        const char* text;
        float maxWidth;
        const char* fitted;
    } cases[] = {
        {"one two three", 130, "one two three"},             // fits exactly
        {"one two three", 100, "one two\nthree"},            // the first word that passes goes down
        {"one two three four", 80, "one two\nthree\nfour"},  // as often as needed
        {"a\nlong line here", 90, "a\nlong line\nhere"},     // its own breaks stay
        {"unbreakable word", 50, "unbreakable\nword"},       // a word wider than the box keeps a line of its own
        {"one two", 0, "one two"},                           // no limit
        {"", 50, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitLines(c.text, c.maxWidth, TenEach), c.fitted) << c.text << " in " << c.maxWidth;
}

TEST(TextFitTest, TheScaleBringsTheBoxWithinItsLimitsNeverBelowTheSmallest) {
    const struct {
        float width, height, maxWidth, maxHeight, minScale, scale;
    } cases[] = {
        {100, 20, 200, 40, 0.7f, 1},     // inside
        {200, 20, 160, 0, 0.7f, 0.8f},   // too wide, no height limit
        {100, 50, 0, 40, 0.7f, 0.8f},    // too high, no width limit
        {200, 50, 180, 40, 0.5f, 0.8f},  // the tighter limit counts
        {400, 20, 100, 0, 0.7f, 0.7f},   // never below the smallest scale
        {400, 20, 0, 0, 0.7f, 1},        // no limits
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FitScale(c.width, c.height, c.maxWidth, c.maxHeight, c.minScale), c.scale)
            << c.width << " × " << c.height;
}

class TextFitLabelTest : public rendertest::RenderTest {};

TEST_F(TextFitLabelTest, ALabelBreaksAndShrinksItsTextIntoItsBoxAfterEveryChangeFromItsOwnSize) {
    engine::Object* o = engine::Object::Create("Label");
    o->SetActive(false);
    auto* mesh = o->AddComponent<engine::TextMesh>();
    mesh->SetFont(engine::Font::Load("Fonts/DemoSans+24"));
    mesh->SetCharacterSize(1);
    auto* label = o->AddComponent<VoTech::VoTextMesh>();
    label->maxWidth = 150;
    label->maxHeight = 70;
    o->SetActive(true);
    Frames(1);

    label->SetText("short");
    EXPECT_EQ(mesh->text(), "short");
    EXPECT_FLOAT_EQ(mesh->characterSize(), 1);

    // Too wide for one line: broken, and within the box.
    label->SetText("a sentence that is far too wide for the box");
    EXPECT_NE(mesh->text().find('\n'), std::string::npos);
    EXPECT_LE(mesh->textBounds().size().x, 150.5f);
    EXPECT_LE(mesh->textBounds().size().y, 70.5f);
    EXPECT_LT(mesh->characterSize(), 1);  // three lines and more are too high at full size
    EXPECT_GE(mesh->characterSize(), label->minFitScale);

    // The next text starts from the label's own size again.
    label->SetText("short again");
    EXPECT_FLOAT_EQ(mesh->characterSize(), 1);
    EXPECT_EQ(mesh->text(), "short again");

    // A size set from outside is the size fitted from.
    mesh->SetCharacterSize(2);
    label->SetText("short");
    EXPECT_FLOAT_EQ(mesh->characterSize(), 2);
}

}  // namespace
