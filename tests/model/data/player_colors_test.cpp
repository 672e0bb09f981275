// The side colours: the table, the fall-back for indexes beyond it, and the singleton.
#include <gtest/gtest.h>

#include "model/data/player_colors.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using Kestrava::GameData::PlayerColors;

// Checks that the side colours come from one shared table, that an index outside it takes the
// first colour, and that a change made to the table shows in later look-ups.
class PlayerColorsTest : public enginetest::EngineTest {};

TEST_F(PlayerColorsTest, EachSideHasItsColourAndUnknownSidesTakeTheFirst) {
    PlayerColors* colors = PlayerColors::current();
    ASSERT_NE(colors, nullptr);
    const engine::Color32 first{252, 241, 5, 255}, second{86, 221, 254, 255};
    EXPECT_EQ(colors->GetPlayerColor(0), first);
    EXPECT_EQ(colors->GetPlayerColor(1), second);
    EXPECT_EQ(colors->GetPlayerColor(2), first);
    EXPECT_EQ(colors->GetPlayerColor(-1), first);
    // Of takes no instance, so getting the new colour shows that it reads the object current()
    // returned.
    colors->playerColors[1] = {1, 2, 3, 255};
    EXPECT_EQ(PlayerColors::Of(1), (engine::Color32{1, 2, 3, 255}));
    EXPECT_EQ(PlayerColors::current(), colors);
}

}  // namespace
