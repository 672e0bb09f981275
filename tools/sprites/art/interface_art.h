// Placeholder interface pictures: labelled buttons in their normal, pressed and disabled states ("<name>",
// "<name>_tap", "<name>_disabled"), icons, hex tiles of the battle field, nine-slice panels and the windows'
// frames, buttons and tooltip bubble.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/sprites/art/canvas.h"
#include "tools/sprites/atlas/atlas_packer.h"

namespace Kestrava::Tools {

// The shapes other windows' art is drawn with: a frame and a one-frame animation centred on their picture, a
// button of 56
// pixels high (the face lifted over its shadow until pressed, grey when disabled), a framed window panel and
// a five-pointed star of 48 x 48.
enum class ButtonState { Normal, Pressed, Disabled };
SheetFrame CentredFrame(const Canvas& picture, std::optional<Borders> nineSlice = std::nullopt);
SheetAnimation Still(std::string name, const Canvas& picture, std::optional<Borders> nineSlice = std::nullopt);
Canvas Button(const std::string& label, engine::Color32 colour, ButtonState state, int width = 160);
Canvas WindowPanel(int w, int h, engine::Color32 frame, engine::Color32 fill);
Canvas Star();

std::vector<SheetAnimation> ButtonAnimations();
std::vector<SheetAnimation> IconAnimations();
std::vector<SheetAnimation> TileAnimations();
std::vector<SheetAnimation> PanelAnimations();
// The windows' art: "popup_panel", "popup_card", "popup_icon_frame", "tooltip_bubble" and the blank-faced
// "button_yes", "button_no" and "button_more" in their three states.
std::vector<SheetAnimation> PopupAnimations();
// The settings and credits windows' art: "settings_panel", "credits_panel", the blank-faced "button_wide", the
// round "button_close" and the "arrow_left" and "arrow_right" in their three states, the volume bars
// "volume_bar" and "volume_bar_on", and the difficulty "tick".
std::vector<SheetAnimation> SettingsAnimations();

}  // namespace Kestrava::Tools
