/*
 * Turns a mission's authored objects into a filled battle roster. Awake does this in one pass and
 * uses the other methods as its steps: it finds or makes the battle scene object, then writes the
 * board, the sides, the placeables, the tutorial and the ordered scripts into the BattleScene on
 * it. Everything after the placing needs that BattleScene; without one the roster stays unfilled
 * and another level is loaded. Sides are appended in the order left, right, neutral, and an army
 * that is not set leaves no gap, so a side's index depends on which armies exist.
 */
#include "battle/battle_scene_builder.h"

#include <string>

#include "battle/battle_hand_over.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/scene_scripts.h"
#include "battle/tutorial/battle_tutorial.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/field.h"
#include "model/saves/save.h"
#include "shell/loader.h"

namespace Kestrava {

void BattleSceneBuilder::Fields(engine::FieldSet& f) {
    f("battleSceneObject", battleSceneObject)("battleSceneTemplate", battleSceneTemplate)("field", field)(
        "leftArmy", leftArmy)("rightArmy", rightArmy)("neutralArmy", neutralArmy)("placeables", placeables)("twoPlayer",
                                                                                                            twoPlayer);
}

// Takes its first list by value because that copy is extended, sorted in place and returned. With
// two or more scripts the pointers are dereferenced, so neither list may hold null.
std::vector<BattleSceneScriptBase*> BattleSceneBuilder::OrderScripts(std::vector<BattleSceneScriptBase*> own,
                                                                     const std::vector<BattleSceneScriptBase*>& scene) {
    // Appending the second list behind the first is what settles ties. With own priorities 5, 1
    // and scene priorities 1, 3 the joined list is 5, 1, 1, 3; the first pass moves the 5 to the
    // end, giving 1, 1, 3, 5 with the own 1 still ahead of the scene's.
    own.insert(own.end(), scene.begin(), scene.end());
    // A stable bubble sort: neighbours change places only when the later one's priority is strictly smaller.
    for (std::size_t end = own.size(); end > 1; --end)
        for (std::size_t i = 0; i + 1 < end; ++i)
            if (own[i + 1]->priority() < own[i]->priority()) std::swap(own[i], own[i + 1]);
    return own;
}

// An authored object that is active is used itself, an inactive one serves as a pattern and stays
// as it is, and the template counts only when no object is set. Null means that there was neither,
// or that the copy could not be made.
engine::Object* BattleSceneBuilder::PlaceBattleSceneObject() {
    engine::Engine& eng = engine::Engine::current();
    engine::Object* live = battleSceneObject.get();
    engine::Object* placed = live;
    if (live && !live->activeInHierarchy()) {
        placed = eng.Instantiate(*live, BattleSceneObjectPosition, object());
        if (placed) {
            placed->SetName(live->name());
            placed->SetActive(true);
        }
    } else if (!live && !battleSceneTemplate.empty()) {
        placed = eng.Instantiate(battleSceneTemplate, BattleSceneObjectPosition, object());
    }
    if (!placed) return nullptr;
    // An active authored object comes here without having been moved: BattleSceneObjectPosition is
    // passed only when a copy is made.
    placed->SetParent(object());
    return placed;
}

// Tries three sources in turn: a player already on the army object, the installed hook, then a
// plain component. A hook that returns null falls through to the plain one.
BattlePlayer* BattleSceneBuilder::HeroPlayer(engine::Object& army) {
    if (auto* authored = army.GetComponent<BattlePlayer>()) return authored;
    // The hero is the current save's: a mission that is the first scene of a run reads the save here, so that
    // its hero (her spells too) is the one the side is made from.
    GameData::Save::Current();
    if (createHeroPlayer)
        if (BattlePlayer* made = createHeroPlayer(army)) return made;
    return army.AddComponent<BattlePlayer>();
}

// A missing save does not stop the lesson, since both checks that read it are skipped then.
void BattleSceneBuilder::MakeTutorial(BattleScene& battle) {
    GameData::Save* save = GameData::Save::Current();
    if (save && save->Progress().disableTutorial) return;
    BattleTutorialLogic* logic = object()->GetComponent<BattleTutorialLogic>();
    if (!logic) return;
    // Unattended play has nobody to read the lesson's bubbles, and its commands are the player's to follow.
    if (BattleHandOver::autoplay()) {
        engine::Log::Info("battle set-up: no lesson in unattended play");
        return;
    }
    // A lesson with an empty className is not looked up among the completed ones, so it runs again
    // each time.
    if (!logic->className.empty() && save && save->Progress().completedTutorials.Contains(logic->className)) {
        engine::Log::Info("battle set-up: tutorial " + logic->className + " was completed before");
        return;
    }
    // The logic learns its battle before the BattleTutorial takes it over.
    logic->scene = &battle;
    battle.tutorials().SetTutorial(std::make_unique<BattleTutorial>(logic));
}

void BattleSceneBuilder::Awake() {
    engine::Object* sceneObject = PlaceBattleSceneObject();
    BattleScene* battle = sceneObject ? sceneObject->GetComponent<BattleScene>() : nullptr;
    if (!battle) {
        // A battle template that could not be made (missing, or the mission itself) leaves nothing to fight
        // and no way out: the mission is left for the scene it came from.
        engine::Log::Error("battle set-up: " + object()->name() +
                           " has no battle scene object with a BattleScene; the mission is left");
        // The fallback name serves a mission that has no previous scene on record.
        const std::string back =
            !BattleHandOver::previousScene().empty() ? BattleHandOver::previousScene() : std::string("worldmap");
        if (!Loader::LoadLevel(back)) engine::Log::Error("battle set-up: cannot load " + back);
        return;
    }
    scene_ = battle;
    // Can only switch the mode on: a roster already set to two players is not switched back.
    if (twoPlayer) battle->roster().twoPlayer = true;

    // Only the depth is changed. A board authored at (2, 3, 0) ends up at (2, 3, 145).
    if (Field* board = field.get()) {
        const engine::Vec3 p = board->transform().position();
        board->transform().SetPosition({p.x, p.y, FieldZ});
    }
    battle->roster().field = field.get();

    if (engine::Object* left = leftArmy.get()) {
        BattlePlayer* hero = HeroPlayer(*left);
        hero->SetSide(PlayerSide::Player);
        battle->roster().players.emplace_back(hero);
    }
    if (engine::Object* right = rightArmy.get()) {
        BattlePlayer* enemy = right->GetComponent<BattlePlayer>();
        // Only a side made here is told that it stands on the right; an authored one keeps its own
        // setting.
        if (!enemy) {
            enemy = right->AddComponent<BattlePlayer>();
            enemy->SetOnRightSide(true);
        }
        enemy->SetSide(PlayerSide::Enemy);
        battle->roster().players.emplace_back(enemy);
    }
    // The placeables object can carry the neutral side too. With neither object set, the battle
    // has no neutral player.
    engine::Object* neutral = neutralArmy.get();
    if (!neutral && placeables) neutral = placeables.get();
    if (neutral) {
        BattlePlayer* side = neutral->GetComponent<BattlePlayer>();
        if (!side) side = neutral->AddComponent<BattlePlayer>();
        side->SetSide(PlayerSide::Neutral);
        battle->roster().players.emplace_back(side);
    }
    battle->roster().placeables = placeables.get();

    MakeTutorial(*battle);

    // Both script lists are read from live objects, so this needs the placed scene object. The
    // assignment below replaces the roster's list, while the sides above are added to theirs.
    const auto ordered = OrderScripts(object()->GetComponents<BattleSceneScriptBase>(),
                                      sceneObject->GetComponents<BattleSceneScriptBase>());
    battle->roster().scripts.assign(ordered.begin(), ordered.end());
}

}  // namespace Kestrava
