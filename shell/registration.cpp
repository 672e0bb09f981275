// The names scene and template files use for the shell's components.
#include "engine/core/component_registry.h"
#include "shell/analytics.h"
#include "shell/graphics_configuration.h"
#include "shell/loader.h"
#include "shell/shell.h"
#include "ui/ui.h"

namespace Kestrava {

void RegisterShellComponents() {
    VoTech::RegisterUiComponents();
    GraphicsConfiguration::Register();
    engine::ComponentRegistry::Register<Screenshooter>("Kestrava.Screenshooter");
    engine::ComponentRegistry::Register<Loader>("Loader");
    engine::ComponentRegistry::Register<LoaderMain>("LoaderMain");
}

}  // namespace Kestrava
