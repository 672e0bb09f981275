/*
 * Runs the menu's yes/no questions as routines that poll their popup once a frame through a
 * reference, so a popup that disappears ends the wait. The deletion question hands the polling to
 * the shared watcher and acts afterwards, while the display question polls by itself because it
 * also runs a countdown.
 */
#include "shell/main_menu/menu_questions.h"

#include <optional>

#include "engine/core/engine.h"
#include "framework/localization/localization.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "shell/display/change_resolution_screen.h"
#include "shell/main_menu/main_menu_panels.h"
#include "shell/main_menu/main_menu_screen.h"
#include "ui/prompt_popup.h"

namespace Kestrava {

// The flag is only ever raised here, so the caller must clear it first and keep it alive until the
// routine ends.
engine::Routine WatchAnswer(engine::Ref<VoTech::PromptPopup> question, bool* yes) {
    while (VoTech::PromptPopup* open = question.get()) {
        if (open->currentEvent() == VoTech::PromptPopup::YesEvent) *yes = true;
        co_yield engine::NextFrame{};
    }
}

engine::Routine ConfirmDisplayChange(float z) {
    const engine::Ref<VoTech::PromptPopup> question(
        VoTech::PromptPopup::Create(z, VoTech::Localization::GetMessage("MainMenu.AcceptNewSettings"), 0));
    float countdown = MainMenuScreen::ConfirmSeconds;
    bool answered = false;
    while (VoTech::PromptPopup* open = question.get()) {
        if (open->result() == VoTech::PromptPopupResult::Yes) {
            ChangeResolutionScreen::Confirm();
            answered = true;
            break;
        }
        // Yes is tested first, so it wins even on the frame the time runs out. At 0.5 s a frame,
        // 15 reaches 0 after 30 frames and the next pass reverts.
        if (open->result() == VoTech::PromptPopupResult::No || countdown <= 0) {
            if (countdown <= 0) open->Close();
            ChangeResolutionScreen::Revert();
            answered = true;
            break;
        }
        countdown -= engine::Engine::current().time().deltaTime;
        co_yield engine::NextFrame{};
    }
    // A popup that vanished with neither answer seen counts as a no.
    if (!answered) ChangeResolutionScreen::Revert();
    co_yield engine::NextFrame{};
    co_yield engine::NextFrame{};
}

engine::Routine AskToDeleteSlot(engine::Ref<MainMenuSlot> slot, float z, bool* asking) {
    *asking = true;
    bool yes = false;
    co_yield WatchAnswer(engine::Ref<VoTech::PromptPopup>(VoTech::PromptPopup::Create(
                             z, VoTech::Localization::GetMessage("MainMenu.SlotDeletePrompt"), 0)),
                         &yes);
    *asking = false;
    // Looked up again because the slot may have gone during the wait.
    MainMenuSlot* deleted = slot.get();
    if (!yes || !deleted) co_return;
    if (auto* saves = GameData::SaveManager::current()) {
        saves->Save(GameData::SaveManager::MakeSlotName(GameData::Save::Id(), deleted->index), std::nullopt);
        saves->ReloadSlotData();
    }
    deleted->ClearSlot();
}

}  // namespace Kestrava
