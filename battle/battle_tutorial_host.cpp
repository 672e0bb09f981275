// BattleTutorialHost: the battle's tutorial, the phases reported to it and the bubbles it shows.
#include "battle/battle_tutorial_host.h"

#include <string>

#include "battle/battle_hud_presenter.h"
#include "battle/battle_scene.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "render/core/vo_cameras.h"

namespace Kestrava {

namespace {

// Half the room a tile bubble keeps from either edge of the view.
constexpr float BubbleHalfWidth = 200;
// Height of a tile bubble above an empty tile, and above a stack's picture.
constexpr float BubbleTileHeight = 50;
// Added to the creature's visualHeight, so a picture 120 high puts the bubble 130 above the tile.
constexpr float BubbleAboveCreature = 10;

}  // namespace

// Without a tutorial, or when its first answer is false, this ends without costing a frame. The
// pointer is tested again on each frame because the tutorial may be taken away while the battle
// waits.
engine::Routine BattleTutorialHost::Phase(BattleTutorialPhase phase) {
    if (!tutorial) co_return;
    while (tutorial && tutorial->ProcessPhase(battle_, phase)) co_yield engine::NextFrame{};
}

// The other Show methods all end up here with their own template and position. Only x and y of the
// position count: (3, 4, 7) with zMagical 0 places the bubble at (3, 4, 10). An empty template
// returns null without a log line.
BattleTutorialMessage* BattleTutorialHost::ShowTutorialMessageLocalized(const engine::Template& prototype,
                                                                        engine::Vec3 position,
                                                                        const BattleTutorialMessageData& data,
                                                                        engine::Transform* follow, float zMagical) {
    if (prototype.empty()) return nullptr;
    engine::Object* copy = engine::Engine::current().Instantiate(prototype, {position.x, position.y, zMagical + 10});
    if (!copy) return nullptr;
    // The bubbles stand in the interface's space, over the board and with the battle's buttons.
    VoTech::VoCameras::MoveToInterface(*copy);
    auto* bubble = copy->GetComponent<BattleTutorialMessage>();
    // The copy already exists in the scene, so it is destroyed here; otherwise an object without a
    // bubble would stay behind.
    if (!bubble) {
        engine::Log::Error("battle: the tutorial bubble template makes no bubble");
        engine::Destroy(copy);
        return nullptr;
    }
    // The text is set before the object is made active, so the bubble doesn't start with the
    // template's own text.
    bubble->SetLocalizedText(data);
    engine::Log::Info("battle: tutorial bubble " + data.baseId);
    copy->SetActive(true);
    if (follow) copy->SetParent(follow->object());
    return bubble;
}

// Null, meaning the bubble is not attached to anything, when following is off, the tile is null or
// no stack stands on it.
engine::Transform* BattleTutorialHost::FollowOf(FieldTile* tile, bool follow) {
    CreatureStack* stack = follow && tile ? tile->creature.get() : nullptr;
    return stack ? &stack->transform() : nullptr;
}

// The height is added in the board's world, before the point goes through the screen into the
// interface's space. The limits at the edges are applied after that, so they are in interface
// units. A stack without a creature counts as an empty tile.
std::optional<engine::Vec3> BattleTutorialHost::TutorialMessagePosition(FieldTile* tile) const {
    const engine::Camera* world = hud_.worldCamera();
    const engine::Camera* ui = hud_.uiCamera();
    if (!tile || !world || !ui) return std::nullopt;
    const CreatureStack* stack = tile->creature.get();
    const Creature* creature = stack ? stack->creature() : nullptr;
    const float height = creature ? creature->visualHeight + BubbleAboveCreature : BubbleTileHeight;
    const engine::Vec3 at = tile->transform().position();
    engine::Vec3 point = ui->ScreenToWorldPoint(world->WorldToScreenPoint({at.x, at.y + height, at.z}));
    const float centre = ui->transform().position().x;
    // Half the width of the interface view: the orthographic size is half its height, and the
    // aspect turns that into width.
    const float half = ui->aspect() * ui->orthographicSize();
    // With the centre at 0 and a half width of 960, a point at x = -900 would reach to -1100, so
    // it moves to -760; one at 900 moves to 760. Only x is limited. In a view narrower than 400
    // both sides can't fit, and the left edge is tested first.
    if (point.x - BubbleHalfWidth < centre - half) point.x = centre + BubbleHalfWidth - half;
    else if (point.x + BubbleHalfWidth > centre + half) point.x = centre + half - BubbleHalfWidth;
    return point;
}

BattleTutorialMessage* BattleTutorialHost::ShowTutorialMessageLocalized(FieldTile* tile,
                                                                        const BattleTutorialMessageData& data,
                                                                        bool follow) {
    // No position means a null tile or a missing camera; nothing is instantiated then.
    const std::optional<engine::Vec3> at = TutorialMessagePosition(tile);
    if (!at) return nullptr;
    return ShowTutorialMessageLocalized(tutorialMessagePrototype, *at, data, FollowOf(tile, follow), 0);
}

BattleTutorialMessage* BattleTutorialHost::ShowTutorialMessageArrowLocalized(FieldTile* tile,
                                                                             const BattleTutorialMessageData& data,
                                                                             bool follow) {
    // The arrow bubble places itself from the tile's world position with both cameras.
    if (!tile) return nullptr;
    // This is the board position, not yet carried to the interface. The bubble is created there
    // and SetupPosition is then given the same point to place it from.
    const engine::Vec3 at = tile->transform().position();
    BattleTutorialMessage* bubble =
        ShowTutorialMessageLocalized(tutorialMessageArrowPrototype, at, data, FollowOf(tile, follow), 0);
    // The cast gives null for a failed bubble as well as for a template whose bubble is not an
    // arrow; such a plain bubble is still returned, standing at the unconverted position.
    if (auto* arrow = dynamic_cast<BattleTutorialMessageArrow*>(bubble))
        arrow->SetupPosition(at, hud_.worldCamera(), hud_.uiCamera());
    return bubble;
}

// Unlike TutorialMessagePosition, this uses the tile's own point, with no height added and no
// limit at the edges, so a bubble for a tile near the border may reach out of the view.
BattleTutorialMessage* BattleTutorialHost::ShowTutorialMessageAtTileScreen(const engine::Template& prototype,
                                                                           FieldTile* tile,
                                                                           const BattleTutorialMessageData& data,
                                                                           bool follow) {
    const engine::Camera* world = hud_.worldCamera();
    const engine::Camera* ui = hud_.uiCamera();
    if (!tile || !world || !ui) return nullptr;
    const engine::Vec3 at = ui->ScreenToWorldPoint(world->WorldToScreenPoint(tile->transform().position()));
    return ShowTutorialMessageLocalized(prototype, at, data, FollowOf(tile, follow), 0);
}

// Differs from the centre bubble in its template alone; the placing is the same.
BattleTutorialMessage* BattleTutorialHost::ShowTutorialMessageWaitLocalized(FieldTile* tile,
                                                                            const BattleTutorialMessageData& data,
                                                                            bool follow) {
    return ShowTutorialMessageAtTileScreen(tutorialMessageWaitPrototype, tile, data, follow);
}

BattleTutorialMessage* BattleTutorialHost::ShowTutorialMessageCenterLocalized(FieldTile* tile,
                                                                              const BattleTutorialMessageData& data,
                                                                              bool follow) {
    return ShowTutorialMessageAtTileScreen(tutorialMessageCenterPrototype, tile, data, follow);
}

}  // namespace Kestrava
