// Finding a hero spell by name: the book's spell folder only, one switched-off copy per spell kept across
// scene loads, and none for an empty, unsafe or unknown name or a template without a spell.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "model/creatures/spell.h"
#include "tests/model/actions/action_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"

namespace {

// Serves spell templates from memory through resource overrides and checks what Spell::Find gives
// for them. SetUp registers FoundSpell, which adds to a static counter each time one of its
// instances wakes, and sets that counter back to zero because the tests share it. One test
// compares the pointers of repeated lookups, with a scene load in between; the other goes through
// names that must give null and counts the log messages some of them leave.
class FoundSpell final : public Kestrava::Spell {
public:
    void Awake() override {
        Spell::Awake();
        ++woken;
    }
    static inline int woken = 0;
};

class SpellFindTest : public actiontest::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        engine::ComponentRegistry::Register<FoundSpell>("FoundSpell");
        FoundSpell::woken = 0;
        engine::Resources::Override("Tome 1/Spells/Volley", R"({"name": "Volley", "components": [
            {"type": "FoundSpell", "className": "Volley", "rageCost": 3}]})");
        engine::Resources::Override("Tome 1/Spells/Empty", R"({"name": "Empty", "components": []})");
        // Holds a spell but lies outside the spell folder, so a name that climbed out to it would
        // find one. The null expected for "../../Creatures/Stray" therefore can't be put down to a
        // template without a spell.
        engine::Resources::Override("Creatures/Stray", R"({"name": "Stray", "components": [{"type": "FoundSpell"}]})");
    }
    void TearDown() override {
        ActionTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
    }
};

TEST_F(SpellFindTest, ASpellOfTheBooksFolderIsFoundAsOneSwitchedOffCopy) {
    Kestrava::Spell* volley = Kestrava::Spell::Find("Volley");
    ASSERT_NE(volley, nullptr);
    EXPECT_EQ(volley->className, "Volley");
    EXPECT_EQ(volley->GetRageCost(), 3);
    EXPECT_EQ(volley->titleKey(), "Spells.Volley.Title");
    EXPECT_FALSE(volley->object()->activeInHierarchy());
    EXPECT_EQ(FoundSpell::woken, 0) << "nothing of a found spell wakes";
    EXPECT_EQ(Kestrava::Spell::Find("Volley"), volley) << "found once";
    engine_->builder().LoadSceneNow("elsewhere", nlohmann::json::parse(R"({"objects": []})"));
    Frames(1);
    EXPECT_EQ(Kestrava::Spell::Find("Volley"), volley) << "kept across scene loads";
}

TEST_F(SpellFindTest, NoSpellForAnEmptyUnsafeOrUnknownNameOrATemplateWithoutOne) {
    EXPECT_EQ(Kestrava::Spell::Find(""), nullptr);
    EXPECT_EQ(Kestrava::Spell::Find("Blizzard"), nullptr);
    for (const char* unsafe : {"../../Creatures/Stray", "/Creatures/Stray", "Sub/Volley"}) {
        // Cleared for each name, so that the count of one belongs to this name alone.
        logged.clear();
        EXPECT_EQ(Kestrava::Spell::Find(unsafe), nullptr) << unsafe;
        EXPECT_EQ(CountLogged("warning: refused spell name"), 1) << unsafe;
    }
    logged.clear();
    EXPECT_EQ(Kestrava::Spell::Find("Empty"), nullptr);
    EXPECT_EQ(CountLogged("error: the spell template Tome 1/Spells/Empty holds no spell"), 1);
}

}  // namespace
