// GamepadUINavigator: the per-frame driver that makes the search answer the pad.
#include "shell/gamepad/gamepad_ui_navigator.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/touch_layer_area.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad.h"
#include "shell/gamepad/gamepad_button_handler.h"
#include "shell/gamepad/gamepad_manager.h"

namespace Kestrava {

namespace {

const Gamepad* CurrentPad() {
    const GamepadManager* pads = GamepadManager::current();
    return pads ? pads->currentGamepad() : nullptr;
}

}  // namespace

VoTech::VoInputLayer* GamepadUINavigator::layer() const {
    // The layer is looked up on each call, so the navigator follows a touch area that appears or
    // changes above it.
    if (VoTech::TouchLayerArea* area = VoTech::TouchLayerArea::FindLayer(this)) return area->Layer();
    const VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    return input ? input->groundLayer() : nullptr;
}

bool GamepadUINavigator::ShouldDrive() const {
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (!input || input->mode() != VoTech::VoInputMode::Gamepad) return false;
    const VoTech::VoInputLayer* own = layer();
    return own && input->CheckAcceptsKeyboardInput(own);
}

void GamepadUINavigator::Start() { GamepadManager::current(); }

void GamepadUINavigator::Update() {
    // When not driving, the highlight is still placed each frame, which keeps it inactive even if
    // something else switched it on.
    if (ShouldDrive()) Drive();
    else if (driving_) StopDriving();
    else PlaceHighlight();
}

void GamepadUINavigator::StopDriving() {
    // Cleared first, because PlaceHighlight reads it to decide that the mark must be hidden.
    driving_ = false;
    for (const Button& item : items_)
        if (VoTech::VoSpriteButton* b = item.button.get()) b->SetHover(false);
    if (currentHoveredItem_.button) SetCurrentHoveredItem({});
    PlaceHighlight();
}

void GamepadUINavigator::Drive() {
    if (!loaded_) LoadButtons();
    // The press that woke the pad's mode, or that was meant for what stood on top before, only shows the
    // hover: nothing is tapped or stepped in the frame the navigator takes over.
    const bool starting = !driving_;
    if (starting) {
        driving_ = true;
        cooldown_ = 0;
    }
    // RefreshHover first looks for a button that is already hovered, then takes GetFirst. Its
    // choice can still be unusable, hence the second test.
    if (!Usable(currentHoveredItem_)) RefreshHover(false);
    if (!Usable(currentHoveredItem_)) {
        // The hovered button went away or was switched off: the first one that takes input instead.
        for (const Button& item : items_)
            if (Usable(item)) {
                SetCurrentHoveredItem(item);
                break;
            }
    }

    const Gamepad* pad = CurrentPad();
    const VoTech::VoInputLayer* own = layer();
    const engine::Vec2 stick =
        pad ? engine::Vec2{pad->GetAxis(GamepadAxis::MainX, own), pad->GetAxis(GamepadAxis::MainY, own)}
            : engine::Vec2{0, 0};
    // The takeover frame reads as a centred stick, so the cooldown stays at 0 and a stick still
    // held steps on the very next frame.
    const std::int32_t dir = starting ? 0 : GetDirection(stick);
    if (dir == 0) {
        cooldown_ = 0;
    } else {
        if (cooldown_ <= 0) {
            Step(dir);
            cooldown_ = Cooldown;
        }
        // The frame that steps also counts: at 0.1 s a frame, 0.25 falls to 0.15, 0.05, then
        // -0.05, so the next step comes three frames later. Unscaled time keeps the pace when game
        // time is slowed or stopped.
        cooldown_ -= engine::Engine::current().time().unscaledDeltaTime;
    }
    // This follows the step so the newly chosen button gets its hover and highlight in the same
    // frame, and before ReadButtons, which then acts on that button.
    SyncHoverStates();
    PlaceHighlight();
    if (!starting) ReadButtons();
}

void GamepadUINavigator::Step(std::int32_t dir) {
    // A handler that claims the direction uses up the step: the search does not run and the hover
    // stays where it is.
    if (GamepadButtonHandler* handler = currentHoveredItem_.handler.get(); handler && handler->CheckDirectional(dir)) {
        handler->Fire(dir);
        return;
    }
    const std::int32_t index = FindButtonByDirection(dir);
    // An index from a scroll override may lie outside an empty list, so both bounds are tested.
    if (index >= 0 && static_cast<std::size_t>(index) < items_.size())
        SetCurrentHoveredItem(items_[static_cast<std::size_t>(index)]);
}

void GamepadUINavigator::ReadButtons() {
    const VoTech::VoInputLayer* own = layer();
    bool cancel = false;
    if (GamepadButtonHandler* handler = currentHoveredItem_.handler.get(); handler && Usable(currentHoveredItem_)) {
        if (handler->Check(own)) {
            // Read before Fire, so nothing Fire sets off can change which button was applied.
            cancel = handler->appliedButton() == GamepadButton::Cancel;
            handler->Fire(0);
        }
    } else if (const Gamepad* pad = CurrentPad()) {
        cancel = pad->GetButtonDown(GamepadButton::Cancel, own);
    }
    // The cancel tap comes last, after the handler has fired, since it may close the screen this
    // navigator belongs to.
    if (cancel)
        if (VoTech::VoSpriteButton* back = cancelButton.get()) back->Tap();
}

void GamepadUINavigator::SyncHoverStates() {
    for (const Button& item : items_)
        if (VoTech::VoSpriteButton* b = item.button.get())
            b->SetHover(driving_ && item.button == currentHoveredItem_.button);
}

void GamepadUINavigator::PlaceHighlight() {
    engine::Object* mark = highlight.get();
    if (!mark) return;
    const engine::Object* over = currentHoveredItem_.transform.get();
    const bool shown = driving_ && over && Usable(currentHoveredItem_);
    if (shown) {
        const engine::Vec3 at = over->transform().position();
        // The mark is moved before it is activated, so it does not appear at its previous place
        // first.
        mark->transform().SetPosition({at.x + highlightOffset.x, at.y + highlightOffset.y, at.z + highlightOffset.z});
    }
    // SetActive is called only on a change, not on every frame.
    if (mark->activeSelf() != shown) mark->SetActive(shown);
}

}  // namespace Kestrava
