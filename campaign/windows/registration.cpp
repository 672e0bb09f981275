// The names template files use for the map's windows.
#include "campaign/windows/army_popup.h"
#include "campaign/windows/hero_items_popup.h"
#include "campaign/windows/hero_popup.h"
#include "campaign/windows/level_up_popup.h"
#include "campaign/windows/windows.h"
#include "campaign/windows/windows_showcase.h"
#include "engine/core/component_registry.h"

namespace Kestrava {

// Ties each component class to the string by which a template file asks for it, so the strings are
// part of the data: changing one, or a class's TypeName, breaks the templates that still carry the
// old name. The names are known only once this has run, so it has to be called before the first
// template holding one of these components is made.
void RegisterCampaignWindows() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Tome1::UI::LevelUpPopup>(std::string(Tome1::UI::LevelUpPopup::TypeName));
    ComponentRegistry::Register<Tome1::UI::LevelUpPopupAttribute>(
        std::string(Tome1::UI::LevelUpPopupAttribute::TypeName));
    ComponentRegistry::Register<ArmyPopup>(std::string(ArmyPopup::TypeName));
    ComponentRegistry::Register<ArmyPopupUnitBig>("ArmyPopupUnitBig");
    ComponentRegistry::Register<ArmyPopupUnitSmall>("ArmyPopupUnitSmall");
    ComponentRegistry::Register<HeroPopup>(std::string(HeroPopup::TypeName));
    ComponentRegistry::Register<HeroPopupAttribute>("HeroPopupAttribute");
    ComponentRegistry::Register<HeroPopupSlot>("HeroPopupSlot");
    ComponentRegistry::Register<HeroIcon>("HeroIcon");
    ComponentRegistry::Register<HeroItemsPopup>(std::string(HeroItemsPopup::TypeName));
    ComponentRegistry::Register<ExtendedItemsPopup>(std::string(ExtendedItemsPopup::TypeName));
    ComponentRegistry::Register<HeroItemsPopupItem>("HeroItemsPopupItem");
    // Not a window itself: this component opens one of the others from its template.
    ComponentRegistry::Register<WindowsShowcase>("WindowsShowcase");
}

}  // namespace Kestrava
