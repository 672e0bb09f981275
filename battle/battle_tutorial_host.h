// BattleTutorialHost: where a battle's tutorial lives. The host owns the tutorial the mission's set-up made,
// reports the battle's phases to it (the loop waits while it asks to, and it may skip the phase), and shows
// its bubbles: at a position, over a tile (kept inside the view), with an arrow at a tile, or at a tile's
// place on the screen as a wait or a centre bubble.
#pragma once

#include <memory>
#include <optional>

#include "battle/battle_state.h"
#include "battle/tutorial/battle_tutorial_message_data.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Transform;
}

namespace Kestrava {

class BattleHudPresenter;
class BattleScene;
class BattleTutorialMessage;
class FieldTile;

class BattleTutorialHost {
public:
    BattleTutorialHost(BattleScene& battle, const BattleHudPresenter& hud) : battle_(battle), hud_(hud) {}

    // A running tutorial, and the flag with which it skips the current phase.
    IBattleTutorial* tutorial = nullptr;
    bool skipPhase = false;
    // Makes the battle own the tutorial the mission's set-up made, and run it.
    void SetTutorial(std::unique_ptr<IBattleTutorial> made) {
        owned_ = std::move(made);
        tutorial = owned_.get();
    }
    // Reports the phase to the tutorial and waits while it asks to.
    engine::Routine Phase(BattleTutorialPhase phase);

    engine::Template tutorialMessagePrototype;
    engine::Template tutorialMessageArrowPrototype;
    engine::Template tutorialMessageWaitPrototype;
    engine::Template tutorialMessageCenterPrototype;

    // Tutorial bubbles showing `data`: at a position, at depth zMagical + 10, under `follow` when given; or
    // over a tile, following the tile's stack when `follow` is set. The bubble, or null (a template that
    // makes no bubble is logged).
    BattleTutorialMessage* ShowTutorialMessageLocalized(const engine::Template& prototype, engine::Vec3 position,
                                                        const BattleTutorialMessageData& data,
                                                        engine::Transform* follow, float zMagical);
    BattleTutorialMessage* ShowTutorialMessageLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                        bool follow);
    BattleTutorialMessage* ShowTutorialMessageArrowLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                             bool follow);
    BattleTutorialMessage* ShowTutorialMessageWaitLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                            bool follow);
    BattleTutorialMessage* ShowTutorialMessageCenterLocalized(FieldTile* tile, const BattleTutorialMessageData& data,
                                                              bool follow);
    // Where a bubble over the tile stands: above it, carried to the interface, kept 200 units from both
    // edges of the view. Nothing without both cameras.
    std::optional<engine::Vec3> TutorialMessagePosition(FieldTile* tile) const;

private:
    BattleTutorialMessage* ShowTutorialMessageAtTileScreen(const engine::Template& prototype, FieldTile* tile,
                                                           const BattleTutorialMessageData& data, bool follow);
    static engine::Transform* FollowOf(FieldTile* tile, bool follow);

    BattleScene& battle_;
    const BattleHudPresenter& hud_;
    std::unique_ptr<IBattleTutorial> owned_;
};

}  // namespace Kestrava
