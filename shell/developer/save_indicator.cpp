#include "shell/developer/save_indicator.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Kestrava {

void SaveIndicator::DoAwake() {
    engine::Engine& engine = engine::Engine::current();
    engine::Object* made = engine.Instantiate(TemplatePath, {0, 0, 0});
    if (!made) {
        engine::Log::Error("save indicator: no template " + std::string(TemplatePath));
        return;
    }
    indicator_ = engine::Ref<engine::Object>(made);
    animator_ = engine::Ref<engine::Animator>(made->GetComponentInChildren<engine::Animator>(true));
    made->SetActive(true);
    engine.KeepAcrossSceneLoads(made);
    HideIndicator();
}

void SaveIndicator::ShowIndicator() {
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
    if (!shown_) return;
    time_ += engine::Engine::current().time().unscaledDeltaTime;
    if (time_ > ShowTime) HideIndicator();
}

}  // namespace Kestrava
