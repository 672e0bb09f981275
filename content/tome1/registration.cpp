// The names scene and template files use for the first campaign's components.
#include "content/tome1/shell/loader_main.h"
#include "content/tome1/tome1.h"
#include "engine/core/component_registry.h"
#include "shell/shell.h"

namespace Kestrava::Tome1 {

void RegisterTome1Components() {
    RegisterShellComponents();
    engine::ComponentRegistry::Register<LoaderMain>("Kestrava.Tome1.LoaderMain");
}

}  // namespace Kestrava::Tome1
