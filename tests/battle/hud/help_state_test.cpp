// Hint mode on the forest mission with the battle screen's template: the tap that starts it does not end it,
// a help icon opens its explanation and closing it ends hint mode, the help icons of the hero's rage stay
// off for a side without one, and what each help icon explains.
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "battle/hud/help_state.h"
#include "framework/localization/localization.h"
#include "render/buttons/vo_state_button.h"
#include "tests/battle/hud/hud_fixture.h"
#include "ui/info_popup.h"

namespace battletest {
namespace {

using Kestrava::HelpState;

// Runs hint mode as the battle does: a routine to its end.
class HintRunner final : public engine::Component {};

class HelpStateTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Equip(0, "Peasant", 12);
        battle = LoadMission();
        ASSERT_NE(battle, nullptr);
        hud = eng().Instantiate("Battle/BattleHud", {0, 0, 0});
        ASSERT_NE(hud, nullptr);
        battle->hud().helpButton = engine::Ref<Kestrava::HelpButton>(At<Kestrava::HelpButton>("LeftTop/Help"));
        battle->hud().specialButton = engine::Ref<Kestrava::ActionButton>(At<Kestrava::ActionButton>("Bottom/Special"));
        battle->hud().rageButton = engine::Ref<Kestrava::RageButton>(At<Kestrava::RageButton>("Bottom/Rage"));
        battle->hud().helpIconButtons.clear();
        for (VoTech::VoButton* icon : hud->GetComponentsInChildren<VoTech::VoButton>(true))
            if (icon->object()->name().find("HelpIcon") != std::string::npos)
                battle->hud().helpIconButtons.push_back(engine::Ref<VoTech::VoButtonBase>(icon));
        battle->hud().infoPopupPrototype = engine::Template{"Popups/InfoPopup", nullptr, {}};
        battle->roster().currentPlayer = battle->userPlayer();
        HelpState::instance().scene = battle;
        runner = engine::Object::Create("Hint")->AddComponent<HintRunner>();
        Frames(1);
    }
    void TearDown() override {
        HelpState::instance().scene = nullptr;
        BattleTest::TearDown();
    }
    template <class T>
    T* At(const std::string& path) {
        engine::Object* o = hud->Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    VoTech::VoButtonBase* Icon(int index) {
        for (const auto& icon : battle->hud().helpIconButtons)
            if (icon && icon->Index == index) return icon.get();
        return nullptr;
    }
    // The help button's tap, as the player's input state sees it when it answers with hint mode.
    engine::WaitHandle StartFromTheHelpButtonsTap() {
        battle->hud().helpButton->fireAction = true;
        battle->hud().helpButton->SetSelected(true);
        return runner->StartRoutine(HelpState::instance().Logic());
    }

    Kestrava::BattleScene* battle = nullptr;
    engine::Object* hud = nullptr;
    HintRunner* runner = nullptr;
};

TEST_F(HelpStateTest, TheTapThatStartsHintModeDoesNotEndIt) {
    const engine::WaitHandle hint = StartFromTheHelpButtonsTap();
    EXPECT_FALSE(hint.finished());
    EXPECT_TRUE(Icon(1)->IsEnabled);
    Frames(3);
    EXPECT_FALSE(hint.finished());
    EXPECT_TRUE(battle->feedback().indicationVisible());

    // A later tap on the help button ends it.
    engine::Object::Create("Tap")->AddComponent<shelltest::TapInFrame>()->button =
        engine::Ref<VoTech::VoSpriteButton>(battle->hud().helpButton.get());
    Frames(1);
    EXPECT_TRUE(hint.finished());
    EXPECT_FALSE(battle->hud().helpButton->isSelected());
    EXPECT_FALSE(Icon(1)->IsEnabled);
    EXPECT_FALSE(battle->feedback().indicationVisible());
}

TEST_F(HelpStateTest, AHelpIconExplainsItsControlAndClosingTheWindowEndsHintMode) {
    const engine::WaitHandle hint = StartFromTheHelpButtonsTap();
    Frames(1);
    auto* defense = Icon(2);
    // The icon fires in the next frame, after its own update (made later, this updates later).
    struct Fire final : engine::Component {
        void Update() override {
            if (auto* b = button.get()) b->fireAction = true;
            engine::Destroy(object());
        }
        engine::Ref<VoTech::VoButtonBase> button;
    };
    engine::Object::Create("Fire")->AddComponent<Fire>()->button = engine::Ref<VoTech::VoButtonBase>(defense);
    Frames(1);
    const auto windows = eng().FindComponents<VoTech::InfoPopup>();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->title, VoTech::Localization::GetMessage("Popups.Defense.Title"));
    EXPECT_FALSE(hint.finished());
    windows[0]->Close();
    FramesUntil([&] { return hint.finished(); }, 120);
    EXPECT_TRUE(hint.finished());
    EXPECT_FALSE(battle->hud().helpButton->isSelected());
}

TEST_F(HelpStateTest, TheRageIconsStayOffForASideWithoutRage) {
    const engine::WaitHandle hint = StartFromTheHelpButtonsTap();
    for (int index : {0, 1, 2}) EXPECT_TRUE(Icon(index)->IsEnabled) << index;
    for (int index : {3, 4, 5}) {
        EXPECT_FALSE(Icon(index)->IsEnabled) << index;
        EXPECT_EQ(Icon(index)->object()->GetComponent<VoTech::VoOpacityController>()->opacity(), 0) << index;
    }
    runner->StopAllRoutines();
    // Stopped half-way, hint mode is still left tidy.
    EXPECT_FALSE(Icon(1)->IsEnabled);
    EXPECT_FALSE(battle->hud().helpButton->isSelected());
}

TEST_F(HelpStateTest, EachHelpIconExplainsItsOwnControl) {
    const HelpState& state = HelpState::instance();
    const struct {
        int index;
        const char* prefix;
        const char* sprite;
    } topics[] = {{0, "Popups.NoAbility", "ability_none"},
                  {1, "Popups.Wait", "hourglass"},
                  {2, "Popups.Defense", "shield"},
                  {3, "Popups.Rage", "flash"},
                  {4, "Popups.Mana", "magic_button"}};
    for (const auto& t : topics) {
        const HelpState::Help help = state.ConfigureHelp(*Icon(t.index));
        EXPECT_EQ(help.title, VoTech::Localization::GetMessage(std::string(t.prefix) + ".Title")) << t.index;
        EXPECT_EQ(help.text, VoTech::Localization::GetMessage(std::string(t.prefix) + ".Text")) << t.index;
        EXPECT_EQ(help.sprite, t.sprite) << t.index;
    }
    // The plain rage button explains no courage, and an unknown topic nothing.
    EXPECT_TRUE(state.ConfigureHelp(*Icon(5)).title.empty());
    VoTech::VoButtonBase* unknown = Icon(1);
    unknown->Index = 9;
    const HelpState::Help none = state.ConfigureHelp(*unknown);
    EXPECT_TRUE(none.title.empty() && none.text.empty() && none.sprite.empty() && !none.bundle);
}

}  // namespace
}  // namespace battletest
