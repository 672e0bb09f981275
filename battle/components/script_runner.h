// The runners through which the battle gives every scene script its turn at a hook that takes an argument
// (the stack whose turn starts or ends, the stack that walked, the stack being set up).
//
// BattleScriptRunner hands out, hook after hook, the wait handles of a hook without an argument (each still to
// be waited on). BattleScriptRunner2<T> asks each script in order for its routine and steps that routine to its end
// before it asks the next script; the caller yields what the routine yields (`current`) and advances the
// runner again:
//
//   BattleScriptRunner2<CreatureStack*> runner(scripts, [](BattleSceneScriptBase* s, CreatureStack* c) {
//       return s->OnStartTurn(c);
//   }, stack);
//   while (runner.MoveNext()) co_yield runner.TakeCurrent();
//
// A script that hands back no routine costs no frame. BattleScriptRunner::Run calls a hook that returns
// nothing on each script at once.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/scene_scripts.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

// Calls one hook on every scene script in turn and hands out each handle that is still to be waited on; a
// hook that hands out nothing costs no frame.
class BattleScriptRunner {
public:
    using Applicator = std::function<engine::WaitHandle(BattleSceneScriptBase*)>;
    using Hook = engine::WaitHandle (BattleSceneScriptBase::*)();
    BattleScriptRunner(std::vector<engine::Ref<BattleSceneScriptBase>> scripts, Applicator applicator)
        : scripts(std::move(scripts)), applicator(std::move(applicator)) {}
    // False once every script has been asked.
    bool MoveNext();
    const engine::WaitHandle& current() const { return current_; }

    // Runs a phase hook of every script in order, waiting for each handle before calling the next.
    static engine::Routine RunHook(std::vector<engine::Ref<BattleSceneScriptBase>> scripts, Hook hook);
    // Calls `applicator` with the argument on every present script in order (a hook that returns nothing);
    // nothing without an applicator.
    template <class T>
    static void Run(const std::vector<engine::Ref<BattleSceneScriptBase>>& scripts,
                    const std::function<void(BattleSceneScriptBase*, std::type_identity_t<T>)>& applicator, T argument);

    std::vector<engine::Ref<BattleSceneScriptBase>> scripts;
    Applicator applicator;
    std::size_t index = 0;

private:
    engine::WaitHandle current_;
};

// Runs the routine each script hands back for a hook with an argument, one script after the other.
template <class T>
class BattleScriptRunner2 {
public:
    using Applicator = std::function<engine::Routine(BattleSceneScriptBase*, T)>;

    BattleScriptRunner2(std::vector<engine::Ref<BattleSceneScriptBase>> scripts, Applicator applicator, T argument)
        : scripts_(std::move(scripts)), applicator_(std::move(applicator)), argument_(std::move(argument)) {}

    // One step: true while the caller is to yield `current` and advance again; false once every script has
    // been asked and its routine has ended (and on every call after that).
    bool MoveNext() {
        if (done_) {
            applicator_ = nullptr;
            return false;
        }
        for (;;) {
            if (script_.valid() && script_.Next()) {
                current_ = script_.TakeCurrent();
                return true;
            }
            script_.Reset();
            if (!applicator_ || index_ >= scripts_.size()) break;
            BattleSceneScriptBase* next = scripts_[index_++].get();
            // A script destroyed since the list was taken is passed over.
            if (next) script_ = applicator_(next, argument_);
        }
        Finish();
        return false;
    }

    // What the routine being run yielded last; the caller waits on it.
    const engine::Yield& current() const { return current_; }
    engine::Yield TakeCurrent() { return std::exchange(current_, engine::Yield{engine::NextFrame{}}); }

    // The next script to ask, and whether the runner is over.
    std::size_t index() const { return index_; }
    bool done() const { return done_; }
    bool hasApplicator() const { return static_cast<bool>(applicator_); }

private:
    void Finish() {
        done_ = true;
        current_ = engine::NextFrame{};
        script_.Reset();
        scripts_.clear();
        applicator_ = nullptr;
    }

    std::vector<engine::Ref<BattleSceneScriptBase>> scripts_;
    Applicator applicator_;
    T argument_;
    std::size_t index_ = 0;
    engine::Routine script_;
    engine::Yield current_{engine::NextFrame{}};
    bool done_ = false;
};

template <class T>
void BattleScriptRunner::Run(const std::vector<engine::Ref<BattleSceneScriptBase>>& scripts,
                             const std::function<void(BattleSceneScriptBase*, std::type_identity_t<T>)>& applicator,
                             T argument) {
    if (!applicator) return;
    // A copy: a script may end while another runs.
    const std::vector<engine::Ref<BattleSceneScriptBase>> copy = scripts;
    for (const auto& script : copy)
        if (BattleSceneScriptBase* s = script.get()) applicator(s, argument);
}

}  // namespace Kestrava
