/*
 * Readies the product data, then connects the level buttons to OnLevelTap once textures and sounds
 * have loaded. Awake initializes the products manager before Start launches Prepare, so it is
 * ready before a tap can ask for a level. Until Prepare has passed its loading wait, this screen
 * has given the buttons no handler.
 */
#include "shell/developer/main_menu_sound_screen.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/books/products_manager.h"
#include "render/textures/texture_manager.h"
#include "shell/loader.h"

namespace Kestrava {

void MainMenuSoundScreen::Awake() { GameData::ProductsManager::Initialize(); }

void MainMenuSoundScreen::Start() { StartRoutine(Prepare(), "Prepare"); }

engine::Routine MainMenuSoundScreen::Prepare() {
    // Kept as a Ref because the curtain may be destroyed during the waits below.
    engine::Ref<Loader> loader(Loader::FinishLoading());
    while (VoTech::VoTextureManager::current()->isLoading() || VoTech::VoSoundManager::current()->isLoading())
        co_yield engine::NextFrame{};
    if (engine::Object* list = levels.get()) {
        const engine::Ref<MainMenuSoundScreen> self(this);
        for (VoTech::VoSpriteButton* button : list->GetComponentsInChildren<VoTech::VoSpriteButton>())
            button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
                if (MainMenuSoundScreen* screen = self.get()) screen->OnLevelTap(tapped);
            };
    }
    // Set before the curtain is hidden, so ready() can be true while the curtain is still going
    // away.
    ready_ = true;
    if (Loader* curtain = loader.get()) co_yield curtain->Hide();
}

void MainMenuSoundScreen::OnLevelTap(VoTech::VoButtonBase* button) {
    if (!button) return;
    // Index -1 loads the scene in Tag; Index 0 on an object named "x" only logs "b3_movie_x".
    if (button->Index < 0) {
        GameData::ProductsManager::LoadLevel(button->Tag);
        return;
    }
    engine::Log::Warning("level list: the showcase battle " + std::string(ShowcasePrefix) + button->object()->name() +
                         " needs the battle, which this build does not have");
}

}  // namespace Kestrava
