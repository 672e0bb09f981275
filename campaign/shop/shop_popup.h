// ShopPopup: the map's shop window: one slot per offer in a row centred on `slots`, `slotsSpacing` apart,
// the hero's gold (rewritten whenever it changes) and a close button. Four offers or more take the wide back
// ("back2"), which moves the title, the close button, the coin and the gold. The window is locked (lockCount
// above 0) while a purchase, a card or the appear animations run: buy and information taps are ignored
// then, the close button never is. The first time it shows a free item the hero can take, a one-time
// tutorial ("shop") points at it and, once it is bought, leaves only the close button usable. The save is
// stored when the window goes. With a pad its navigator walks the buy buttons (SpecialUp opens a card).
//
// The shop event makes it from the map's template at depth 20 and fills `items` before switching it on.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "ui/popup.h"

namespace Kestrava {

namespace GameData {
class Player;
}
class GamepadUINavigator;
class ShopItem;
class ShopPopupItemSlot;

class ShopPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "ShopPopup";
    static constexpr std::string_view TutorialId = "shop";
    static constexpr std::string_view TutorialMessageId = "Tutorial.Shop.1";
    static constexpr float AppearPause = 0.25f;

    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    void Refresh();
    // Only the close button takes input.
    void SetTutorialClose();
    const std::vector<engine::Ref<ShopPopupItemSlot>>& slotList() const { return slots_; }

    engine::Ref<engine::Object> slots;
    engine::Template slotPrototype;
    float slotsSpacing = 200;
    engine::Ref<VoTech::VoButtonBase> closeButton;
    engine::Ref<VoTech::VoTextMesh> goldText;
    engine::Template tutorialMessagePrototype;

    // The offers to show, in order, each with its shop set; filled before the window is switched on.
    std::vector<engine::Ref<ShopItem>> items;
    std::int32_t lockCount = 0;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnAppear() override;

private:
    void WideBack();
    void MakeSlots();
    void ShowGold();
    void OnGoldChanged(GameData::Player& hero);
    void StartTutorial();
    engine::Routine AppearAnimations(std::vector<engine::Routine> animations);

    std::vector<engine::Ref<ShopPopupItemSlot>> slots_;
    engine::Ref<GamepadUINavigator> gamepadUI_;
    engine::Connection gold_;
};

}  // namespace Kestrava
