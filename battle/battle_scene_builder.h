// BattleSceneBuilder: the set-up of a battle mission scene, on the scene's root. When the scene is made it
// places the battle scene object (a copy when it names a template) under itself and the board at its
// depth, runs the tutorial on its own object (unless tutorials are switched off or this one was completed
// before), binds the hero's, the enemy's and the neutral army to battle players, and collects the scene
// scripts of its own object and of the battle scene object in ascending priority (equal priorities keep
// their order). The battle controller then starts on what it filled.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/transform.h"
#include "model/board/field.h"

namespace Kestrava {

class BattlePlayer;
class BattleScene;
class BattleSceneScriptBase;
class Field;

class BattleSceneBuilder final : public engine::Component {
public:
    // Where the battle scene object and the board stand.
    static constexpr engine::Vec3 BattleSceneObjectPosition{0, 0, 30};
    static constexpr float FieldZ = 145;

    // Makes the hero's side on the hero's army object when it has none. The first campaign's hero side (with
    // rage and spells) is installed here; without one the hero gets a plain side.
    static inline std::function<BattlePlayer*(engine::Object& army)> createHeroPlayer;

    void Fields(engine::FieldSet& f) override;
    void Awake() override;

    // The scripts in the order the battle calls them: ascending priority, the builder's before the battle
    // scene object's among equals.
    static std::vector<BattleSceneScriptBase*> OrderScripts(std::vector<BattleSceneScriptBase*> own,
                                                            const std::vector<BattleSceneScriptBase*>& scene);

    engine::Ref<engine::Object> battleSceneObject;
    engine::Template battleSceneTemplate;
    engine::Ref<Field> field;
    engine::Ref<engine::Object> leftArmy;
    engine::Ref<engine::Object> rightArmy;
    engine::Ref<engine::Object> neutralArmy;
    engine::Ref<engine::Object> placeables;
    bool twoPlayer = false;

    BattleScene* scene() const { return scene_.get(); }

private:
    engine::Object* PlaceBattleSceneObject();
    void MakeTutorial(BattleScene& battle);
    static BattlePlayer* HeroPlayer(engine::Object& army);

    engine::Ref<BattleScene> scene_;
};

}  // namespace Kestrava
