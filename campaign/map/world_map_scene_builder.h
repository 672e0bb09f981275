// The map scene's set-up and its start triggers. WorldMapSceneBuilder, a component of the map scene, hands the
// map its parts as the scene wakes (the story script, the nodes' container, the view where the map has none,
// the view's world camera where the view has none, the idle figures' timing) and holds the start triggers:
// each names a story variable, the phase of the map's start it belongs to and the story routine it runs.
// WorldMapScriptTriggers, beside the builder on its object, replaces the builder's list with its own.
//
// A trigger runs when its phase begins, its variable and routine are both named and the variable is true in
// the save's story variables (missing is false); the map runs the phase's triggers in order, each to its end
// with the variable's name as its argument, and stops once it is leaving.
//
// A trigger of WorldMapScriptTriggers: {"trigger": variable, "type": 0 start, 1 configure, 2 activate,
// "script": routine}.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/data/record_json.h"

namespace engine {
class Camera;
}

namespace Kestrava {

class MapStoryScript;
class WorldMap;
class WorldMapView;

enum class ScriptTriggerType { Start = 0, Configure = 1, Activate = 2 };

struct ScriptTrigger {
    std::string trigger;
    ScriptTriggerType type = ScriptTriggerType::Start;
    std::string script;

    void Fields(engine::FieldSet& f);
};

// Whether the trigger runs in this phase with these story variables (an object, or anything else for none).
bool ShouldRunTrigger(const ScriptTrigger& trigger, ScriptTriggerType phase, const GameData::Json& variables);

class WorldMapScriptTriggers final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    std::vector<ScriptTrigger> triggers;
};

class WorldMapSceneBuilder final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // Takes the triggers of a WorldMapScriptTriggers beside it and hands the map its parts.
    void Awake() override;

    // The triggers of one phase, as the list stands when the phase begins, each run to its end unless the
    // map is leaving.
    engine::Routine RunTriggers(ScriptTriggerType phase);

    engine::Ref<WorldMap> map;
    engine::Ref<WorldMapView> view;
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<MapStoryScript> script;
    engine::Ref<engine::Object> nodes;
    std::vector<ScriptTrigger> triggers;
    float minRareTime = 8;
    float maxRareTime = 20;
    float rarePlaySpeed = 1;
};

}  // namespace Kestrava
