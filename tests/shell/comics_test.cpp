// The comics screens: the part of a page each screen shape shows, the page switch (the first page at once,
// later ones faded in over a second, a fade that ends even while frames take no time), and the first
// campaign's opening and closing stories run from their scenes with taps: their pages, lines, music and the
// scene each ends on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/tome1/shell/comics_screens.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "engine/input/input_types.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "framework/text/vo_text.h"
#include "render/quads/background_area.h"
#include "render/text/vo_text_mesh.h"
#include "shell/chat/chat_comics.h"
#include "shell/chat/chat_message.h"
#include "shell/comics/comics_screen.h"
#include "shell/loader.h"
#include "shell/main_menu/main_menu_book_ad.h"
#include "tests/shell/comics_fixture.h"

namespace {

using Kestrava::ChatComics;
using Kestrava::ComicsScreen;
using VoTech::Localization;
using VoTech::VoBackgroundArea;

class ComicsTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Localization::SetCurrentLocale(engine::SystemLanguage::English);
    }
    // The scene comes first because it brings the camera and the graphics core, and a frame runs
    // before the screen is added. A test that wants another screen shape sets it before calling
    // this.
    ComicsScreen* MakeScreen() {
        LoadPlainScene();
        Frames(1);
        return engine::Object::Create("Screen")->AddComponent<ComicsScreen>();
    }
};

TEST_F(ComicsTest, APageShowsItsMiddleColumnsOnNarrowerScreensAndItsMiddleRowsOnWiderOnes) {
    struct Case {
        float aspect;
        engine::Rect area;
    };
    const float page = 1364.0f / 768.0f;
    // On 4:3 a screen as high as the page has room for 1024 of its 1364 columns, a width of 0.751
    // starting at 0.125. At twice the page's aspect half the rows fit, from 0.25 to 0.75. At 21:9
    // the height is 1.776 / 2.333 = 0.761, starting at 0.119. One axis always stays whole, so the
    // page is cut but never stretched.
    const std::vector<Case> cases{
        {4.0f / 3.0f, {(1 - 1024.0f / 1364.0f) / 2, 0, 1024.0f / 1364.0f, 1}},
        {page, {0, 0, 1, 1}},
        {2 * page, {0, 0.25f, 1, 0.5f}},
        {21.0f / 9.0f, {0, (1 - page / (21.0f / 9.0f)) / 2, 1, page / (21.0f / 9.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const engine::Rect area = ComicsScreen::PageArea(c.aspect);
        EXPECT_NEAR(area.x, c.area.x, 1e-5);
        EXPECT_NEAR(area.y, c.area.y, 1e-5);
        EXPECT_NEAR(area.width, c.area.width, 1e-5);
        EXPECT_NEAR(area.height, c.area.height, 1e-5);
    }
}

TEST_F(ComicsTest, APageFillsTheScreenAndOnAFourByThreeScreenShowsTheMiddle1024Columns) {
    engine::Screen::SetSize({1024, 768});
    ComicsScreen* screen = MakeScreen();
    VoBackgroundArea* page = screen->CreateFrame("Tome 1/TextureBundles/ComicsStart1", 7);
    EXPECT_EQ(page->object()->name(), "Image");
    EXPECT_EQ(page->object()->parent(), screen->object());
    EXPECT_FLOAT_EQ(page->transform().position().z, 7);
    EXPECT_NEAR(page->size.x, 1024, 0.01);
    EXPECT_NEAR(page->size.y, 768, 0.01);
    // The area is a fraction of the page, so multiplying by 1364 gives columns: 1024 are shown and
    // (1364 - 1024) / 2 = 170 are cut on each side.
    EXPECT_NEAR(page->uvArea.width * 1364, 1024, 0.01);
    EXPECT_NEAR(page->uvArea.x * 1364, 170, 0.01);
}

TEST_F(ComicsTest, TheFirstPageShowsAtOnceAndALaterOneFadesInOverASecondBeforeTheOldOneGoes) {
    ComicsScreen* screen = MakeScreen();
    engine::WaitHandle first = screen->SwitchFrame("Tome 1/TextureBundles/ComicsStart1");
    const int shown = FramesUntil([&] { return first.finished(); });
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, 3);
    // Held by reference so that the last check can see the page destroyed. A plain pointer would
    // dangle by then.
    engine::Ref<VoBackgroundArea> old(screen->currentFrame());
    ASSERT_TRUE(old);
    EXPECT_FLOAT_EQ(old->opacity(), 1);
    EXPECT_FLOAT_EQ(old->transform().position().z, ComicsScreen::NewPageZ);

    engine::WaitHandle second = screen->SwitchFrame("Tome 1/TextureBundles/ComicsStart2");
    // The old page stepping back is the sign that the new one has been made, so the fade is timed
    // from here. A larger z is farther from the camera, which leaves the new page in front at
    // NewPageZ.
    ASSERT_GE(FramesUntil([&] { return old->transform().position().z > ComicsScreen::NewPageZ; }), 0);
    EXPECT_FLOAT_EQ(old->transform().position().z, ComicsScreen::NewPageZ + ComicsScreen::PageStepBack);
    std::vector<VoBackgroundArea*> pages = screen->object()->GetComponentsInChildren<VoBackgroundArea>();
    ASSERT_EQ(pages.size(), 2u);
    // The order in which the children are listed is not relied on: the new page is whichever one
    // is not the old.
    VoBackgroundArea* fresh = pages[0] == old.get() ? pages[1] : pages[0];
    // Half of the one-second fade, so the opacity should be near 0.5. The old page is still the
    // current one at this point, and the switch happens only when the fade ends, about 30 frames
    // later.
    Frames(30);
    EXPECT_NEAR(fresh->opacity(), 0.5f, 0.03f);
    EXPECT_EQ(screen->currentFrame(), old.get());
    const int faded = FramesUntil([&] { return second.finished(); });
    EXPECT_GE(faded, 28);
    EXPECT_LE(faded, 32);
    EXPECT_EQ(screen->currentFrame(), fresh);
    EXPECT_FLOAT_EQ(fresh->opacity(), 1);
    Frames(1);
    EXPECT_FALSE(old);
}

TEST_F(ComicsTest, APageFadeEndsEvenWhileFramesTakeNoTime) {
    ComicsScreen* screen = MakeScreen();
    engine::WaitHandle first = screen->SwitchFrame("Tome 1/TextureBundles/ComicsStart1");
    ASSERT_GE(FramesUntil([&] { return first.finished(); }), 0);
    engine::WaitHandle second = screen->SwitchFrame("Tome 1/TextureBundles/ComicsStart2");
    int frames = 0;
    // With frames of zero length a fade driven by time alone would never advance, so a limit on
    // the number of frames has to end it. The loop allows ten times that limit so that a fade that
    // never ends fails the test instead of hanging it.
    while (!second.finished() && frames < 10 * ComicsScreen::MaxPageFadeFrames) {
        Frames(1, 0.0f);
        ++frames;
    }
    EXPECT_TRUE(second.finished());
    // The four extra frames leave room for the switch to start and finish around the fade itself.
    EXPECT_LE(frames, ComicsScreen::MaxPageFadeFrames + 4);
}

// What a story run showed: its pages in order, the lines it narrated, the music it played, and the dialogue
// boxes the lines were shown in.
struct StoryRun {
    // `lines` and `boxes` grow together, so the same index gives a line and the box it was shown
    // in. The pages and the music have their own lengths, as they change at other moments.
    std::vector<std::string> pages;
    std::vector<std::string> lines;
    std::vector<std::string> music;
    std::vector<std::string> boxes;
    bool firstPageBehindOpaqueCurtain = false;
    int frames = 0;
};

class StoryTest : public ComicsTest {
protected:
    // How the player moves the story on: a tap in the middle of the screen, the back key, or a pad's button.
    enum class Move { Tap, BackKey, PadAct, PadCancel };

    // The move begun (down) or ended (up).
    void Press(Move move, bool down) {
        switch (move) {
            case Move::Tap:
                if (down) input->PointerDown(1, {683, 384});
                else input->PointerUp(1, {683, 384});
                break;
            case Move::BackKey:
                if (down) input->KeyPressed(engine::kBackKey);
                else input->KeyReleased(engine::kBackKey);
                break;
            case Move::PadAct:
            case Move::PadCancel:
                // The pad is connected at its first use and its number kept, so later presses, Act
                // or Cancel, come from the same pad for the rest of the test.
                if (pad_ < 0) pad_ = input->PadConnected("Test pad", "test");
                input->PadButtonChanged(pad_, move == Move::PadAct ? engine::PadButton::Act : engine::PadButton::Cancel,
                                        down);
                break;
        }
    }

    // Runs a scene with the move every half second until the scene `end` has loaded.
    StoryRun Run(const std::string& scene, const std::string& end, Move move = Move::Tap) {
        StoryRun run;
        // Only an EXPECT is possible here: the fatal ASSERT macros need a function that returns
        // nothing. A scene that fails to load is then caught by the caller's check of the active
        // scene.
        EXPECT_TRUE(eng().LoadScene(scene));
        std::string lastPage, lastLine, lastMusic;
        // The limit is 6000 frames, 100 seconds at 60 a second. A story that gets stuck leaves the
        // loop there, and the caller sees the wrong active scene.
        for (run.frames = 0; run.frames < 6000 && eng().activeScene().name() != end; ++run.frames) {
            // The move goes down before frames 29, 59, 89 and so on, and up before the frame after
            // each, so it is held for one frame. Frame 0 also sends an up with no down before it,
            // which for a pad already connects it.
            if (run.frames % 30 == 29) Press(move, true);
            if (run.frames % 30 == 0) Press(move, false);
            Frames(1);
            // Looked up again each frame, because the scene and its objects are replaced during
            // the run and a kept pointer would dangle.
            if (const ComicsScreen* screen = eng().FindComponent<ComicsScreen>())
                if (const VoBackgroundArea* page = screen->currentFrame(); page && page->textureBundle != lastPage) {
                    // Checked once, in the frame where the first page becomes current: the curtain
                    // must still hide everything while the page behind it is already opaque, or
                    // the player would see the page appear.
                    if (run.pages.empty()) {
                        const Kestrava::Loader* curtain = eng().FindComponent<Kestrava::Loader>(true);
                        run.firstPageBehindOpaqueCurtain = curtain && curtain->foregroundOpacity() == 1 &&
                                                           curtain->backgroundOpacity() == 1 && page->opacity() == 1;
                    }
                    lastPage = page->textureBundle;
                    run.pages.push_back(lastPage);
                }
            if (const ChatComics* chat = eng().FindComponent<ChatComics>())
                if (const Kestrava::ChatMessageBase* message = chat->currentMessage()) {
                    const std::string shown = message->text->object()->GetComponent<VoTech::VoTextMesh>()->text();
                    // A half-typed label has a transparent tag in it and so differs from the
                    // content. Only a line shown whole is recorded, once, which means that a line
                    // ended before it was complete would be missing from the list.
                    if (!shown.empty() && shown == message->content && shown != lastLine) {
                        lastLine = shown;
                        run.lines.push_back(shown);
                        run.boxes.push_back(chat->object()->name());
                    }
                }
            const engine::AudioSource* music = VoTech::VoSoundManager::current()->music();
            const std::string playing = music && music->clip() ? music->clip()->name() : "";
            // Silence counts as the empty name. It is recorded when music stops but not at the
            // start, because `lastMusic` begins empty too.
            if (playing != lastMusic) {
                lastMusic = playing;
                run.music.push_back(playing);
            }
        }
        return run;
    }
    // Builds the expected text as the box shows it: the message in the current language, broken at
    // the box's wrap width. The line feeds have to match as well, so a wrong width fails the
    // comparison.
    static std::string Line(const std::string& id, int wrap) {
        return VoTech::VoText::Wrap(Localization::GetMessage(id), wrap);
    }

private:
    int pad_ = -1;
};

TEST_F(StoryTest, TheOpeningStoryNarratesThreePagesOverTheThemeAndTheBattleMusicAndEndsOnTheWorldMap) {
    // A scene with one bare object stands in for the world map, so the story can reach its end
    // without loading the real map.
    engine::Resources::Override("scenes/b1_worldmap", R"({"objects": [{"name": "Map"}]})");
    const StoryRun run = Run("b1_comics_start", "b1_worldmap");
    ASSERT_EQ(eng().activeScene().name(), "b1_worldmap");
    EXPECT_TRUE(run.firstPageBehindOpaqueCurtain);
    EXPECT_EQ(run.pages,
              (std::vector<std::string>{"Tome 1/TextureBundles/ComicsStart1", "Tome 1/TextureBundles/ComicsStart2",
                                        "Tome 1/TextureBundles/ComicsStart3"}));
    EXPECT_EQ(run.lines, (std::vector<std::string>{Line("Comics.Start.1", 46), Line("Comics.Start.2", 46),
                                                   Line("Comics.Start.3", 46)}));
    // The theme, then the battle music, then silence before the world map.
    EXPECT_EQ(run.music, (std::vector<std::string>{"Music/Theme", "Music/Battle", ""}));
    EXPECT_EQ(ScenesLoaded().back(), "b1_worldmap");
}

TEST_F(StoryTest, TheClosingStoryTellsItsDialogueAndItsLastPageInTheBigBoxAndReturnsToTheMainMenu) {
    // The flag is shared by the whole program and could be left on from before. Clearing it first
    // makes the later check prove that this story set it.
    Kestrava::MainMenuBookAd::show() = false;
    const StoryRun run = Run("b1_comics_end", "b1_mainmenu");
    ASSERT_EQ(eng().activeScene().name(), "b1_mainmenu");
    EXPECT_TRUE(Kestrava::MainMenuBookAd::show());
    EXPECT_EQ(run.pages,
              (std::vector<std::string>{"Tome 1/TextureBundles/ComicsEnd1", "Tome 1/TextureBundles/ComicsEnd2"}));
    std::vector<std::string> expected;
    for (int i = 1; i <= 4; ++i) expected.push_back(Line("Comics.End." + std::to_string(i), 46));
    // The last line is told in the big box, which wraps at 34 instead of 46.
    expected.push_back(Line("Comics.End.5", 34));
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(run.boxes,
              (std::vector<std::string>{"ComicsChat", "ComicsChat", "ComicsChat", "ComicsChat", "ComicsChatBig"}));
    // The theme plays on into the menu, whose own music replaces it.
    EXPECT_EQ(run.music, (std::vector<std::string>{"Music/Theme"}));
}

// The back key and the pad's Act and Cancel move each story on as a tap does, every line of it, to the scene it
// ends on.
TEST_F(StoryTest, TheBackKeyAndThePadMoveEachStoryOnToItsEndAsTapsDo) {
    engine::Resources::Override("scenes/b1_worldmap", R"({"objects": [{"name": "Map"}]})");
    const struct {
        const char* scene;
        const char* end;
        std::size_t lines;
    } stories[] = {{"b1_comics_start", "b1_worldmap", 3}, {"b1_comics_end", "b1_mainmenu", 5}};
    // Taps are left out because the two tests above already run both stories with them.
    const std::pair<const char*, Move> moves[] = {
        {"back key", Move::BackKey}, {"pad's Act", Move::PadAct}, {"pad's Cancel", Move::PadCancel}};
    for (const auto& story : stories) {
        for (const auto& [name, move] : moves) {
            SCOPED_TRACE(std::string(story.scene) + " by the " + name);
            // Leaves the scene the previous run ended on. Otherwise the next run of the same story
            // could start with `end` still active, and its loop would stop at frame 0 with nothing
            // recorded.
            LoadPlainScene();
            const StoryRun run = Run(story.scene, story.end, move);
            // The run can stop between a down and its up. The next run's first frame lifts only
            // its own move, so this one is lifted here, or it would stay held through the runs
            // that follow.
            Press(move, false);
            EXPECT_EQ(eng().activeScene().name(), story.end);
            EXPECT_EQ(run.lines.size(), story.lines);
        }
    }
}

}  // namespace
