// The demo's settings: buttons that open the settings window as the world map does and as the battle does
// (without the difficulty), the credits as the main menu does, and one that switches the language. Every window
// shown, every change of a volume or of the difficulty and every switch of the language is logged, so a
// scripted run can be checked from its log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace VoTech {
class VoButtonBase;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava::Examples {

class DemoSettings final : public engine::Component {
public:
    struct Label {
        engine::Ref<VoTech::VoTextMesh> label;
        std::string key;
        void Fields(engine::FieldSet& f) { f("label", label)("key", key); }
    };

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    engine::Ref<VoTech::VoButtonBase> mapButton;
    engine::Ref<VoTech::VoButtonBase> battleButton;
    engine::Ref<VoTech::VoButtonBase> creditsButton;
    engine::Ref<VoTech::VoButtonBase> languageButton;
    std::vector<Label> labels;

private:
    void OpenSettings(bool inBattle);
    void SwitchLanguage();

    std::string shown_;
    float music_ = -1;
    float sound_ = -1;
    int difficulty_ = -1;
};

void RegisterSettingsDemo();

}  // namespace Kestrava::Examples
