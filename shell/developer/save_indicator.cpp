/*
 * Drives one badge through its animator triggers and a real-time timer. DoAwake makes the badge
 * and keeps it across scene loads; Update polls the save manager for failing writes, then counts
 * how long the badge has been up. ShowIndicator and HideIndicator ignore a call that matches the
 * present state, so each change of state fires one trigger.
 */
#include "shell/developer/save_indicator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/saves/save_manager.h"

namespace Kestrava {

void SaveIndicator::DoAwake() {
    engine::Engine& engine = engine::Engine::current();
    engine::Object* made = engine.Instantiate(TemplatePath, {0, 0, 0});
    if (!made) {
        engine::Log::Error("save indicator: no template " + std::string(TemplatePath));
        // The Refs stay empty here; the other methods check them, so state and timing still work
        // without a badge.
        return;
    }
    indicator_ = engine::Ref<engine::Object>(made);
    animator_ = engine::Ref<engine::Animator>(made->GetComponentInChildren<engine::Animator>(true));
    if (engine::Object* failed = made->Find("Failed"))
        failedLook_ = engine::Ref<VoTech::VoOpacityController>(failed->GetComponent<VoTech::VoOpacityController>());
    made->SetActive(true);
    engine.KeepAcrossSceneLoads(made);
    HideIndicator();
}

void SaveIndicator::ShowIndicator() {
    // A repeated call does not restart the time; ResetTimer does that.
    if (shown_) return;
    shown_ = true;
    time_ = 0;
    if (engine::Animator* animator = animator_.get()) animator->SetTrigger("Appear");
}

void SaveIndicator::HideIndicator() {
    if (!shown_) return;
    shown_ = false;
    if (engine::Animator* animator = animator_.get()) animator->SetTrigger("Disappear");
}

void SaveIndicator::Update() {
    // destroyed() is asked first, so current() is not called on a manager that is gone. No manager
    // counts as not failing.
    const GameData::SaveManager* saves =
        GameData::SaveManager::destroyed() ? nullptr : GameData::SaveManager::current();
    const bool failing = saves && saves->writeFailing();
    if (failing != failing_) {
        failing_ = failing;
        if (VoTech::VoOpacityController* look = failedLook_.get()) look->SetOpacity(failing ? 1.0f : 0.0f);
        if (failing) {
            ShowIndicator();
        } else {
            // After a recovery the badge stays for another full ShowTime instead of vanishing at
            // once.
            time_ = 0;
        }
    }
    if (!shown_) return;
    time_ += engine::Engine::current().time().unscaledDeltaTime;
    // The failure look stays up for as long as the writes fail.
    if (time_ > ShowTime && !failing_) HideIndicator();
}

}  // namespace Kestrava
