// The battle's gamepad cursors, shown only while the game is played with a pad:
// - BattleGamepadCursor glides over the hex field and snaps onto tiles: an arrow above the tile (raised over a
//   creature standing on it), a pulsing highlight while it rests on an empty tile and a particle highlight
//   while it is over any tile. The stick moves it freely (Move), an idle stick or a mouse hover snaps it to a
//   tile (IdleSnap, Snap) and Cancel sends it back to the acting stack (Return); a glide runs on unscaled
//   time, so the battle's speed mode does not hurry it. A hidden cursor jumps instead of gliding.
// - BattleGamepadCursorDuel, the two-player form, shows the sprites of the player whose turn it is.
// - BattleSettingsGamepadCursor steps along the battle's settings buttons (no wrap-around, buttons that take no
//   input skipped) and dims the field behind itself while shown.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace VoTech {
class VoBackground;
class VoOpacityController;
class VoSpriteButton;
}  // namespace VoTech

namespace Kestrava {

class FieldTile;

class BattleGamepadCursor : public engine::Component {
public:
    enum class Action : std::int32_t { Move = 0, Snap = 1, IdleSnap = 2, Return = 3 };
    // The arrow's depth over a tile.
    static constexpr float ArrowTileZ = 34.9f;

    void Fields(engine::FieldSet& f) override;
    // The cursor stands at the world origin from its creation.
    void Awake() override;

    engine::Vec2 position() const { return position_; }
    void SetPosition(engine::Vec2 p, FieldTile* tile, Action action);

    virtual void Show(bool visible);
    virtual void SetPulseOpacity(float opacity);
    virtual void SetArrowOpacity(float opacity);

    float moveSpeed() const { return moveSpeed_; }
    bool visible() const { return visible_; }
    Action action() const { return action_; }
    bool onTile() const { return onTile_; }
    bool isPulsing() const { return isPulsing_; }
    bool gliding() const { return !glide_.finished(); }
    FieldTile* snappedTile() const { return snappedTile_.get(); }
    FieldTile* targetTile() const { return targetTile_.get(); }

    engine::Ref<engine::Object> arrow;
    engine::Ref<VoTech::VoBackground> arrowSprite;
    engine::Ref<VoTech::VoOpacityController> particlesOpacityController;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoOpacityController> pulse;
    float snapSpeed = 1250;
    float returnSpeed = 1250;

protected:
    float moveSpeed_ = 600;

private:
    void SetPositionInternal(engine::Vec2 p, FieldTile* tile, bool snap);
    void StopGlide();
    engine::Routine Glide();

    engine::Vec2 position_{0, 0};
    bool onTile_ = false;
    bool isPulsing_ = true;
    engine::Ref<FieldTile> snappedTile_;
    engine::Ref<FieldTile> targetTile_;
    engine::Vec2 targetPosition_{0, 0};
    bool visible_ = false;
    Action action_ = Action::Move;
    engine::WaitHandle glide_;
};

class BattleGamepadCursorDuel final : public BattleGamepadCursor {
public:
    static constexpr std::string_view InvalidPlayerMessage = "BattleGamepadCursorDuel: Invalid player index!";

    void Fields(engine::FieldSet& f) override;
    // Shows the sprites of player 0 or 1; any other index is logged and changes nothing.
    void SetPlayer(int playerIndex);
    void SetPulseOpacity(float opacity) override;

    std::vector<engine::Ref<VoTech::VoOpacityController>> playerSprites;
};

class BattleSettingsGamepadCursor final : public engine::Component {
public:
    // The arrow stands this far below its button.
    static constexpr float DeltaX = 45;

    void Fields(engine::FieldSet& f) override;
    void Awake() override;

    // Puts the cursor, its arrow and the arrow's sprite on the render layer.
    void Configure(int layer);
    void AddButton(VoTech::VoSpriteButton* button);
    // Onto `button`, else onto the next button in the pad direction (1 right, 3 left); nothing without one.
    void SetPosition(int direction, VoTech::VoSpriteButton* button = nullptr);
    // The button a step in the pad direction reaches: buttons that take no input are skipped, and the walk
    // stops at the ends of the list (then the snapped button); the first button while none is snapped; none
    // for an empty list or a direction other than right and left.
    VoTech::VoSpriteButton* GetNextButton(int direction) const;
    void Show(bool visible);

    engine::Vec2 position() const { return position_; }
    bool visible() const { return visible_; }
    float moveSpeed() const { return moveSpeed_; }
    VoTech::VoSpriteButton* snappedButton() const { return snappedButton_.get(); }
    const std::vector<engine::Ref<VoTech::VoSpriteButton>>& buttons() const { return buttons_; }

    engine::Ref<engine::Object> arrow;
    engine::Ref<VoTech::VoBackground> arrowSprite;
    engine::Ref<VoTech::VoOpacityController> opacityController;

private:
    void SetPositionInternal(engine::Vec2 p, VoTech::VoSpriteButton* button, bool snap);

    float moveSpeed_ = 600;
    bool onButton_ = false;
    engine::Ref<VoTech::VoSpriteButton> snappedButton_;
    engine::Ref<VoTech::VoSpriteButton> targetButton_;
    engine::Vec2 targetPosition_{0, 0};
    engine::Vec2 position_{0, 0};
    bool visible_ = false;
    std::vector<engine::Ref<VoTech::VoSpriteButton>> buttons_;
};

}  // namespace Kestrava
