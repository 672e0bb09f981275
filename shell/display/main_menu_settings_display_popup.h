// MainMenuSettingsDisplayPopup: the display settings of the desktop game: the screen resolution among the
// display's own modes (arrows step through them, wrapping), the window mode and the vertical sync. Apply passes
// the choice through the resolution-change scene; applying the mode in use changes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/graphics/screen.h"
#include "ui/popup.h"

namespace VoTech {
class VoButtonBase;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

struct ResolutionInfo {
    int width = 0;
    int height = 0;
    bool operator==(const ResolutionInfo&) const = default;
};

// The display's modes as the window lists them: one entry per size (refresh rates merged), by width, then
// height.
std::vector<ResolutionInfo> DistinctResolutions(const std::vector<engine::Resolution>& modes);
// "1024×768".
std::string ResolutionText(const ResolutionInfo& resolution);

class MainMenuSettingsDisplayPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "MainMenuSettingsDisplayPopup";

    void Fields(engine::FieldSet& f) override;

    void OnResoultionTap(VoTech::VoButtonBase* button);
    void OnWindowModeTap(VoTech::VoButtonBase* button);
    void OnVSyncTap(VoTech::VoButtonBase* button);
    void OnApplyTap(VoTech::VoButtonBase* button);

    const std::vector<ResolutionInfo>& resolutions() const { return _resolutions; }
    int resolutionIndex() const { return _resolutionIndex; }
    bool fullScreenState() const { return _fullScreenState; }
    int vSync() const { return _vSync; }

    engine::Ref<VoTech::VoButtonBase> _closeButton;
    engine::Ref<VoTech::VoButtonBase> _applyButton;
    engine::Ref<VoTech::VoButtonBase> _leftButton;
    engine::Ref<VoTech::VoButtonBase> _rightButton;
    engine::Ref<VoTech::VoTextMesh> _resolutionText;
    engine::Ref<VoTech::VoButtonBase> _windowModeButton;
    engine::Ref<VoTech::VoSprite> _windowModeTick;
    engine::Ref<VoTech::VoButtonBase> _vSyncButton;
    engine::Ref<VoTech::VoSprite> _vSyncTick;

protected:
    void OnConfigure() override;
    void OnOpen() override;

private:
    void UpdateResolution();
    bool IndexInside() const {
        return _resolutionIndex >= 0 && _resolutionIndex < static_cast<int>(_resolutions.size());
    }

    std::vector<ResolutionInfo> _resolutions;
    int _resolutionIndex = 0;
    bool _fullScreenState = false;
    int _vSync = 0;
};

}  // namespace Kestrava
