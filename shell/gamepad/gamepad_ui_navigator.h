// GamepadUINavigator: lets the pad move a highlight among the sprite buttons of a screen or window. It keeps
// the buttons it navigates (its authored list, and those a window adds as it fills itself), each with its
// pad handler; the hovered one; and a search that picks the best button to the right, above, to the left or
// below the hovered one (directions 1 right, 2 up, 3 left, 4 down). GamepadUINavigatorScroll taps a list's
// scroll buttons when the search runs off the list's end; GamepadUINavigatorTable searches a grid row by row.
//
// In the Gamepad input mode, while the navigator's input layer (the nearest TouchLayerArea's, else the ground
// layer) is the topmost that takes pad input, the navigator drives itself each frame: it hovers the first
// enabled button (the frame it takes over only shows the hover), moves the hover by the stick (a step at most every
// `Cooldown` seconds while it is held; a stick let go steps again at once), lets the hovered button's handler take Act
// (a tap), SpecialUp (its information button) and directions (a left/right switch), and taps `cancelButton` on Cancel.
// The hovered button is in its Hover state and `highlight` (when given) stands over it at `highlightOffset`. Outside
// the Gamepad mode the hover is cleared and every hover operation returns at once.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "framework/buttons/vo_button_state.h"
#include "framework/input/vo_input_types.h"

namespace VoTech {
class VoInputLayer;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

class GamepadButtonHandler;

class GamepadUINavigator : public engine::Component {
public:
    static constexpr float Cooldown = 0.25f;
    static constexpr float AxisBiasLarge = 0.9f;
    static constexpr float AxisBiasSmall = 0.7f;
    static constexpr float Bias = 5;
    static constexpr float LineBias = 10;

    // One navigable button: the button, its object (whose world position is its place in the search) and its
    // pad handler. An empty record has all three null.
    struct Button {
        engine::Ref<VoTech::VoSpriteButton> button;
        engine::Ref<engine::Object> transform;
        engine::Ref<GamepadButtonHandler> handler;
        bool operator==(const Button& o) const {
            return button == o.button && transform == o.transform && handler == o.handler;
        }
    };

    void Fields(engine::FieldSet& f) override;
    // Makes sure the pads are read: a screen reached without the loader scene still hears its pad.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The direction a stick points in: 1 right, 2 up, 3 left, 4 down, 0 for a small push or a diagonal.
    static std::int32_t GetDirection(engine::Vec2 stick);

    // Adds a button a window made as it filled itself, at `insertIndex` of the list (the end when negative or
    // beyond it), with its information button and pad area; a button already listed stays where it is.
    void AddButton(VoTech::VoSpriteButton* button, VoTech::VoSpriteButton* infoButton = nullptr, engine::Rect area = {},
                   std::int32_t insertIndex = -1);
    void Show(bool /*show*/) {}
    void Focus(const Button& /*item*/, bool /*focus*/) {}
    void OnButtonStateChanged(VoTech::VoSpriteButton* /*button*/, VoTech::VoButtonState /*from*/,
                              VoTech::VoButtonState /*to*/) {}
    bool EnsureHover() { return false; }

    // The items from the authored list, each button once.
    void LoadButtons();
    Button LinkButton(VoTech::VoSpriteButton* button, VoTech::VoSpriteButton* infoButton, engine::Rect area);
    void UnlinkButton(const Button& item);

    const Button& currentHoveredItem() const { return currentHoveredItem_; }
    // Moves the information glyph from the old item to the new one; the buttons' own hover is not touched.
    void SetCurrentHoveredItem(const Button& item);
    // The first item whose button exists, is enabled and takes input; the empty record when none.
    Button GetFirst() const;
    bool ScanHover();
    void SetButtonHover(VoTech::VoSpriteButton* button);
    void RefreshHover(bool reset);

    // The index of the item the search picks from the hovered one in `dir`, or -1.
    virtual std::int32_t FindButtonByDirection(std::int32_t dir);
    virtual bool TryToFindScrollButton(std::int32_t& /*index*/, std::int32_t /*dir*/) { return false; }

    bool loaded() const { return loaded_; }
    const std::vector<Button>& items() const { return items_; }
    // The navigator is driving: Gamepad mode, and its layer on top.
    bool driving() const { return driving_; }
    // The layer it reads the pad for.
    VoTech::VoInputLayer* layer() const;

    std::vector<engine::Ref<VoTech::VoSpriteButton>> buttons;
    engine::Ref<VoTech::VoSpriteButton> cancelButton;
    engine::Ref<engine::Object> highlight;
    engine::Vec3 highlightOffset{0, 0, -1};
    engine::Ref<VoTech::VoSpriteButton> focusedButton;
    std::function<void(VoTech::VoSpriteButton*)> onChangeFocusButton;

protected:
    // The world position of an item's object (x, y).
    static engine::Vec2 PlaceOf(const Button& item);
    // The item's button exists and takes input now.
    static bool Usable(const Button& item);
    std::int32_t IndexOfButton(const VoTech::VoSpriteButton* button) const;
    std::int32_t currentIndex() const { return IndexOfButton(currentHoveredItem_.button.get()); }

    std::vector<Button> items_;
    bool loaded_ = false;

private:
    // The driver (gamepad_ui_navigator_driver.cpp).
    bool ShouldDrive() const;
    void StopDriving();
    void Drive();
    void Step(std::int32_t dir);
    void ReadButtons();
    // Every item's button is hovered exactly when it is the current one.
    void SyncHoverStates();
    void PlaceHighlight();

    Button currentHoveredItem_;
    std::vector<std::pair<engine::Ref<VoTech::VoSpriteButton>, engine::Connection>> links_;
    bool driving_ = false;
    float cooldown_ = 0;
};

class GamepadUINavigatorScroll final : public GamepadUINavigator {
public:
    void Fields(engine::FieldSet& f) override;
    bool TryToFindScrollButton(std::int32_t& index, std::int32_t dir) override;

    engine::Ref<VoTech::VoSpriteButton> upButton;
    engine::Ref<VoTech::VoSpriteButton> downButton;
    std::int32_t stepButton = 2;
};

class GamepadUINavigatorTable final : public GamepadUINavigator {
public:
    static constexpr float HeightArea = 15;

    void Fields(engine::FieldSet& f) override;
    std::int32_t FindButtonByDirection(std::int32_t dir) override;
    std::int32_t FindBetterIndexByX(std::int32_t dir) const;
    std::int32_t FindBetterIndexByY(std::int32_t dir) const;

    float expandingArea = 60;
};

}  // namespace Kestrava
