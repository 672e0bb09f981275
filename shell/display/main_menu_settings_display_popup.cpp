/*
 * Keeps a pending display choice (list index, full-screen flag, vertical sync) apart from the live
 * settings until it is applied. OnConfigure seeds the choice from the engine, the tap methods
 * change it, and each change ends in UpdateResolution, which redraws the text and ticks from it.
 * OnApplyTap compares the choice with the live settings and hands any difference to
 * ChangeResolutionScreen. OnOpen connects the buttons and the pad to these methods.
 */
#include "shell/display/main_menu_settings_display_popup.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "shell/display/change_resolution_screen.h"
#include "ui/popup_pad.h"

namespace Kestrava {

std::vector<ResolutionInfo> DistinctResolutions(const std::vector<engine::Resolution>& modes) {
    std::vector<ResolutionInfo> out;
    for (const engine::Resolution& mode : modes) {
        const ResolutionInfo size{mode.width, mode.height};
        // A linear search keeps the first of equal sizes: 1920×1080, 1280×720, 1920×1080 leaves
        // two entries.
        if (std::find(out.begin(), out.end(), size) == out.end()) out.push_back(size);
    }
    std::stable_sort(out.begin(), out.end(), [](const ResolutionInfo& a, const ResolutionInfo& b) {
        // Height decides only between equal widths, so 1280×720 comes before 1280×1024 and both
        // before 1920×1080.
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return out;
}

std::string ResolutionText(const ResolutionInfo& resolution) {
    // The separator is the multiplication sign, not the letter x, so the text's font needs that
    // glyph.
    return std::to_string(resolution.width) + "\u00d7" + std::to_string(resolution.height);
}

void MainMenuSettingsDisplayPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("_closeButton", _closeButton)("_applyButton", _applyButton)("_leftButton", _leftButton)(
        "_rightButton", _rightButton)("_resolutionText", _resolutionText)("_windowModeButton", _windowModeButton)(
        "_windowModeTick", _windowModeTick)("_vSyncButton", _vSyncButton)("_vSyncTick", _vSyncTick);
}

// The list is built first because the index points into it, and the redraw comes last because it
// reads all the pending values.
void MainMenuSettingsDisplayPopup::OnConfigure() {
    _resolutions = DistinctResolutions(engine::Screen::resolutions());
    const engine::Resolution current = engine::Screen::currentResolution();
    const auto at = std::find(_resolutions.begin(), _resolutions.end(), ResolutionInfo{current.width, current.height});
    // A current size missing from the list starts the choice at the first, smallest entry. With an
    // empty list the 0 fails IndexInside, which the other methods check.
    _resolutionIndex = at == _resolutions.end() ? 0 : static_cast<int>(at - _resolutions.begin());
    _fullScreenState = engine::Screen::fullScreen();
    // Any positive count is folded to 1, so a count of 2 reads as on. OnApplyTap folds the live
    // value the same way before comparing.
    _vSync = engine::Engine::current().time().vSyncCount > 0 ? 1 : 0;
    UpdateResolution();
}

void MainMenuSettingsDisplayPopup::UpdateResolution() {
    // With no modes the text keeps what it had; the ticks are still updated.
    if (IndexInside())
        if (VoTech::VoTextMesh* text = _resolutionText.get())
            text->SetText(ResolutionText(_resolutions[_resolutionIndex]));
    // This tick marks windowed mode, so it is hidden in full screen.
    if (VoTech::VoSprite* tick = _windowModeTick.get()) tick->SetOpacity(_fullScreenState ? 0.0f : 1.0f);
    if (VoTech::VoSprite* tick = _vSyncTick.get()) tick->SetOpacity(_vSync > 0 ? 1.0f : 0.0f);
}

// Wraps the button's present handler in a new one that runs the old first. Calling it twice for
// one button stacks both handlers, and an arrow would then step twice per tap.
template <class Handler>
static void AddHandler(const engine::Ref<VoTech::VoButtonBase>& button, MainMenuSettingsDisplayPopup* window,
                       Handler handler) {
    VoTech::VoButtonBase* b = button.get();
    if (!b) return;
    const engine::Ref<MainMenuSettingsDisplayPopup> self(window);
    // Added to what the button already does, as the window's handlers are.
    b->TapHandler = [previous = std::move(b->TapHandler), self, handler](VoTech::VoButtonBase* tapped) {
        if (previous) previous(tapped);
        // The window is looked up after the earlier handler has run, so its handler is skipped if
        // the window is gone by then.
        if (MainMenuSettingsDisplayPopup* w = self.get()) handler(*w, tapped);
    };
}

void MainMenuSettingsDisplayPopup::OnOpen() {
    AddHandler(_closeButton, this, [](MainMenuSettingsDisplayPopup& w, VoTech::VoButtonBase* b) { w.Close(b); });
    // Both arrows share one method; the direction comes from the Index of the tapped button.
    AddHandler(_leftButton, this,
               [](MainMenuSettingsDisplayPopup& w, VoTech::VoButtonBase* b) { w.OnResoultionTap(b); });
    AddHandler(_rightButton, this,
               [](MainMenuSettingsDisplayPopup& w, VoTech::VoButtonBase* b) { w.OnResoultionTap(b); });
    AddHandler(_applyButton, this, [](MainMenuSettingsDisplayPopup& w, VoTech::VoButtonBase* b) { w.OnApplyTap(b); });
    AddHandler(_windowModeButton, this,
               [](MainMenuSettingsDisplayPopup& w, VoTech::VoButtonBase* b) { w.OnWindowModeTap(b); });
    AddHandler(_vSyncButton, this, [](MainMenuSettingsDisplayPopup& w, VoTech::VoButtonBase* b) { w.OnVSyncTap(b); });
    // The pad walks the mode's arrows, the window mode, vertical sync, apply and close; its Cancel closes it.
    VoTech::WalkByPad(*this,
                      {{_leftButton.get()},
                       {_rightButton.get()},
                       {_windowModeButton.get()},
                       {_vSyncButton.get()},
                       {_applyButton.get()},
                       {_closeButton.get()}},
                      _closeButton.get());
}

void MainMenuSettingsDisplayPopup::OnResoultionTap(VoTech::VoButtonBase* button) {
    const int n = static_cast<int>(_resolutions.size());
    if (!button || n == 0) return;  // no modes: the arrows have nothing to step through
    // The remainder in C++ keeps the sign of the dividend, so n is added again before the last
    // one. With 5 modes at index 0, a step of -1 gives 4, and a step of -7 gives -2, then 3. From
    // index 4, a step of 1 gives 0.
    _resolutionIndex = ((n + _resolutionIndex + button->Index) % n + n) % n;
    UpdateResolution();
}

void MainMenuSettingsDisplayPopup::OnWindowModeTap(VoTech::VoButtonBase* /*button*/) {
    _fullScreenState = !_fullScreenState;
    UpdateResolution();
}

void MainMenuSettingsDisplayPopup::OnVSyncTap(VoTech::VoButtonBase* /*button*/) {
    // Stays at exactly 0 or 1, which the equality test in OnApplyTap relies on.
    _vSync = _vSync > 0 ? 0 : 1;
    UpdateResolution();
}

void MainMenuSettingsDisplayPopup::OnApplyTap(VoTech::VoButtonBase* /*button*/) {
    // The live settings are read again at the tap, so the comparison is with what is in use now,
    // not with what OnConfigure saw.
    const engine::Resolution current = engine::Screen::currentResolution();
    const bool sameMode = _fullScreenState == engine::Screen::fullScreen() &&
                          _vSync == (engine::Engine::current().time().vSyncCount > 0 ? 1 : 0);
    if (IndexInside()) {
        const ResolutionInfo chosen = _resolutions[_resolutionIndex];
        // Size and modes must all match to skip the change: the same size with vertical sync
        // flipped still goes through.
        if (chosen.width == current.width && chosen.height == current.height && sameMode) return;
        ChangeResolutionScreen::ChangeResolution(chosen.width, chosen.height, _fullScreenState, _vSync);
        return;
    }
    // Without a valid entry the current size is passed on, so the window mode and vertical sync
    // can still be changed.
    if (!sameMode) ChangeResolutionScreen::ChangeResolution(current.width, current.height, _fullScreenState, _vSync);
}

}  // namespace Kestrava
