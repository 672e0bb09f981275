// The first campaign's hero spells: every template under the book's spell folder is found by its name and
// makes a spell with a cost, an animation and its texts in both languages; what it hands out is there, a
// mass spell takes a side and only kinds the catalogue knows, and its per-target animation is a stored
// template.
#include <set>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/platform/prefs.h"
#include "model/actions/actions.h"
#include "model/animation/animation_base.h"
#include "model/catalogue/book_resources.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/spell_template.h"
#include "model/creatures/creatures.h"
#include "tests/content/content_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kestrava::GameData::CreatureMetadata;
using Kestrava::GameData::SpellTemplate;

// Each test runs with its own engine and audio, and unloads the two catalogues before and after
// itself, so a template looked up in one test does not carry over to the next. The two functions
// below return lists of complaints instead of asserting, so one run can show everything wrong with
// a spell.
class SpellContentTest : public contenttest::ContentTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: the Audio made below takes *engine_, which this class
        // does not create itself.
        ContentTest::SetUp();
        engine::Prefs::Install(nullptr);
        audio_ = std::make_unique<engine::Audio>(*engine_, std::make_unique<engine::SilentAudioDevice>());
        Kestrava::RegisterCreatureComponents();
        SpellTemplate::UnloadCatalogue();
        CreatureMetadata::UnloadCatalogue();
    }
    void TearDown() override {
        SpellTemplate::UnloadCatalogue();
        CreatureMetadata::UnloadCatalogue();
        // The engine goes first, so whatever is torn down with it still finds audio_ alive. After
        // this line audio_ must not be used to reach the engine it was built on.
        engine_.reset();
        audio_.reset();
        engine::Prefs::Install(nullptr);
        ContentTest::TearDown();
    }
    // Returns one entry for each text that is absent, not a string or empty; an empty result means
    // all four are there. A spell Foo that only the Russian file lacks gives "ru:
    // Spells.Foo.Title" and "ru: Spells.Foo.Description".
    static std::vector<std::string> MissingTexts(const std::string& name) {
        std::vector<std::string> missing;
        for (const char* code : {"en", "ru"}) {
            auto texts = engine::Resources::LoadJson("Localization/" + std::string(code) + "/Spells");
            for (const char* key : {"Title", "Description"}) {
                // Each test guards the next: the file must have loaded before it is asked, the key
                // must be there before it is indexed, and get<std::string>() throws on a value
                // that is not a string. A file that does not load therefore counts as both of its
                // texts missing.
                const bool present = texts && texts->contains(name) && (*texts)[name].contains(key) &&
                                     (*texts)[name][key].is_string() && !(*texts)[name][key].get<std::string>().empty();
                if (!present) missing.push_back(std::string(code) + ": Spells." + name + "." + key);
            }
        }
        return missing;
    }

    std::unique_ptr<engine::Audio> audio_;
};

// What a spell must have to do anything when cast.
std::vector<std::string> WhatSpellLacks(Kestrava::Spell* spell) {
    std::vector<std::string> lacks;
    if (spell->GetTargetType() == Kestrava::ActionTargetType::None) lacks.push_back("has no target type");
    // The casts are tried in turn and the first that fits decides which rules apply. A spell that
    // fits none of the three ends in the last branch and is reported for that alone.
    if (auto* buff = dynamic_cast<Kestrava::BuffSpell*>(spell)) {
        if (buff->effects.empty()) lacks.push_back("hands out nothing");
        for (const auto& builder : buff->effects)
            if (!builder) lacks.push_back("names an effect that is not there");
    } else if (auto* arrow = dynamic_cast<Kestrava::FireArrowSpell*>(spell)) {
        if (arrow->maxDamageFactor <= 0) lacks.push_back("burns nothing");
    } else if (auto* mass = dynamic_cast<Kestrava::MultiTargetSpell*>(spell)) {
        // A mass spell may work through effects or through damage alone, so it is at fault only
        // when it has no effect and its greatest damage is 0 or less. FireRainSpell is let off
        // this rule.
        if (mass->effects.empty() && mass->damage.maxValue <= 0 && !dynamic_cast<Kestrava::FireRainSpell*>(spell))
            lacks.push_back("hands out nothing");
        for (const Kestrava::ActionEffect& e : mass->effects)
            if (!e.effect) lacks.push_back("names an effect that is not there");
        if (Kestrava::AnimationBase* perTarget = mass->perTargetAnimation.get()) {
            // Being active in the hierarchy is the sign of an object that is part of the running
            // scene; a stored template is expected to be inactive.
            if (perTarget->object()->activeInHierarchy()) lacks.push_back("plays a live object over each target");
            if (mass->perTargetAnimationTrigger.empty())
                lacks.push_back("has a per-target animation without its trigger");
        }
        // The choice is read through the two concrete types. A MultiTargetSpell that is neither
        // keeps the default-constructed choice, and the checks below then judge that default.
        Kestrava::MassTargetChoice choice;
        if (auto* all = dynamic_cast<Kestrava::AllTargetSpell*>(spell)) choice = all->choice();
        if (auto* some = dynamic_cast<Kestrava::RandomTargetSpell*>(spell)) {
            choice = some->choice();
            if (some->maxTargets <= 0) lacks.push_back("takes no stack");
        }
        if (choice.targetSide == Kestrava::ActionTargetSide::None) lacks.push_back("takes no side");
        // An unset list is accepted as it is; when there is one, each name in it must be found in
        // the creature catalogue.
        if (choice.targetTypes)
            for (const std::string& name : *choice.targetTypes)
                if (!CreatureMetadata::Find(name)) lacks.push_back("names the unknown kind " + name);
    } else {
        lacks.push_back("is of no kind the battle casts");
    }
    return lacks;
}

// The file name without its extension is the one key that everything else must agree with: the
// template lookup, the className of both template and spell, and the entry in the text files.
TEST_F(SpellContentTest, EverySpellOfTheBookIsCastableWithItsTexts) {
    const std::vector<fs::path> files = contenttest::JsonFiles(Kestrava::GameData::BookResources::path() + "Spells");
    ASSERT_GE(files.size(), 6u);
    std::set<std::string> kinds;
    engine::Object* side = engine::Object::Create("Side");
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        SCOPED_TRACE(name);
        const SpellTemplate* known = SpellTemplate::Find(name);
        // The template and the spell are dereferenced right after their checks, so a null one ends
        // the whole test. The other checks in the loop only record a failure and let the remaining
        // files be examined.
        ASSERT_NE(known, nullptr);
        EXPECT_EQ(known->className, name) << "the save names a spell by its file";
        Kestrava::Spell* spell = Kestrava::Spell::Create(name, side);
        ASSERT_NE(spell, nullptr);
        EXPECT_EQ(spell->className, name);
        EXPECT_GT(spell->GetCost(), 0);
        EXPECT_NE(spell->actionAnimation.get(), nullptr) << "plays an animation";
        for (const std::string& m : MissingTexts(spell->className)) ADD_FAILURE() << m;
        for (const std::string& m : WhatSpellLacks(spell)) ADD_FAILURE() << m;
        // The rage popup shows it with its picture.
        const std::string icon = contenttest::MissingIcon(spell->iconSpriteBundle, spell->iconSprite);
        EXPECT_TRUE(icon.empty()) << icon;
        // typeid on the dereferenced pointer gives the class of the actual object, not Spell, so
        // two files that make the same class add only one entry to the set.
        kinds.insert(typeid(*spell).name());
    }
    EXPECT_GE(kinds.size(), 6u) << "every spell kind is used by a spell of the book";
    engine_->Step(1.0f / 30);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
