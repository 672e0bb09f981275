// One attribute-bonus line.
#include "ui/hero_items_popup_attribute.h"

#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"

namespace VoTech {

// Shows an icon with its value; Configure fills whichever of the two references is set and skips a
// null one, so a template may lack either.
void HeroItemsPopupAttribute::Fields(engine::FieldSet& f) {
    f("icon", icon)("value", value)("opacityController", opacityController);
}

void HeroItemsPopupAttribute::Configure(std::string_view iconName, std::string_view valueText) {
    if (VoSprite* sprite = icon.get()) sprite->Play(iconName);
    if (VoTextMesh* label = value.get()) label->SetText(valueText);
}

}  // namespace VoTech
