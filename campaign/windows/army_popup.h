// ArmyPopup: the window in which the player chooses which of the hero's stacks go into battle. Its army
// slots show the stacks in the hero's army slots, each taken out by a tap while another stays; its places
// show the stacks the hero owns, each with its creature, its star row and its count over what the hero may
// lead, put into the first free slot by a tap unless the stars would pass the hero's budget (a card then says
// so). When the hero owns more stacks than there are places, the places scroll a row at a time with the up
// and down buttons (the pad scrolls past the first or last row). The hero button hands over to the hero
// window; the one-time "organizeArmy" tutorial shows, when every slot is full and a stack is waiting, which
// stack to take out and where to put the new one. Every change is made on the save's hero at once; the save
// is stored when the window goes, if anything changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/windows/army_rules.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "ui/popup.h"

namespace engine {
class TextMesh;
}
namespace VoTech {
class VoButtonBase;
class VoOpacityController;
class VoSprite;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

class BattleTutorialMessageArrow;
class GamepadUINavigator;

class ArmyPopupUnitBig final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<engine::TextMesh> count;
    engine::Ref<VoTech::VoSpriteButton> button;
    engine::Ref<VoTech::VoSprite> icon;
    engine::Ref<VoTech::VoSprite> star;
    engine::Ref<VoTech::VoSpriteButton> helpButton;
};

class ArmyPopupUnitSmall final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoSpriteButton> button;
    engine::Ref<VoTech::VoSprite> icon;
    engine::Ref<VoTech::VoSprite> removeIcon;
};

class ArmyPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "ArmyPopup";
    static constexpr std::string_view TutorialId = "organizeArmy";
    // How much nearer the viewer the cards opened from the window stand, and the tutorial's arrows.
    static constexpr float CardNearer = 7;
    static constexpr float ArrowNearer = 5;
    static constexpr float ArrowRaise = 30;

    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    // The buttons' handlers.
    void OnStackTap(VoTech::VoButtonBase* button);
    void OnSlotTap(VoTech::VoButtonBase* button);
    void OnHelpTap(VoTech::VoButtonBase* button);
    void OnScrollTap(VoTech::VoButtonBase* button);
    void OnOkTap(VoTech::VoButtonBase* button);
    void OnHeroTap(VoTech::VoButtonBase* button);

    // The owned stack a place shows, or -1.
    std::int32_t StackAtPlace(std::int32_t place) const;
    const ArmyPage& page() const { return page_; }
    bool tutorial() const { return tutorial_; }
    std::int32_t tutorialRemove() const { return tutorialRemove_; }
    std::int32_t tutorialPlace() const { return tutorialPlace_; }
    BattleTutorialMessageArrow* tutorialArrow() const { return tutorialMsg_.get(); }
    const std::vector<engine::Ref<ArmyPopupUnitSmall>>& armySlots() const { return smallViews_; }
    const std::vector<engine::Ref<ArmyPopupUnitBig>>& stackPlaces() const { return bigViews_; }
    // The card of the last refusal for too many stars, while it is open.
    engine::Object* starsCard() const { return starsCard_.get(); }

    engine::Template heroPopupPrototype;
    engine::Ref<ArmyPopupUnitSmall> smallSlotPrototype;
    engine::Template tutorialMessagePrototype;
    std::vector<engine::Ref<engine::Object>> smallSlots;
    engine::Ref<ArmyPopupUnitBig> bigSlotPrototype;
    engine::Ref<VoTech::VoSprite> bigSlotLockedPrototype;
    std::vector<engine::Ref<engine::Object>> bigSlots;
    std::int32_t bigSlotsPerRow = 5;
    engine::Ref<engine::TextMesh> starCount;
    std::string starSprite = "star";
    engine::Ref<VoTech::VoButtonBase> okButton;
    engine::Ref<VoTech::VoButtonBase> heroButton;
    engine::Ref<VoTech::VoButtonBase> scrollUpButton;
    engine::Ref<VoTech::VoButtonBase> scrollDownButton;
    engine::Template infoPopupPrototype;
    engine::Template unitInfoPrototype;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnAppear() override;
    // At least this many stacks stay in the army slots.
    virtual std::int32_t GetMinRequiredUnits() const { return 1; }

private:
    std::vector<ArmySlotLevel> SlotLevels() const;
    void RefreshSlots();
    void RefreshStacks();
    void ShowPage(std::int32_t first);
    void CheckTutorial();
    void ShowArrow(engine::Vec3 at, std::string_view message, bool right);
    void CloseArrow();
    engine::Routine HandOverToHero(engine::Ref<VoTech::Popup> hero);

    std::vector<engine::Ref<ArmyPopupUnitSmall>> smallViews_;
    std::vector<engine::Ref<ArmyPopupUnitBig>> bigViews_;
    std::vector<engine::Ref<engine::Object>> lockedViews_;
    ArmyPage page_;
    engine::Ref<GamepadUINavigator> gun_;
    engine::Ref<BattleTutorialMessageArrow> tutorialMsg_;
    engine::Ref<engine::Object> starsCard_;
    bool locked_ = false;
    bool saveDirty_ = false;
    bool tutorial_ = false;
    std::int32_t tutorialRemove_ = -1;
    std::int32_t tutorialPlace_ = -1;
};

}  // namespace Kestrava
