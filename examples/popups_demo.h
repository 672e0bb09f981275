// The demo's windows: a button on the board opens a notice; the notice's second button opens a question over
// it. Answering "no" goes back to the notice, "yes" closes both. Every step is logged with where the dimming
// fader stands, so a scripted run can be checked from its log.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class AlertPopup;
class PromptPopup;
class VoButtonBase;
}  // namespace VoTech

namespace Kestrava::Examples {

class DemoPopups final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;

    engine::Ref<VoTech::VoButtonBase> openButton;
    std::string noticeTemplate = "demo/PopupsDemoNotice";
    std::string noticeText = "PopupsDemo.Notice";
    std::string questionText = "PopupsDemo.Question";
    float z = 20;

private:
    void OpenNotice();
    void Ask();
    engine::Routine Watch(engine::Ref<VoTech::AlertPopup> notice);
    engine::Routine AwaitAnswer(engine::Ref<VoTech::AlertPopup> notice, engine::Ref<VoTech::PromptPopup> question);

    engine::Ref<VoTech::AlertPopup> notice_;
};

void RegisterPopupsDemo();

}  // namespace Kestrava::Examples
