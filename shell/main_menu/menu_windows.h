// The windows the main menu and its settings window open from templates they do not own: the current book's
// credits window, and a sub-window copied from a template held in a field (the volume window). Each is made at
// the given place, activated, and handed back as its window; none (logged) when the template cannot be made
// or carries no window.
#pragma once

#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "ui/popup.h"

namespace Kestrava {

VoTech::Popup* OpenCreditsWindow(float z);
VoTech::Popup* OpenWindow(const engine::Template& source, engine::Vec3 position);

}  // namespace Kestrava
