// The registered walk of the pad through the toolkit's windows.
#include "ui/popup_pad.h"

#include <atomic>

namespace VoTech {

namespace {

// What registers it is the program's set-up, like the component types: one walk for every run.
std::atomic<PopupPadWalk>& registered() {
    static std::atomic<PopupPadWalk> walk{nullptr};
    return walk;
}

}  // namespace

void RegisterPopupPadWalk(PopupPadWalk walk) { registered().store(walk); }

void WalkByPad(Popup& window, const std::vector<PopupPadButton>& buttons, VoButtonBase* back) {
    if (const PopupPadWalk walk = registered().load()) walk(window, buttons, back);
}

}  // namespace VoTech
