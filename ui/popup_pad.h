// The pad's walk through a toolkit window. The pad's code (the menu navigator) stands above the toolkit, so a
// toolkit window only names the buttons the pad walks, in order, each with its information button, and its
// back button; the shell registers what walks them (a navigator on the window, with the window's child
// "PadMark", when its template has one, as the mark over the hovered button) when it registers its components. Until a
// walk is registered (the toolkit's own tests), the windows answer the pad's Cancel as their back key and nothing else.
#pragma once

#include <vector>

namespace VoTech {

class Popup;
class VoButtonBase;

struct PopupPadButton {
    VoButtonBase* button = nullptr;
    VoButtonBase* info = nullptr;
};

using PopupPadWalk = void (*)(Popup& window, const std::vector<PopupPadButton>& buttons, VoButtonBase* back);

// Registers the walk the windows are given (null takes it away); the last registration holds.
void RegisterPopupPadWalk(PopupPadWalk walk);
// Gives the window its walk over the buttons, when one is registered.
void WalkByPad(Popup& window, const std::vector<PopupPadButton>& buttons, VoButtonBase* back);

}  // namespace VoTech
