// The first campaign's creature and item templates: every file loads into its catalogue under its own
// name, its numbers make sense, the animations its creature plays exist in its sprite's bundle, and its
// texts exist in both languages.
#include <set>

#include "engine/core/resources.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/tome1/tome1_tables.h"
#include "render/sprites/sprite_bundle.h"
#include "tests/content/content_fixture.h"

namespace {

using contenttest::json;
namespace fs = std::filesystem;
using Kestrava::GameData::CreatureMetadata;
using Kestrava::GameData::Item;
namespace Tome1 = Kestrava::Tome1::GameData;

// Both catalogues are static and outlive a test, so the fixture empties them on each side of every
// test. The size checks below depend on this, as they compare a whole catalogue with the files on
// disk.
class CatalogueContentTest : public contenttest::ContentTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the catalogues are emptied while
        // it is still in place.
        ContentTest::SetUp();
        CreatureMetadata::UnloadCatalogue();
        Item::UnloadCatalogue();
    }
    void TearDown() override {
        CreatureMetadata::UnloadCatalogue();
        Item::UnloadCatalogue();
        ContentTest::TearDown();
    }

    // Why a text id is missing from a locale's file, if it is.
    static std::vector<std::string> MissingTexts(const std::string& file, const std::string& name,
                                                 const std::vector<std::string>& keys) {
        // Returns one line for each missing text, such as "ru: Creatures.Wolf.Title", and an empty
        // list when nothing is missing. Callers turn each line into its own failure.
        std::vector<std::string> missing;
        for (const char* code : {"en", "ru"}) {
            // A locale file that does not load is not reported as such: every key asked for is
            // listed as missing instead.
            auto texts = engine::Resources::LoadJson("Localization/" + std::string(code) + "/" + file);
            for (const std::string& key : keys) {
                // The order of these tests matters. Each contains comes before the [] that uses
                // the same key, because [] must not be given an absent one. A value that is not a
                // string, or is an empty one, counts as missing.
                const bool present = texts && texts->contains(name) && (*texts)[name].contains(key) &&
                                     (*texts)[name][key].is_string() && !(*texts)[name][key].get<std::string>().empty();
                if (!present) missing.push_back(std::string(code) + ": " + file + "." + name + "." + key);
            }
        }
        return missing;
    }

    // Drops the folder and the extension, so "Creatures/Wolf.json" gives "Wolf", the name the
    // catalogue is expected to use.
    static std::string StemOf(const fs::path& file) { return file.stem().string(); }
};

TEST_F(CatalogueContentTest, EveryCreatureTemplateLoadsUnderItsOwnName) {
    const auto files = contenttest::JsonFiles("Creatures");
    // An empty folder would otherwise pass, as the loop would have nothing to check.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const std::string path = contenttest::ResourcePath(file);
        auto description = engine::Resources::LoadJson(path);
        ASSERT_TRUE(description) << path;
        auto entry = CreatureMetadata::FromTemplate(*description, path);
        ASSERT_TRUE(entry) << path;
        // The file's stem, the entry's name and its className must all agree. The catalogue is
        // searched by name and the texts are looked up by className, so renaming a template means
        // renaming its entries in both locale files too.
        EXPECT_EQ(entry->name, StemOf(file)) << path;
        EXPECT_EQ(entry->className, entry->name) << path;
        EXPECT_GT(entry->leadership, 0) << path;
        EXPECT_GT(entry->cost, 0) << path;
        // Levels run from 1 to StoryMaxStars, both ends allowed.
        EXPECT_GE(entry->level, 1) << path;
        EXPECT_LE(entry->level, Kestrava::GameData::Tables::StoryMaxStars) << path;
        EXPECT_GT(entry->coolness, 0.0f) << path;
        EXPECT_GT(entry->attributes.maxHitPoints, 0) << path;
        EXPECT_GT(entry->attributes.initiative, 0) << path;
        EXPECT_GT(entry->attributes.speed, 0) << path;
        EXPECT_GT(entry->visualHeight, 0.0f) << path;
        // Looking the name up must lead back to this very file, which catches another template
        // answering to the same name.
        EXPECT_EQ(CreatureMetadata::Find(entry->name)->templatePath, path);
        for (const std::string& m : MissingTexts("Creatures", entry->className, {"Title", "Description", "Special"}))
            ADD_FAILURE() << m;
    }
    // The catalogue was empty when the test began, so one entry is expected for each file. Fewer
    // would mean that two files ended up sharing an entry.
    EXPECT_EQ(CreatureMetadata::All().size(), files.size());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The test loads nothing itself and SetUp has emptied the catalogue, so this also shows that Find
// brings a kind in on demand.
TEST_F(CatalogueContentTest, TheKindsTheCampaignNamesExist) {
    for (const char* name : {"Peasant", "Archer", "Scout", "Healer", "Footman", "Knight", "Wolf", "WulfLeader",
                             "Bandit", "ArcherBandit", "Peon", "Orc"})
        EXPECT_NE(CreatureMetadata::Find(name), nullptr) << name;
}

// Works on the raw template instead of the catalogue entry, since the animation names and the
// sprite's bundle are read from its components and children.
TEST_F(CatalogueContentTest, EveryCreaturePlaysAnimationsItsSpriteHas) {
    for (const fs::path& file : contenttest::JsonFiles("Creatures")) {
        const std::string path = contenttest::ResourcePath(file);
        auto description = engine::Resources::LoadJson(path);
        ASSERT_TRUE(description) << path;
        // Points into description, so it is valid only within this pass of the loop.
        const json* creature = nullptr;
        for (const json& c : (*description)["components"])
            if (c.value("type", std::string()) == "Creature") creature = &c;
        ASSERT_NE(creature, nullptr) << path;
        // The sprite is a child named by the creature's "sprite" reference ("<Kind>/<Child>").
        const std::string ref = (*creature)["sprite"].value("ref", std::string());
        // For "Wolf/Body" the slash is at 4, so the name starts at 5 and is "Body". With no slash,
        // find gives npos, adding 1 wraps to 0, and the whole reference is used.
        const std::string child = ref.substr(ref.find('/') + 1);
        // Stays empty if no direct child has that name, or if the child has no VoSprite or names
        // no bundle. The one assert after the loop covers all of these.
        std::string bundlePath;
        for (const json& c : description->value("children", json::array()))
            if (c.value("name", std::string()) == child)
                for (const json& component : c["components"])
                    if (component.value("type", std::string()) == "VoSprite")
                        bundlePath = component.value("spriteBundle", std::string());
        ASSERT_FALSE(bundlePath.empty()) << path << ": no VoSprite at " << ref;
        auto bundle = VoTech::VoSpriteBundle::LoadPath(bundlePath);
        ASSERT_TRUE(bundle) << bundlePath;
        std::vector<std::string> names;
        // Each of these fields may be left out: an absent or empty one is skipped here, and only
        // the total is checked below.
        for (const char* field :
             {"idleAnimation", "moveAnimation", "damagedAnimation", "deathAnimation", "rareAnimation"})
            if (const std::string name = creature->value(field, std::string()); !name.empty()) names.push_back(name);
        for (const json& property : creature->value("spriteAnimationProperties", json::array()))
            names.push_back(property.value("name", std::string()));
        // The four may come from the fields and the properties together. Idle, move, damaged and
        // death are enough without a rare animation, but a template naming only three fails even
        // if its bundle has them all.
        EXPECT_GE(names.size(), 4u) << path;
        for (const std::string& name : names) EXPECT_TRUE(bundle->FindAnimation(name)) << path << ": " << name;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CatalogueContentTest, EveryItemTemplateLoadsIntoTheFirstCampaignsCatalogue) {
    const auto files = contenttest::JsonFiles("Tome 1/Items");
    ASSERT_FALSE(files.empty());
    const auto& slots = Tome1::Tables::ItemSlots();
    const auto& attributes = Tome1::Tables::AvailableAttributes();
    // Collects the distinct slots over the whole loop, for the comparison at the end.
    std::set<Kestrava::GameData::PlayerItemSlot> slotsUsed;
    for (const fs::path& file : files) {
        // Nothing is preloaded here either, so each item has to be found from its file's stem
        // alone.
        const Item* item = Item::Find(StemOf(file));
        ASSERT_NE(item, nullptr) << file;
        EXPECT_EQ(item->className, StemOf(file));
        // Every item has its price, but the first shop's gift, which costs nothing.
        if (item->className == "HelmStrawHat") EXPECT_EQ(item->cost, 0);
        else EXPECT_GT(item->cost, 0) << item->className;
        // The slot must be one the first campaign's hero has. The slot count after the loop relies
        // on this check.
        EXPECT_NE(std::find(slots.begin(), slots.end(), item->slot), slots.end()) << item->className;
        slotsUsed.insert(item->slot);
        // An item without bonuses passes. One that has them may only raise attributes the first
        // campaign offers.
        for (const auto& bonus : item->attributeBonuses)
            EXPECT_NE(std::find(attributes.begin(), attributes.end(), bonus.attribute), attributes.end())
                << item->className;
        for (const std::string& m : MissingTexts("Items", item->className, {"Title", "Description"}))
            ADD_FAILURE() << m;
        // The creature item effects name creature kinds of the catalogue.
        const auto description = engine::Resources::LoadJson(item->templatePath);
        // The template is read again as JSON because creatureType is looked for on its components,
        // whatever their type.
        ASSERT_TRUE(description) << item->templatePath;
        for (const json& component : description->value("components", json::array())) {
            // Components without the key have nothing to do with creatures and are passed over.
            // Where the key is present, its kind must be in the creature catalogue, which SetUp
            // emptied as well.
            if (!component.contains("creatureType")) continue;
            EXPECT_NE(Kestrava::GameData::CreatureMetadata::Find(component.value("creatureType", std::string())),
                      nullptr)
                << item->className << ": " << component.dump();
        }
    }
    // Comparing sizes is enough because every collected slot was checked against slots above. Five
    // helms add one slot between them, so the sizes match only when no slot is left without an
    // item.
    EXPECT_EQ(slotsUsed.size(), slots.size()) << "every slot of the hero has an item";
    // Finding the items one by one must leave exactly one catalogue entry for each file.
    EXPECT_EQ(Item::All().size(), files.size());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
