// The scene scripts' runner for hooks without an argument.
#include "battle/components/script_runner.h"

namespace Kestrava {

bool BattleScriptRunner::MoveNext() {
    while (applicator && index < scripts.size()) {
        BattleSceneScriptBase* script = scripts[index++].get();
        if (!script) continue;
        engine::WaitHandle handle = applicator(script);
        // A finished handle is dropped and the next script is asked at once: of three scripts, if
        // only the second leaves something to wait for, the caller gets one true and then false.
        if (handle.finished()) continue;
        current_ = std::move(handle);
        return true;
    }
    // With the list emptied, later calls fall through to false again.
    current_ = {};
    scripts.clear();
    applicator = nullptr;
    return false;
}

engine::Routine BattleScriptRunner::RunHook(std::vector<engine::Ref<BattleSceneScriptBase>> scripts, Hook hook) {
    BattleScriptRunner runner(std::move(scripts), [hook](BattleSceneScriptBase* script) { return (script->*hook)(); });
    while (runner.MoveNext()) co_yield runner.current();
}

}  // namespace Kestrava
