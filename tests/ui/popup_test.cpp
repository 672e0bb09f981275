// The popup base and the dimming fader on a manual tick of 1/60 s: the life of one window, closing it at each
// stage (set-up included), two windows one over the other, the dimming stack and the fader's own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/input/vo_input_layer.h"
#include "render/opacity/opacity_controller.h"
#include "tests/ui/ui_fixture.h"
#include "ui/alert_popup.h"
#include "ui/animated_fader.h"
#include "ui/popup.h"
#include "ui/popup_factory.h"

namespace {

using VoTech::AnimatedFader;
using VoTech::Popup;

// Keeps the order of its hooks; its set-up can be held in the loading wait.
class RecordingPopup final : public Popup {
public:
    // Each hook appends its name, so comparing the whole list checks the order and also that no
    // hook ran twice.
    std::vector<std::string> hooks;
    // Returned by CheckResourceLoading: while it is true the set-up stays in its wait after
    // Configure, and a test can let it go on between two frames.
    bool holdLoading = false;
    bool closeOnConfigure = false;

protected:
    bool CheckResourceLoading() override { return holdLoading; }
    void OnPreConfigure() override { hooks.push_back("PreConfigure"); }
    void OnConfigure() override {
        hooks.push_back("Configure");
        // Close is called from inside the hook, after its name is recorded, so the list reads
        // Configure, then Close.
        if (closeOnConfigure) Close();
    }
    void OnOpen() override { hooks.push_back("Open"); }
    void OnAppear() override { hooks.push_back("Appear"); }
    void OnClose() override { hooks.push_back("Close"); }
};

class PopupTest : public uitest::UiTest {
protected:
    // PreConfigure already runs inside AddComponent, before the opacity controller is assigned on
    // the next line; the later stages need frames and find it in place.
    RecordingPopup* MakePopup(float z, const std::string& name = "Window") {
        engine::Object* o = engine::Object::Create(name);
        o->transform().SetLocalPosition({0, 0, z});
        auto* controller = o->AddComponent<VoTech::VoOpacityController>();
        auto* popup = o->AddComponent<RecordingPopup>();
        popup->opacityController = controller;
        return popup;
    }
    static float OpacityOf(const Popup* popup) { return popup->opacityController->opacity(); }
    static float ScaleOf(const Popup* popup) { return popup->object()->transform().localScale().x; }
    static float ZOf(const AnimatedFader* fader) { return fader->transform().position().z; }
    // Waits for Appear to be the last hook. The check for an empty list must come first, since
    // back() on an empty vector is undefined. A window that has been closed has Close at the end
    // and never satisfies this.
    int RunUntilShown(RecordingPopup* popup) {
        return RunUntil([popup] { return !popup->hooks.empty() && popup->hooks.back() == "Appear"; });
    }
};

using Hooks = std::vector<std::string>;

// Follows one window through its stages: PreConfigure, the count of windows and the touch layer
// come without a frame, Configure with the first frame, Open when the set-up is done, and Appear
// at the end of the animation.
TEST_F(PopupTest, AWindowIsModalAtOnceThenConfiguresAppearsAndIsShown) {
    RecordingPopup* popup = MakePopup(20);
    EXPECT_EQ(popup->hooks, Hooks{"PreConfigure"});
    EXPECT_EQ(Popup::popupsCount(), 1);
    ASSERT_NE(popup->touchLayer(), nullptr);
    // The touch layer stands at the window's own z.
    EXPECT_FLOAT_EQ(popup->touchLayer()->ZIndex(), 20);

    Frames(1);
    EXPECT_EQ(popup->hooks, (Hooks{"PreConfigure", "Configure"}));
    // During the set-up the window exists and takes part in input, but its opacity is exactly 0,
    // so an unfinished layout isn't seen.
    EXPECT_EQ(OpacityOf(popup), 0);
    EXPECT_FALSE(popup->isReady());
    ASSERT_GE(RunUntil([popup] { return popup->isReady(); }), 0);
    EXPECT_EQ(popup->hooks.back(), "Open");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isAppearing());
    EXPECT_FLOAT_EQ(ScaleOf(popup), 0.9f);
    // The animation opens on a tiny opacity above 0 rather than on 0 itself: the window already
    // counts as visible while practically nothing of it is drawn.
    EXPECT_GT(OpacityOf(popup), 0);
    EXPECT_LT(OpacityOf(popup), 1e-30f);

    // The frame after opening, the fader moves in 0.01 behind the window and fades to 0.5 at 4 a second.
    Frames(1);
    AnimatedFader* fader = Popup::fader();
    ASSERT_NE(fader, nullptr);
    // The window's z of 20 plus 0.01: a larger z lies farther from the camera, so the fader covers
    // what is behind the window but not the window.
    EXPECT_FLOAT_EQ(ZOf(fader), 20.01f);
    EXPECT_EQ(fader->object()->name(), "AnimatedFader");
    EXPECT_EQ(Popup::fadeStack(), std::vector<engine::Object*>{popup->object()});
    float previousScale = ScaleOf(popup);
    // Fading to 0.5 at 4 a second takes 0.125 s, or 7.5 ticks, so eight frames are enough for the
    // fader to arrive while the window is still growing in every one of them.
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        EXPECT_GT(ScaleOf(popup), previousScale);
        previousScale = ScaleOf(popup);
    }
    EXPECT_FLOAT_EQ(fader->opacity(), 0.5f);
    ASSERT_GE(RunUntilShown(popup), 0);
    EXPECT_FALSE(popup->isAppearing());
    // Compared exactly: the animation has to end on 1 itself, not on a value close to it.
    EXPECT_EQ(ScaleOf(popup), 1);
    EXPECT_EQ(OpacityOf(popup), 1);
    EXPECT_EQ(popup->hooks, (Hooks{"PreConfigure", "Configure", "Open", "Appear"}));
}

TEST_F(PopupTest, ClosingHappensOnceAndTheWindowAndTheFaderGoAway) {
    RecordingPopup* popup = MakePopup(20);
    ASSERT_GE(RunUntilShown(popup), 0);
    // These references turn false when their objects are destroyed, which a raw pointer can't
    // show. The fader's must be taken before Close, because Popup::fader() gives null from then
    // on.
    engine::Ref<RecordingPopup> window(popup);
    engine::Ref<AnimatedFader> fader(Popup::fader());

    popup->Close();
    EXPECT_TRUE(popup->isFinished());
    EXPECT_FALSE(popup->isReady());
    EXPECT_FALSE(popup->isVisible());
    // A second Close must change nothing; the single Close in the list below shows that the hook
    // isn't called again.
    popup->Close();
    EXPECT_EQ(popup->hooks, (Hooks{"PreConfigure", "Configure", "Open", "Appear", "Close"}));
    // The popup class lets go of the fader at once, although the object itself is still fading
    // out.
    EXPECT_EQ(Popup::fader(), nullptr);
    EXPECT_TRUE(Popup::fadeStack().empty());

    // The fader fades out from 0.5 over 0.125 s (its first step at once) and destroys itself; the window
    // takes 0.22 s in all.
    EXPECT_EQ(RunUntil([&] { return !fader; }), 7);
    // Reading through the raw pointer below is valid only while the window still exists, hence the
    // fatal check.
    ASSERT_TRUE(window);
    EXPECT_GT(OpacityOf(popup), 0);
    EXPECT_LT(ScaleOf(popup), 1);
    // 0.22 s is 13.2 ticks of 1/60 s, so the window goes on the 14th: 7 frames for the fader and 7
    // more.
    EXPECT_EQ(RunUntil([&] { return !window; }), 7);
    EXPECT_EQ(Popup::popupsCount(), 0);
    EXPECT_EQ(CountObjects("AnimatedFader"), 0);
}

TEST_F(PopupTest, AWindowClosedWhileConfiguringNeverAppearsAndLeavesNoDimming) {
    // Watched, so that the window outlives its close and a set-up left running would show.
    RecordingPopup* popup = MakePopup(20);
    popup->SetWatched(true);
    // Keeps the set-up waiting after Configure, so that Close arrives in the middle of it.
    popup->holdLoading = true;
    engine::Ref<RecordingPopup> window(popup);
    Frames(5);
    popup->Close();
    EXPECT_TRUE(popup->isFinished());
    // Ends the wait after the close. The 40 frames that follow give a set-up that was still
    // running the time to reach Open, which the list of hooks would then show.
    popup->holdLoading = false;
    Frames(40);
    ASSERT_TRUE(window);
    EXPECT_EQ(popup->hooks, (Hooks{"PreConfigure", "Configure", "Close"}));
    EXPECT_FALSE(popup->isReady());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(OpacityOf(popup), 0);
    EXPECT_EQ(Popup::fader(), nullptr);
    EXPECT_TRUE(Popup::fadeStack().empty());
    EXPECT_EQ(CountObjects("AnimatedFader"), 0);
    // Closed and no longer watched, the window has nothing left to wait for and is gone after one
    // frame.
    popup->ReleaseWatched();
    Frames(1);
    EXPECT_FALSE(window);
    EXPECT_EQ(Popup::popupsCount(), 0);
}

// The same close as in the test before, but on a window nobody watches.
TEST_F(PopupTest, AWindowClosedWhileConfiguringGoesWithoutAnAnimation) {
    RecordingPopup* popup = MakePopup(20);
    popup->holdLoading = true;
    engine::Ref<RecordingPopup> window(popup);
    Frames(2);
    popup->Close();
    EXPECT_EQ(popup->hooks, (Hooks{"PreConfigure", "Configure", "Close"}));
    // One frame is enough: the window never became visible, so the disappear animation, which
    // would take 14 frames, is left out.
    Frames(1);
    EXPECT_FALSE(window);
    EXPECT_EQ(Popup::popupsCount(), 0);
}

TEST_F(PopupTest, AWindowThatClosesItselfWhileConfiguringNeverOpens) {
    RecordingPopup* popup = MakePopup(20);
    popup->SetWatched(true);
    // Set before any frame runs, because Configure is called in the first one.
    popup->closeOnConfigure = true;
    Frames(30);
    EXPECT_EQ(popup->hooks, (Hooks{"PreConfigure", "Configure", "Close"}));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(Popup::fader(), nullptr);
    EXPECT_TRUE(Popup::fadeStack().empty());
}

TEST_F(PopupTest, AWindowClosedWhileAppearingSkipsTheRestAndNeverCallsOnAppear) {
    RecordingPopup* popup = MakePopup(20);
    popup->SetWatched(true);
    // Ready means that the appear animation has just begun. The two fatal checks below make sure
    // that four frames later it is still under way, or the close would test another stage.
    ASSERT_GE(RunUntil([popup] { return popup->isReady(); }), 0);
    Frames(4);
    ASSERT_TRUE(popup->isAppearing());
    ASSERT_LT(OpacityOf(popup), 1);
    popup->Close();
    // The disappear animation starts from full opacity and scale 1.
    EXPECT_EQ(OpacityOf(popup), 1);
    EXPECT_EQ(ScaleOf(popup), 1);
    // isAppearing stays true through the disappear animation as well: when it turns false the
    // opacity is already down to 0.
    ASSERT_GE(RunUntil([popup] { return !popup->isAppearing(); }), 0);
    EXPECT_EQ(OpacityOf(popup), 0);
    EXPECT_EQ(popup->hooks, (Hooks{"PreConfigure", "Configure", "Open", "Close"}));
    EXPECT_EQ(Popup::fader(), nullptr);
}

TEST_F(PopupTest, AWatchedWindowStaysUntilItsWatcherLetsItGo) {
    RecordingPopup* popup = MakePopup(20);
    popup->SetWatched(true);
    ASSERT_GE(RunUntilShown(popup), 0);
    engine::Ref<RecordingPopup> window(popup);
    popup->Close();
    EXPECT_TRUE(popup->isFinished());
    // More than twice the 14 frames in which an unwatched window would be gone.
    Frames(30);
    ASSERT_TRUE(window);
    EXPECT_EQ(OpacityOf(popup), 0);
    // The scale stays where the disappear animation left it.
    EXPECT_NEAR(ScaleOf(popup), 0.88f, 0.01f);
    // The release is what lets the closed window be destroyed, by the end of the next frame.
    popup->ReleaseWatched();
    Frames(1);
    EXPECT_FALSE(window);
}

// The dimming stack holds one entry for each open window, the bottom one first, and a single fader
// stands behind the last. Opening and closing the upper window only moves that fader.
TEST_F(PopupTest, TwoStackedWindowsMoveOneFaderBetweenThem) {
    RecordingPopup* first = MakePopup(20, "First");
    ASSERT_GE(RunUntilShown(first), 0);
    AnimatedFader* fader = Popup::fader();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(ZOf(fader), 20.01f);

    RecordingPopup* second = MakePopup(15, "Second");
    ASSERT_GE(RunUntilShown(second), 0);
    EXPECT_EQ(Popup::fader(), fader);
    // The second window is nearer to the camera, at z 15, so the fader now also covers the first
    // one at z 20.
    EXPECT_FLOAT_EQ(ZOf(fader), 15.01f);
    EXPECT_EQ(Popup::popupsCount(), 2);
    EXPECT_EQ(Popup::fadeStack(), (std::vector<engine::Object*>{first->object(), second->object()}));

    // Closing the second moves the fader back behind the first without fading.
    second->Close();
    // Checked without running a frame: the move happens inside Close, while the second window is
    // still fading out.
    EXPECT_EQ(Popup::fader(), fader);
    EXPECT_FLOAT_EQ(ZOf(fader), 20.01f);
    // Longer than the 14 frames of the closing animation, so the second window is destroyed and
    // the count is down to 1.
    Frames(20);
    EXPECT_FLOAT_EQ(fader->opacity(), 0.5f);
    EXPECT_EQ(Popup::popupsCount(), 1);
    EXPECT_EQ(CountObjects("AnimatedFader"), 1);

    // Closing the first fades it out over 0.125 s, and it destroys itself.
    engine::Ref<AnimatedFader> last(fader);
    first->Close();
    // Each tick takes 4/60, about 0.067, off the opacity, and the first step comes with the close
    // itself: after four frames about 0.5 − 5 × 0.067 = 0.17 is left. The eighth step brings it to
    // 0, which falls within the next four frames.
    Frames(4);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isHiding());
    EXPECT_LT(last->opacity(), 0.5f);
    EXPECT_GT(last->opacity(), 0);
    Frames(4);
    EXPECT_FALSE(last);
}

TEST_F(PopupTest, TheDimmingStackDropsDeadEntriesAndRemovesEveryCopyOfAnEntry) {
    // The stack takes plain objects as well as popups; only their position and layer matter here.
    engine::Object* panel = engine::Object::Create("Panel");
    panel->transform().SetLocalPosition({0, 0, 30});
    engine::Object* window = engine::Object::Create("Dialog");
    window->transform().SetLocalPosition({0, 0, 10});
    Popup::AddFade(panel);
    Popup::AddFade(window);
    // The same object is pushed twice on purpose, to see what one removal does.
    Popup::AddFade(window);
    AnimatedFader* fader = Popup::fader();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(ZOf(fader), 10.01f);

    // One pop takes out both copies; the fader goes behind the panel.
    Popup::RemoveFade(window);
    EXPECT_EQ(Popup::fadeStack(), std::vector<engine::Object*>{panel});
    EXPECT_EQ(Popup::fader(), fader);
    EXPECT_FLOAT_EQ(ZOf(fader), 30.01f);

    // A scene change would destroy an entry without a pop: the next pop drops it.
    engine::Object* other = engine::Object::Create("Other");
    other->transform().SetLocalPosition({0, 0, 5});
    Popup::AddFade(other);
    // Destroyed without a RemoveFade, so a dead entry is left on top of the stack.
    engine::DestroyAtOnce(other);
    // Null names no entry to take out, so this call only clears away dead ones. The fader then
    // returns to the panel, at 30 + 0.01.
    Popup::RemoveFade(nullptr);
    EXPECT_FLOAT_EQ(ZOf(fader), 30.01f);
    // With the last entry gone the fader is given up, as when the last window closes.
    Popup::RemoveFade(panel);
    EXPECT_EQ(Popup::fader(), nullptr);
    EXPECT_TRUE(Popup::fadeStack().empty());
}

TEST_F(PopupTest, TheFaderTakesTheLayerAndTheLastCameraThatRendersIt) {
    // A mask has one bit for each layer. The main camera now renders layer 0 alone and the second
    // one layer 5 alone, so just one of them sees the dialog.
    camera->SetCullingMask(1u << 0);
    engine::Object* second = engine::Object::Create("Interface Camera");
    second->transform().SetLocalPosition({40, -20, -100});
    auto* interfaceCamera = second->AddComponent<engine::Camera>();
    // The orthographic size is half the height of the view: 300 makes 600 units for 600 pixels,
    // one unit each.
    interfaceCamera->SetOrthographicSize(300);
    interfaceCamera->SetCullingMask(1u << 5);
    interfaceCamera->SetDepth(1);
    engine::Object* window = engine::Object::Create("Dialog");
    window->SetLayer(5);
    window->transform().SetLocalPosition({0, 0, 10});
    Popup::AddFade(window);
    AnimatedFader* fader = Popup::fader();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->object()->layer(), 5);
    EXPECT_EQ(fader->camera(), interfaceCamera);
    // The fader takes x and y from the camera and z from the window, so it fills the view wherever
    // the camera stands, even though the dialog is at the origin.
    EXPECT_FLOAT_EQ(fader->transform().position().x, 40);
    EXPECT_FLOAT_EQ(fader->transform().position().y, -20);
    Frames(10);
    // One unit beyond the view on every side: 800 × 600 pixels at one unit each.
    ASSERT_NE(fader->quad(), nullptr);
    // Half the view plus one: 800 / 2 + 1 = 401 across and 600 / 2 + 1 = 301 up. The corners are
    // relative to the fader, which already stands at the camera's x and y.
    EXPECT_FLOAT_EQ(fader->quad()->vertices()[0].x, -401);
    EXPECT_FLOAT_EQ(fader->quad()->vertices()[0].y, 301);
    EXPECT_FLOAT_EQ(fader->quad()->vertices()[2].x, 401);
    EXPECT_FLOAT_EQ(fader->quad()->vertices()[2].y, -301);
    // Half opacity as a byte: 0.5 × 255 = 127.5, rounded up to 128.
    EXPECT_EQ(fader->quad()->colors()[0].a, 128);
    // A window pushed over the first keeps the fader before the same camera, not at the world's origin (a
    // window opened from another on a map whose camera has moved was dimmed in one corner only).
    engine::Object* over = engine::Object::Create("Question");
    over->SetLayer(5);
    over->transform().SetLocalPosition({0, 0, 5});
    Popup::AddFade(over);
    EXPECT_EQ(Popup::fader(), fader);
    EXPECT_FLOAT_EQ(fader->transform().position().x, 40);
    EXPECT_FLOAT_EQ(fader->transform().position().y, -20);
    EXPECT_FLOAT_EQ(fader->transform().position().z, 5.01f);
    Popup::RemoveFade(over);
    EXPECT_FLOAT_EQ(fader->transform().position().x, 40) << "and back behind the first";
    EXPECT_FLOAT_EQ(fader->transform().position().z, 10.01f);
}

TEST_F(PopupTest, AFaderHiddenBeforeItStartedDestroysItselfAtOnce) {
    engine::Ref<AnimatedFader> fader(AnimatedFader::Create(10, nullptr));
    fader->Show(0.5f);
    // No frame has run since Create, so the fader has drawn nothing and there is nothing to fade
    // out. Hide marks its object for destruction at once instead of waiting for an animation.
    fader->Hide();
    EXPECT_TRUE(fader->object()->destroying());
    Frames(1);
    EXPECT_FALSE(fader);
}

TEST_F(PopupTest, AFaderNeitherFadesDownByShowNorShowsWhileHiding) {
    AnimatedFader* fader = AnimatedFader::Create(10, nullptr);
    fader->Show(0.5f);
    // Ten frames cover the 7.5 ticks that the fade to 0.5 takes.
    Frames(10);
    ASSERT_FLOAT_EQ(fader->opacity(), 0.5f);
    EXPECT_EQ(fader->quad()->colors()[0].a, 128);
    // A target below the present one is ignored: the opacity is still 0.5 three frames later.
    fader->Show(0.2f);
    Frames(3);
    EXPECT_FLOAT_EQ(fader->opacity(), 0.5f);
    fader->Hide();
    // Hiding can't be called back. The target stays 0 even for a full Show, so the fader goes on
    // to its own destruction.
    fader->Show(1);
    EXPECT_EQ(fader->targetOpacity(), 0);
    Frames(2);
    EXPECT_LT(fader->opacity(), 0.5f);
    // Invisible, it keeps no mesh.
    engine::Ref<AnimatedFader> ref(fader);
    Frames(10);
    EXPECT_FALSE(ref);
}

// A template can fail in two ways, by not being found or by lacking the component that was asked
// for. Both give null and an error in the log.
TEST_F(PopupTest, AMissingTemplateGivesNoWindowAndALoggedError) {
    EXPECT_EQ(VoTech::InstantiatePopup<VoTech::AlertPopup>("Popups/NoSuchWindow", 20), nullptr);
    EXPECT_TRUE(Logged("popup template missing: Popups/NoSuchWindow"));
    // Replaces the template with one that loads but has no components, so creation gets as far as
    // an object and fails on the missing popup.
    engine::Resources::Override("AlertPopup", R"({"name": "AlertPopup", "components": []})");
    EXPECT_EQ(VoTech::AlertPopup::Create(20, "Hello"), nullptr);
    EXPECT_TRUE(Logged("popup template AlertPopup has no AlertPopup"));
    // The object made from the bad template must not stay behind; after a frame no trace of it is
    // left.
    Frames(1);
    EXPECT_EQ(CountObjects("AlertPopup"), 0);
    EXPECT_EQ(Popup::popupsCount(), 0);
}

}  // namespace
