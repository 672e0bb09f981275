// Slot tracks: what handlers hear and when, values in the sprite's local space, jumps over frames, wraps,
// and handlers of a pending state.
#include <gtest/gtest.h>

#include "tests/render/sprites/sprite_fixture.h"

using spritetest::Animation;
using spritetest::json;
using VoTech::VoSprite;
using VoTech::VoSpriteSlotEventData;
using VoTech::VoSpriteSlotEventType;

namespace {

// Handlers attached to named slot tracks record each report, and the tests compare the types and
// values heard. SetUp serves three animations whose tracks read from shared flag and value arrays,
// and Recorder copies each report into a list. A handler first hears Started, then Normal for
// frame changes and for changes of scale or offset, and Finished when another state replaces its
// own.
constexpr float kFrame = 0.125f;

class SpriteSlotTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        json animations =
            json::array({Animation("wave", 0, 5, 8), Animation("circle", 0, 3, 8, true), Animation("twin", 0, 2, 8)});
        // dataStart and floatStart point into the two shared arrays. Flags take one entry per
        // frame, while values take only as many as the frames set: the five frames of "wave" use
        // five flags and five values, so "circle" begins at 5 in both. Adding a frame or a value
        // shifts the starts of every later track.
        animations[0]["slots"] = json::array({{{"name", "hand"}, {"dataStart", 0}, {"floatStart", 0}}});
        animations[1]["slots"] = json::array({{{"name", "tip"}, {"dataStart", 5}, {"floatStart", 5}}});
        animations[2]["slots"] = json::array({{{"name", "hand"}, {"dataStart", 8}, {"floatStart", 8}},
                                              {{"name", "hand"}, {"dataStart", 10}, {"floatStart", 10}}});
        // wave: frame 0 visible with x 1, y 2, rotation 10; frames 1 and 2 visible; frame 3 visible with x 7
        // and scale x 2; frame 4 hidden. circle: x 0, 1, 2. twin: its two "hand" tracks.
        const json data = {39, 1, 1, 11, 0, 3, 3, 3, 3, 3, 3, 3};
        const json values = {1, 2, 10, 7, 2, 0, 1, 2, 100, 101, 200, 201};
        ServeAtlas("Slots", spritetest::Atlas(8, animations, {{"slotData", data}, {"slotValuesFloat", values}}));
        ServeBundle("Slots", {"Slots"});
    }

    struct Heard {
        std::string name;
        VoSpriteSlotEventData data;
    };
    VoTech::VoSpriteSlotHandlerCallback Recorder(std::vector<Heard>& heard) {
        return VoTech::VoSpriteSlotHandlerCallback::Bind(
            nullptr, [&heard](const std::string& name, VoSprite*, VoSpriteSlotEventData& d) {
                // The handler gets the data by reference, so the list stores a copy and earlier
                // entries keep the values they were reported with.
                heard.push_back({name, d});
            });
    }
    static std::vector<VoSpriteSlotEventType> Types(const std::vector<Heard>& heard) {
        std::vector<VoSpriteSlotEventType> t;
        for (const Heard& h : heard) t.push_back(h.data.type);
        return t;
    }
    VoSprite* Waver(const std::string& start = "wave") { return MakeSprite("SpriteBundles/Slots", start); }
};

using T = VoSpriteSlotEventType;

TEST_F(SpriteSlotTest, AHandlerOnTheShownStateStartsAtOnceThenHearsFrameChangesAndTheEnd) {
    VoSprite* s = Waver();
    Frames(1, kFrame);
    std::vector<Heard> heard;
    // The state is already shown, so Started arrives inside this call, with the values of the
    // current frame.
    s->SlotHandler("hand", Recorder(heard));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].data.type, T::Started);
    EXPECT_EQ(heard[0].name, "hand");
    EXPECT_EQ(heard[0].data.position, (engine::Vec2{1, 2}));
    EXPECT_EQ(heard[0].data.rotation, 10);
    Frames(1, kFrame);
    EXPECT_EQ(Types(heard), (std::vector<T>{T::Started, T::Normal}));
    s->Play("circle");
    Frames(1, kFrame);
    EXPECT_EQ(Types(heard), (std::vector<T>{T::Started, T::Normal, T::Finished}));
    Frames(3, kFrame);
    EXPECT_EQ(heard.size(), 3u);  // finished: nothing more
}

TEST_F(SpriteSlotTest, AMirroredSpriteReportsMirroredPositionsAndNegatedRotations) {
    VoSprite* s = Waver();
    s->startScale = {-1, 1};
    s->startOffset = {10, 0};
    Frames(1, kFrame);
    std::vector<Heard> heard;
    s->SlotHandler("hand", Recorder(heard));
    ASSERT_EQ(heard.size(), 1u);
    // The position passes through the sprite's scale and offset: 1 * -1 + 10 = 9, and y stays 2.
    // Mirroring one axis reverses the sense of turning, hence the rotation of -10.
    EXPECT_EQ(heard[0].data.position, (engine::Vec2{9, 2}));
    EXPECT_EQ(heard[0].data.scale, (engine::Vec2{-1, 1}));
    EXPECT_EQ(heard[0].data.rotation, -10);
    s->SetScale({-1, -1});  // both negative: the rotation is not negated
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].data.type, T::Normal);  // forced by the scale change
    EXPECT_EQ(heard[1].data.rotation, 10);
    EXPECT_EQ(heard[1].data.position, (engine::Vec2{9, -2}));
}

TEST_F(SpriteSlotTest, AJumpOverFramesAppliesThePassedFramesValues) {
    VoSprite* s = Waver();
    Frames(1, kFrame);
    std::vector<Heard> heard;
    s->SlotHandler("hand", Recorder(heard));
    // Four frames pass but only one report follows. Values set by passed frames accumulate, while
    // visibility comes from the frame reached.
    Frames(1, 4 * kFrame);  // frame 0 to frame 4 in one update
    ASSERT_EQ(heard.size(), 2u);
    const VoSpriteSlotEventData& d = heard[1].data;
    EXPECT_FALSE(d.visible);                      // frame 4's own flags
    EXPECT_EQ(d.position, (engine::Vec2{7, 2}));  // x from frame 3, y from frame 0
    EXPECT_EQ(d.scale, (engine::Vec2{2, 1}));     // scale x from frame 3
    EXPECT_EQ(d.rotation, 10);
}

TEST_F(SpriteSlotTest, AWrapResetsTheTrackAndWalksItForward) {
    VoSprite* s = Waver("circle");
    Frames(1, kFrame);
    std::vector<Heard> heard;
    s->SlotHandler("tip", Recorder(heard));
    Frames(3, kFrame);  // frames 1, 2, then back to 0
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[1].data.position.x, 1);
    EXPECT_EQ(heard[2].data.position.x, 2);
    EXPECT_EQ(heard[3].data.position.x, 0);
    // Wrapping is no new start: the handler hears Normal, with x back at the 0 that frame 0 sets.
    EXPECT_EQ(heard[3].data.type, T::Normal);
    // The track has to walk on from its reset position; values left over from the previous pass
    // would give a wrong x here.
    Frames(1, 2 * kFrame);  // from 0 over 1 to 2
    EXPECT_EQ(heard.back().data.position.x, 2);
}

TEST_F(SpriteSlotTest, TwoSlotsOfOneNameTheHandlerFollowsTheLast) {
    VoSprite* s = Waver("twin");
    Frames(1, kFrame);
    std::vector<Heard> heard;
    s->SlotHandler("hand", Recorder(heard));
    Frames(1, kFrame);
    // Two tracks share the name, yet the handler gets one report per change, taken from the second
    // track with its 200 and 201.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].data.position.x, 200);
    EXPECT_EQ(heard[1].data.position.x, 201);
}

TEST_F(SpriteSlotTest, AHandlerOnAPendingStateWaitsForItToBeApplied) {
    VoSprite* s = Waver("circle");
    Frames(1, kFrame);
    s->Play("wave");
    std::vector<Heard> heard;
    s->SlotHandler("hand", Recorder(heard));
    // No track has this name, so the handler stays silent without an error; the single Started
    // below belongs to "hand".
    s->SlotHandler("nothing", Recorder(heard));
    EXPECT_TRUE(heard.empty());
    Frames(1, kFrame);
    EXPECT_EQ(Types(heard), std::vector<T>{T::Started});
    s->SetOffset({3, 0});
    EXPECT_EQ(Types(heard), (std::vector<T>{T::Started, T::Normal}));
    // Frame 0 puts the hand at x 1, and the offset of 3 makes it 4. The report comes from
    // SetOffset itself, with no update in between.
    EXPECT_EQ(heard.back().data.position, (engine::Vec2{4, 2}));
    // Frames 1 to 4 take four updates and the end a fifth. The state is still the one shown, so
    // the handler stays started until "circle" replaces it.
    Frames(6, kFrame);  // the wave ends on its last frame: no Finished yet
    EXPECT_EQ(heard.back().data.type, T::Normal);
    EXPECT_EQ(s->state().slotHandlers[0].status, 1);
    s->Play("circle");
    Frames(1, kFrame);
    EXPECT_EQ(heard.back().data.type, T::Finished);
}

}  // namespace
