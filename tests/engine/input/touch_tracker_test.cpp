// The touch list: phases frame by frame, fingers side by side, and reports that arrive within one frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/touch_tracker.h"

namespace {

using engine::TouchPhase;
using engine::TouchTracker;
using engine::Vec2;

// "finger:Phase" for every touch in the list, in list order.
std::string Phases(const TouchTracker& t) {
    std::string out;
    for (auto& touch : t.touches()) {
        if (!out.empty()) out += " ";
        out += std::to_string(touch.fingerId) + ":" + std::string(engine::TouchPhaseName(touch.phase));
    }
    return out;
}

// One step of a script: the reports run first, then Sync, and the list that results must read as
// expected.
struct Frame {
    std::function<void(TouchTracker&)> reports;
    std::string expected;
};

// The frames run in order on one tracker, so what a frame expects depends on all the frames before
// it.
struct Case {
    const char* name;
    std::vector<Frame> frames;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class TouchTrackerPhases : public ::testing::TestWithParam<Case> {};

TEST_P(TouchTrackerPhases, FrameByFrame) {
    TouchTracker t;
    int n = 0;
    for (auto& frame : GetParam().frames) {
        // Calling an empty std::function throws, so a frame may also leave its reports out.
        if (frame.reports) frame.reports(t);
        // Sync runs in quiet frames too, because time passing is itself under test: it turns Began
        // into Stationary and takes an ended touch off the list.
        t.Sync();
        // A mismatch does not stop the loop. The first frame number reported is the one to look
        // at, since later ones may only follow from it.
        EXPECT_EQ(Phases(t), frame.expected) << GetParam().name << ", frame " << n;
        ++n;
    }
}

const auto none = [](TouchTracker&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchTrackerPhases,
    ::testing::Values(Case{"a press held, moved and lifted",
                           {{[](TouchTracker& tr) {
                                 tr.Down(0, {10, 10});
                             },
                             "0:Began"},
                            {none, "0:Stationary"},
                            {[](TouchTracker& tr) {
                                 tr.Move(0, {12, 10});
                             },
                             "0:Moved"},
                            {none, "0:Stationary"},
                            {[](TouchTracker& tr) {
                                 tr.Up(0, {12, 10});
                             },
                             "0:Ended"},
                            {none, ""}}},
                      Case{"down and up within one frame still read Began, then Ended",
                           {{[](TouchTracker& tr) {
                                 // A touch shows one phase per frame. Began takes this frame, the
                                 // end waits for the next Sync, and the list is empty only in the
                                 // third frame.
                                 tr.Down(0, {1, 1});
                                 tr.Up(0, {1, 1});
                             },
                             "0:Began"},
                            {none, "0:Ended"},
                            {none, ""}}},
                      Case{"a move back to where it was reads Stationary",
                           {{[](TouchTracker& tr) {
                                 tr.Down(3, {5, 5});
                             },
                             "3:Began"},
                            {[](TouchTracker& tr) {
                                 // Moved depends on where the finger stands at Sync against the
                                 // frame before: from (5,5) through (9,9) back to (5,5) is no
                                 // movement, although two moves were reported.
                                 tr.Move(3, {9, 9});
                                 tr.Move(3, {5, 5});
                             },
                             "3:Stationary"}}},
                      Case{"two fingers at once, listed by id, each with its own phases",
                           {{[](TouchTracker& tr) {
                                 // Finger 2 goes down first, yet finger 1 is listed first: the
                                 // order comes from the ids, not from arrival.
                                 tr.Down(2, {0, 0});
                                 tr.Down(1, {50, 50});
                             },
                             "1:Began 2:Began"},
                            {[](TouchTracker& tr) {
                                 tr.Move(2, {3, 0});
                             },
                             "1:Stationary 2:Moved"},
                            {[](TouchTracker& tr) {
                                 // The ended finger stays listed for this one frame and is gone in
                                 // the next, while finger 2 carries on undisturbed.
                                 tr.Up(1, {50, 50});
                             },
                             "1:Ended 2:Stationary"},
                            {none, "2:Stationary"},
                            {[](TouchTracker& tr) { tr.Cancel(2); }, "2:Canceled"},
                            {none, ""}}},
                      Case{"reports for a finger that is not down change nothing",
                           {{[](TouchTracker& tr) {
                                 // Nothing has gone down on this tracker, so none of the three
                                 // reports may create a touch, not even one that shows as Ended or
                                 // Canceled.
                                 tr.Move(4, {1, 1});
                                 tr.Up(4, {1, 1});
                                 tr.Cancel(4);
                             },
                             ""}}},
                      Case{"a finger that ends and comes down again in one frame begins in the next",
                           {{[](TouchTracker& tr) {
                                 tr.Down(0, {1, 1});
                             },
                             "0:Began"},
                            {[](TouchTracker& tr) {
                                 // The end uses up this frame's phase, so the new press is held
                                 // back rather than lost: Ended, then Began, then Stationary.
                                 tr.Up(0, {1, 1});
                                 tr.Down(0, {7, 7});
                             },
                             "0:Ended"},
                            {none, "0:Began"},
                            {none, "0:Stationary"}}},
                      Case{"a finger that comes down again without an end begins anew",
                           {{[](TouchTracker& tr) {
                                 tr.Down(0, {1, 1});
                             },
                             "0:Began"},
                            {[](TouchTracker& tr) {
                                 // With no Up in between there is no end to show, so Began follows
                                 // Began directly and no Ended frame is put between them.
                                 tr.Down(0, {8, 8});
                             },
                             "0:Began"},
                            {none, "0:Stationary"}}},
                      Case{"cancelling everything reaches a finger whose down is still on its way",
                           {{[](TouchTracker& tr) {
                                 tr.Down(0, {1, 1});
                             },
                             "0:Began"},
                            {[](TouchTracker& tr) {
                                 // Finger 0 has already been shown, so it is canceled at once.
                                 // Finger 1 has not, so it still reads Began here and Canceled one
                                 // frame later; whoever follows the list sees a beginning before
                                 // each end.
                                 tr.Down(1, {2, 2});
                                 tr.CancelAll();
                             },
                             "0:Canceled 1:Began"},
                            {none, "1:Canceled"},
                            {none, ""}}}),
    [](const auto& param) { return "Case" + std::to_string(param.index); });

TEST(TouchTrackerTest, PositionsStartAndDelta) {
    TouchTracker tr;
    tr.Down(0, {10, 20});
    tr.Sync();
    // The touch is looked up again after each Sync, so the test does not rely on this pointer
    // staying good from frame to frame.
    const engine::Touch* touch = tr.Find(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->position, (Vec2{10, 20}));
    EXPECT_EQ(touch->startPosition, (Vec2{10, 20}));
    // A touch in its first frame has no earlier position to differ from, so its delta is zero.
    EXPECT_EQ(touch->deltaPosition, (Vec2{0, 0}));

    tr.Move(0, {13, 24});
    tr.Move(0, {15, 25});  // moves within a frame add up to the last one
    tr.Sync();
    touch = tr.Find(0);
    EXPECT_EQ(touch->position, (Vec2{15, 25}));
    EXPECT_EQ(touch->startPosition, (Vec2{10, 20}));
    // The delta spans the whole frame, from (10,20) to (15,25). Measured from the last move alone
    // it would be (2,1).
    EXPECT_EQ(touch->deltaPosition, (Vec2{5, 5}));
    EXPECT_TRUE(tr.IsDown(0));

    tr.Up(0, {16, 25});
    tr.Sync();
    touch = tr.Find(0);
    EXPECT_EQ(touch->phase, TouchPhase::Ended);
    EXPECT_EQ(touch->position, (Vec2{16, 25}));
    // The lift brings a position of its own: from (15,25) to (16,25) gives (1,0), so an Ended
    // touch can still have moved.
    EXPECT_EQ(touch->deltaPosition, (Vec2{1, 0}));
    // The ended touch can still be found in this frame, but it no longer counts as down.
    EXPECT_FALSE(tr.IsDown(0));
}

}  // namespace
