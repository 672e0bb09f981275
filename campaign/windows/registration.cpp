// The names template files use for the map's windows.
#include "campaign/windows/level_up_popup.h"
#include "campaign/windows/windows.h"
#include "engine/core/component_registry.h"

namespace Kestrava {

void RegisterCampaignWindows() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Tome1::UI::LevelUpPopup>(std::string(Tome1::UI::LevelUpPopup::TypeName));
    ComponentRegistry::Register<Tome1::UI::LevelUpPopupAttribute>(std::string(Tome1::UI::LevelUpPopupAttribute::TypeName));
}

}  // namespace Kestrava
