// Tile indicators: small objects stacked above a tile (damage numbers, misses, attribute arrows). Their
// authored animation calls "ReleaseAnimation" when the indicator's slot on the tile may be reused and
// "Finish" when it is over; the tile stacks them (FieldTile::AddIndicator).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/board/field_tile.h"
#include "render/render_types.h"

namespace Kestrava {

class FieldTileIndicator : public engine::Component, public ITileIndicator {
public:
    static constexpr std::string_view ReleaseAnimationMessage = "ReleaseAnimation";
    static constexpr std::string_view FinishMessage = "Finish";

    FieldTileIndicator();
    void Fields(engine::FieldSet& f) override;

    // From now on the indicator's slot on its tile may be taken by the next one.
    void ReleaseAnimation() { isReleased = true; }
    // Destroys the indicator's object.
    void Finish();
    bool released() const override { return isReleased; }
    engine::Object* indicatorObject() override { return object(); }

    engine::Ref<VoTech::VoTextLabel> value;
    bool isReleased = false;
};

enum class EffectFieldTileIndicatorType : std::int32_t { None = 0, Damage = 1, Defense = 2, Speed = 3, Initiative = 4 };

// An indicator with an arrow up or down and the icon of the attribute an effect changed.
class EffectFieldTileIndicator final : public FieldTileIndicator {
public:
    void Fields(engine::FieldSet& f) override;
    void Configure(bool up, EffectFieldTileIndicatorType type);

    engine::Ref<VoTech::VoSprite> arrowSprite;
    engine::Ref<VoTech::VoSprite> iconSprite;
};

}  // namespace Kestrava
