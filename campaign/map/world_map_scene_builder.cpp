/*
 * Hands a map scene's parts to its WorldMap on waking and later runs, for a given phase, the story
 * routines whose variables are true in the current save. Awake settles the trigger list first, so
 * RunTriggers sees the replaced one. Without a map the builder passes nothing on and its triggers
 * do not run.
 */
#include "campaign/map/world_map_scene_builder.h"

#include "campaign/map/map_story_script.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_view.h"
#include "engine/core/object.h"
#include "model/saves/save.h"

namespace Kestrava {

void ScriptTrigger::Fields(engine::FieldSet& f) { f("trigger", trigger)("type", type)("script", script); }

bool ShouldRunTrigger(const ScriptTrigger& trigger, ScriptTriggerType phase, const GameData::Json& variables) {
    if (trigger.type != phase || trigger.trigger.empty() || trigger.script.empty() || !variables.is_object())
        return false;
    // The tests above come first because the lookup needs an object. The value must be a real
    // boolean: a stored 1 or "true" does not run the trigger.
    const auto it = variables.find(trigger.trigger);
    return it != variables.end() && it->is_boolean() && it->get<bool>();
}

void WorldMapScriptTriggers::Fields(engine::FieldSet& f) { f("triggers", triggers); }

void WorldMapSceneBuilder::Fields(engine::FieldSet& f) {
    f("map", map)("view", view)("worldCamera", worldCamera)("script", script)("nodes", nodes)("triggers", triggers)(
        "minRareTime", minRareTime)("maxRareTime", maxRareTime)("rarePlaySpeed", rarePlaySpeed);
}

void WorldMapSceneBuilder::Awake() {
    // The other component's list replaces this one even when it is empty.
    if (const WorldMapScriptTriggers* own = object()->GetComponent<WorldMapScriptTriggers>()) triggers = own->triggers;
    WorldMap* target = map.get();
    if (!target) return;
    target->builder = this;
    target->script = script;
    target->nodes = nodes;
    target->minRareTime = minRareTime;
    target->maxRareTime = maxRareTime;
    target->rarePlaySpeed = rarePlaySpeed;
    if (!target->view) target->view = view;
    // Looks at the view the map ends up with, its own or the one just given, and fills in the
    // camera only where that view has none.
    if (WorldMapView* v = target->view.get())
        if (!v->worldCamera) v->worldCamera = worldCamera;
}

engine::Routine WorldMapSceneBuilder::RunTriggers(ScriptTriggerType phase) {
    // List and map reference are copied into the routine, so nothing of the builder is read after
    // a yield, during which it may change or go away.
    const std::vector<ScriptTrigger> list = triggers;
    const engine::Ref<WorldMap> owner = map;
    for (const ScriptTrigger& trigger : list) {
        WorldMap* m = owner.get();
        if (!m || m->loading()) co_return;
        // Save and variables are read again for every trigger, so a variable changed by one
        // routine counts for the next.
        GameData::Save* save = GameData::Save::Current();
        if (!save || !ShouldRunTrigger(trigger, phase, save->Variables().Data())) continue;
        MapStoryScript* story = m->script.get();
        if (!story) co_return;
        co_yield story->Run(trigger.script, std::any(trigger.trigger));
    }
}

}  // namespace Kestrava
