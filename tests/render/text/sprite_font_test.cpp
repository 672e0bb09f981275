// The authored sprite-font record reads its characters and kerning pairs.
#include <gtest/gtest.h>

#include "render/text/sprite_font.h"

namespace {

TEST(SpriteFontTest, ReadsCharactersAndKerningPairs) {
    auto font = VoTech::VoSpriteFont::FromJson(nlohmann::json::parse(R"({"atlas": "Numbers",
        "characters": [{"character": 48, "spriteIndex": 3}, {"character": 49, "spriteIndex": 4}],
        "kerningPairs": [{"characterA": 49, "characterB": 48, "offset": -1.5}]})"));
    EXPECT_EQ(font.atlas, "Numbers");
    ASSERT_EQ(font.characters.size(), 2u);
    // The record stores characters as numeric codes, so 49 has to compare equal to '1'. Checking
    // the second entry also shows that the list keeps its order.
    EXPECT_EQ(font.characters[1].character, '1');
    EXPECT_EQ(font.characters[1].spriteIndex, 4);
    ASSERT_EQ(font.kerningPairs.size(), 1u);
    // A negative, fractional offset would show a lost sign or a truncation.
    EXPECT_FLOAT_EQ(font.kerningPairs[0].offset, -1.5f);
}

}  // namespace
