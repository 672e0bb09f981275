// HeroItemsPopupAttribute: the view of one attribute-bonus line of an item (an icon and its value, "+3"),
// shown in a row by the item card and the hero's item windows.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "render/render_types.h"

namespace VoTech {

class HeroItemsPopupAttribute : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // Plays the icon animation by name and shows the value.
    void Configure(std::string_view iconName, std::string_view valueText);

    engine::Ref<VoSprite> icon;
    engine::Ref<VoTextMesh> value;
    engine::Ref<VoOpacityController> opacityController;
};

}  // namespace VoTech
