// Held, down and up edges of buttons: one change per frame, nothing lost.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/button_edges.h"

namespace {

// "h" held, "d" down, "u" up this frame, or "-".
std::string State(const engine::ButtonEdges<4>& b, std::size_t i) {
    // The letters go in the fixed order h, d, u, so one string checks all three at once: a fresh
    // press reads "hd", and an extra edge fails the comparison as surely as a missing one.
    std::string s;
    if (b.held(i)) s += "h";
    if (b.down(i)) s += "d";
    if (b.up(i)) s += "u";
    return s.empty() ? "-" : s;
}

TEST(ButtonEdgesTest, PressHoldRelease) {
    engine::ButtonEdges<4> b;
    b.Press(1);
    b.Sync();
    EXPECT_EQ(State(b, 1), "hd");
    EXPECT_TRUE(b.anyDown());
    b.Press(1);  // a repeat while held
    b.Sync();
    EXPECT_EQ(State(b, 1), "h");
    EXPECT_FALSE(b.anyDown());
    b.Release(1);
    b.Sync();
    EXPECT_EQ(State(b, 1), "u");
    b.Sync();
    EXPECT_EQ(State(b, 1), "-");
    EXPECT_EQ(State(b, 0), "-");
}

TEST(ButtonEdgesTest, AQuickTapSpansTwoFrames) {
    engine::ButtonEdges<4> b;
    b.Press(2);
    b.Release(2);
    b.Press(2);
    b.Release(2);
    // All four reports arrive before the first Sync, and each Sync takes one of them. The fifth
    // finds nothing left, hence the "-".
    const char* expected[] = {"hd", "u", "hd", "u", "-"};
    for (const char* e : expected) {
        b.Sync();
        EXPECT_EQ(State(b, 2), e);
    }
}

TEST(ButtonEdgesTest, ReleaseAllReachesPressesOnTheirWay) {
    engine::ButtonEdges<4> b;
    b.Press(0);
    b.Sync();
    // No Sync has taken this press when ReleaseAll comes, so button 3 still has to show "hd" for
    // one frame before its release.
    b.Press(3);
    b.ReleaseAll();
    b.Sync();
    EXPECT_EQ(State(b, 0), "u");
    EXPECT_EQ(State(b, 3), "hd");
    b.Sync();
    EXPECT_EQ(State(b, 3), "u");
    EXPECT_FALSE(b.anyHeld());
}

TEST(ButtonEdgesTest, OutOfRangeIsIgnored) {
    engine::ButtonEdges<4> b;
    // Four buttons have the indexes 0 to 3, so 4 is the first one past the end.
    b.Press(4);
    b.Sync();
    EXPECT_FALSE(b.held(4));
    EXPECT_FALSE(b.anyHeld());
}

}  // namespace
