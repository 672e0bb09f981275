/*
 * Routes the settings window's buttons either to the achievement service or to a sub-window that
 * takes this window's place. OnOpen installs the tap handlers and OnClose removes them. The
 * volume, display and credits taps take locked_ before creating their window, then pass the result
 * to GiveWayTo. That method frees the lock at once if nothing was created, or leaves it to the
 * callback of the GiveWay routine.
 */
#include "shell/display/main_menu_settings_popup.h"

#include "engine/core/object.h"
#include "model/achievements/achievement_manager.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "shell/credits/credits_popup.h"
#include "shell/settings/sub_window.h"
#include "ui/popup_factory.h"
#include "ui/popup_pad.h"

namespace Kestrava {

MainMenuSettingsPopup* MainMenuSettingsPopup::Create(float z) {
    return VoTech::InstantiatePopup<MainMenuSettingsPopup>(TemplatePath, z);
}

void MainMenuSettingsPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("_closeButton", _closeButton)("_volumeButton", _volumeButton)("_difficultyButton", _difficultyButton)(
        "_creditsButton", _creditsButton)("_displayButton", _displayButton)("_volumePopup", _volumePopup)(
        "_displayPopup", _displayPopup)("_languageIcon", _languageIcon);
}

void MainMenuSettingsPopup::OnConfigure() {
    const std::string title = AchievementManager::GetSettingsTitle();
    VoTech::VoButtonBase* service = _difficultyButton.get();
    // Without a title or a button nothing is touched, so the button keeps the label and enabled
    // state it came with.
    if (title.empty() || !service) return;
    if (auto* label = service->object()->GetComponentInChildren<VoTech::VoTextMesh>()) label->SetText(title);
    service->IsEnabled = true;
}

// Replaces the button's handler rather than adding to it, so binding again does not stack calls.
// The handler is a pointer to a member, called on the window only if the reference still yields
// one at the tap.
template <class Handler>
static void Bind(const engine::Ref<VoTech::VoButtonBase>& button, MainMenuSettingsPopup* window, Handler handler) {
    if (VoTech::VoButtonBase* b = button.get()) {
        const engine::Ref<MainMenuSettingsPopup> self(window);
        b->TapHandler = [self, handler](VoTech::VoButtonBase* tapped) {
            if (MainMenuSettingsPopup* w = self.get()) (w->*handler)(tapped);
        };
    }
}

void MainMenuSettingsPopup::OnOpen() {
    if (VoTech::VoButtonBase* close = _closeButton.get()) {
        const engine::Ref<MainMenuSettingsPopup> self(this);
        close->TapHandler = [self](VoTech::VoButtonBase* tapped) {
            if (MainMenuSettingsPopup* w = self.get()) w->Close(tapped);
        };
    }
    Bind(_volumeButton, this, &MainMenuSettingsPopup::OnVolumeTap);
    Bind(_difficultyButton, this, &MainMenuSettingsPopup::OnDifficultyTap);
    Bind(_creditsButton, this, &MainMenuSettingsPopup::OnCreditsTap);
    Bind(_displayButton, this, &MainMenuSettingsPopup::OnDisplayTap);
    // The pad walks the window's buttons; its Cancel closes it.
    VoTech::WalkByPad(*this,
                      {{_volumeButton.get()},
                       {_displayButton.get()},
                       {_difficultyButton.get()},
                       {_creditsButton.get()},
                       {_closeButton.get()}},
                      _closeButton.get());
}

// Clears the handlers OnOpen set, so a tap arriving after the close reaches nothing here. A button
// added to OnOpen belongs in this list too.
void MainMenuSettingsPopup::OnClose() {
    for (const engine::Ref<VoTech::VoButtonBase>* b :
         {&_closeButton, &_volumeButton, &_difficultyButton, &_creditsButton, &_displayButton})
        if (VoTech::VoButtonBase* button = b->get()) button->TapHandler = nullptr;
}

// Opens no sub-window, so it neither checks nor takes the lock.
void MainMenuSettingsPopup::OnDifficultyTap(VoTech::VoButtonBase* /*button*/) { AchievementManager::ShowSettings(); }

void MainMenuSettingsPopup::OnVolumeTap(VoTech::VoButtonBase* /*button*/) {
    if (locked_) return;
    // Locked before the sub-window is created, so another tap cannot start a second one. From here
    // GiveWayTo is responsible for the release, and must be called even with a null window.
    locked_ = true;
    GiveWayTo(OpenSubWindow(_volumePopup, *this));
}

void MainMenuSettingsPopup::OnDisplayTap(VoTech::VoButtonBase* /*button*/) {
    if (locked_) return;
    locked_ = true;
    GiveWayTo(OpenSubWindow(_displayPopup, *this));
}

void MainMenuSettingsPopup::OnCreditsTap(VoTech::VoButtonBase* /*button*/) {
    if (locked_) return;
    locked_ = true;
    // The credits are created at this window's own depth, since they come from their own factory
    // and not from a template field here.
    GiveWayTo(CreditsPopup::Create(transform().position().z));
}

void MainMenuSettingsPopup::GiveWayTo(VoTech::Popup* window) {
    if (!window) {
        locked_ = false;  // nothing opened: the window takes taps again
        return;
    }
    // The callback may run when this window is already gone, so it holds a reference and looks the
    // window up before clearing the lock.
    const engine::Ref<MainMenuSettingsPopup> self(this);
    StartRoutine(GiveWay(engine::Ref<VoTech::Popup>(this), engine::Ref<VoTech::Popup>(window), true,
                         [self] {
                             if (MainMenuSettingsPopup* popup = self.get()) popup->locked_ = false;
                         }),
                 "GiveWay");
}

}  // namespace Kestrava
