// The first campaign's item effects: each item of its catalogue strengthens the hero's stacks of one kind
// by its own value, leaves the enemy's stacks of that kind and the hero's other kinds alone, and two items
// for one kind both apply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/catalogue/creature_attributes.h"
#include "model/catalogue/item.h"
#include "model/items/item_effects.h"
#include "model/tome1/creature_kind_item_effects.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::CreatureStackEffectBuilder;
using Kestrava::GameData::CreatureAttributes;
using Kestrava::Tome1::CreatureKindItemEffect;
using nlohmann::json;

// Effects come from the real item catalogue, while the creature kinds are test kinds served under
// the names those effects look for. Item components must be registered before the first item is
// looked up, or its template could not carry them.
class Tome1ItemEffectsTest : public stacktest::StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        Kestrava::Tome1::RegisterItemEffectComponents();
    }
    void TearDown() override {
        StackTest::TearDown();
        // The catalogues read their folder once, so they are dropped here; otherwise the next test
        // would still find the kinds served by this one.
        Kestrava::Testing::UnloadCatalogues();
    }
    // Serves a test kind under this name, with a catalogue entry of that name.
    std::string Serve(const std::string& kind) {
        json description = CreatureJson({{"attributes", {{"maxHitPoints", 10}, {"initiative", 5}, {"speed", 3}}}});
        // Both inner lists are pairs that begin with a string, so the library appends one object
        // with two members rather than an array.
        description["components"].push_back({{"type", "CreatureMetadata"}, {"className", kind}});
        return ServeCreature(kind, description);
    }
    // A stack of one creature of a kind of this name, for the side.
    CreatureStack* Named(const std::string& kind, VoTech::IntVector2 at, Kestrava::IBattlePlayer* side) {
        // The side may be null, which gives a stack that belongs to nobody. Serving the kind again
        // under the same name is harmless to the callers that have already served it.
        CreatureStack* stack = StackOf(Serve(kind), field->GetTileAtIndex(at)->transform().position());
        stack->SetPlayer(side);
        field->AssignStackToTile(stack, field->GetTileAtIndex(at));
        stack->count = 1;
        stack->Initialize(side);
        return stack;
    }
    // The item's one effect, as its template in the catalogue carries it.
    static CreatureKindItemEffect* EffectOf(const std::string& itemName) {
        const Kestrava::GameData::Item* item = Kestrava::GameData::Item::Find(itemName);
        EXPECT_NE(item, nullptr) << itemName;
        // A fatal assertion needs a function that returns void, so a failure is recorded and null
        // is returned; callers must assert on the pointer before using it.
        if (!item) return nullptr;
        const std::vector<CreatureStackEffectBuilder*> builders = Kestrava::ItemEffects::Of(*item);
        EXPECT_EQ(builders.size(), 1u) << itemName;
        // The size check above does not stop the test, and front() on an empty vector is
        // undefined, hence the test for empty.
        auto* effect = builders.empty() ? nullptr : dynamic_cast<CreatureKindItemEffect*>(builders.front());
        EXPECT_NE(effect, nullptr) << itemName << " carries none of the campaign's own effects";
        return effect;
    }
};

// The one attribute an item raises. The test also checks that the other two stay as they were.
enum class Changes { PhysicalDefense, MagicalDefense, DamageFactor };

// One row of the table: the item, the kind it strengthens, a kind it must leave alone and the
// attribute it raises.
struct Case {
    const char* item;
    const char* kind;
    const char* otherKind;
    Changes changes;
};

TEST_F(Tome1ItemEffectsTest, EachItemStrengthensOnlyTheHerosStacksOfItsKind) {
    const std::vector<Case> cases{
        {"BeltBandit", "Scout", "Healer", Changes::PhysicalDefense},
        {"BeltMonk", "Healer", "Scout", Changes::MagicalDefense},
        {"HelmStrawHat", "Peasant", "Archer", Changes::PhysicalDefense},
        {"WeaponBow", "Archer", "Peasant", Changes::DamageFactor},
        {"WeaponDagger", "Scout", "Footman", Changes::DamageFactor},
        {"WeaponSandSword", "Footman", "Scout", Changes::DamageFactor},
    };
    // Every kind is served before the catalogue is first asked, since it reads its folder once.
    const std::vector<std::string> kinds{"Scout", "Healer", "Peasant", "Archer", "Footman"};
    for (const std::string& kind : kinds) Serve(kind);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        CreatureKindItemEffect* effect = EffectOf(c.item);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->kind(), c.kind);
        // With a value of 0 the sums below would hold even if the effect did nothing.
        ASSERT_NE(effect->value, 0) << "the template gives the item's value";
        CreatureStack* own = Named(c.kind, {0, 0}, hero);
        CreatureStack* theirs = Named(c.kind, {2, 0}, enemy);
        CreatureStack* other = Named(c.otherKind, {1, 1}, hero);
        // A copy, not a reference, so that adding the effect cannot alter the values compared
        // against.
        const CreatureAttributes before = own->GetEffectiveAttributes();
        // The same effect is offered to all three stacks, so it is the side and kind checks behind
        // AddTo that keep it off the enemy's stack and the other kind.
        for (CreatureStack* s : {own, theirs, other}) Kestrava::ItemEffects::AddTo(s, {effect});

        const CreatureAttributes& after = own->GetEffectiveAttributes();
        const int v = effect->value;
        // Exactly one of the three sums gets the value. For a DamageFactor item worth 15, both
        // defences stay equal and the factor grows by 0.15.
        EXPECT_EQ(after.physicalDefense, before.physicalDefense + (c.changes == Changes::PhysicalDefense ? v : 0));
        EXPECT_EQ(after.magicalDefense, before.magicalDefense + (c.changes == Changes::MagicalDefense ? v : 0));
        // The comparison is exact, so the expected number is built with the same float steps,
        // value x 0.01f; another route to the same hundredth could differ in the last bit.
        EXPECT_EQ(after.damageFactor,
                  before.damageFactor + (c.changes == Changes::DamageFactor ? static_cast<float>(v) * 0.01f : 0.0f));
        EXPECT_EQ(own->effects.size(), 1u);
        EXPECT_TRUE(theirs->effects.empty()) << "an enemy " << c.kind << " gets nothing from the hero's items";
        EXPECT_TRUE(other->effects.empty());
        // The next case puts its stacks on the same three tiles, so these are destroyed first and
        // a frame is stepped to let the destruction take effect.
        for (CreatureStack* s : {own, theirs, other}) engine::Destroy(s->object());
        Frames(1);
    }
}

// The two items serve the same kind but raise different attributes, so each bonus can be checked
// on its own.
TEST_F(Tome1ItemEffectsTest, AScoutWithTheBanditBeltAndTheDaggerGetsBothBonuses) {
    CreatureStack* scout = Named("Scout", {0, 0}, hero);
    const CreatureAttributes before = scout->GetEffectiveAttributes();
    CreatureKindItemEffect* belt = EffectOf("BeltBandit");
    CreatureKindItemEffect* dagger = EffectOf("WeaponDagger");
    ASSERT_NE(belt, nullptr);
    ASSERT_NE(dagger, nullptr);
    Kestrava::ItemEffects::AddTo(scout, {belt, dagger});

    const CreatureAttributes& after = scout->GetEffectiveAttributes();
    EXPECT_EQ(after.physicalDefense, before.physicalDefense + belt->value);
    EXPECT_EQ(after.damageFactor, before.damageFactor + static_cast<float>(dagger->value) * 0.01f);
    // Two entries show that the second effect joined the first instead of replacing it.
    EXPECT_EQ(scout->effects.size(), 2u);
}

// Each stack lacks just one condition: the first has the hero's side but no kind name, the second
// is an archer, the bow's own kind, with a null side that the check has to tolerate. The effect is
// built by hand, so no item is looked up.
TEST_F(Tome1ItemEffectsTest, AStackWithoutASideOrAKindIsNeverAffected) {
    Kestrava::Tome1::WeaponBowEffect bow;
    bow.value = 15;
    CreatureStack* unnamed = Stack({0, 0}, 1, json::object(), hero);
    CreatureStack* sideless = Named("Archer", {1, 0}, nullptr);
    EXPECT_FALSE(bow.CanAffect(unnamed));
    EXPECT_FALSE(bow.CanAffect(sideless));
}

}  // namespace
