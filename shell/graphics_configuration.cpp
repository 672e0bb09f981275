/*
 * Extends the base platform tags by one on tall screens; filling and counting ask the same test,
 * so the count matches the tags added.
 */
#include "shell/graphics_configuration.h"

#include <memory>

#include "engine/graphics/screen.h"

namespace Kestrava {

void GraphicsConfiguration::Register() {
    VoGraphicsConfiguration::RegisterType(std::string(kTypeName),
                                          [] { return std::make_shared<GraphicsConfiguration>(); });
}

// The comparison is strict: a height of 800 is not tagged, 801 is.
bool GraphicsConfiguration::isWorldRetina() const { return engine::Screen::height() > WorldRetinaHeight; }

void GraphicsConfiguration::FillPlatformTags(std::vector<std::string>& tags) const {
    VoGraphicsConfiguration::FillPlatformTags(tags);
    if (isWorldRetina()) tags.emplace_back(WorldRetinaTag);
}

int GraphicsConfiguration::CountPlatformTags() const {
    return VoGraphicsConfiguration::CountPlatformTags() + (isWorldRetina() ? 1 : 0);
}

}  // namespace Kestrava
