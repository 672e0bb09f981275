// Broken catalogue content: a file that does not read, a name or a component type of the wrong kind, and
// numbers outside their ranges. Each costs only its own entry or field, with a logged line that names the file
// and the value's path; nothing throws and every other kind still loads.
#include <gtest/gtest.h>

#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"

namespace {

using namespace Kestrava::GameData;

// Each test serves templates from memory through Resources::Override, lets the first Find or All
// load the catalogue, then checks both the fields that survived and the lines that were logged.
// The catalogues and the resource root are static state, so they are cleared and restored around
// every test. Content must be in place before the first look-up, and replacing it later takes
// effect only after UnloadCatalogues.
class CatalogueFaultsTest : public enginetest::EngineTest {
protected:
    // The old root is remembered before it is replaced. The new root names a folder that does not
    // exist, so the overrides are the content the catalogues find, and unloading makes the next
    // look-up read them.
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot("/nonexistent/kestrava-catalogue-faults-test");
        Kestrava::Testing::UnloadCatalogues();
    }
    // This undoes SetUp in reverse. The entries read from this test's content go first, so that
    // the next test does not find them under the restored root.
    void TearDown() override {
        Kestrava::Testing::UnloadCatalogues();
        engine::Resources::SetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    // The fields are pasted straight after the className value, so a non-empty argument must begin
    // with a comma, as in ', "cost": -1'.
    static std::string Metadata(const std::string& fields) {
        return R"({"name": "Kind", "components": [{"type": "CreatureMetadata", "className": "Kind")" + fields + "}]}";
    }

private:
    std::string previousRoot_;
};

TEST_F(CatalogueFaultsTest, ABadFileCostsOnlyItsOwnKind) {
    engine::Resources::Override(
        "Creatures/Archer",
        R"({"name": "Archer", "components": [{"type": "CreatureMetadata", "className": "Archer"}]})");
    engine::Resources::Override("Creatures/Bandit", R"({"name": "Bandit" "components": []})");  // a missing comma
    // There are two faults in one file: the name is a number and so is the first component's type.
    // The sound component comes second, so the reader has to step over the bad one to reach it.
    engine::Resources::Override(
        "Creatures/Peasant",
        R"({"name": 12, "components": [{"type": 5}, {"type": "CreatureMetadata", "className": "Peasant"}]})");
    engine::Resources::Override(
        "Creatures/Wolf", R"({"name": "Wolf", "components": [{"type": "CreatureMetadata", "className": "Wolf"}]})");
    // Four files are served and three entries result, because only Bandit, which does not parse,
    // is lost.
    ASSERT_EQ(CreatureMetadata::All().size(), 3u);
    EXPECT_NE(CreatureMetadata::Find("Archer"), nullptr);
    EXPECT_EQ(CreatureMetadata::Find("Bandit"), nullptr);
    EXPECT_NE(CreatureMetadata::Find("Wolf"), nullptr);
    // A name that is no text: the kind is named after its file, so a save's "Peasant" still finds it.
    const CreatureMetadata* peasant = CreatureMetadata::Find("Peasant");
    ASSERT_NE(peasant, nullptr);
    EXPECT_EQ(peasant->name, "Peasant");
    // The message is matched as it is logged, spelling included, so rewording it means changing
    // this line too.
    EXPECT_TRUE(Logged("error: pallete has null: Creatures/Bandit does not load"));
    EXPECT_TRUE(
        Logged("error: Creatures/Peasant: /name: expected the template's name, found 12; it is named after its file, "
               "Peasant"));

    // An item whose name and component type are numbers.
    engine::Resources::Override("Tome 1/Items/Ring",
                                R"({"name": 3, "components": [{"type": 7}, {"type": "Item", "cost": 10}]})");
    const Item* ring = Item::Find("Ring");
    ASSERT_NE(ring, nullptr);
    // The template's name is 3 and the component gives no className, so "Ring" can only come from
    // the file name.
    EXPECT_EQ(ring->className, "Ring");
    EXPECT_EQ(ring->cost, 10);
}

TEST_F(CatalogueFaultsTest, CreatureNumbersOutsideTheirRangesKeepTheirDefaults) {
    struct Case {
        const char* fields;
        const char* logged;
        // A pointer to member lets one table cover leadership, cost and level; it is read below as
        // kind->*c.field.
        std::int32_t CreatureMetadata::*field;
        std::int32_t expected;
    };
    // 100001 and 16 are the first values above their limits. 2147483647 still fits 32 bits and
    // fails on the range, while 99999999999 does not fit and gets a message of its own. All rows
    // expect 1, the default of these three fields.
    for (const Case& c : {
             Case{R"(, "leadership": -148)", "/leadership: -148 is outside 0 to 100000", &CreatureMetadata::leadership,
                  1},
             Case{R"(, "leadership": 100001)", "/leadership: 100001 is outside 0 to 100000",
                  &CreatureMetadata::leadership, 1},
             Case{R"(, "leadership": 2147483647)", "/leadership: 2147483647 is outside", &CreatureMetadata::leadership,
                  1},
             Case{R"(, "leadership": 99999999999)", "/leadership: 99999999999 does not fit a 32-bit whole number",
                  &CreatureMetadata::leadership, 1},
             Case{R"(, "leadership": "many")", "/leadership: expected a whole number, found \"many\"",
                  &CreatureMetadata::leadership, 1},
             Case{R"(, "cost": -1)", "/cost: -1 is outside 0 to 1000000", &CreatureMetadata::cost, 1},
             Case{R"(, "level": 16)", "/level: 16 is outside 1 to 15", &CreatureMetadata::level, 1},
         }) {
        // Without the unload, Find would return the previous row's Kind, and without clearing the
        // log an earlier row's line could satisfy this one.
        Kestrava::Testing::UnloadCatalogues();
        logged.clear();
        engine::Resources::Override("Creatures/Kind", Metadata(c.fields));
        const CreatureMetadata* kind = CreatureMetadata::Find("Kind");
        ASSERT_NE(kind, nullptr) << c.fields;
        EXPECT_EQ(kind->*c.field, c.expected) << c.fields;
        EXPECT_TRUE(Logged(std::string("Creatures/Kind: /components/1/") + c.logged) || Logged(c.logged)) << c.fields;
    }
    // Floats and the base numbers of the Creature component.
    engine::Resources::Override("Creatures/Kind", R"({"name": "Kind", "components": [
        {"type": "CreatureMetadata", "className": "Kind", "coolness": 1e38},
        {"type": "Creature", "visualHeight": -4, "attributes": {"maxHitPoints": -5, "initiative": -1, "speed": -3,
         "physicalDefense": 1000000, "magicalDefense": -1001, "damageFactor": 1e38, "defenseFactor": -1}}]})");
    // The catalogue still holds the last row's Kind, so it has to be dropped before the new
    // template is read.
    Kestrava::Testing::UnloadCatalogues();
    logged.clear();
    const CreatureMetadata* kind = CreatureMetadata::Find("Kind");
    ASSERT_NE(kind, nullptr);
    // 1e38 fits a float, so it is the range and not an overflow that brings back the default of 1.
    EXPECT_FLOAT_EQ(kind->coolness, 1.0f);
    EXPECT_FLOAT_EQ(kind->visualHeight, 100.0f);
    // The default of 0 lies below the accepted range of 1 to 1000000. The range applies to values
    // that are read, not to the default that replaces a refused one.
    EXPECT_EQ(kind->attributes.maxHitPoints, 0);
    EXPECT_EQ(kind->attributes.initiative, 0);
    EXPECT_EQ(kind->attributes.speed, 0);
    EXPECT_EQ(kind->attributes.physicalDefense, 0);
    EXPECT_EQ(kind->attributes.magicalDefense, 0);
    EXPECT_FLOAT_EQ(kind->attributes.damageFactor, 1.0f);
    EXPECT_FLOAT_EQ(kind->attributes.defenseFactor, 1.0f);
    // For the two 1e38 values only the path is matched, which keeps the check independent of how
    // such a number is printed.
    for (const char* field :
         {"/coolness: ", "/visualHeight: -4.0 is outside 0.0 to 10000.0",
          "/attributes/maxHitPoints: -5 is outside 1 to 1000000", "/attributes/speed: -3 is outside 0 to 100",
          "/attributes/damageFactor: ", "/attributes/physicalDefense: 1000000 is outside -1000 to 1000"})
        EXPECT_TRUE(Logged(field)) << field;
}

TEST_F(CatalogueFaultsTest, ItemNumbersOutsideTheirRangesAreRefused) {
    // Besides three bad fields, four bonuses are written: one with too large a value, one with an
    // unknown attribute, a good one, and one whose attribute is text.
    engine::Resources::Override("Tome 1/Items/Ring", R"({"name": "Ring", "components": [{"type": "Item", "cost": -900,
        "slot": 44, "minLevel": 5000, "attributeBonuses": [{"attribute": 0, "value": 2147483647}, {"attribute": 9, "value": 3},
        {"attribute": 1, "value": 2}, {"attribute": "attack", "value": 1}]}]})");
    const Item* ring = Item::Find("Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->cost, 0);
    // A slot number without a meaning falls back to Helmet, the field's default, and the item
    // itself is still loaded.
    EXPECT_EQ(ring->slot, PlayerItemSlot::Helmet);
    EXPECT_EQ(ring->minLevel, 0);
    // The bonus of too much keeps its 0, the one of no attribute is left out; the one named by text reads as
    // leadership, its default.
    ASSERT_EQ(ring->attributeBonuses.size(), 3u);
    EXPECT_EQ(ring->attributeBonuses[0].value, 0);
    // The second written bonus is dropped, so the later ones move up: written positions 0, 2 and 3
    // become 0, 1 and 2.
    EXPECT_EQ(ring->attributeBonuses[1].attribute, PlayerAttribute::Attack);
    EXPECT_EQ(ring->attributeBonuses[1].value, 2);
    EXPECT_EQ(ring->attributeBonuses[2].attribute, PlayerAttribute::Leadership);
    // The logged paths count positions as written in the file, so the bonus reported at position 3
    // is the one found at index 2 above.
    for (const char* line :
         {"/cost: -900 is outside 0 to 1000000000", "/slot: 44 names no item slot",
          "/minLevel: 5000 is outside 0 to 1000", "/attributeBonuses/0/value: 2147483647 is outside",
          "/attributeBonuses: 9 names no attribute", "/attributeBonuses/3/attribute: expected a whole number"})
        EXPECT_TRUE(Logged(line)) << line;
}

}  // namespace
