// The field cursor's glide and snapping, the duel form's player sprites and the settings cursor's walk.
#include "battle/hud/battle_gamepad_cursor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/background.h"
#include "ui/popup.h"

namespace Kestrava {

namespace {

void SetCursorOpacity(const engine::Ref<VoTech::VoOpacityController>& controller, float value) {
    if (VoTech::VoOpacityController* c = controller.get()) c->SetOpacity(value);
}

// Drops the depth, so distances and glides are measured in the field's plane only.
engine::Vec2 Flat(engine::Vec3 p) { return {p.x, p.y}; }

float SquaredDistance(engine::Vec2 a, engine::Vec2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// The creature standing on the tile, when it has one.
const Creature* CreatureOn(const FieldTile* tile) {
    const CreatureStack* stack = tile ? tile->creature.get() : nullptr;
    return stack ? stack->creature() : nullptr;
}

void ResetLocalPosition(engine::Object* o) {
    if (o) o->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace

void BattleGamepadCursor::Fields(engine::FieldSet& f) {
    f("_arrow", arrow)("_arrowSprite", arrowSprite)("_particlesOpacityController", particlesOpacityController)(
        "_opacityController", opacityController)("_pulse", pulse)("_snapSpeed", snapSpeed)("_returnSpeed", returnSpeed)(
        "_moveSpeed", moveSpeed_);
}

void BattleGamepadCursor::Awake() { transform().SetPosition({0, 0, 0}); }

// Hiding the cursor in mid-glide completes the move at once, so snappedTile() names the target and
// not nothing. A repeated value returns early.
void BattleGamepadCursor::Show(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    SetCursorOpacity(opacityController, visible ? 1.0f : 0.0f);
    if (!visible && gliding()) {
        StopGlide();
        SetPositionInternal(targetPosition_, targetTile_.get(), true);
    }
}

void BattleGamepadCursor::SetPulseOpacity(float opacity) { SetCursorOpacity(pulse, opacity); }

void BattleGamepadCursor::SetArrowOpacity(float opacity) {
    if (VoTech::VoBackground* sprite = arrowSprite.get()) sprite->SetOpacity(opacity);
}

// The caller's p is used as it is for a free move. With a tile, the tile's own position is the
// goal, and p only tells whether the cursor is there already.
void BattleGamepadCursor::SetPosition(engine::Vec2 p, FieldTile* tile, Action action) {
    Action next = action;
    if (action == Action::Return) {
        // A glide without speed would never arrive, so the return becomes a snap with p on the
        // tile, which passes the distance check below and lands at once.
        if (tile && returnSpeed <= 0) {
            p = Flat(tile->transform().position());
            next = Action::Snap;
        }
    } else if (action == Action::IdleSnap && action_ == Action::Return) {
        return;
    }
    action_ = next;

    // A hidden cursor given a new tile lands on it directly, since nobody would see the glide.
    if (action != Action::Move && !visible_ && tile && tile != targetTile_.get()) {
        targetTile_ = engine::Ref<FieldTile>(tile);
        targetPosition_ = Flat(tile->transform().position());
        SetPositionInternal(targetPosition_, tile, true);
        return;
    }
    if (action == Action::Move || !tile) {
        SetPositionInternal(p, tile, false);
        StopGlide();
        return;
    }
    targetPosition_ = Flat(tile->transform().position());
    targetTile_ = engine::Ref<FieldTile>(tile);
    // The distance is squared, so this means within 0.00001 units of the tile.
    if (SquaredDistance(p, targetPosition_) < 1e-10f) {
        StopGlide();
        SetPositionInternal(p, tile, true);
        return;
    }
    // A running glide is not restarted: it reads the target, the tile and the action anew each
    // frame and so turns towards the new goal.
    if (!gliding()) glide_ = StartRoutine(Glide());
}

void BattleGamepadCursor::StopGlide() {
    if (!glide_.null()) StopRoutine(glide_);
    glide_ = {};
}

// At speed 1250 and a frame of 0.016 s the step is 20, so from 100 units away the cursor covers a
// share of 0.2. Once the rest fits in one step it lands exactly, which also keeps a zero distance
// out of the division.
engine::Routine BattleGamepadCursor::Glide() {
    for (;;) {
        const float speed = action_ == Action::Return ? returnSpeed : snapSpeed;
        const float step = speed * engine::Engine::current().time().unscaledDeltaTime;
        const float d = std::sqrt(SquaredDistance(position_, targetPosition_));
        if (d <= step) {
            SetPositionInternal(targetPosition_, targetTile_.get(), true);
            co_return;
        }
        const float share = std::clamp(step / d, 0.0f, 1.0f);
        const engine::Vec2 next{position_.x + (targetPosition_.x - position_.x) * share,
                                position_.y + (targetPosition_.y - position_.y) * share};
        // Not yet a snap: on the way snappedTile() is empty and the arrow is not raised over a
        // creature.
        SetPositionInternal(next, targetTile_.get(), false);
        co_yield engine::NextFrame{};
    }
}

// Every move ends here, so position, arrow, snapped tile and highlights stay in step. A creature
// on the tile counts only when snap is set.
void BattleGamepadCursor::SetPositionInternal(engine::Vec2 p, FieldTile* tile, bool snap) {
    position_ = p;
    transform().SetPosition({p.x, p.y, 0});

    const Creature* standing = snap ? CreatureOn(tile) : nullptr;
    if (engine::Object* a = arrow.get()) {
        float z = ArrowTileZ;
        // Off the tiles the arrow takes its depth from the field at this height, less 0.1; without
        // a battle or field that is -0.1.
        if (!tile) {
            const IBattleScene* battle = BattleSeam::current();
            const Field* field = battle ? battle->field() : nullptr;
            z = (field ? field->GetZForY(p.y) : 0) - 0.1f;
        }
        a->transform().SetPosition({p.x, p.y + (standing ? standing->visualHeight : 0), z});
    }
    const bool hasTile = tile != nullptr;
    // The opacity is set only on a change; onTile_ starts false, so the first tile turns the
    // particles on.
    if (hasTile != onTile_) {
        onTile_ = hasTile;
        SetCursorOpacity(particlesOpacityController, hasTile ? 1.0f : 0.0f);
    }
    snappedTile_ = snap ? engine::Ref<FieldTile>(tile) : engine::Ref<FieldTile>();
    // Over a tile the highlight pulses during a glide even if a creature stands there, and stops
    // once the cursor snaps onto that creature.
    const bool pulsing = hasTile && !(snap && CreatureOn(tile));
    if (pulsing != isPulsing_) {
        isPulsing_ = pulsing;
        SetPulseOpacity(pulsing ? 1.0f : 0.0f);
        if (!pulsing)
            if (VoTech::VoOpacityController* p2 = pulse.get()) ResetLocalPosition(p2->object());
    }
}

void BattleGamepadCursorDuel::Fields(engine::FieldSet& f) {
    BattleGamepadCursor::Fields(f);
    f("playerSprites", playerSprites);
}

void BattleGamepadCursorDuel::SetPlayer(int playerIndex) {
    if (playerIndex < 0 || playerIndex > 1) {
        engine::Log::Error(InvalidPlayerMessage);
        return;
    }
    // Goes through the whole list, so sprites beyond the second are hidden as well.
    for (std::size_t i = 0; i < playerSprites.size(); ++i)
        if (VoTech::VoOpacityController* c = playerSprites[i].get())
            c->SetOpacity(static_cast<int>(i) == playerIndex ? 1.0f : 0.0f);
}

// Unlike the base, which resets its pulse object only when pulsing ends, this puts the player
// sprites back at their local origin on each change, on or off.
void BattleGamepadCursorDuel::SetPulseOpacity(float opacity) {
    BattleGamepadCursor::SetPulseOpacity(opacity);
    for (const auto& sprite : playerSprites)
        if (VoTech::VoOpacityController* c = sprite.get()) ResetLocalPosition(c->object());
}

void BattleSettingsGamepadCursor::Fields(engine::FieldSet& f) {
    f("_arrow", arrow)("_arrowSprite", arrowSprite)("_opacityController", opacityController)("_moveSpeed", moveSpeed_);
}

void BattleSettingsGamepadCursor::Awake() { transform().SetPosition({0, 0, 0}); }

void BattleSettingsGamepadCursor::Configure(int layer) {
    object()->SetLayer(layer);
    if (engine::Object* a = arrow.get()) a->SetLayer(layer);
    if (VoTech::VoBackground* sprite = arrowSprite.get()) sprite->object()->SetLayer(layer);
}

// The order of the calls is the order of the walk. Right steps towards the front of the list, so
// the walk matches the screen when the buttons are added from right to left.
void BattleSettingsGamepadCursor::AddButton(VoTech::VoSpriteButton* button) {
    if (buttons_.empty()) buttons_.reserve(5);
    buttons_.push_back(engine::Ref<VoTech::VoSpriteButton>(button));
}

VoTech::VoSpriteButton* BattleSettingsGamepadCursor::GetNextButton(int direction) const {
    if (buttons_.empty() || (direction != 1 && direction != 3)) return nullptr;
    const int step = direction == 1 ? -1 : 1;
    const auto at = std::find_if(buttons_.begin(), buttons_.end(), [&](const auto& b) {
        // Without the first test an empty snapped reference would match a list entry whose button
        // is gone.
        return snappedButton_.get() && b.get() == snappedButton_.get();
    });
    // The first button is returned even if it takes no input.
    if (at == buttons_.end()) return buttons_.front().get();
    const int i = static_cast<int>(at - buttons_.begin());
    const int count = static_cast<int>(buttons_.size());
    // With buttons 0, 1 and 2, 0 snapped and 1 taking no input, a step left reaches 2; a further
    // step left finds nothing and stays on 2.
    for (int j = i + step; j >= 0 && j < count; j += step)
        if (VoTech::VoSpriteButton* b = buttons_[static_cast<std::size_t>(j)].get(); b && b->isInteractable()) return b;
    return buttons_[static_cast<std::size_t>(i)].get();
}

// A given button overrides the direction, and the cursor jumps there without a glide.
void BattleSettingsGamepadCursor::SetPosition(int direction, VoTech::VoSpriteButton* button) {
    if (!button) button = GetNextButton(direction);
    if (!button) return;
    targetButton_ = engine::Ref<VoTech::VoSpriteButton>(button);
    targetPosition_ = Flat(button->transform().position());
    SetPositionInternal(targetPosition_, button, true);
}

void BattleSettingsGamepadCursor::Show(bool visible) {
    // The early return also keeps AddFade and RemoveFade in pairs when the same value is set
    // twice.
    if (visible == visible_) return;
    visible_ = visible;
    if (VoTech::VoOpacityController* c = opacityController.get()) c->SetOpacity(visible ? 1.0f : 0.0f);
    if (VoTech::VoSpriteButton* snapped = snappedButton_.get()) snapped->SetHover(visible);
    if (visible) VoTech::Popup::AddFade(object());
    else VoTech::Popup::RemoveFade(object());
}

void BattleSettingsGamepadCursor::SetPositionInternal(engine::Vec2 p, VoTech::VoSpriteButton* button, bool snap) {
    position_ = p;
    transform().SetPosition({p.x, p.y, 0});
    if (engine::Object* a = arrow.get()) {
        // The arrow is placed from the button and not from p. DeltaX is taken off y, so a button
        // at y 100 has its arrow at y 55.
        const engine::Vec3 b = button ? button->transform().position() : engine::Vec3{0, 0, 0};
        a->transform().SetPosition({b.x, b.y - DeltaX, -2});
    }
    onButton_ = button != nullptr;
    if (!snap && !snappedButton_) return;
    // The old button loses its hover before the new one gets it, so snapping again onto the same
    // button leaves it hovered.
    if (VoTech::VoSpriteButton* old = snappedButton_.get()) old->SetHover(false);
    snappedButton_ = snap ? engine::Ref<VoTech::VoSpriteButton>(button) : engine::Ref<VoTech::VoSpriteButton>();
    // While the cursor is hidden the button gets no hover; Show turns it on later.
    if (VoTech::VoSpriteButton* now = snappedButton_.get()) now->SetHover(visible_);
    if (VoTech::VoBackground* sprite = arrowSprite.get())
        sprite->SetOpacity(snap && button && button->isInteractable() ? 1.0f : 0.0f);
}

}  // namespace Kestrava
