// The first campaign's main menu for builds without the phone start panel: an intro layer that waits for a
// touch or for both shoulder buttons of the pad, then the three save slots, where a used slot continues on
// the world map and an empty one starts a new game at once at the difficulty its button carries (its Index).
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class VoBackgroundArea;
class VoButtonBase;
class VoOpacityController;
}  // namespace VoTech

namespace Kestrava {
class MainMenuSlots;
class MainMenuSlot;
}  // namespace Kestrava

namespace Kestrava::Tome1 {

class MainMenuConsoleScreen final : public engine::Component {
public:
    static constexpr float WindowDepth = 10;

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnDestroy() override;

    void OnSlotTap(VoTech::VoButtonBase* button);
    void OnSlotBackTap(VoTech::VoButtonBase* button);
    void OnSlotDeleteTap(VoTech::VoButtonBase* button);

    // The curtain is gone and the intro waits for the player (tests and scripted runs wait for it).
    bool isReady() const { return ready_; }
    bool isLeaving() const { return leaving_; }
    // Whether the slot panel is open.
    bool areSlotsOpen() const;

    engine::Ref<VoTech::VoBackgroundArea> background;
    engine::Ref<MainMenuSlots> slots;
    engine::Ref<VoTech::VoOpacityController> introOpacity;

private:
    engine::Routine Run();
    // The chord of the two shoulder buttons, or a touch that began on the ground layer.
    static bool IntroTapped();
    void OpenSlots();
    void WireSlots();

    bool ready_ = false;
    bool leaving_ = false;
    bool asking_ = false;
};

}  // namespace Kestrava::Tome1
