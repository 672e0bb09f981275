// The names scene files use for the framework's platform components.
#pragma once

namespace VoTech {

// "GameCenterManager", "FacebookManager" and "NodeContainerData".
void RegisterPlatformComponents();

}  // namespace VoTech
