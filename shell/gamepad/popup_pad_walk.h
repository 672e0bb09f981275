// The menu navigator's walk through the toolkit's windows (ui/popup_pad.h): a GamepadUINavigator added to the
// window over the buttons it names, its back button the navigator's cancel button and the window's child
// "PadMark" (an arrow in the toolkit's templates) its highlight; the back button gets the pad's Cancel glyph
// ("PadBack", shown in the pad's mode while the window takes the pad). A window whose template carries a
// navigator of its own keeps it.
#pragma once

namespace Kestrava {

// Registers the walk with the toolkit; the shell does so as it registers its components.
void RegisterPopupPadWalk();

}  // namespace Kestrava
