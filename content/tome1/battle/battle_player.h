// The first campaign's hero side: it fights through rage. The side gains a point of rage each time the other
// side hurts one of its stacks, up to its limit, and pays rage for the hero's spells, at most one spell a
// round. The battle's rage button shows the rage and opens the rage popup, where the player picks a spell.
//
// The hero record makes this side on the hero's army object (MakeHeroSide): its rage limit is twice the
// hero's Spirit plus 10, it starts with the hero's Spirit as its rage, and it holds a copy of each of the
// hero's spell slots under the army object.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/battle_player.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace Kestrava {
class RageButton;
class Spell;
}  // namespace Kestrava

namespace Kestrava::Tome1 {

namespace GameData {
class Player;
}
namespace UI {
class RagePopup;
}

class BattlePlayer final : public Kestrava::BattlePlayer {
public:
    static constexpr const char* RagePopupPath = "Tome 1/Prefabs/RagePopup";

    // The hero's side on the army object, set up from the hero record.
    static BattlePlayer* MakeHeroSide(engine::Object& army, const GameData::Player& hero);

    void Fields(engine::FieldSet& f) override;

    bool hasSpecialButton() const override { return hasSpells_; }
    bool isSpecialButtonAvailable() const override { return !spellCasted_; }
    void Initialize(RageButton* specialButton) override;
    void RefreshSpecialButton() override;
    // Opens the rage popup inside the player's input state, which waits for it; a running tutorial hears of
    // the opening and may refuse it, and the input state then takes the popup as closed.
    engine::Routine ProcessSpecialButton(WaitingForPlayerActionState* state) override;
    // One point of rage for every hurt from the other side, while below the limit; the button's counter
    // rises with the damage's animations.
    void OnCreatureDamageTaken(CreatureStack* target, ActionBase* action, CreatureStack* attacker, bool critical,
                               AnimationSequence* sequence) override;
    // No spell after one was cast this round; otherwise one the rage pays for.
    bool CheckSpellAvailable(Spell* spell) override;
    void ConsumeSpell(Spell* spell) override;
    engine::Routine StartNewTurn() override;

    RageButton* specialButton() const { return specialButton_.get(); }
    bool spellCasted() const { return spellCasted_; }

    std::int32_t maxRage = 0;
    std::int32_t rage = 0;
    // The hero's spell slots for this battle; an empty slot stays empty.
    std::vector<engine::Ref<Spell>> availableSpells;
    engine::Ref<UI::RagePopup> currentRagePopup;

private:
    void PlayRageGain(CreatureStack* target, AnimationSequence* sequence);

    bool hasSpells_ = false;
    engine::Ref<RageButton> specialButton_;
    bool spellCasted_ = false;
};

}  // namespace Kestrava::Tome1
