// GraphicsConfiguration: the game's graphics configuration. Besides the base tags it tags screens taller than
// 800 pixels "world-retina", so that the sprite bundles pick their high-resolution world atlases there. The
// height is read whenever the tags are asked for.
//
// The asset names it with "type": "Kestrava.GraphicsConfiguration".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/core/vo_graphics_configuration.h"

namespace Kestrava {

class GraphicsConfiguration final : public VoTech::VoGraphicsConfiguration {
public:
    static constexpr std::string_view kTypeName = "Kestrava.GraphicsConfiguration";
    static constexpr std::string_view WorldRetinaTag = "world-retina";
    static constexpr int WorldRetinaHeight = 800;

    // Makes the asset type known to the configuration loader.
    static void Register();

    // The screen is more than 800 pixels high.
    bool isWorldRetina() const;
    void FillPlatformTags(std::vector<std::string>& tags) const override;
    int CountPlatformTags() const override;
};

}  // namespace Kestrava
