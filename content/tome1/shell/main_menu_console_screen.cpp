/*
 * Drives the menu from one endless routine, Run, which prepares the scene, lifts the curtain and
 * then alternates between the intro and the slot panel. The tap handlers run outside that routine
 * and reach it through the panel's opacity: OpenSlots raises it, OnSlotBackTap drops it to 0, and
 * Run, which polls areSlotsOpen, returns to waiting on the intro. The flags leaving_ and asking_
 * hold back slot taps once a choice is made or while a delete question is open.
 */
#include "content/tome1/shell/main_menu_console_screen.h"

#include "engine/core/object.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/input/vo_touch_info.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/achievements/achievement_helper.h"
#include "model/books/products_manager.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/background_area.h"
#include "render/textures/texture_manager.h"
#include "shell/analytics.h"
#include "shell/display/change_resolution_screen.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "shell/loader.h"
#include "shell/main_menu/main_menu_panels.h"
#include "shell/main_menu/menu_questions.h"
#include "shell/menu_background.h"
#include "ui/popup.h"

namespace Kestrava::Tome1 {

namespace {

using Kestrava::GameData::ProductsManager;
using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;
using VoTech::VoButtonBase;

void SetOpacity(const engine::Ref<VoTech::VoOpacityController>& controller, float value) {
    if (VoTech::VoOpacityController* c = controller.get()) c->SetOpacity(value);
}

// Reads back the slot that WireSlots stored on the button; null for a button that carries no slot,
// which the tap handlers then ignore.
MainMenuSlot* SlotOf(VoButtonBase* button) {
    return button ? dynamic_cast<MainMenuSlot*>(button->ComponentReference.get()) : nullptr;
}

// A manager that doesn't exist counts as finished, so its absence can't hold the curtain down.
bool StillLoading() {
    const VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current();
    const VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    return (textures && textures->isLoading()) || (sounds && sounds->isLoading());
}

}  // namespace

void MainMenuConsoleScreen::Fields(engine::FieldSet& f) {
    f("background", background)("slots", slots)("introOpacity", introOpacity);
}

void MainMenuConsoleScreen::Start() { StartRoutine(Run(), "Run"); }

void MainMenuConsoleScreen::OnDestroy() {
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
}

// The opacity itself is the open state; there is no separate flag to keep in step. Any value above
// 0 counts as open.
bool MainMenuConsoleScreen::areSlotsOpen() const {
    const MainMenuSlots* panel = slots.get();
    return panel && panel->opacityController && panel->opacityController->opacity() > 0;
}

void MainMenuConsoleScreen::WireSlots() {
    MainMenuSlots* panel = slots.get();
    if (!panel) return;
    // The handlers hold this reference instead of a bare pointer and look the screen up at each
    // tap, so a tap that comes after the screen is gone does nothing.
    const engine::Ref<MainMenuConsoleScreen> self(this);
    const auto wire = [&self](VoButtonBase* button, void (MainMenuConsoleScreen::*handler)(VoButtonBase*)) {
        if (!button) return;
        button->TapHandler = [self, handler](VoButtonBase* tapped) {
            if (MainMenuConsoleScreen* screen = self.get()) (screen->*handler)(tapped);
        };
    };
    wire(panel->backButton.get(), &MainMenuConsoleScreen::OnSlotBackTap);
    for (const engine::Ref<MainMenuSlot>& slot : panel->slots) {
        if (!slot) continue;
        // Both buttons of a slot point back to it, because the handlers receive just the tapped
        // button and find the slot through SlotOf.
        for (VoButtonBase* button : {slot->button.get(), slot->deleteButton.get()})
            if (button) button->ComponentReference = engine::Ref<engine::Component>(slot.get());
        wire(slot->button.get(), &MainMenuConsoleScreen::OnSlotTap);
        wire(slot->deleteButton.get(), &MainMenuConsoleScreen::OnSlotDeleteTap);
    }
}

bool MainMenuConsoleScreen::IntroTapped() {
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    VoTech::VoInputLayer* ground = input ? input->groundLayer() : nullptr;
    if (const Gamepad* pad = GamepadManager::current()->currentGamepad()) {
        // One shoulder button must go down in this frame while the other is held. Testing both
        // orders lets either button come last, and holding the two down doesn't count again in
        // later frames.
        const bool left =
            pad->GetButtonDown(GamepadButton::LShoulder, ground) && pad->GetButton(GamepadButton::RShoulder, ground);
        const bool right =
            pad->GetButtonDown(GamepadButton::RShoulder, ground) && pad->GetButton(GamepadButton::LShoulder, ground);
        if (left || right) return true;
    }
    if (!ground) return false;
    for (VoTech::VoTouchInfo* touch : ground->Touches())
        if (touch && touch->State() == VoTech::VoTouchState::Began) return true;
    return false;
}

// The panel object is already active since Run; opening it is a matter of opacity and the fade
// behind it, which OnSlotBackTap undoes.
void MainMenuConsoleScreen::OpenSlots() {
    SetOpacity(introOpacity, 0);
    if (MainMenuSlots* panel = slots.get()) {
        SetOpacity(panel->opacityController, 1);
        VoTech::Popup::AddFade(panel->object());
        // With a pad, the hover starts again on the first slot.
        if (auto* navigator = panel->object()->GetComponent<GamepadUINavigator>()) navigator->RefreshHover(true);
    }
}

engine::Routine MainMenuConsoleScreen::Run() {
    if (SaveManager* saves = SaveManager::current()) saves->SetStoreEnabled(true);
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current())
        sounds->PlayMusic(ProductsManager::CurrentProduct().MusicMenu, true);
    if (MainMenuSlots* panel = slots.get()) panel->object()->SetActive(true);
    // Handlers are attached while the curtain still covers the menu, before a player can see the
    // slots.
    WireSlots();
    ProductsManager::SetCurrentProductId(ProductsManager::Tome1);
    Kestrava::GameData::ArenaSession::Stop(false);
    FitMenuBackground(background.get());

    // Held by reference across the yields below, since the curtain may be gone by the time it is
    // to be hidden.
    const engine::Ref<Loader> curtain(Loader::FinishLoading());
    co_yield engine::NextFrame{};
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->UnloadUnusedTextures();
    while (StillLoading()) co_yield engine::NextFrame{};
    if (Loader* loader = curtain.get()) co_yield loader->Hide();

    AchievementHelper::RepairAchievements();
    // The question waits until the curtain is gone, and isReady stays false until it has been
    // dealt with.
    if (ChangeResolutionScreen::shouldConfirm()) co_yield ConfirmDisplayChange(WindowDepth);
    ready_ = true;
    for (;;) {
        while (!IntroTapped()) co_yield engine::NextFrame{};
        OpenSlots();
        // The frame that opened the panel ends here before the routine starts watching for it to
        // close.
        co_yield engine::NextFrame{};
        while (areSlotsOpen()) co_yield engine::NextFrame{};
    }
}

void MainMenuConsoleScreen::OnSlotTap(VoButtonBase* button) {
    MainMenuSlot* slot = SlotOf(button);
    if (!slot || leaving_ || asking_) return;
    if (SaveManager* saves = SaveManager::current()) {
        // The slot is chosen before its data is reloaded, so that Save::Current below refers to
        // the tapped slot.
        saves->SetCurrentSlot(slot->index);
        saves->ReloadSlotData();
    }
    // Set before either branch, so a second tap during the scene change can't start another load
    // or reset the save.
    leaving_ = true;
    if (Save::PeekSaveAtSlot(slot->index)) {
        Loader::LoadLevel("worldmap");
        return;
    }
    Save* save = Save::Current();
    if (!save) return;
    // A slot may still hold an old document without a dated hero; the new game never inherits it.
    save->FromElementary(nullptr);
    // Two indexes are in play: slot->index is the save slot, while button->Index is the
    // difficulty.
    save->Progress().InitializeDifficulty(button->Index);
    // Stored before the scene change, so the new game is already in its slot when the comics open.
    save->Store();
    if (StatisticsManager* statistics = StatisticsManager::current()) statistics->LogNewGame(button->Index);
    Loader::LoadLevel("comics_start");
}

void MainMenuConsoleScreen::OnSlotBackTap(VoButtonBase* /*button*/) {
    if (asking_) return;
    if (MainMenuSlots* panel = slots.get()) {
        VoTech::Popup::RemoveFade(panel->object());
        SetOpacity(panel->opacityController, 0);
    }
    SetOpacity(introOpacity, 1);
}

void MainMenuConsoleScreen::OnSlotDeleteTap(VoButtonBase* button) {
    MainMenuSlot* slot = SlotOf(button);
    if (!slot || leaving_ || asking_) return;
    // The routine gets the address of asking_, the flag that makes slot, delete and back taps
    // return early. It lies in this screen, so the screen must outlive the routine.
    StartRoutine(AskToDeleteSlot(engine::Ref<MainMenuSlot>(slot), WindowDepth, &asking_), "DeleteCoroutine");
}

}  // namespace Kestrava::Tome1
