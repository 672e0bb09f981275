// RagePopup: the window in which the first campaign's hero picks a spell to pay with rage. It shows the rage
// and its limit, one slot for each of the hero's spells (a slot per place, as many as there are places;
// those beyond are not shown) and a locked mark on every place left, a slot's button taking taps only while
// the rage pays for its spell. Picking an available spell runs `select`, the close button `close`; the help
// button of a slot shows the spell's card. A running tutorial hears of the choice first and may refuse it.
// With a pad the window's navigator (a GamepadUINavigator on the window, when it has one) walks the spells
// and the close button: Act picks the hovered spell, SpecialUp shows its card, Cancel closes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "ui/popup.h"

namespace VoTech {
class VoButtonBase;
class VoOpacityController;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {
class BattleScene;
class GamepadUINavigator;
class Spell;
}  // namespace Kestrava

namespace Kestrava::Tome1::UI {

class RagePopupSpell final : public engine::Component {
public:
    static constexpr std::int32_t TitleWrapLength = 10;

    void Fields(engine::FieldSet& f) override;
    // Shows the spell's title, cost and icon.
    void SetSpell(Spell* value);
    // The disabled look of a spell that cannot be cast now (a greyed icon, the cost in red); the slot still
    // answers a tap, with the reason.
    void ShowUnavailable(bool unavailable);
    bool unavailable() const { return unavailable_; }

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoTextMesh> title;
    engine::Ref<VoTech::VoTextMesh> cost;
    engine::Ref<VoTech::VoSprite> icon;
    engine::Ref<VoTech::VoButtonBase> button;
    engine::Ref<VoTech::VoButtonBase> helpButton;
    engine::Ref<Spell> spell;

private:
    bool unavailable_ = false;
};

class RagePopup final : public VoTech::Popup {
public:
    using Handler = std::function<void(RagePopup*)>;
    // How far below its place the spell's bubble points.
    static constexpr float SpellPositionDrop = 50;
    // How much nearer the camera a spell's card stands than the window.
    static constexpr float InfoNearer = 13;

    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    // Where the spell's place is (lowered by 50), counting only the spells that have a place; false, with
    // (0, 0, 0), for a spell without one.
    bool GetSpellPosition(const Spell* spell, engine::Vec3& position) const;

    Handler close;
    Handler select;
    std::vector<engine::Ref<Spell>> spells;
    std::int32_t maxRage = 0;
    std::int32_t currentRage = 0;
    engine::Ref<Spell> selectedSpell;

    engine::Ref<RagePopupSpell> spellPrototype;
    engine::Ref<VoTech::VoSprite> spellLockedPrototype;
    engine::Ref<VoTech::VoButtonBase> closeButton;
    std::vector<engine::Ref<engine::Object>> spellContainers;
    engine::Ref<VoTech::VoTextMesh> rageValue;
    engine::Ref<GamepadUINavigator> gamepadNavigator;

    const std::vector<engine::Ref<RagePopupSpell>>& spellSlots() const { return spellSlots_; }
    // The window's taps, as its buttons give them.
    void OnButtonCloseTap(VoTech::VoButtonBase* button);
    void OnSpellTap(VoTech::VoButtonBase* button);
    void OnSpellHelpTap(VoTech::VoButtonBase* button);

protected:
    void OnConfigure() override;
    void OnAppear() override;

private:
    RagePopupSpell* SlotOf(const VoTech::VoButtonBase* button) const;
    engine::Routine ShowSpellInfo(Spell* spell);
    // Why the spell cannot be cast now, in a message over the window, which waits for it.
    engine::Routine ShowUnavailableReason(Spell* spell);
    void DoClose(Handler callback);
    engine::Routine CloseTutorial(BattleScene& scene, Handler callback);
    void Finish(const Handler& callback);

    std::vector<engine::Ref<RagePopupSpell>> spellSlots_;
};

}  // namespace Kestrava::Tome1::UI
