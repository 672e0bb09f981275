// ChangeResolutionScreen: the screen of the scene "change_resolution", through which every display change
// passes. A caller asks for a mode (ChangeResolution); the scene applies it one frame after it starts,
// remembers the mode that was in use in the player preferences so that the change can be undone, marks it as
// awaiting the player's word, and returns to the scene that asked. The menus then ask the player to keep the
// change within 15 s and Confirm or Revert it here; a revert passes through the scene again and, being the
// return to the stored mode, leaves nothing awaiting.
//
// A request with no size (no previous mode stored) or equal to the mode in use changes nothing and keeps the
// stored previous mode.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace Kestrava {

class ChangeResolutionScreen final : public engine::Component {
public:
    static constexpr std::string_view SceneName = "change_resolution";
    static constexpr std::string_view WidthKey = "VideoOptions.PrevScreenWidth";
    static constexpr std::string_view HeightKey = "VideoOptions.PrevScreenHeight";
    static constexpr std::string_view FullScreenKey = "VideoOptions.PrevFullScreen";
    static constexpr std::string_view ConfirmedKey = "VideoOptions.Confirmed";
    static constexpr std::string_view VSyncKey = "VideoOptions.VSync";

    void Start() override { StartRoutine(Apply(), "Apply"); }

    // A display change awaits the player's word.
    static bool shouldConfirm();
    // Keeps the request and loads the scene at once (no curtain), to come back to the active scene.
    static void ChangeResolution(int width, int height, bool fullScreen, int vSync);
    static void Confirm();
    static void Revert();
    static void ConfigureResolution() {}

    // The request under way (tests).
    static int requestedWidth();
    static int requestedHeight();

private:
    engine::Routine Apply();
};

}  // namespace Kestrava
