// Scripted input: the parser's errors, and scripts played through the engine frame by frame.
#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::InputMode;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::TouchPhase;
using engine::Vec2;

// Plays scripts against a real Input inside the engine's frame. A test hands its text to Play,
// which parses it and puts a player on the input; each Step then runs one frame and returns that
// frame's touches as text, so the n-th Step shows frame n of the script. Scripts count y from the
// top and touches count it from the bottom of the 768 high screen, so a script's y of 50 is
// expected as 768 - 50 = 718.
class InputScriptTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = std::make_unique<engine::Input>(eng(), engine::ScreenSize{1366, 768});
    }
    void TearDown() override {
        // The player was built on the input and the input on the engine, so they go in the reverse
        // order.
        player.reset();
        input.reset();
        EngineTest::TearDown();
    }
    void Play(const std::string& text) {
        auto script = engine::ParseInputScript(text, "test.txt");
        // The parser leaves out a bad line and goes on, so a typo in a test's script would
        // otherwise only show later as a missing touch.
        ASSERT_EQ(script.errors, 0) << text;
        player = std::make_unique<engine::InputScriptPlayer>(*input, std::move(script));
    }
    // "finger:Phase@x,y" for each touch after the next frame.
    std::string Step() {
        // The frame runs before the touches are read, so the text shows the state after it. No
        // touch at all gives an empty string.
        Frames(1);
        std::string out;
        for (auto& t : input->touches()) {
            if (!out.empty()) out += " ";
            // The casts drop any fraction, which keeps the expected strings to whole pixels.
            out += std::to_string(t.fingerId) + ":" + std::string(engine::TouchPhaseName(t.phase)) + "@" +
                   std::to_string(static_cast<int>(t.position.x)) + "," +
                   std::to_string(static_cast<int>(t.position.y));
        }
        return out;
    }

    std::unique_ptr<engine::Input> input;
    std::unique_ptr<engine::InputScriptPlayer> player;
};

TEST_F(InputScriptTest, ATapBeginsStaysAndEndsOnItsFrames) {
    Play("3 tap 100 50\n");
    // A tap lasts three frames: written for frame 3, it begins there, stays in 4, ends in 5 and is
    // gone in 6. It names no finger and gets finger 0.
    std::vector<std::string> expected = {"", "", "0:Began@100,718", "0:Stationary@100,718", "0:Ended@100,718", ""};
    for (std::size_t frame = 0; frame < expected.size(); ++frame)
        EXPECT_EQ(Step(), expected[frame]) << "frame " << frame + 1;
    EXPECT_TRUE(player->finished());
}

TEST_F(InputScriptTest, QuitEndsTheRunInItsFrameAndNotBefore) {
    Play("2 tap 100 50\n4 quit\n");
    // The quit stands at frame 4, so the three frames before it must leave the request unset, even
    // with the tap playing from frame 2 on.
    for (int frame = 1; frame <= 3; ++frame) {
        Step();
        EXPECT_FALSE(eng().quitRequested()) << "frame " << frame;
    }
    Step();
    EXPECT_TRUE(eng().quitRequested());
    EXPECT_TRUE(player->finished());
}

// The clock stands in the wait's frame until its text is logged, and the later lines play as many frames
// later as it stood. A text logged before the wait ahead of it was over does not count.
TEST_F(InputScriptTest, AWaitHoldsTheLaterLinesUntilItsTextIsLogged) {
    // The first wait is met in its own frame 2, because "ready" is logged already, and the tap of
    // frame 3 plays undelayed. The second wait holds from frame 5 on. Its text comes after frame
    // 8, so it ends in frame 9, the delay becomes 9 - 5 = 4, and the tap written for frame 7
    // begins in 7 + 4 = 11.
    Play("2 wait 50 ready\n3 tap 10 10\n5 wait 50 the gate opens\n7 tap 100 50\n");
    // This has to be logged before "ready": the second wait counts only texts that came after the
    // one that ended the first wait.
    engine::Log::Info("early: the gate opens");
    engine::Log::Info("ready");
    for (int frame = 1; frame <= 8; ++frame) {
        const std::string touches = Step();
        // The tap at 10 10 may show in these frames as 10,758, so only the position of the held
        // tap is searched for.
        EXPECT_EQ(touches.find("100,718"), std::string::npos) << "frame " << frame << ": " << touches;
    }
    // The wait's text only has to occur somewhere in the logged line; the words around it do no
    // harm.
    engine::Log::Info("at last the gate opens, and more");
    // The clock has stood since frame 5, yet the delay still reads 0: it grows when the wait ends,
    // not while it lasts.
    EXPECT_EQ(player->delay(), 0);
    EXPECT_EQ(Step(), "") << "frame 9";
    EXPECT_EQ(player->delay(), 4) << "the wait's frame 5 came in frame 9";
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Step(), "0:Began@100,718") << "frame 7 + 4";
}

// Lines between the waits do not matter: the text came while the taps before the wait played.
TEST_F(InputScriptTest, AWaitForATextLoggedBeforeItsFrameGoesOnAtOnce) {
    Play("1 tap 10 10\n6 wait 50 ready\n7 tap 100 50\n");
    Step();
    // The text comes between frames 1 and 2, long before the wait's frame 6. With no earlier wait
    // in the script it counts, so frame 6 passes without a stop and the tap keeps its frame 7.
    engine::Log::Info("ready");
    for (int frame = 2; frame <= 6; ++frame) Step();
    EXPECT_EQ(Step(), "0:Began@100,718");
    EXPECT_EQ(player->delay(), 0);
}

TEST_F(InputScriptTest, AWaitGivesUpAfterItsFramesWithALoggedError) {
    // The wait stands in frames 2, 3 and 4 and gives up in frame 5, three frames late. The tap of
    // frame 3 therefore begins in 3 + 3 = 6, so a wait in vain delays the later lines but does not
    // drop them.
    Play("2 wait 3 nothing like this\n3 tap 100 50\n");
    for (int frame = 1; frame <= 5; ++frame) EXPECT_EQ(Step(), "") << "frame " << frame;
    // The message names the line of the text, here 1, and not the frame 2 that the line begins
    // with.
    EXPECT_TRUE(Logged("test.txt line 1: waited 3 frames for \"nothing like this\" in vain"));
    EXPECT_EQ(Step(), "0:Began@100,718") << "frame 3 + 3";
}

TEST_F(InputScriptTest, AutoplayLinesGoToTheProgramsHandler) {
    // The second line is in capitals to show that the case of an event's name does not matter.
    Play("2 autoplay on\n4 AUTOPLAY off\n");
    std::vector<bool> calls;
    // Play creates the player, so the handler can only be set after it. No frame has run yet, so
    // no line is missed.
    player->SetAutoplayHandler([&](bool on) { calls.push_back(on); });
    Step();
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_EQ(calls, std::vector<bool>{true});
    Step();
    Step();
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Logged("test.txt line 2: autoplay off"));
}

TEST_F(InputScriptTest, HoverMovesTheMouseWithoutATouch) {
    Play("2 hover 100 50\n4 hover 300 70\n");
    EXPECT_EQ(Step(), "");
    // Frame 1 comes before the first hover, and until the mouse has been reported somewhere it
    // does not count as present.
    EXPECT_FALSE(input->mousePresent());
    EXPECT_EQ(Step(), "");
    EXPECT_TRUE(input->mousePresent());
    EXPECT_EQ(input->mousePosition(), (Vec2{100, 718}));
    Step();
    EXPECT_EQ(Step(), "");
    // The second hover stands at 70 from the top, so 768 - 70 = 698.
    EXPECT_EQ(input->mousePosition(), (Vec2{300, 698}));
    EXPECT_TRUE(player->finished());
}

TEST_F(InputScriptTest, ADragMovesBetweenDownAndUp) {
    // The comment line, the empty line and the remark after the move are all skipped without an
    // error, or Play would fail.
    Play(
        "# a drag to the right\n"
        "2 down 10 10\n"
        "\n"
        "4 move 20 10   # half way\n"
        "6 up 30 10\n");
    // Frames 3 and 5 have no line, and the finger rests where it was last reported. The up in
    // frame 6 brings a new position of its own, which shows in the Ended touch without a Moved one
    // before it.
    std::vector<std::string> expected = {
        "", "0:Began@10,758", "0:Stationary@10,758", "0:Moved@20,758", "0:Stationary@20,758", "0:Ended@30,758", ""};
    for (std::size_t frame = 0; frame < expected.size(); ++frame)
        EXPECT_EQ(Step(), expected[frame]) << "frame " << frame + 1;
    ASSERT_EQ(input->touchCount(), 0);
}

TEST_F(InputScriptTest, TwoFingersAtOnce) {
    // The two taps name no finger and take the lowest free ones, 0 and 1, although they start in
    // the same frame. The third finger asks for 5 by the number after its position. A cancel takes
    // no position, so finger 5 ends where its last move left it, at 510,268.
    Play(
        "2 tap 10 10\n"
        "2 tap 200 300\n"
        "3 down 500 500 5\n"
        "5 move 510 500 5\n"
        "6 cancel 5\n");
    std::vector<std::string> expected = {"",
                                         "0:Began@10,758 1:Began@200,468",
                                         "0:Stationary@10,758 1:Stationary@200,468 5:Began@500,268",
                                         "0:Ended@10,758 1:Ended@200,468 5:Stationary@500,268",
                                         "5:Moved@510,268",
                                         "5:Canceled@510,268",
                                         ""};
    for (std::size_t frame = 0; frame < expected.size(); ++frame)
        EXPECT_EQ(Step(), expected[frame]) << "frame " << frame + 1;
    EXPECT_EQ(input->mode(), InputMode::Touch);  // the last finger was not the mouse's
}

TEST_F(InputScriptTest, TheBackKeyReadsDownForOneFrame) {
    // A key line is a press and a release in one: the key is down and held in frame 4 only, and
    // its up edge follows in frame 5, when it is no longer held.
    Play("4 key back\n");
    for (int frame = 1; frame <= 6; ++frame) {
        Frames(1);
        EXPECT_EQ(input->GetKeyDown(engine::kBackKey), frame == 4) << frame;
        EXPECT_EQ(input->GetKey(engine::kBackKey), frame == 4) << frame;
        EXPECT_EQ(input->GetKeyUp(engine::kBackKey), frame == 5) << frame;
    }
}

TEST_F(InputScriptTest, ThePadSwitchesTheModeToGamepad) {
    std::vector<std::pair<InputMode, InputMode>> modes;
    auto sub = input->modeChanged().Connect([&](InputMode from, InputMode to) { modes.emplace_back(from, to); });
    Play(
        "2 key space\n"
        "3 pad Act\n"
        "5 axis MainX 0.75\n"
        "7 axis MainX 0\n");
    // The pad is there before any frame has run, as the script has pad lines. It reads as
    // connected only after the first synchronisation.
    EXPECT_EQ(input->padCount(), 1);
    Frames(1);
    ASSERT_TRUE(input->pad(0)->connected());
    Frames(1);
    EXPECT_TRUE(input->GetKeyDown(Key::Space));
    Frames(1);
    EXPECT_TRUE(input->pad(0)->GetButtonDown(PadButton::Act));
    EXPECT_EQ(input->mode(), InputMode::Gamepad);
    Frames(1);
    EXPECT_FALSE(input->pad(0)->GetButtonDown(PadButton::Act));
    EXPECT_TRUE(input->pad(0)->GetButtonUp(PadButton::Act));
    Frames(1);
    // An axis keeps its value until another line sets it, so the 0.75 of frame 5 still reads in
    // frame 6 and falls to 0 in frame 7.
    EXPECT_FLOAT_EQ(input->pad(0)->GetAxis(PadAxis::MainX), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(input->pad(0)->GetAxis(PadAxis::MainX), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(input->pad(0)->GetAxis(PadAxis::MainX), 0.0f);
    // There is a single notice: the key in frame 2 belongs to the mode already set, and the axis
    // lines come when the mode is Gamepad already.
    std::vector<std::pair<InputMode, InputMode>> expected = {{InputMode::MouseAndKeyboard, InputMode::Gamepad}};
    EXPECT_EQ(modes, expected);

    player.reset();  // the scripted pad leaves with its script
    // The disconnection shows from the next synchronisation on, so one more frame is needed.
    Frames(1);
    EXPECT_FALSE(input->pad(0)->connected());
}

TEST_F(InputScriptTest, LinesInAnyOrderPlayByFrame) {
    // The up comes first in the text. It is valid only because fingers are matched in the order of
    // the frames; in the order of the text no finger would be down yet, and Play would fail on the
    // error.
    Play(
        "5 up 3 3\n"
        "2 down 1 1\n");
    Frames(2);
    EXPECT_EQ(input->touches().at(0).phase, TouchPhase::Began);
    Frames(3);
    EXPECT_EQ(input->touches().at(0).phase, TouchPhase::Ended);
}

TEST_F(InputScriptTest, WithoutAFingerMoveAndUpFollowTheLowestHeldOne) {
    // Fingers are settled while parsing, so the events can be checked without a player. The downs
    // take 0 and 1, the up in frame 2 lets go of 0, and from then on 1 is the lowest held finger,
    // which the move and the last up get.
    auto script = engine::ParseInputScript("1 down 0 0\n1 down 5 5\n2 up 0 0\n3 move 9 9\n4 up 9 9\n", "t");
    ASSERT_EQ(script.errors, 0);
    std::vector<std::pair<engine::ScriptedEvent::Kind, int>> got;
    for (auto& e : script.events) got.emplace_back(e.kind, e.finger);
    using K = engine::ScriptedEvent::Kind;
    std::vector<std::pair<K, int>> expected = {{K::Down, 0}, {K::Down, 1}, {K::Up, 0}, {K::Move, 1}, {K::Up, 1}};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(script.usesPad);
}

// One row of the table below: a script with exactly one fault, and where and how it must be
// reported.
struct BadScript {
    const char* text;
    int line;          // the line the error names
    const char* what;  // part of the message
    // GoogleTest finds this by the argument's type and prints the script's text for a failing row
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BadScript& b, std::ostream* os) { *os << b.text; }
};

class InputScriptErrors : public enginetest::EngineTest, public ::testing::WithParamInterface<BadScript> {};

TEST_P(InputScriptErrors, AreLoggedWithTheLineAndLeftOut) {
    const BadScript& bad = GetParam();
    auto script = engine::ParseInputScript(bad.text, "bad.txt");
    EXPECT_EQ(script.errors, 1) << bad.text;
    // One fault must give one message, neither none nor a second one that follows from the first.
    // The checks below read logged[0], so the test stops here if the count is wrong.
    ASSERT_EQ(logged.size(), 1u) << bad.text;
    EXPECT_NE(logged[0].find("error: bad.txt line " + std::to_string(bad.line) + ": "), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(bad.what), std::string::npos) << logged[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrors,
    ::testing::Values(
        BadScript{"tap 10 10", 1, "the frame must be"}, BadScript{"0 tap 10 10", 1, "the first frame is 1"},
        BadScript{"-3 tap 10 10", 1, "the frame must be"}, BadScript{"1.5 tap 10 10", 1, "the frame must be"},
        BadScript{"7", 1, "expected <frame> <event>"}, BadScript{"5 tapp 10 10", 1, "unknown event \"tapp\""},
        BadScript{"5 tap 10", 1, "expected <x> <y>"}, BadScript{"5 tap 10 10 1 2", 1, "expected <x> <y>"},
        BadScript{"5 tap ten 10", 1, "two numbers"}, BadScript{"5 tap nan 10", 1, "two numbers"},
        BadScript{"5 tap 1 1 10", 1, "from 0 to 9"}, BadScript{"5 cancel 1 1", 1, "optional finger only"},
        BadScript{"5 key", 1, "one key name"}, BadScript{"5 key hyper", 1, "unknown key \"hyper\""},
        BadScript{"5 pad Jump", 1, "unknown pad button \"Jump\""}, BadScript{"5 axis MainZ 0.5", 1, "unknown pad axis"},
        BadScript{"5 axis MainX 1.5", 1, "from -1 to 1"}, BadScript{"5 quit now", 1, "quit takes nothing"},
        BadScript{"5 up 1 1", 1, "no finger is down"}, BadScript{"5 wait", 1, "the frames to wait at most"},
        BadScript{"5 wait 10", 1, "the frames to wait at most"},
        BadScript{"5 wait 0 the map", 1, "the frames to wait at most"},
        BadScript{"5 wait ten the map", 1, "the frames to wait at most"},
        BadScript{"5 autoplay", 1, "expected on or off"}, BadScript{"5 autoplay maybe", 1, "expected on or off"},
        BadScript{"5 hover 1", 1, "expected <x> <y>"}, BadScript{"5 hover 1 1 0", 1, "expected <x> <y>"},
        BadScript{"5 hover one 1", 1, "two numbers"}, BadScript{"5 move 1 1 3", 1, "finger 3 is not down"},
        BadScript{"# a comment\n\n2 down 1 1\n2 up 1 1", 4, "from frame 3 on"},
        BadScript{"1 tap 1 1 0\n2 down 5 5 0", 2, "finger 0 is still down"},
        BadScript{"1 down 1 1 0\n3 down 5 5 0\n4 up 5 5 0", 2, "finger 0 is still down"}),
    [](const auto& param) { return "Line" + std::to_string(param.index); });

TEST_F(InputScriptTest, ABadLineLeavesTheRestPlaying) {
    auto script = engine::ParseInputScript("1 tapp 5 5\n2 tap 5 5\n3 key\n", "mixed.txt");
    EXPECT_EQ(script.errors, 2);
    EXPECT_TRUE(Logged("mixed.txt line 1:"));
    EXPECT_TRUE(Logged("mixed.txt line 3:"));
    player = std::make_unique<engine::InputScriptPlayer>(*input, std::move(script));
    EXPECT_EQ(Step(), "");
    // The one good line keeps its frame 2, whatever was left out around it: 768 - 5 = 763.
    EXPECT_EQ(Step(), "0:Began@5,763");
}

TEST_F(InputScriptTest, EveryFingerDownIsAnError) {
    std::string text;
    for (int i = 0; i < engine::kScriptFingers; ++i) text += "1 down 1 1\n";
    text += "1 tap 2 2\n";
    auto script = engine::ParseInputScript(text, "full.txt");
    EXPECT_EQ(script.errors, 1);
    EXPECT_TRUE(Logged("full.txt line 11: every finger is down"));
}

TEST_F(InputScriptTest, AMissingFileIsALoggedErrorAndNoScript) {
    EXPECT_FALSE(engine::LoadInputScript("/nonexistent/folder/input.txt"));
    EXPECT_TRUE(Logged("cannot read the input script /nonexistent/folder/input.txt"));
    // A folder is no script either.
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The temporary folder exists, so a check for existence alone would let it through.
    EXPECT_FALSE(engine::LoadInputScript(folder));
    EXPECT_TRUE(Logged("cannot read the input script " + folder + ": it is not a readable file"));
}

}  // namespace
