// The main menu's questions, shared by every menu screen: whether to keep display settings changed in the
// previous scene (reverted after MainMenuScreen::ConfirmSeconds without an answer), and whether to delete a saved game.
#pragma once

#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class PromptPopup;
}

namespace Kestrava {

class MainMenuSlot;

// Sets *yes when the question's event was "yes" at some frame while it existed; ends when it is gone.
engine::Routine WatchAnswer(engine::Ref<VoTech::PromptPopup> question, bool* yes);
// Asks "MainMenu.AcceptNewSettings" at depth z: yes keeps the new mode, no or the end of the countdown reverts
// it; then two frames pass.
engine::Routine ConfirmDisplayChange(float z);
// Asks "MainMenu.SlotDeletePrompt" at depth z (*asking is true meanwhile); on yes deletes the slot's saved
// game (no data written under its document), reloads the slot data and shows the slot empty.
engine::Routine AskToDeleteSlot(engine::Ref<MainMenuSlot> slot, float z, bool* asking);

}  // namespace Kestrava
