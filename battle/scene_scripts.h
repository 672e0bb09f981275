// Scene scripts of a battle mission. The battle calls their hooks at fixed moments, in ascending priority,
// and waits for what each hands back before it calls the next script: the phase hooks give the wait handle
// of a routine already started (or none), the turn hooks a routine the battle runs (empty for none).
// BattleSceneScript runs routines of its own for the phase hooks; BattleSceneScriptReference starts routines
// registered by name on a separate Script component.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class CreatureStack;

// The base of the scripts whose routines a mission starts by name.
class Script : public engine::Component {};

// Marks a field that holds the name of a routine registered on a Script. Nothing reads the mark while a
// battle runs; it lets a check of the content list the routine names a scene refers to (see
// BattleSceneScriptReference::ScriptEvents).
struct ScriptEventAttribute {
    std::string_view field;
    const std::string* routine = nullptr;
};

class BattleSceneScriptBase : public engine::Component {
public:
    virtual int priority() const { return 0; }

    // Phase hooks: a finished (empty) handle when there is nothing to wait for.
    virtual engine::WaitHandle DoConfigure() = 0;
    virtual engine::WaitHandle DoStart() = 0;
    virtual engine::WaitHandle DoShow() = 0;
    virtual engine::WaitHandle DoConfigureBattleResult() = 0;
    virtual engine::WaitHandle DoWin() = 0;
    virtual engine::WaitHandle DoLose() = 0;
    virtual engine::WaitHandle DoReturnToWorldMap() = 0;
    virtual engine::WaitHandle DoExit() = 0;

    // Turn hooks: an empty routine for none.
    virtual engine::Routine OnStartTurn(CreatureStack* /*stack*/) { return {}; }
    virtual engine::Routine OnEndTurn(CreatureStack* /*stack*/) { return {}; }
    virtual engine::Routine OnCreatureMoved(CreatureStack* /*stack*/) { return {}; }
    virtual void InitializeCreatureStack(CreatureStack* /*stack*/) {}
};

// Each phase hook starts the matching routine of the script itself on its own component.
class BattleSceneScript : public BattleSceneScriptBase {
public:
    engine::WaitHandle DoConfigure() final { return Run(OnConfigure()); }
    engine::WaitHandle DoStart() final { return Run(OnStart()); }
    engine::WaitHandle DoShow() final { return Run(OnShow()); }
    engine::WaitHandle DoConfigureBattleResult() final { return Run(OnConfigureBattleResult()); }
    engine::WaitHandle DoWin() final { return Run(OnWin()); }
    engine::WaitHandle DoLose() final { return Run(OnLose()); }
    engine::WaitHandle DoReturnToWorldMap() final { return Run(OnReturnToWorldMap()); }
    engine::WaitHandle DoExit() final { return Run(OnExit()); }

protected:
    virtual engine::Routine OnConfigure() { return {}; }
    virtual engine::Routine OnStart() { return {}; }
    virtual engine::Routine OnShow() { return {}; }
    virtual engine::Routine OnConfigureBattleResult() { return {}; }
    virtual engine::Routine OnWin() { return {}; }
    virtual engine::Routine OnLose() { return {}; }
    virtual engine::Routine OnReturnToWorldMap() { return {}; }
    virtual engine::Routine OnExit() { return {}; }

private:
    engine::WaitHandle Run(engine::Routine routine);
};

// Starts the routines named in its fields on `script`; a hook without a script or name hands back none.
// There is no name for the show hook.
class BattleSceneScriptReference final : public BattleSceneScriptBase {
public:
    void Fields(engine::FieldSet& f) override;

    engine::WaitHandle DoConfigure() override { return Run(onConfigure); }
    engine::WaitHandle DoStart() override { return Run(onStart); }
    engine::WaitHandle DoShow() override { return {}; }
    engine::WaitHandle DoConfigureBattleResult() override { return Run(onConfigureBattleResult); }
    engine::WaitHandle DoWin() override { return Run(onWin); }
    engine::WaitHandle DoLose() override { return Run(onLose); }
    engine::WaitHandle DoReturnToWorldMap() override { return Run(onReturnToWorldMap); }
    engine::WaitHandle DoExit() override { return Run(onExit); }

    // The seven routine-name fields in the order of the hooks above, each with its field name.
    std::array<ScriptEventAttribute, 7> ScriptEvents() const;

    engine::Ref<Script> script;
    std::string onConfigure;
    std::string onStart;
    std::string onConfigureBattleResult;
    std::string onWin;
    std::string onLose;
    std::string onReturnToWorldMap;
    std::string onExit;

private:
    engine::WaitHandle Run(const std::string& name);
};

}  // namespace Kestrava
