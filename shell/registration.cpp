// The names scene and template files use for the shell's components.
#include "engine/core/component_registry.h"
#include "shell/analytics.h"
#include "shell/chat/chat.h"
#include "shell/chat/chat_comics.h"
#include "shell/chat/chat_message.h"
#include "shell/credits/credits_popup.h"
#include "shell/developer/main_menu_sound_screen.h"
#include "shell/developer/save_indicator.h"
#include "shell/display/change_resolution_screen.h"
#include "shell/display/main_menu_settings_display_popup.h"
#include "shell/display/main_menu_settings_popup.h"
#include "shell/gamepad/gamepad_button_handler.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/gamepad/gamepad_markers.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "shell/gamepad/popup_pad_walk.h"
#include "shell/graphics_configuration.h"
#include "shell/loader.h"
#include "shell/main_menu/main_menu_book_ad.h"
#include "shell/main_menu/main_menu_panels.h"
#include "shell/promo/ad_manager.h"
#include "shell/promo/banner_ui.h"
#include "shell/promo/cross_promo_banner_display.h"
#include "shell/promo/cross_promo_popup.h"
#include "shell/settings/settings_difficulty_popup.h"
#include "shell/settings/settings_popup.h"
#include "shell/settings/settings_volume_control.h"
#include "shell/settings/settings_volume_popup.h"
#include "shell/shell.h"
#include "shell/startup/splash_screen.h"
#include "shell/startup/startup_screens.h"
#include "ui/ui.h"

namespace Kestrava {

// Ties the shell's component classes to the strings that files know them by. Each string is a
// literal of its own, not derived from the class, so renaming a class in C++ leaves existing files
// working, while changing a string cuts off the files that still use the old one. A name can be
// resolved only once its line has run, so this call has to come before loading a scene or template
// that uses it. A new component needs its header included above and a line here.
void RegisterShellComponents() {
    // The UI layer brings in its names through its own function, so a caller of this function gets
    // them along with the shell's.
    VoTech::RegisterUiComponents();
    // This class registers through its own static function, so the name it uses is found there and
    // not in this list.
    GraphicsConfiguration::Register();
    // The one string in this list that carries the namespace. The prefix is part of the registered
    // name, so it has to stay even though the entries below do without one.
    engine::ComponentRegistry::Register<Screenshooter>("Kestrava.Screenshooter");
    engine::ComponentRegistry::Register<Loader>("Loader");
    engine::ComponentRegistry::Register<LoaderMain>("LoaderMain");
    engine::ComponentRegistry::Register<LoaderScreenAndroid>("LoaderScreenAndroid");
    engine::ComponentRegistry::Register<InitGraphicsScreen>("InitGraphicsScreen");
    engine::ComponentRegistry::Register<LoaderPublishersScreen>("LoaderPublishersScreen");
    engine::ComponentRegistry::Register<LoaderMerrowScreen>("LoaderMerrowScreen");
    engine::ComponentRegistry::Register<LoaderBookScreen>("LoaderBookScreen");
    engine::ComponentRegistry::Register<LoaderScreen>("LoaderScreen");
    engine::ComponentRegistry::Register<GamepadButtonHandler>("GamepadButtonHandler");
    engine::ComponentRegistry::Register<Gamepad2PButtonHandler>("Gamepad2PButtonHandler");
    engine::ComponentRegistry::Register<GamepadSwitchLeftRight>("GamepadSwitchLeftRight");
    engine::ComponentRegistry::Register<GamepadIcon>("GamepadIcon");
    // Besides being named by files, this component is added from code:
    // SettingsVolumePopup::OnConfigure puts one on its close button when the template did not, so
    // it can sit on objects whose template never mentions it.
    engine::ComponentRegistry::Register<GamepadSpriteButton>("GamepadSpriteButton");
    engine::ComponentRegistry::Register<GamepadNode>("GamepadNode");
    engine::ComponentRegistry::Register<GamepadNodePicker>("GamepadNodePicker");
    engine::ComponentRegistry::Register<GamepadTextMesh>("GamepadTextMesh");
    engine::ComponentRegistry::Register<GamepadTooltip>("GamepadTooltip");
    engine::ComponentRegistry::Register<GamepadUINavigator>("GamepadUINavigator");
    engine::ComponentRegistry::Register<GamepadUINavigatorScroll>("GamepadUINavigatorScroll");
    engine::ComponentRegistry::Register<GamepadUINavigatorTable>("GamepadUINavigatorTable");
    // Like the graphics configuration above, the pad walk hides its registration behind a function
    // of its own.
    RegisterPopupPadWalk();
    engine::ComponentRegistry::Register<MainMenuSoundScreen>("MainMenuSoundScreen");
    engine::ComponentRegistry::Register<SaveIndicator>("SaveIndicator");
    // The literal repeats SettingsPopup::TypeName, and nothing ties the two together at compile
    // time, so a change to one has to be made in the other by hand.
    engine::ComponentRegistry::Register<SettingsPopup>("SettingsPopup");
    engine::ComponentRegistry::Register<SettingsVolumePopup>("SettingsVolumePopup");
    // A plain component and not a window: SettingsVolumePopup holds two of these, one row for the
    // music and one for the sounds.
    engine::ComponentRegistry::Register<SettingsVolumeControl>("SettingsVolumeControl");
    // This too repeats the class's TypeName. The template's path has a "Settings/" folder in
    // front, which is not part of the registered name.
    engine::ComponentRegistry::Register<SettingsDifficultyPopup>("SettingsDifficultyPopup");
    engine::ComponentRegistry::Register<CreditsPopup>("CreditsPopup");
    engine::ComponentRegistry::Register<Chat>("Chat");
    engine::ComponentRegistry::Register<ChatComics>("ChatComics");
    engine::ComponentRegistry::Register<ChatMessage>("ChatMessage");
    engine::ComponentRegistry::Register<ChatMessageEmpty>("ChatMessageEmpty");
    engine::ComponentRegistry::Register<MainMenuBookAd>("MainMenuBookAd");
    engine::ComponentRegistry::Register<BannerUI>("BannerUI");
    engine::ComponentRegistry::Register<CrossPromoManager>("CrossPromoManager");
    engine::ComponentRegistry::Register<CrossPromoPopup>("CrossPromoPopup");
    engine::ComponentRegistry::Register<CrossPromoBannerDisplay>("CrossPromoBannerDisplay");
    engine::ComponentRegistry::Register<AdManager>("AdManager");
    engine::ComponentRegistry::Register<MainMenuPanel>("MainMenuPanel");
    engine::ComponentRegistry::Register<MainMenuSlot>("MainMenuSlot");
    engine::ComponentRegistry::Register<MainMenuSlots>("MainMenuSlots");
    engine::ComponentRegistry::Register<MainMenuDifficulties>("MainMenuDifficulties");
    engine::ComponentRegistry::Register<MainMenuLanguages>("MainMenuLanguages");
    engine::ComponentRegistry::Register<MainMenuSettingsPopup>("MainMenuSettingsPopup");
    engine::ComponentRegistry::Register<MainMenuSettingsDisplayPopup>("MainMenuSettingsDisplayPopup");
    engine::ComponentRegistry::Register<ChangeResolutionScreen>("ChangeResolutionScreen");
}

}  // namespace Kestrava
