/*
 * Turns a hook's routine, or the name of one, into a handle the battle can wait on, and gives a
 * default handle when there is nothing to start.
 */
#include "battle/scene_scripts.h"

namespace Kestrava {

engine::WaitHandle BattleSceneScript::Run(engine::Routine routine) {
    // Hooks left at their default return an empty routine and end here, so nothing is started for
    // them.
    if (!routine) return {};
    return StartRoutine(std::move(routine));
}

void BattleSceneScriptReference::Fields(engine::FieldSet& f) {
    f("script", script)("onConfigure", onConfigure)("onStart", onStart)(
        "onConfigureBattleResult", onConfigureBattleResult)("onWin", onWin)("onLose", onLose)(
        "onReturnToWorldMap", onReturnToWorldMap)("onExit", onExit);
}

// The entries point at this object's own strings, so they must not outlive it.
std::array<ScriptEventAttribute, 7> BattleSceneScriptReference::ScriptEvents() const {
    return {{{"onConfigure", &onConfigure},
             {"onStart", &onStart},
             {"onConfigureBattleResult", &onConfigureBattleResult},
             {"onWin", &onWin},
             {"onLose", &onLose},
             {"onReturnToWorldMap", &onReturnToWorldMap},
             {"onExit", &onExit}}};
}

engine::WaitHandle BattleSceneScriptReference::Run(const std::string& name) {
    Script* target = script.get();
    if (!target || name.empty()) return {};
    // An unknown name is logged by the engine and hands back none.
    return target->StartRoutine(std::string_view(name));
}

}  // namespace Kestrava
