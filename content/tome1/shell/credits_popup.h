// The first campaign's credits window: besides the fixed lines, two lists of names (the testers and the people
// thanked) each show one name at a time; every qaWaitTime seconds the shown name cross-fades to the next over
// half a second, cycling while the window is open. A list of one name shows it for good.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "shell/credits/credits_popup.h"

namespace VoTech {
class VoOpacityController;
}

namespace Kestrava::Tome1 {

class CreditsPopup final : public Kestrava::CreditsPopup {
public:
    static constexpr float CrossFadeSpeed = 2;  // a cross-fade takes 1 / 2 s

    void Fields(engine::FieldSet& f) override;

    // The opacity nodes of the lines, built at configuration (none for a list of fewer than two names).
    const std::vector<engine::Ref<VoTech::VoOpacityController>>& names() const { return names_; }
    const std::vector<engine::Ref<VoTech::VoOpacityController>>& namesThx() const { return namesThx_; }

    engine::Ref<engine::Object> qaContainer;
    engine::Ref<engine::Object> thxContainer;
    float qaWaitTime = 3;

protected:
    void OnConfigure() override;
    void OnAppear() override;

private:
    std::vector<engine::Ref<VoTech::VoOpacityController>> BuildNames(engine::Object* container);
    engine::Routine Cycle(std::vector<engine::Ref<VoTech::VoOpacityController>> nodes);

    std::vector<engine::Ref<VoTech::VoOpacityController>> names_;
    std::vector<engine::Ref<VoTech::VoOpacityController>> namesThx_;
};

}  // namespace Kestrava::Tome1
