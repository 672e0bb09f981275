// Windows that open a sub-window in their own place (the settings windows): the sub-window is a copy of a
// template at the opener's position, and the opener gives way to it: it steps 5 units back, behind the
// sub-window, and closes as soon as the sub-window begins to appear. Closing the sub-window does not bring
// the opener back.
#pragma once

#include <functional>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "ui/popup.h"

namespace Kestrava {

// How far the opener steps back along its own z axis.
inline constexpr float SubWindowStepBack = 5;

// A copy of the template at the opener's position, active; null (logged) when the template is empty, cannot be
// made or carries no window.
VoTech::Popup* OpenSubWindow(const engine::Template& source, VoTech::Popup& opener);

// The opener's side, run as a routine of the opener: with `wait` it closes in the first frame in which the
// sub-window is visible, else at once. A sub-window that goes away before it was visible leaves the opener
// where it stood, and `onGone` runs (the opener takes taps again).
engine::Routine GiveWay(engine::Ref<VoTech::Popup> opener, engine::Ref<VoTech::Popup> subWindow, bool wait,
                        std::function<void()> onGone);

}  // namespace Kestrava
