// Registers the platform components with the engine's component registry.
#include "framework/platform/registration.h"

#include "engine/core/component_registry.h"
#include "framework/platform/node_container_data.h"
#include "framework/platform/service_facades.h"

namespace VoTech {

void RegisterPlatformComponents() {
    engine::ComponentRegistry::Register<GameCenter::GameCenterManager>("GameCenterManager");
    engine::ComponentRegistry::Register<Facebook::FacebookManager>("FacebookManager");
    engine::ComponentRegistry::Register<NodeContainerData>("NodeContainerData");
}

}  // namespace VoTech
