// Tile indicators.
#include "model/board/field_tile_indicator.h"

#include <string>

#include "engine/core/object.h"
#include "render/sprites/sprite.h"
#include "render/text/text_label.h"

namespace Kestrava {

// Connects an indicator's life to messages: one marks its tile slot as reusable, the other
// destroys its object. Both handlers are registered in the constructor and ignore the message
// payload. The effect variant adds an arrow and an icon, chosen through Configure.
FieldTileIndicator::FieldTileIndicator() {
    OnMessage(std::string(ReleaseAnimationMessage), [this](const std::any&) { ReleaseAnimation(); });
    OnMessage(std::string(FinishMessage), [this](const std::any&) { Finish(); });
}

void FieldTileIndicator::Fields(engine::FieldSet& f) { f("value", value); }

// Destroys the whole object, not just this component; the tile's reference then reads null and its
// slot counts as free.
void FieldTileIndicator::Finish() {
    if (object()) engine::Destroy(object());
}

void EffectFieldTileIndicator::Fields(engine::FieldSet& f) {
    FieldTileIndicator::Fields(f);
    f("arrowSprite", arrowSprite)("iconSprite", iconSprite);
}

// Each sprite is optional and skipped on its own when its reference is empty.
void EffectFieldTileIndicator::Configure(bool up, EffectFieldTileIndicatorType type) {
    if (VoTech::VoSprite* arrow = arrowSprite.get()) arrow->Play(up ? "arrow_up" : "arrow_down");
    std::string_view icon;
    switch (type) {
        case EffectFieldTileIndicatorType::Damage: icon = "attr_damage"; break;
        case EffectFieldTileIndicatorType::Defense: icon = "attr_defense"; break;
        case EffectFieldTileIndicatorType::Speed: icon = "attr_speed"; break;
        case EffectFieldTileIndicatorType::Initiative: icon = "attr_initiative"; break;
        // None and unlisted values leave the icon name empty, and Play is still called with it.
        default: break;
    }
    if (VoTech::VoSprite* sprite = iconSprite.get()) sprite->Play(icon);
}

}  // namespace Kestrava
