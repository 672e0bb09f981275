// The creature and item catalogues over templates served from memory: what an entry reads from its template,
// how look-ups treat empty, unknown and unsafe names, and the numbers and flags of creature attributes.
#include <gtest/gtest.h>

#include "model/catalogue/book_resources.h"
#include "model/catalogue/creature_attributes.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/data/tables.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"

namespace {

using namespace Kestrava::GameData;

// The tests write small templates into memory, look them up by name, and compare the entry's
// fields with the JSON. Loading happens on the first look-up, so overrides come first and the
// static catalogues are emptied before and after each test. Items and spells are searched in the
// current book's folder, creatures in one folder that is not tied to a book. The attribute tests
// at the end of the creature part need no engine and use plain values.
class CatalogueTest : public enginetest::EngineTest {
protected:
    // The root is moved to a folder that does not exist, so that real content cannot mix with the
    // templates a test serves; counts such as All().size() depend on this.
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot("/nonexistent/kestrava-catalogue-test");
        Kestrava::Testing::UnloadCatalogues();
    }
    // Unloading also makes the first book's folder current again, which matters after a test that
    // switched to "Tome 2/".
    void TearDown() override {
        Kestrava::Testing::UnloadCatalogues();
        engine::Resources::SetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    // The name is used both as the file name and as the template's name, so the two agree. The
    // components are pasted in as they are: one JSON object, or several separated by commas.
    static void Creature(const std::string& name, const std::string& components) {
        engine::Resources::Override("Creatures/" + name,
                                    R"({"name": ")" + name + R"(", "components": [)" + components + "]}");
    }

private:
    std::string previousRoot_;
};

TEST_F(CatalogueTest, AnEntryReadsItsMetadataAndTheCreaturesBaseNumbers) {
    Creature("Troll",
             R"({"type": "CreatureMetadata", "className": "Troll", "leadership": 30, "level": 3, "coolness": 1.25,
                          "isBoss": true, "iconSprite": "troll_icon"},
                         {"type": "Creature", "visualHeight": 90, "isShooter": true,
                          "attributes": {"maxHitPoints": 40, "speed": 2, "physicalDefense": 4, "custom": {"silence": 1}}})");
    Creature("Imp", R"({"type": "CreatureMetadata", "className": "Imp"})");
    const CreatureMetadata* troll = CreatureMetadata::Find("Troll");
    ASSERT_NE(troll, nullptr);
    EXPECT_EQ(troll->className, "Troll");
    EXPECT_EQ(troll->leadership, 30);
    EXPECT_EQ(troll->level, 3);
    EXPECT_FLOAT_EQ(troll->coolness, 1.25f);
    EXPECT_TRUE(troll->isBoss);
    EXPECT_EQ(troll->templatePath, "Creatures/Troll");
    // This number and the attributes below come from the second component, Creature, and end up in
    // the same entry as the fields of CreatureMetadata.
    EXPECT_FLOAT_EQ(troll->visualHeight, 90);
    EXPECT_TRUE(troll->isShooter);
    EXPECT_EQ(troll->attributes.maxHitPoints, 40);
    EXPECT_FLOAT_EQ(troll->attributes.damageFactor, 1.0f);  // not written: the default
    EXPECT_TRUE(troll->attributes.IsSet(CreatureAttributes::Silence));

    // A template without a Creature component keeps the defaults of the Part's fields.
    const CreatureMetadata* imp = CreatureMetadata::Find("Imp");
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->leadership, 1);
    EXPECT_EQ(imp->cost, 1);
    EXPECT_FLOAT_EQ(imp->visualHeight, 100);
    // Both templates are in the catalogue, so a missing Creature component does not keep a kind
    // out.
    EXPECT_EQ(CreatureMetadata::All().size(), 2u);
}

TEST_F(CatalogueTest, LookUpsMatchTheTemplateNameExactlyAndRefuseUnsafeNames) {
    Creature("Troll", R"({"type": "CreatureMetadata", "className": "Troll"})");
    Creature("Rock", R"({"type": "Obstacle"})");
    EXPECT_EQ(CreatureMetadata::Find(""), nullptr);
    // Names are compared with their case, so "troll" does not find "Troll".
    EXPECT_EQ(CreatureMetadata::Find("troll"), nullptr);
    EXPECT_EQ(CreatureMetadata::Find("Dragon"), nullptr);
    // The file exists and parses, but it has no CreatureMetadata component, so it gives a logged
    // line and no entry.
    EXPECT_EQ(CreatureMetadata::Find("Rock"), nullptr);
    EXPECT_TRUE(Logged("pallete has null: Creatures/Rock"));
    // Any path separator is refused, forward or backward, even in "Creatures/Troll", which names
    // an existing template. A bare ".." is refused too.
    for (const char* unsafe : {"../Creatures/Troll", "Creatures/Troll", "..\\Troll", "/Troll", ".."}) {
        logged.clear();
        EXPECT_EQ(CreatureMetadata::Find(unsafe), nullptr) << unsafe;
        EXPECT_TRUE(Logged("warning: refused creature kind name")) << unsafe;
    }
    // The plain name still works, so the nulls above came from the form of the names and not from
    // absent content.
    EXPECT_NE(CreatureMetadata::Find("Troll"), nullptr);
}

TEST_F(CatalogueTest, MaxCreaturesDividesTheHerosLeadership) {
    CreatureMetadata kind;
    kind.leadership = 30;
    // The division is cut to whole creatures: 250 / 30 gives 8, and 29 / 30 gives 0.
    EXPECT_EQ(kind.MaxCreaturesFor(250), 8);
    EXPECT_EQ(kind.MaxCreaturesFor(29), 0);
    // A leadership of zero or less returns 0 instead of being used as a divisor.
    kind.leadership = 0;
    EXPECT_EQ(kind.MaxCreaturesFor(250), 0);
    kind.leadership = -5;
    EXPECT_EQ(kind.MaxCreaturesFor(250), 0);
    EXPECT_EQ(kind.maxCreatures(), 0);  // no hero
}

TEST_F(CatalogueTest, DungeonAveragePowerSkipsKindsItCannotDivideBy) {
    Creature("Imp", R"({"type": "CreatureMetadata", "className": "Imp", "leadership": 10, "coolness": 2.0})");
    Creature("Troll", R"({"type": "CreatureMetadata", "className": "Troll", "leadership": 0})");
    DungeonLevelInfo level;
    // 15 is not a multiple of the Imp's 10, which shows that the division is between whole
    // numbers: 15 / 10 counts as 1, so the Imp gives 2 x (3 + 1) x 0.5 x 10 = 40. With 1.5 it
    // would be 45.
    level.MinLeadership = 15;
    level.MaxLeadership = 30;
    // Troll and Ghost add 0, but Ghost's group still counts in the divisor, so the average is 40 /
    // 2 = 20.
    level.Units = {{"Imp", "Troll"}, {"Ghost"}};
    // Imp: 2 x (30 / 10 + 15 / 10) x 0.5 x 10 = 40, over two groups.
    EXPECT_FLOAT_EQ(level.CalculateAveragePower(), 20.0f);
    EXPECT_TRUE(Logged("Dungeon level: Troll has no leadership, counted as 0"));
    EXPECT_TRUE(Logged("Dungeon level: Ghost is not a creature kind, counted as 0"));
    // With no groups there is nothing to divide by, so the result is 0 and a line is logged.
    level.Units.clear();
    EXPECT_EQ(level.CalculateAveragePower(), 0.0f);
    EXPECT_TRUE(Logged("Dungeon level without unit groups"));
}

TEST(CreatureAttributesTest, EffectiveSpeedAndFlags) {
    struct Case {
        std::int32_t speed;
        const char* custom;
        std::int32_t effective;
    };
    // Speeds below 1 are raised to 1, so a creature that may move always can. A set cantMove or
    // skipTurn gives 0 instead; 0 and false leave a flag unset, and silence has no effect on
    // speed.
    for (const Case c : {Case{0, "{}", 1}, Case{-3, "{}", 1}, Case{4, "{}", 4}, Case{4, R"({"cantMove": 1})", 0},
                         Case{4, R"({"skipTurn": true})", 0}, Case{4, R"({"skipTurn": 0})", 4},
                         Case{4, R"({"cantMove": false, "silence": 2})", 4}}) {
        CreatureAttributes a;
        a.speed = c.speed;
        a.custom = nlohmann::json::parse(c.custom);
        EXPECT_EQ(a.effectiveSpeed(), c.effective) << c.speed << " " << c.custom;
    }
    CreatureAttributes a;
    a.Raise(CreatureAttributes::CantRetaliate);
    a.Raise(CreatureAttributes::CantRetaliate);
    // A flag is a counter: raising it twice stores 2, and any count above zero reads as set.
    EXPECT_EQ(a.custom["cantRetaliate"], 2);
    EXPECT_TRUE(a.IsSet(CreatureAttributes::CantRetaliate));
    EXPECT_FALSE(a.IsSet(CreatureAttributes::AlwaysRetaliate));
}

TEST(CreatureAttributesTest, AssignCopiesTheNumbersAndReplacesTheFlags) {
    CreatureAttributes source;
    source.maxHitPoints = 12;
    source.initiative = 9;
    source.speed = 3;
    source.physicalDefense = 2;
    source.magicalDefense = 1;
    source.damageFactor = 1.5f;
    source.defenseFactor = 0.5f;
    source.custom = {{"silence", 1}};
    CreatureAttributes target;
    // The target starts with a flag the source lacks. The equality below holds only if Assign
    // replaces the flags as a whole and does not merge them.
    target.custom = {{"skipTurn", 1}};
    target.Assign(source);
    EXPECT_EQ(target, source);
    target.Raise(CreatureAttributes::Silence);  // the copy is its own
    // Raising the target's flag leaves the source at 1, so the two do not share one JSON value.
    EXPECT_EQ(source.custom["silence"], 1);
}

TEST_F(CatalogueTest, ItemsAreReadFromTheCurrentBooksFolder) {
    // The three bonuses are positive, negative and zero, one for each way a value can be written
    // on its icon.
    engine::Resources::Override("Tome 1/Items/Ring", R"({"name": "Ring", "components": [{"type": "Item", "cost": 250,
        "slot": 2, "attributeBonuses": [{"attribute": 0, "value": 30}, {"attribute": 3, "value": -2}, {"attribute": 1, "value": 0}],
        "isTopClass": true, "stateTag": "Shiny", "minLevel": 4}]})");
    engine::Resources::Override("Tome 1/Items/Rock", R"({"name": "Rock", "components": []})");
    const Item* ring = Item::Find("Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->className, "Ring");
    EXPECT_EQ(ring->cost, 250);
    EXPECT_EQ(ring->slot, PlayerItemSlot::Belt);
    EXPECT_TRUE(ring->isTopClass);
    EXPECT_EQ(ring->stateTag, "Shiny");
    EXPECT_EQ(ring->minLevel, 4);
    EXPECT_EQ(ring->titleKey(), "Items.Ring.Title");
    EXPECT_EQ(Item::Find("Ring"), ring);  // read once

    std::vector<ItemAttributeIcon> icons;
    ring->FillAttributeIcons(icons);
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0].icon, "icon_leadership");
    // A plus sign is added only to positive values: 30 becomes "+30", -2 keeps its own sign, and 0
    // stands alone.
    EXPECT_EQ(icons[0].value, "+30");
    EXPECT_EQ(icons[0].extraOffset, 35);
    EXPECT_EQ(icons[1].value, "-2");
    EXPECT_EQ(icons[1].extraOffset, 0);
    EXPECT_EQ(icons[2].value, "0");

    EXPECT_EQ(Item::Find(""), nullptr);
    EXPECT_EQ(Item::Find("Crown"), nullptr);
    EXPECT_EQ(Item::Find("Rock"), nullptr);
    EXPECT_TRUE(Logged("item template Tome 1/Items/Rock has no Item component"));
    // The failed look-ups leave no empty entries behind, so Ring is the only item.
    EXPECT_EQ(Item::All().size(), 1u);

    BookResources::SetPath("Tome 2/");
    // Ring was loaded from the first book, yet it is not found after the switch: a look-up answers
    // for the current folder and not from what was read before.
    EXPECT_EQ(Item::Find("Ring"), nullptr);
}

TEST_F(CatalogueTest, ItemAndSpellNamesThatLeaveTheirFolderAreRefusedBeforeAnyLookUp) {
    // The wolf carries an Item component on purpose. From "Tome 1/Items/" the first unsafe name
    // leads exactly here, so following it would give a usable item and not null.
    engine::Resources::Override("Creatures/Wolf", R"({"name": "Wolf", "components": [{"type": "Item"}]})");
    engine::Resources::Override("Tome 1/Spells/FireRain", R"({"name": "FireRain", "components": []})");
    for (const char* unsafe : {"../../Creatures/Wolf", "..\\..\\Creatures\\Wolf", "/etc/passwd", "Sub/Item"}) {
        logged.clear();
        EXPECT_EQ(Item::Find(unsafe), nullptr) << unsafe;
        EXPECT_TRUE(Logged("warning: refused item name")) << unsafe;
        EXPECT_EQ(SpellTemplate::Find(unsafe), nullptr) << unsafe;
        EXPECT_TRUE(Logged("warning: refused spell name")) << unsafe;
    }
    const SpellTemplate* spell = SpellTemplate::Find("FireRain");
    // A spell template with no components is accepted, unlike an item, which needs its Item
    // component.
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(spell->className, "FireRain");
    EXPECT_EQ(spell->templatePath, "Tome 1/Spells/FireRain");
    EXPECT_EQ(SpellTemplate::Find("Blizzard"), nullptr);
}

}  // namespace
