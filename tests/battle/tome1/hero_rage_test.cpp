// The first campaign's hero side in a mission: its rage from the hero's Spirit, its spells from the hero's
// slots, a point of rage for every hurt from the enemy (none for its own fire, none past the limit) with the
// button's counter rising as the hit plays, and one spell a round.
#include <gtest/gtest.h>

#include "battle/hud/rage_button.h"
#include "content/tome1/battle/battle_player.h"
#include "model/animation/animation_sequence.h"
#include "model/catalogue/spell_template.h"
#include "model/creatures/spell.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::Spell;
using Kestrava::GameData::PlayerAttribute;
using Side = Kestrava::Tome1::BattlePlayer;

// Each test raises the hero's Spirit and fills her spell slots in the save through Hero, then
// loads the mission through HeroSide, which keeps the scene in battle and hands back the side
// under test. That order matters, since Hero prepares the save before the mission loads from it.
// After that the tests call the side's own methods directly, with no taps or real blows, and
// compare its rage with what the HUD button shows. SetUp equips two stacks, so one enemy blow can
// be reported for each of them.
class HeroRageTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Equip(0, "Peasant", 10);
        Equip(1, "Archer", 5);
    }
    // The hero's Spirit made `spirit`, and the spells in her slots, before the mission loads.
    static void Hero(std::int32_t spirit, std::initializer_list<const char*> spells) {
        auto& hero = Kestrava::GameData::Save::Current()->Player();
        auto& bonuses = hero.AttributeBonuses();
        // The bonus is shifted by the gap between the wanted and the present value. With a bonus
        // of 1 and a value of 3, asking for 4 sets the bonus to 1 + 4 - 3 = 2.
        bonuses.Set(PlayerAttribute::Spirit,
                    bonuses.Get(PlayerAttribute::Spirit) + spirit - hero.GetAttributeValue(PlayerAttribute::Spirit));
        ASSERT_EQ(hero.GetAttributeValue(PlayerAttribute::Spirit), spirit);
        for (const char* name : spells)
            ASSERT_TRUE(hero.AddSpell(Kestrava::GameData::SpellTemplate::Find(name))) << name;
    }
    // Null comes back when the mission does not load or the player is of another kind, so callers
    // check the result before using it or battle.
    Side* HeroSide() {
        battle = LoadMission();
        if (!battle) return nullptr;
        auto* side = dynamic_cast<Side*>(battle->userPlayer());
        EXPECT_NE(side, nullptr) << "the first campaign's hero fights with rage";
        return side;
    }
    // Empty slots are null entries in availableSpells and are stepped over. A missing name fails
    // the test but still returns null.
    static Spell* SpellNamed(Side* side, const std::string& name) {
        for (const auto& spell : side->availableSpells)
            if (spell && spell->className == name) return spell.get();
        ADD_FAILURE() << "no spell " << name;
        return nullptr;
    }
    Kestrava::ActionBase* DefaultActionOf(Kestrava::BattlePlayer* side) {
        CreatureStack* stack = side->totalArmy().front();
        return stack->creature()->GetDefaultAction();
    }

    Kestrava::BattleScene* battle = nullptr;
};

TEST_F(HeroRageTest, TheHerosSpiritGivesTheRageAndItsLimitAndHerSlotsTheSpells) {
    Hero(4, {"FireArrow", "Haste"});
    Side* side = HeroSide();
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->rage, 4);
    // Spirit 4 gives a limit of 18 and Spirit 2, in the next test, gives 14: two points of limit
    // for each point of Spirit between them.
    EXPECT_EQ(side->maxRage, 18);
    // The list keeps five places however few are filled, so with two spells three entries are null
    // and the loop below must skip them.
    ASSERT_EQ(side->availableSpells.size(), 5u);
    EXPECT_TRUE(side->hasSpecialButton());
    int spells = 0;
    for (const auto& spell : side->availableSpells) {
        if (!spell) continue;
        ++spells;
        EXPECT_EQ(spell->player(), side);
        EXPECT_EQ(spell->object()->parent(), side->object());
    }
    EXPECT_EQ(spells, 2);
    ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 1; }), 0);
    ASSERT_NE(battle->hud().rageButton.get(), nullptr);
    EXPECT_TRUE(battle->hud().rageButton->visible());
    EXPECT_EQ(battle->hud().rageButton->value(), 4);
}

TEST_F(HeroRageTest, AHeroWithoutSpellsHasNoRageButton) {
    Hero(2, {});
    Side* side = HeroSide();
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(side->hasSpecialButton());
    EXPECT_EQ(side->maxRage, 14);
    ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 1; }), 0);
    EXPECT_FALSE(battle->hud().rageButton->visible());
}

TEST_F(HeroRageTest, EveryHurtFromTheEnemyGainsAPointUpToTheLimitAndTheCounterRisesAsItPlays) {
    Hero(1, {"FireArrow"});
    Side* side = HeroSide();
    ASSERT_NE(side, nullptr);
    ASSERT_GE(FramesUntil([&] { return battle->currentRound() >= 1; }), 0);
    Kestrava::RageButton* button = battle->hud().rageButton.get();
    ASSERT_EQ(button->value(), 1);
    CreatureStack* peasants = side->totalArmy().front();
    CreatureStack* archers = side->totalArmy().back();
    Kestrava::ActionBase* enemyBlow = DefaultActionOf(battle->cpuPlayer());
    Kestrava::ActionBase* ownBlow = DefaultActionOf(side);

    Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
    // One enemy blow over two stacks: two notifications, two points.
    side->OnCreatureDamageTaken(peasants, enemyBlow, nullptr, false, sequence);
    side->OnCreatureDamageTaken(archers, enemyBlow, nullptr, true, sequence);
    // 1 at the start plus one for each stack makes 3. No frame runs between the calls and these
    // checks.
    EXPECT_EQ(side->rage, 3);
    EXPECT_EQ(button->value(), 3) << "each hit's counter animation played";
    // Own fire gains nothing; a hurt without an action (an effect) counts.
    side->OnCreatureDamageTaken(peasants, ownBlow, nullptr, false, sequence);
    EXPECT_EQ(side->rage, 3);
    side->OnCreatureDamageTaken(peasants, nullptr, nullptr, false, sequence);
    EXPECT_EQ(side->rage, 4);
    // At the limit nothing is gained and no counter moves.
    side->rage = side->maxRage;
    // The counter is set to 7 by hand, apart from the rage, so that a counter animation in the
    // next call would show as a change.
    button->SetValue(7);
    side->OnCreatureDamageTaken(peasants, enemyBlow, nullptr, false, sequence);
    EXPECT_EQ(side->rage, side->maxRage);
    EXPECT_EQ(button->value(), 7);
    sequence->Release();
    Frames(2);
}

TEST_F(HeroRageTest, OneSpellARoundAndOnlyOneTheRagePaysFor) {
    Hero(4, {"FireArrow", "Haste"});
    Side* side = HeroSide();
    ASSERT_NE(side, nullptr);
    Spell* arrow = SpellNamed(side, "FireArrow");
    Spell* haste = SpellNamed(side, "Haste");
    ASSERT_TRUE(arrow && haste);
    // Exactly the price of both: once the arrow is paid for, the rage still covers haste, so the
    // refusal below can only come from the rule of one spell a round.
    side->rage = arrow->GetCost() + haste->GetCost();
    EXPECT_TRUE(side->CheckSpellAvailable(arrow));
    EXPECT_TRUE(side->isSpecialButtonAvailable());
    side->ConsumeSpell(arrow);
    EXPECT_EQ(side->rage, haste->GetCost());
    EXPECT_FALSE(side->isSpecialButtonAvailable());
    EXPECT_FALSE(side->CheckSpellAvailable(haste)) << "one spell a round, rage or not";
    EXPECT_FALSE(side->StartNewTurn().valid());
    EXPECT_TRUE(side->CheckSpellAvailable(haste));
    // The new turn has lifted the round's limit, so one point short of the price tests the price
    // alone.
    side->rage = haste->GetCost() - 1;
    EXPECT_FALSE(side->CheckSpellAvailable(haste));
}

}  // namespace
