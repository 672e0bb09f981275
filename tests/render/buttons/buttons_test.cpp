// Buttons under scripted input: press, leave, come back and release; the back key; disabled buttons; the
// state messages in order; overlapping buttons; touch-layer areas.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "render/buttons/buttons.h"
#include "render/render.h"
#include "tests/framework/input/input_fixture.h"

namespace {

using VoTech::VoButtonBase;
using VoTech::VoButtonState;
using VoTech::VoSpriteButton;
using VoTech::VoStateButton;

// Keeps the state messages its object receives, and the tap messages that reach it from below.
class MessageLog final : public engine::Component {
public:
    MessageLog() {
        for (const char* m : {"OnButtonStateNormal", "OnButtonStatePressed", "OnButtonStateDisabled",
                              "OnButtonStateHover", "OnButtonPlayTap"})
            OnMessage(m, [this, m](const std::any&) { messages.push_back(m); });
    }
    std::vector<std::string> messages;
};

// Taps a button by code in one chosen frame.
class TapByCode final : public engine::Component {
public:
    void Update() override {
        if (engine::Engine::current().time().frameCount != frame) return;
        if (VoSpriteButton* b = button.get()) b->Tap();
    }
    engine::Ref<VoSpriteButton> button;
    std::int64_t frame = 0;
};

class ButtonsTest : public inputtest::InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        // Screen (400, 300) is the world origin; a screen pixel is a world unit, y up.
        MakeCamera("UI Camera", 0);
    }

    // A button of 100 × 50 world units centred at `at`.
    template <class T>
    T* MakeButton(const std::string& name, engine::Vec2 at = {0, 0}, engine::Object* parent = nullptr) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->transform().SetLocalPosition({at.x, at.y, 0});
        T* button = o->template AddComponent<T>();
        button->TouchArea = {-50, -25, 100, 50};
        button->TapHandler = [this](VoButtonBase* b) { taps.push_back(b->object()->name()); };
        return button;
    }

    // Steps one frame at a time and keeps the shown state after each.
    template <class T>
    std::vector<VoButtonState> Run(T* button, int frames) {
        std::vector<VoButtonState> states;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            states.push_back(button->state());
        }
        return states;
    }

    std::vector<std::string> taps;
};

constexpr VoButtonState N = VoButtonState::Normal, P = VoButtonState::Pressed, D = VoButtonState::Disabled;

TEST_F(ButtonsTest, PressLeaveComeBackAndReleaseTapsOnce) {
    auto* button = MakeButton<VoSpriteButton>("Play");
    // Down inside at frame 2, out at 4, back in at 6, up inside at 8 (screen y down: 300 is world 0).
    PlayScript("2 down 400 300 1\n4 move 600 300 1\n6 move 420 310 1\n8 up 420 310 1\n");
    // A move or a lift reaches the layer's touches in the frame after it happened.
    const std::vector<VoButtonState> states = Run(button, 10);
    EXPECT_EQ(states, (std::vector<VoButtonState>{N, P, P, P, N, N, P, P, N, N}));
    EXPECT_EQ(taps, (std::vector<std::string>{"Play"}));
}

TEST_F(ButtonsTest, EndingOutsideOrBeginningOutsideGivesNoTap) {
    for (auto* button : {static_cast<VoButtonBase*>(MakeButton<VoSpriteButton>("Sprite")),
                         static_cast<VoButtonBase*>(MakeButton<VoStateButton>("State", {0, 100}))})
        (void)button;
    // One finger leaves the sprite button and ends outside; another begins outside the state button and moves in.
    PlayScript(
        "2 down 400 300 1\n4 move 600 300 1\n6 up 600 300 1\n2 down 600 200 2\n4 move 400 200 2\n6 up 400 200 2\n");
    Frames(8);
    EXPECT_TRUE(taps.empty());
}

TEST_F(ButtonsTest, TheBackKeyTapsOnlyTheTopmostCancelReceivingLayer) {
    engine::Object* popup = engine::Object::Create("Popup");
    popup->transform().SetLocalPosition({0, 0, -10});
    auto* area = popup->AddComponent<VoTech::TouchLayerArea>();
    area->FullScreen = true;
    auto* close = MakeButton<VoSpriteButton>("Close", {300, 200}, popup);
    close->TriggerOnCancel = true;
    auto* below = MakeButton<VoStateButton>("Below", {-300, 0});
    below->TriggerOnCancel = true;
    PlayScript("3 key back\n");
    Frames(6);
    EXPECT_EQ(taps, (std::vector<std::string>{"Close"}));
    EXPECT_EQ(close->state(), N);

    // With the popup's layer gone the ground layer is the topmost and its button answers.
    engine::Destroy(popup);
    PlayScript("2 key back\n");
    Frames(4);
    EXPECT_EQ(taps, (std::vector<std::string>{"Close", "Below"}));
}

// The mouse pointer hovers the button under it (the sprite grows a little), but not through a window above it,
// not a disabled button, and not while the pad is the input.
TEST_F(ButtonsTest, TheMousePointerHoversTheButtonUnderItOnItsOwnLayerOnly) {
    engine::Object* o = engine::Object::Create("Play");
    auto* sprite = o->AddComponent<VoTech::VoSprite>();
    auto* play = o->AddComponent<VoSpriteButton>();
    play->TouchArea = {-50, -25, 100, 50};
    Frames(1);
    const engine::Vec2 scale = sprite->scale();
    auto hoverAt = [&](int x, int y) {
        PlayScript(std::to_string(eng().time().frameCount + 1) + " hover " + std::to_string(x) + " " +
                   std::to_string(y) + "\n");
        Frames(3);
    };
    hoverAt(400, 300);
    EXPECT_EQ(play->state(), VoButtonState::Hover);
    EXPECT_TRUE(play->isHover());
    EXPECT_FLOAT_EQ(sprite->scale().x, scale.x * VoSpriteButton::HoverGrowth);
    hoverAt(600, 300);
    EXPECT_EQ(play->state(), N);
    EXPECT_FLOAT_EQ(sprite->scale().x, scale.x);

    engine::Object* window = engine::Object::Create("Window");
    window->transform().SetLocalPosition({0, 0, -10});
    window->AddComponent<VoTech::TouchLayerArea>()->FullScreen = true;
    hoverAt(400, 300);
    EXPECT_EQ(play->state(), N) << "a window above takes the pointer";
    engine::Destroy(window);
    Frames(4);
    EXPECT_EQ(play->state(), VoButtonState::Hover) << "and gives it back when it goes";

    play->IsEnabled = false;
    Frames(3);
    EXPECT_EQ(play->state(), D);
    play->IsEnabled = true;
    Frames(3);
    EXPECT_EQ(play->state(), VoButtonState::Hover);

    VoTech::VoInputManager::current()->SetMode(VoTech::VoInputMode::Gamepad);
    Frames(3);
    EXPECT_EQ(play->state(), N) << "the pad leaves hover to its navigator";
    EXPECT_FLOAT_EQ(sprite->scale().x, scale.x);
}

TEST_F(ButtonsTest, ADisabledButtonIgnoresTouchesAndShowsDisabled) {
    auto* button = MakeButton<VoSpriteButton>("Play");
    button->IsEnabled = false;
    PlayScript("2 tap 400 300 1\n");
    EXPECT_EQ(Run(button, 5), (std::vector<VoButtonState>(5, D)));
    EXPECT_TRUE(taps.empty());
    button->Tap();
    EXPECT_FALSE(button->fireAction);

    button->IsEnabled = true;
    PlayScript("2 tap 400 300 1\n");
    Frames(5);
    EXPECT_EQ(button->state(), N);
    EXPECT_EQ(taps, (std::vector<std::string>{"Play"}));
}

TEST_F(ButtonsTest, AHandlerThatDisablesTheButtonShowsDisabledInTheSameFrame) {
    auto* button = MakeButton<VoSpriteButton>("Play");
    button->TapHandler = [](VoButtonBase* b) { b->IsEnabled = false; };
    PlayScript("2 tap 400 300 1\n");
    const std::vector<VoButtonState> states = Run(button, 5);
    EXPECT_EQ(states, (std::vector<VoButtonState>{N, P, P, P, D}));
    EXPECT_TRUE(button->fireAction);
}

TEST_F(ButtonsTest, AProgrammaticTapAndATouchTapInOneFrameFireOnce) {
    // Updated before the button: taps it by code in the frame in which the touch tap arrives.
    auto* code = engine::Object::Create("Code")->AddComponent<TapByCode>();
    auto* button = MakeButton<VoSpriteButton>("Play");
    code->button = engine::Ref<VoSpriteButton>(button);
    code->frame = 5;
    PlayScript("2 tap 400 300 1\n");
    Frames(5);
    EXPECT_EQ(taps, (std::vector<std::string>{"Play"}));
    EXPECT_TRUE(button->fireAction);
    Frames(1);
    EXPECT_FALSE(button->fireAction);
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(ButtonsTest, StateMessagesArriveInOrderAndATapIsAnnouncedUpwards) {
    engine::Object* screen = engine::Object::Create("Screen");
    auto* screenLog = screen->AddComponent<MessageLog>();
    auto* button = MakeButton<VoStateButton>("Play", {0, 0}, screen);
    button->SupportsDisable = true;
    button->SendMessageOnTap = true;
    auto* log = button->object()->AddComponent<MessageLog>();
    PlayScript("2 down 400 300 1\n4 move 600 300 1\n6 move 400 300 1\n8 up 400 300 1\n");
    Frames(9);
    EXPECT_EQ(log->messages,
              (std::vector<std::string>{"OnButtonStateNormal", "OnButtonStatePressed", "OnButtonStateNormal",
                                        "OnButtonStatePressed", "OnButtonStateNormal", "OnButtonPlayTap"}));
    EXPECT_EQ(taps, (std::vector<std::string>{"Play"}));
    // The tap message went up: the parent heard it, state messages stay on the button's own object.
    EXPECT_EQ(screenLog->messages, (std::vector<std::string>{"OnButtonPlayTap"}));

    // Pressed straight to Disabled restores the normal look first.
    log->messages.clear();
    PlayScript("2 down 400 300 1\n");
    Frames(3);
    button->IsEnabled = false;
    Frames(1);
    EXPECT_EQ(log->messages,
              (std::vector<std::string>{"OnButtonStatePressed", "OnButtonStateNormal", "OnButtonStateDisabled"}));
}

TEST_F(ButtonsTest, AKeptPressedStateButtonShowsPressedThroughATapWithoutAFrameOfNormal) {
    auto* button = MakeButton<VoStateButton>("Tab");
    button->keepPressed = true;
    auto* log = button->object()->AddComponent<MessageLog>();
    PlayScript("2 down 400 300 1\n4 up 400 300 1\n");
    const auto states = Run(button, 7);
    EXPECT_EQ(taps, (std::vector<std::string>{"Tab"}));
    EXPECT_EQ(states, std::vector<VoButtonState>(7, P));
    // The look is restored once as it starts pressed; nothing is announced through the tap.
    EXPECT_EQ(log->messages, (std::vector<std::string>{"OnButtonStateNormal", "OnButtonStatePressed"}));
    // Only Disabled shows through.
    button->SupportsDisable = true;
    button->IsEnabled = false;
    Frames(1);
    EXPECT_EQ(button->state(), D);
}

TEST_F(ButtonsTest, OverlappingSpriteButtonsTapOnceAndStateButtonsBothTap) {
    auto* first = MakeButton<VoSpriteButton>("First");
    auto* second = MakeButton<VoSpriteButton>("Second", {20, 0});
    PlayScript("2 down 410 300 1\n6 up 410 300 1\n12 tap 410 300 1\n");
    Frames(4);
    EXPECT_EQ(first->state(), P);
    EXPECT_EQ(second->state(), P);
    Frames(4);
    // The one updated first taps and uses the touch up; the other lets it go without a tap.
    EXPECT_EQ(taps, (std::vector<std::string>{"First"}));
    EXPECT_EQ(first->state(), N);
    EXPECT_EQ(second->state(), N);

    taps.clear();
    engine::Destroy(first->object());
    engine::Destroy(second->object());
    MakeButton<VoStateButton>("Left");
    MakeButton<VoStateButton>("Right", {20, 0});
    Frames(8);
    EXPECT_EQ(taps, (std::vector<std::string>{"Left", "Right"}));
}

TEST_F(ButtonsTest, AnExclusiveButtonCancelsTheOtherHoldersAndStillTaps) {
    auto* plain = MakeButton<VoStateButton>("Plain");
    auto* exclusive = MakeButton<VoTech::VoButton>("Exclusive");
    exclusive->exclusiveTouch = true;
    PlayScript("2 down 400 300 1\n6 up 400 300 1\n");
    Frames(4);
    EXPECT_EQ(plain->state(), N);  // its handle reads Canceled once the other owns the touch
    Frames(4);
    EXPECT_EQ(taps, (std::vector<std::string>{"Exclusive"}));
}

TEST_F(ButtonsTest, TouchRectanglesAreHalfOpenAndNormalisedUnderANegativeScale) {
    auto* button = MakeButton<VoStateButton>("Flipped", {100, 0});
    button->object()->transform().SetLocalScale({-1, -1, 1});
    Frames(1);
    const struct {
        engine::Vec2 p;
        bool inside;
    } cases[] = {
        {{50, -25}, true}, {{149.9f, 24.9f}, true}, {{150, 0}, false}, {{100, 25}, false}, {{49.9f, 0}, false}};
    for (const auto& c : cases) EXPECT_EQ(button->CheckPosition(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(ButtonsTest, AnAreaTakesTouchesInsideOnlyAndNothingUnderANegativeScale) {
    engine::Object* panel = engine::Object::Create("Panel");
    panel->transform().SetLocalPosition({100, 0, -5});
    auto* area = panel->AddComponent<VoTech::TouchLayerArea>();
    area->TouchArea = {-100, -100, 200, 200};
    auto* inner = MakeButton<VoStateButton>("Inner", {0, 0}, panel);
    Frames(1);
    EXPECT_TRUE(area->CheckArea({0, -100, 0}));
    EXPECT_FALSE(area->CheckArea({200, 0, 0}));
    EXPECT_EQ(inner->TouchLayer(), area->Layer());
    area->ControllerOpacityChanged(0);
    EXPECT_FALSE(area->CheckArea({100, 0, 0}));
    area->ControllerOpacityChanged(1);
    panel->transform().SetLocalScale({-1, 1, 1});
    EXPECT_FALSE(area->CheckArea({100, 0, 0}));
    area->FullScreen = true;
    EXPECT_TRUE(area->CheckArea({100, 0, 0}));
    EXPECT_TRUE(area->CheckBlocksInput());
}

TEST_F(ButtonsTest, TapAndDisabledColoursFollowThePressedToDisabledChange) {
    auto* button = MakeButton<VoStateButton>("Play");
    button->SupportsDisable = true;
    engine::Object* o = button->object();
    auto* sprite = o->AddComponent<VoTech::VoSprite>();
    auto* tap = o->AddComponent<VoTech::VoSpriteButtonTapColor>();
    tap->sprite = engine::Ref<VoTech::VoSprite>(sprite);
    tap->normalColor = {1, 1, 1, 1};
    auto* disabled = o->AddComponent<VoTech::VoSpriteButtonDisabledColor>();
    disabled->sprite = engine::Ref<VoTech::VoSprite>(sprite);
    disabled->normalColor = {1, 1, 1, 1};
    engine::FieldSet::Mode mode = engine::FieldSet::Mode::Read;
    nlohmann::json tapFields = {{"pressedColor", {1, 0, 0, 1}}},
                   disabledFields = {{"disabledColor", {0.5, 0.5, 0.5, 1}}};
    engine::FieldSet tapSet(mode, tapFields, nullptr), disabledSet(mode, disabledFields, nullptr);
    tap->Fields(tapSet);
    disabled->Fields(disabledSet);

    PlayScript("2 down 400 300 1\n");
    Frames(3);
    EXPECT_EQ(sprite->color(), (engine::Color{1, 0, 0, 1}));
    button->IsEnabled = false;
    Frames(1);
    EXPECT_EQ(sprite->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    button->IsEnabled = true;
    Frames(1);
    EXPECT_EQ(sprite->color(), (engine::Color{1, 1, 1, 1}));
}

// Each state modifier goes to its special look on its state and back to the normal look on Normal, and a
// change between two other states passes through the normal look first.
TEST_F(ButtonsTest, StateModifiersSwitchBetweenTheirNormalAndSpecialLooks) {
    struct Case {
        const char* name;
        VoButtonState special;
        // Adds the modifier to the button's object and returns a reading of the look it changes.
        std::function<std::function<std::string()>(engine::Object*)> make;
        std::string normal, changed;
    };
    const auto text = [](engine::Vec3 v) {
        return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
    };
    const auto child = [](engine::Object* o) {
        engine::Object* c = engine::Object::Create("Look", o);
        c->transform().SetLocalPosition({1, 2, 3});
        c->transform().SetLocalScale({2, 2, 1});
        return c;
    };
    // A shift modifier of type T on a child, its shift read from scene data as `field`.
    const auto shifted = [&]<class T>(const char* field, engine::Vec3 shift) {
        return [&, field, shift](engine::Object* o) -> std::function<std::string()> {
            engine::Object* c = child(o);
            auto* m = o->AddComponent<T>();
            nlohmann::json fields = {{field, {shift.x, shift.y, shift.z}}};
            engine::FieldSet set(engine::FieldSet::Mode::Read, fields, nullptr);
            m->Fields(set);
            m->target = engine::Ref<engine::Object>(c);
            return [c, text] { return text(c->transform().localPosition()); };
        };
    };
    // An opacity modifier of type T over a controller on the button, its special opacity read as `field`.
    const auto faded = []<class T>(const char* field, float opacity) {
        return [field, opacity](engine::Object* o) -> std::function<std::string()> {
            auto* controller = o->AddComponent<VoTech::VoOpacityController>();
            auto* m = o->AddComponent<T>();
            nlohmann::json fields = {{field, opacity}};
            engine::FieldSet set(engine::FieldSet::Mode::Read, fields, nullptr);
            m->Fields(set);
            m->opacityController = engine::Ref<VoTech::VoOpacityController>(controller);
            return [controller] { return std::to_string(controller->opacity()); };
        };
    };
    const Case cases[] = {
        {"disabled shift", D, shifted.operator()<VoTech::VoSpriteButtonDisabledShift>("shift", {10, 0, 0}),
         text({1, 2, 3}), text({11, 2, 3})},
        {"tap shift", P, shifted.operator()<VoTech::VoSpriteButtonTapShift>("tapShift", {0, -4, 0}), text({1, 2, 3}),
         text({1, -2, 3})},
        {"tap scale", P,
         [&](engine::Object* o) -> std::function<std::string()> {
             engine::Object* c = child(o);
             auto* m = o->AddComponent<VoTech::VoSpriteButtonTapScale>();
             m->target = engine::Ref<engine::Object>(c);
             m->tapScale = 0.5f;
             return [c, text] { return text(c->transform().localScale()); };
         },
         text({2, 2, 1}), text({1, 1, 0.5f})},
        {"tap sprite scale", P,
         [&](engine::Object* o) -> std::function<std::string()> {
             auto* sprite = child(o)->AddComponent<VoTech::VoSprite>();
             sprite->SetScale({3, 1});
             auto* m = o->AddComponent<VoTech::VoSpriteButtonTapSpriteScale>();
             m->target = engine::Ref<VoTech::VoSprite>(sprite);
             m->tapScale = 2;
             return [sprite, text] { return text({sprite->scale().x, sprite->scale().y, 0}); };
         },
         text({3, 1, 0}), text({6, 2, 0})},
        {"disabled opacity", D, faded.operator()<VoTech::VoSpriteButtonDisabledOpacity>("disabledOpacity", 0.25f),
         std::to_string(1.0f), std::to_string(0.25f)},
        {"hover opacity", VoButtonState::Hover,
         faded.operator()<VoTech::VoSpriteButtonHoverOpacity>("hoverOpacity", 0.75f), std::to_string(0.0f),
         std::to_string(0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = MakeButton<VoStateButton>(c.name);
        const auto look = c.make(button->object());
        Frames(2);  // started: Normal
        EXPECT_EQ(look(), c.normal);
        button->ChangeState(c.special);
        EXPECT_EQ(look(), c.changed);
        button->ChangeState(VoButtonState::Normal);
        EXPECT_EQ(look(), c.normal);
        // To the special look again, then on to another state other than Normal: the look is restored.
        button->ChangeState(c.special);
        button->ChangeState(c.special == P ? D : P);
        EXPECT_EQ(look(), c.normal);
        engine::DestroyAtOnce(button->object());
    }
}

// Hover comes and goes through SetHover (as a cursor drives it) and gives way to pressed and disabled looks.
TEST_F(ButtonsTest, SpriteButtonHoverFollowsSetHoverKeepPressedAndDisabling) {
    auto* button = MakeButton<VoSpriteButton>("Hovered");
    Frames(2);
    button->SetHover(true);
    EXPECT_EQ(button->state(), VoButtonState::Hover);
    button->SetHover(false);
    EXPECT_EQ(button->state(), N);

    // keepPressed shows Pressed over Hover, and letting go with no touch held shows Normal.
    button->SetHover(true);
    button->SetKeepPressed(true);
    EXPECT_EQ(button->state(), P);
    button->SetHover(false);
    EXPECT_EQ(button->state(), P);
    button->SetKeepPressed(false);
    EXPECT_EQ(button->state(), N);

    // A hovered button that is disabled before its next update and then loses hover shows Disabled.
    button->SetHover(true);
    button->IsEnabled = false;
    button->SetHover(false);
    EXPECT_EQ(button->state(), D);
    Frames(1);
    EXPECT_EQ(button->state(), D);
    button->SetHover(true);  // ignored while disabled
    EXPECT_FALSE(button->isHover());
    EXPECT_EQ(button->state(), D);

    // Becoming disabled clears hover; enabled again, the button shows Normal.
    button->IsEnabled = true;
    Frames(1);
    button->SetHover(true);
    button->IsEnabled = false;
    Frames(1);
    EXPECT_FALSE(button->isHover());
    EXPECT_EQ(button->state(), D);
    button->IsEnabled = true;
    Frames(1);
    EXPECT_EQ(button->state(), N);

    // Hover does nothing to a button that takes no input.
    button->ShouldReceiveInput = false;
    button->SetHover(true);
    EXPECT_FALSE(button->isHover());
}

// A button template with a look of its own, copied twice: each copy takes its touch area and the reference to
// its own child from the data, and presses and taps on its own.
TEST_F(ButtonsTest, ButtonsFromATemplateWorkAsIndependentCopies) {
    VoTech::RegisterRenderComponents();
    engine::Resources::Override("Prefabs/PushButton", R"({
      "name": "Push",
      "components": [{"type": "VoStateButton", "TouchArea": [-50, -25, 100, 50], "SupportsDisable": true},
                     {"type": "VoSpriteButtonTapShift", "target": {"ref": "Push/Face"}, "tapShift": [0, -3, 0]}],
      "children": [{"name": "Face", "position": [0, 5, 0]}]
    })");
    engine::Object* left = eng().Instantiate("Prefabs/PushButton", engine::Vec3{-100, 0, 0});
    engine::Object* right = eng().Instantiate("Prefabs/PushButton", engine::Vec3{100, 0, 0});
    ASSERT_TRUE(left && right);
    for (engine::Object* o : {left, right})
        o->GetComponent<VoStateButton>()->TapHandler = [this, o, left](VoButtonBase*) {
            taps.push_back(o == left ? "left" : "right");
        };
    PlayScript("2 down 300 300 1\n6 up 300 300 1\n");  // world (-100, 0): the left copy
    Frames(3);
    EXPECT_EQ(left->GetComponent<VoStateButton>()->state(), P);
    EXPECT_EQ(right->GetComponent<VoStateButton>()->state(), N);
    EXPECT_EQ(left->Find("Face")->transform().localPosition(), (engine::Vec3{0, 2, 0}));
    EXPECT_EQ(right->Find("Face")->transform().localPosition(), (engine::Vec3{0, 5, 0}));
    Frames(4);
    EXPECT_EQ(left->Find("Face")->transform().localPosition(), (engine::Vec3{0, 5, 0}));
    EXPECT_EQ(taps, std::vector<std::string>{"left"});
}

// Asks a touch-layer area for its layer from its own OnDestroy (after the area's ran, on the same object).
class LateLayerAsker final : public engine::Component {
public:
    void OnDestroy() override {
        if (VoTech::TouchLayerArea* live = area.get()) {
            *asked = true;
            *layer = live->Layer();
        }
    }
    engine::Ref<VoTech::TouchLayerArea> area;
    bool* asked = nullptr;
    VoTech::VoInputLayer** layer = nullptr;
};

TEST_F(ButtonsTest, AnAreaOfAnInactivePopupThatNeverWokeReleasesItsLayerWhenDestroyed) {
    auto* below = MakeButton<VoStateButton>("Below");
    const std::size_t layersBefore = VoTech::VoInputManager::current()->layers().size();
    engine::Object* popup = engine::Object::Create("Popup");
    popup->SetActive(false);
    popup->transform().SetLocalPosition({0, 0, -10});
    auto* area = popup->AddComponent<VoTech::TouchLayerArea>();
    area->FullScreen = true;
    VoTech::VoInputLayerRef layer(area->Layer());  // before the area wakes
    ASSERT_TRUE(layer);
    EXPECT_FALSE(area->awake()) << "asking for the layer does not wake the area";
    EXPECT_EQ(VoTech::VoInputManager::current()->layers().size(), layersBefore + 1);

    engine::Destroy(popup);  // no OnDestroy: it never woke
    Frames(1);
    EXPECT_FALSE(layer) << "the layer went with the area";
    EXPECT_EQ(VoTech::VoInputManager::current()->layers().size(), layersBefore);
    PlayScript("2 tap 400 300 1\n");
    Frames(4);
    EXPECT_EQ(taps, (std::vector<std::string>{"Below"})) << "the next touch reaches the layer below";
    EXPECT_EQ(below->state(), N);
}

TEST_F(ButtonsTest, AnAreaAskedForItsLayerFromAnotherComponentsOnDestroyMakesNoNewLayer) {
    MakeButton<VoStateButton>("Below");
    const std::size_t layersBefore = VoTech::VoInputManager::current()->layers().size();
    engine::Object* popup = engine::Object::Create("Popup");
    popup->transform().SetLocalPosition({0, 0, -10});
    auto* area = popup->AddComponent<VoTech::TouchLayerArea>();
    area->FullScreen = true;
    auto* asker = popup->AddComponent<LateLayerAsker>();
    bool asked = false;
    VoTech::VoInputLayer* lateLayer = area->Layer();
    asker->area = area;
    asker->asked = &asked;
    asker->layer = &lateLayer;
    Frames(1);
    VoTech::VoInputLayerRef layer(area->Layer());
    ASSERT_TRUE(layer);
    EXPECT_EQ(VoTech::VoInputManager::current()->layers().size(), layersBefore + 1);

    engine::Destroy(popup);  // the asker's OnDestroy runs after the area's own
    Frames(1);
    EXPECT_TRUE(asked);
    EXPECT_EQ(lateLayer, nullptr) << "an area that is being destroyed makes no layer";
    EXPECT_FALSE(layer);
    EXPECT_EQ(VoTech::VoInputManager::current()->layers().size(), layersBefore) << "no layer left behind";
    PlayScript("2 tap 400 300 1\n");
    Frames(4);
    EXPECT_EQ(taps, (std::vector<std::string>{"Below"}));
}

}  // namespace
