// BattleScene: the battle controller of a mission scene, as far as the battle's set-up goes. The scene's
// BattleSceneBuilder fills it before it starts (its board, players, placeables and ordered scene scripts);
// when it starts it binds itself as the running battle, runs the scripts' configure hooks, hands the
// placeables to the board, has every player load its army, puts the stacks on their tiles, runs the start
// hooks and, half a second later, asks the field camera to zoom in. The round and turn loop builds on it.
//
// Scene fields: "creatureStackIndicationPrototype" (the stacks' badge template).
#pragma once

#include <vector>

#include "battle/battle_player.h"
#include "battle/scene_scripts.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "framework/singleton_behaviour.h"
#include "model/board/battle_seam.h"
#include "model/board/field.h"

namespace Kestrava {

class BattlePlayer;
class BattleSceneScriptBase;
class CreatureStack;

class BattleScene final : public VoTech::SingletonBehaviour<BattleScene>, public IBattleScene {
public:
    // The pause between the armies standing and the camera moving to the battle view.
    static constexpr float ZoomInDelay = 0.5f;

    void Fields(engine::FieldSet& f) override { f("creatureStackIndicationPrototype", creatureStackIndicationPrototype); }
    void Start() override;

    // The running battle as the board and the stacks see it.
    Field* field() const override { return field_.get(); }
    engine::Template badgeTemplate() const override { return creatureStackIndicationPrototype; }

    // Filled by the scene's set-up.
    void SetField(Field* field) { field_ = field; }
    void SetPlaceables(engine::Object* placeables) { placeables_ = placeables; }
    engine::Object* placeables() const { return placeables_.get(); }
    std::vector<engine::Ref<BattlePlayer>>& players() { return players_; }
    std::vector<engine::Ref<BattleSceneScriptBase>>& scripts() { return scripts_; }

    // Every stack of the players' armies in player order, as the start built them.
    const std::vector<CreatureStack*>& totalCreatures() const { return totalCreatures_; }
    // Whether the start has put the armies on the board.
    bool armiesPlaced() const { return armiesPlaced_; }
    // Set once the opening pause is over: the field camera moves to the battle view.
    bool zoomIn = false;

    engine::Template creatureStackIndicationPrototype;

protected:
    void DoDestroy() override { binding_ = {}; }

private:
    engine::Routine StartBattle();
    // Runs a phase hook of every script in order, waiting for each before calling the next.
    engine::Routine RunScripts(engine::WaitHandle (BattleSceneScriptBase::*hook)());
    void LoadArmies();

    engine::Ref<Field> field_;
    engine::Ref<engine::Object> placeables_;
    std::vector<engine::Ref<BattlePlayer>> players_;
    std::vector<engine::Ref<BattleSceneScriptBase>> scripts_;
    std::vector<CreatureStack*> totalCreatures_;
    bool armiesPlaced_ = false;
    engine::Connection binding_;
};

}  // namespace Kestrava
