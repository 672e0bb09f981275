// The demo's notice and question.
#include "examples/popups_demo.h"

#include <sstream>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "render/buttons/vo_button_base.h"
#include "ui/alert_popup.h"
#include "ui/animated_fader.h"
#include "ui/popup_factory.h"
#include "ui/prompt_popup.h"
#include "ui/ui.h"

namespace Kestrava::Examples {

namespace {

// Without a fader the line ends after the count, as in "popups: notice opened (1 open)".
void LogStep(const std::string& what) {
    std::ostringstream line;
    line << "popups: " << what << " (" << VoTech::Popup::popupsCount() << " open";
    if (const VoTech::AnimatedFader* fader = VoTech::Popup::fader())
        line << ", fader at z " << fader->transform().position().z;
    line << ")";
    engine::Log::Info(line.str());
}

}  // namespace

void DemoPopups::Fields(engine::FieldSet& f) {
    f("openButton", openButton)("noticeTemplate", noticeTemplate)("noticeText", noticeText)("questionText",
                                                                                            questionText)("z", z);
}

void DemoPopups::Start() {
    if (VoTech::VoButtonBase* button = openButton.get())
        button->TapHandler = [self = engine::Ref<DemoPopups>(this)](VoTech::VoButtonBase*) {
            if (DemoPopups* demo = self.get()) demo->OpenNotice();
        };
}

void DemoPopups::OpenNotice() {
    // One notice at a time. The reference empties when the popup is destroyed, so a tap while it
    // is still closing is ignored and a later one opens a new notice.
    if (notice_) return;
    auto* notice = VoTech::InstantiatePopup<VoTech::AlertPopup>(noticeTemplate, z);
    if (!notice) return;
    notice->message = VoTech::Localization::GetMessage(noticeText);
    notice_ = notice;
    // The "Ask" child is optional: a template without it still gives a working notice, only with
    // no way to the question.
    if (engine::Object* ask = notice->object()->Find("Ask"))
        if (auto* button = ask->GetComponent<VoTech::VoButtonBase>())
            button->TapHandler = [self = engine::Ref<DemoPopups>(this)](VoTech::VoButtonBase*) {
                if (DemoPopups* demo = self.get()) demo->Ask();
            };
    LogStep("notice opened");
    StartRoutine(Watch(notice_));
}

void DemoPopups::Ask() {
    VoTech::AlertPopup* notice = notice_.get();
    // Taps that come before the notice is ready, or after it is gone, open nothing.
    if (!notice || !notice->isReady()) return;
    // Five units nearer than the notice, so the question lies over it: a notice at z 20 puts it at
    // 15.
    const float depth = notice->transform().position().z - 5;
    auto* question = VoTech::PromptPopup::Create(depth, VoTech::Localization::GetMessage(questionText));
    if (!question) return;
    LogStep("question opened");
    StartRoutine(AwaitAnswer(notice_, engine::Ref<VoTech::PromptPopup>(question)));
}

// Takes the reference by value, since the routine outlives the call. It first waits for the notice
// to be visible, because one that has not begun to appear may also report that it is not
// appearing.
engine::Routine DemoPopups::Watch(engine::Ref<VoTech::AlertPopup> notice) {
    while (notice && !notice->isVisible()) co_yield engine::NextFrame{};
    co_yield engine::WaitUntil{[notice] { return !notice || !notice->isAppearing(); }};
    if (notice) LogStep("notice shown");
    // Finished and destroyed are two separate steps, logged as "closed" and "gone". Each wait also
    // ends if the notice is destroyed early, so both lines are still logged.
    co_yield engine::WaitUntil{[notice] { return !notice || notice->isFinished(); }};
    LogStep("notice closed");
    co_yield engine::WaitUntil{[notice] { return !notice; }};
    LogStep("notice gone");
}

engine::Routine DemoPopups::AwaitAnswer(engine::Ref<VoTech::AlertPopup> notice,
                                        engine::Ref<VoTech::PromptPopup> question) {
    co_yield engine::WaitUntil{[question] { return !question || (question->isReady() && !question->isAppearing()); }};
    if (question) LogStep("question shown");
    // If the question has vanished there is nothing to wait for, and the result below counts as
    // "no".
    if (VoTech::PromptPopup* q = question.get()) co_yield q->WaitForResult();
    const bool yes = question && question->result() == VoTech::PromptPopupResult::Yes;
    LogStep(yes ? "question answered yes" : "question answered no");
    if (yes) {
        // Closing the notice is enough here: Watch is still running and logs its end.
        if (VoTech::AlertPopup* n = notice.get()) n->Close();
        co_return;
    }
    // After a "no", waits until the question is destroyed, so the logged count of open popups is
    // taken after it has gone.
    co_yield engine::WaitUntil{[question] { return !question; }};
    LogStep("back to the notice");
}

void RegisterPopupsDemo() {
    VoTech::RegisterUiComponents();
    engine::ComponentRegistry::Register<DemoPopups>("DemoPopups");
}

}  // namespace Kestrava::Examples
