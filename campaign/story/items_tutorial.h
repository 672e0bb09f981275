// The first campaign's items tutorial: the first time the hero owns a new item, three arrows walk the player
// through wearing it, one a screen: at the map's hero button, at the item's slot in the hero window, at the
// item's row in the items window. While an arrow shows, only the control it points at takes taps. Once done,
// the tutorial id "items" is kept in the campaign's progress and it never runs again; tutorials switched off
// keep it silent.
//
// The map, the hero window and the items window hand the steps the parts they point at (HeroScreen and
// ItemsScreen); the tutorial's state (under way or not) lives in the ItemsTutorial object the map holds.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/data/player_types.h"

namespace VoTech {
class VoButtonBase;
}
namespace Kestrava::GameData {
class Player;
class Save;
struct PlayerItem;
}  // namespace Kestrava::GameData

namespace Kestrava {

// The hero window as the tutorial's second step sees it.
class HeroScreen {
public:
    virtual ~HeroScreen() = default;
    virtual VoTech::VoButtonBase* okButton() = 0;
    virtual VoTech::VoButtonBase* armyButton() = 0;
    virtual std::vector<std::pair<GameData::PlayerItemSlot, VoTech::VoButtonBase*>> slotButtons() = 0;
    // While locked, the window's own slot handler does nothing.
    virtual void SetLocked(bool locked) = 0;
    // The items window of that slot, in front of the hero window, as a tap on the slot opens it.
    virtual void OpenItemsWindow(GameData::PlayerItemSlot slot) = 0;
};

// The items window as the third step sees it.
class ItemsScreen {
public:
    struct Row {
        bool isNew = false;
        bool equipped = false;
        engine::Ref<VoTech::VoButtonBase> item;
        engine::Ref<VoTech::VoButtonBase> icon;
        engine::Ref<VoTech::VoButtonBase> sell;
    };
    virtual ~ItemsScreen() = default;
    virtual VoTech::VoButtonBase* okButton() = 0;
    virtual std::vector<Row> rows() = 0;
};

class ItemsTutorial {
public:
    static constexpr std::string_view Id = "items";
    static constexpr std::string_view MapMessage = "Tutorial.Items.1";
    static constexpr std::string_view SlotMessage = "Tutorial.Items.2";
    static constexpr std::string_view RowMessage = "Tutorial.Items.3";

    // Whether the map step starts: tutorials on, "items" not done, and a new item in the list.
    static bool Due(GameData::Save& save);
    // The first new item that is not the one worn in its slot; null when there is none.
    static const GameData::PlayerItem* ItemToPoint(const GameData::Player& hero);

    explicit ItemsTutorial(engine::Template arrow) : arrow_(std::move(arrow)) {}

    bool underWay() const { return underWay_; }

    // The map's step, run after the map fired an event or delivered the battles' results: the arrow at the
    // hero button (the map's controls off meanwhile); its tap opens the hero window through `openHeroWindow`;
    // the step ends once every window is closed again, with the controls back on. An empty routine when the
    // tutorial is not due.
    engine::Routine MapStep(VoTech::VoButtonBase* heroButton, std::function<void(bool)> enableMapControls,
                            std::function<void()> openHeroWindow);
    // The hero window's step, before its own start: the arrow at the new item's slot. Done without a new item
    // to point at (the tutorial is then over), and without an arrow when the window has no slot of its kind
    // (the tutorial stays under way for the next window).
    engine::Routine HeroStep(HeroScreen& screen);
    // The items window's step, once it is open: the arrow at the new item's row until it is tapped (which
    // wears it); then the tutorial is over and the save stored.
    engine::Routine ItemsStep(ItemsScreen& screen);

private:
    engine::Object* ShowArrow(VoTech::VoButtonBase* at, std::string_view message, bool parent);
    void Finish(GameData::Save* save, bool store);

    engine::Template arrow_;
    bool underWay_ = false;
};

}  // namespace Kestrava
