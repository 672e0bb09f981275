// The creature templates as the battle uses them: every kind becomes a live creature on a stack, names only
// sounds the alias files have (with their clips on disk), and plays its attack (hearing "apply"), hurt and
// death animations to their end headless, taking its dead look at the end.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/prefs.h"
#include "framework/sound/sound_alias_file.h"
#include "model/actions/actions.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/board/activatables/activatable.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature_looks_drawn.h"
#include "model/creatures/creatures.h"
#include "render/sprites/sprite.h"
#include "tests/content/content_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kestrava::Creature;
using Kestrava::CreatureStack;
using Kestrava::GameData::CreatureMetadata;

// The engine time of one step in these checks. PlayToEnd takes at most 300 of them, so 300 / 30
// gives an animation ten seconds of engine time to finish, however fast the machine runs the
// steps.
constexpr float kFrame = 1.0f / 30;

// Adds to the content fixture what a creature needs to live without a window or a speaker. Each
// test starts with its own engine and audio and an unloaded catalogue; Spawn builds the creatures
// inside that engine, and PlayToEnd drives their animations by stepping it.
class CreatureContentTest : public contenttest::ContentTest {
protected:
    // The base class goes first: it points the resources at the assets folder and makes engine_,
    // which the audio below is built over.
    void SetUp() override {
        ContentTest::SetUp();
        engine::Prefs::Install(nullptr);
        audio_ = std::make_unique<engine::Audio>(*engine_, std::make_unique<engine::SilentAudioDevice>());
        Kestrava::RegisterCreatureComponents();
        // Drops a catalogue that an earlier test in the same process may have left loaded.
        CreatureMetadata::UnloadCatalogue();
    }
    // Undoes SetUp in an order that matters, and leaves the base class for last because it unloads
    // the resources.
    void TearDown() override {
        CreatureMetadata::UnloadCatalogue();
        // The engine goes ahead of the audio, so its objects are gone before the device is. The
        // base class resets engine_ again, which does nothing on an empty pointer.
        engine_.reset();
        audio_.reset();
        engine::Prefs::Install(nullptr);
        ContentTest::TearDown();
    }

    // The kind's live creature on a stack of its own.
    Creature* Spawn(const CreatureMetadata* kind) {
        // The holder plays the part of a board stack. It is not destroyed here, so the stacks of
        // all kinds a test spawns live side by side until TearDown drops the engine.
        engine::Object* holder = engine::Object::Create("Stack " + kind->name);
        auto* stack = holder->AddComponent<CreatureStack>();
        // The template is hung under the holder, which already carries its CreatureStack, and the
        // stack is then asked for its creature. Making the template without that parent would
        // leave the stack with nothing to find.
        engine_->Instantiate(kind->templatePath, {0, 0, 0}, holder);
        Creature* creature = stack->creature();
        // A template that yields no creature comes back as null, and the callers assert on it.
        // Otherwise the creature learns its stack before it starts to idle, so a spawned creature
        // is ready to act.
        if (creature) {
            creature->Initialize(stack);
            creature->SetIdle();
        }
        return creature;
    }

    // Plays the animation inside a sequence until everything has finished; the events heard on the way.
    std::vector<std::string> PlayToEnd(Kestrava::IAnimation* animation, bool& finished) {
        // Events are kept in the order they were heard, repeats included, so a caller can count
        // how often one came.
        std::vector<std::string> heard;
        // Acquired here and released after the loop whether the animation ended or the frames ran
        // out; nothing returns in between.
        Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
        sequence->Play(animation);
        finished = false;
        // The limit turns an animation that never ends into a failed expectation: the loop gives
        // up, finished stays false, and the caller reports it instead of hanging.
        for (int frame = 0; frame < 300 && !finished; ++frame) {
            // Events are read before the end is checked and before the engine steps. An event on
            // the very first frame, or on the frame that ends the animation, is therefore still
            // heard.
            if (sequence->ScanEvents())
                for (const std::string& e : *sequence->currentEvents()) heard.push_back(e);
            finished = sequence->CheckFinished();
            // No step is taken once the sequence has finished. The creature has had no update
            // since its animation ended, which is why the callers step once themselves before they
            // look at its state.
            if (!finished) engine_->Step(kFrame);
        }
        sequence->Release();
        return heard;
    }

    std::unique_ptr<engine::Audio> audio_;
};

// Compares the live creature with the catalogue's entry for its kind, field by field, so a
// template that overrides or misses one of these values is named by its kind.
TEST_F(CreatureContentTest, EveryKindBecomesALiveCreatureWithTheCataloguesNumbers) {
    // Without this an empty catalogue would let the loop below pass without checking anything.
    ASSERT_FALSE(CreatureMetadata::All().empty());
    for (const CreatureMetadata* kind : CreatureMetadata::All()) {
        Creature* creature = Spawn(kind);
        ASSERT_NE(creature, nullptr) << kind->name;
        // Compares pointers: the creature must refer to the catalogue's own entry, and an equal
        // copy would not do.
        EXPECT_EQ(creature->metadata(), kind);
        EXPECT_EQ(creature->attributes, kind->attributes) << kind->name;
        EXPECT_EQ(creature->visualHeight, kind->visualHeight) << kind->name;
        EXPECT_EQ(creature->isShooter, kind->isShooter) << kind->name;
        ASSERT_NE(Kestrava::SpriteOf(creature), nullptr) << kind->name;
        EXPECT_TRUE(creature->isIdle()) << kind->name;
        // Spawn has already called SetIdle, so the wait for the rare animation must be running by
        // now; zero would mean none was set.
        EXPECT_GT(creature->waitForRareTime(), 0.0f) << kind->name << " idles with a rare animation to come";
    }
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Follows each sound from the creature to the alias file and on to the clip on disk, since a wrong
// name in either place would only show when the sound is played.
TEST_F(CreatureContentTest, EverySoundACreatureNamesIsAnAliasWithItsClip) {
    auto aliases = engine::Resources::LoadText("Sounds/sounds");
    ASSERT_TRUE(aliases);
    std::map<std::string, std::string> clips;
    // Maps an alias to its clip's path. If the file holds the same alias twice, the later entry
    // wins.
    for (const auto& entry : VoTech::SoundAliasFile::Parse(*aliases)) clips[entry.name] = entry.path;
    std::set<std::string> deathSounds;
    for (const CreatureMetadata* kind : CreatureMetadata::All()) {
        Creature* creature = Spawn(kind);
        ASSERT_NE(creature, nullptr) << kind->name;
        // A copy, so that adding the death sound below does not change the creature's own list.
        std::vector<std::string> named = creature->preloadSounds;
        EXPECT_FALSE(creature->deathSound.empty()) << kind->name << " has a death sound";
        named.push_back(creature->deathSound);
        deathSounds.insert(creature->deathSound);
        for (const std::string& alias : named) {
            // Empty entries in the preload list are allowed and skipped; an empty death sound has
            // already failed above.
            if (alias.empty()) continue;
            auto clip = clips.find(alias);
            // An assertion, because the next check reads the entry found. It ends the whole test
            // at the first unknown alias.
            ASSERT_NE(clip, clips.end()) << kind->name << ": no alias " << alias;
            // The alias path is taken as relative to the Sounds folder and without its extension:
            // a path of "a/b" is looked for as Sounds/a/b.wav.
            EXPECT_TRUE(fs::exists(fs::path(KESTRAVA_ASSETS_DIR) / "Sounds" / (clip->second + ".wav")))
                << kind->name << ": " << clip->second;
        }
    }
    // The set keeps a shared sound once, so two kinds with the same one leave it smaller than the
    // catalogue: ten kinds with one pair in common give nine.
    EXPECT_EQ(deathSounds.size(), CreatureMetadata::All().size()) << "each kind cries its own way";
}

// The three animations run on one creature in this order, with death last because the creature
// does not go back to idling after it.
TEST_F(CreatureContentTest, EveryKindPlaysItsAttackHurtAndDeathToTheirEnd) {
    for (const CreatureMetadata* kind : CreatureMetadata::All()) {
        Creature* creature = Spawn(kind);
        ASSERT_NE(creature, nullptr) << kind->name;
        // Cuts the last four characters, taken to be "idle", to get the kind's own prefix: a name
        // like "x_idle" gives "x_", and the attack is then "x_attack". An idle animation named
        // otherwise would make a wrong attack name.
        const std::string prefix = creature->idleAnimation.substr(0, creature->idleAnimation.size() - 4);
        bool finished = false;
        const auto heard = PlayToEnd(creature->SetAction(prefix + "attack"), finished);
        EXPECT_TRUE(finished) << kind->name << " attack";
        // Exactly one: with no apply event the blow would never land, and with two it would land
        // twice.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), Kestrava::ApplyEvent), 1)
            << kind->name << " attack lands once";
        // Gives the creature the one update it needs to notice that its animation is over and
        // return to idling.
        engine_->Step(kFrame);
        EXPECT_TRUE(creature->isIdle()) << kind->name << " idles after its attack";

        // PlayToEnd sets finished to false before it plays, so the flag can be used again without
        // carrying over the attack's result. The events do not matter here.
        PlayToEnd(creature->SetDamaged(), finished);
        EXPECT_TRUE(finished) << kind->name << " hurt";
        engine_->Step(kFrame);
        EXPECT_TRUE(creature->isIdle()) << kind->name << " idles after it was hurt";

        PlayToEnd(creature->SetDead(), finished);
        EXPECT_TRUE(finished) << kind->name << " death";
        engine_->Step(kFrame);
        EXPECT_FALSE(creature->isIdle()) << kind->name;
        // The depth is compared exactly, while the opacity below may be at or under its limit.
        EXPECT_EQ(creature->object()->transform().position().z, Creature::DeadZ) << kind->name;
        EXPECT_LE(creature->opacity(), Creature::DeadOpacity) << kind->name;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

namespace {

// Whether every locale has the action's title and text.
std::vector<std::string> MissingActionTexts(const std::string& className) {
    // Holds one message for each text that is missing: two locales with two keys each give at most
    // four, and an empty list means all are there. A locale whose file does not load counts as
    // missing both.
    std::vector<std::string> missing;
    for (const char* code : {"en", "ru"}) {
        const auto texts = engine::Resources::LoadJson("Localization/" + std::string(code) + "/Actions");
        for (const char* key : {"Title", "Text"}) {
            // Each condition guards the next: the entry must exist before it is indexed, and must
            // be a string before it is read as one, or the read would throw. An empty string
            // counts as missing.
            const bool present = texts && texts->contains(className) && (*texts)[className].contains(key) &&
                                 (*texts)[className][key].is_string() &&
                                 !(*texts)[className][key].get<std::string>().empty();
            if (!present) missing.push_back(std::string(code) + ": Actions." + className + "." + key);
        }
    }
    return missing;
}

// A targeted strike that deals no damage: it only hands out its effects.
bool IsPlainBuff(Kestrava::CreatureAction* action) {
    // Judged by the upper end of the damage: 0 to 0 is a plain buff, while 0 to 3 is a strike and
    // has to show damage in the test below.
    auto* simple = dynamic_cast<Kestrava::ActionTargetedSimple*>(action);
    return simple && simple->damage.maxValue <= 0;
}

// The support kinds: they hand out effects, heal, move stacks or put something on the board instead of
// striking.
bool IsSupport(Kestrava::CreatureAction* action) {
    // The casts accept classes derived from these as well. The answer decides which rule a special
    // action meets: a kind listed here goes to WhatSupportLacks, and one left out must show damage
    // above zero.
    return dynamic_cast<Kestrava::ActionBuff*>(action) || dynamic_cast<Kestrava::ActionHeal*>(action) ||
           dynamic_cast<Kestrava::ActionBuffMass*>(action) || dynamic_cast<Kestrava::ActionCharge*>(action) ||
           dynamic_cast<Kestrava::ActionTargetedCall*>(action) || dynamic_cast<Kestrava::ActionTeleport*>(action) ||
           dynamic_cast<Kestrava::ActionTargetedPlaceHealingItem*>(action) ||
           dynamic_cast<Kestrava::ActionRandomEffect*>(action) || dynamic_cast<Kestrava::ActionDummy*>(action) ||
           dynamic_cast<Kestrava::ActionSpawn*>(action) || dynamic_cast<Kestrava::ActionChest*>(action) ||
           dynamic_cast<Kestrava::ActionTargetedSpawn*>(action) || IsPlainBuff(action);
}

// What the area, charge and targeted kinds of the content must have to do anything: a pattern, the charged
// shot of their own creature, a targeting component, an item that lands on the board, effects to draw.
std::vector<std::string> WhatOtherKindsLack(Kestrava::CreatureAction* action, const Creature* creature) {
    // These checks are separate and not a chain, because one action can be of several kinds at
    // once and must then meet the demands of each. Every entry finishes a sentence that the caller
    // starts with the kind and the action.
    std::vector<std::string> lacks;
    if (auto* area = dynamic_cast<Kestrava::ActionArea*>(action)) {
        if (area->tiles.empty()) lacks.push_back("covers no tile");
        if (area->affectedTargets == Kestrava::ActionTargetType::None) lacks.push_back("hurts no one");
    }
    if (auto* charge = dynamic_cast<Kestrava::ActionCharge*>(action)) {
        // A missing shot is reported first; otherwise the two are compared by pointer, so the
        // charge must hold the creature's own default action and not another one like it.
        if (!charge->chargedAction) lacks.push_back("has no charged shot");
        else if (charge->chargedAction.get() != creature->GetDefaultAction())
            lacks.push_back("charges another action than the creature's own shot");
        // Its only target is its owner, a stack of its own side.
        if (!Kestrava::HasTargetBit(charge->targetType, Kestrava::ActionTargetType::Ally))
            lacks.push_back("cannot target its owner");
    }
    if (auto* targeted = dynamic_cast<Kestrava::TargetedCreatureAction*>(action)) {
        Kestrava::ActionTargetingBase* targeting = targeted->GetTargeting();
        // The link must hold both ways: the action finds its targeting component, and that
        // component names this same action as the one it serves.
        if (!targeting) lacks.push_back("has no targeting component");
        else if (targeting->action() != action)
            lacks.push_back("has a targeting component that does not answer for it");
    }
    if (auto* drop = dynamic_cast<Kestrava::ActionTargetedPlaceHealingItem*>(action)) {
        if (drop->healing <= 0) lacks.push_back("heals nothing");
        // The item is really made in the running engine, since only the live object shows whether
        // it has the component. An empty path makes none and ends in the same complaint as a
        // template that fails.
        engine::Object* item = drop->itemPrototype.empty()
                                   ? nullptr
                                   : engine::Engine::current().Instantiate(drop->itemPrototype, {0, 0, 0});
        if (!item || !item->GetComponent<Kestrava::AnimatedActivatable>())
            lacks.push_back("drops no item a stack can step on");
        // Made only to be looked at, so it is removed again.
        if (item) engine::Destroy(item);
    }
    if (auto* draw = dynamic_cast<Kestrava::ActionRandomEffect*>(action)) {
        // The draw goes by weight, so a total of zero leaves nothing that could be picked even
        // when the list has entries.
        if (draw->TotalWeight() <= 0) lacks.push_back("draws nothing");
        for (const Kestrava::ActionEffect& e : draw->items)
            if (!e.effect) lacks.push_back("names an effect that is not there");
    }
    return lacks;
}

// What a support action of the content must have to do anything: an effect to hand out (each builder
// present), healing, and for the mass kinds a side to take and only kinds the catalogue knows.
std::vector<std::string> WhatSupportLacks(Kestrava::CreatureAction* action) {
    // The target type is asked of each action, then the first branch that fits adds its own
    // demands. An action that fits none of them is asked for its target type alone.
    std::vector<std::string> lacks;
    // The empty action is the one kind that takes nothing.
    if (action->GetTargetType() == Kestrava::ActionTargetType::None && !dynamic_cast<Kestrava::ActionDummy*>(action))
        lacks.push_back("has no target type");
    if (auto* simple = dynamic_cast<Kestrava::ActionTargetedSimple*>(action)) {
        if (simple->effects.empty()) lacks.push_back("hands out nothing");
        for (const Kestrava::ActionEffect& e : simple->effects)
            if (!e.effect) lacks.push_back("names an effect that is not there");
    } else if (auto* buff = dynamic_cast<Kestrava::ActionBuff*>(action)) {
        // Any one of the three is enough: the first effect, the second, or some damage.
        if (!buff->effect && !buff->effect2.effect && buff->damage.maxValue <= 0) lacks.push_back("hands out nothing");
    } else if (auto* heal = dynamic_cast<Kestrava::ActionHeal*>(action)) {
        if (heal->value <= 0) lacks.push_back("heals nothing");
        // The effect is optional, but one that is named must load and carry an animation.
        if (!heal->healEffectPrototype.empty()) {
            engine::Object* sparkle = engine::Engine::current().Instantiate(heal->healEffectPrototype, {0, 0, 0});
            if (!sparkle || !sparkle->GetComponent<Kestrava::AnimationBase>())
                lacks.push_back("has a heal effect that plays nothing");
            if (sparkle) engine::Destroy(sparkle);
        }
    } else if (auto* spawn = dynamic_cast<Kestrava::ActionSpawn*>(action)) {
        if (spawn->summon.SummonedLeadership() <= 0) lacks.push_back("summons no kind of the catalogue");
        // The number summoned is asked for a stack of a known size, so both counts are set to ten
        // first. A share so small that ten creatures summon nobody is then reported. The counts
        // stay changed on this spawned stack.
        if (CreatureStack* owner = spawn->owner()) owner->count = owner->startCount = 10;
        if (spawn->GetCount() <= 0) lacks.push_back("summons nobody for a stack of ten");
    } else if (auto* targeted = dynamic_cast<Kestrava::ActionTargetedSpawn*>(action)) {
        if (targeted->summon.SummonedLeadership() <= 0) lacks.push_back("summons no kind of the catalogue");
        if (CreatureStack* owner = targeted->owner()) owner->count = owner->startCount = 10;
        if (targeted->GetCount() <= 0) lacks.push_back("summons nobody for a stack of ten");
    } else if (auto* chest = dynamic_cast<Kestrava::ActionChest*>(action)) {
        // Goes from the template to its Chest, to the sprite it refers to and to the VoSprite
        // there. Each step passes null on, so a break anywhere gives the one complaint.
        engine::Object* made = chest->chestPrototype.empty()
                                   ? nullptr
                                   : engine::Engine::current().Instantiate(chest->chestPrototype, {0, 0, 0});
        auto* prototype = made ? made->GetComponent<Kestrava::Chest>() : nullptr;
        engine::Object* picture = prototype ? prototype->sprite.get() : nullptr;
        if (!picture || !picture->GetComponent<VoTech::VoSprite>()) lacks.push_back("makes no chest with a picture");
        // Destroyed only after the picture was examined, since the prototype and its sprite
        // reference are read from it.
        if (made) engine::Destroy(made);
        // The range must not be reversed and must reach above zero: 5 to 3 and 0 to 0 are
        // reported, 0 to 10 is accepted.
        if (chest->coinsMax < chest->coinsMin || chest->coinsMax <= 0) lacks.push_back("holds no gold");
    } else if (auto* mass = dynamic_cast<Kestrava::ActionBuffMass*>(action)) {
        if (mass->effects.empty() && mass->damage.maxValue <= 0) lacks.push_back("hands out nothing");
        for (const Kestrava::ActionEffect& e : mass->effects)
            if (!e.effect) lacks.push_back("names an effect that is not there");
        // Both start out empty and are filled by the two mass kinds known here. A mass action of
        // another kind keeps the side None and is reported for it.
        const std::vector<std::string>* kinds = nullptr;
        Kestrava::ActionTargetSide side = Kestrava::ActionTargetSide::None;
        if (auto* all = dynamic_cast<Kestrava::ActionBuffAll*>(action)) {
            kinds = &all->targetTypes;
            side = all->targetSide;
        } else if (auto* some = dynamic_cast<Kestrava::ActionBuffRandom*>(action)) {
            kinds = &some->targetTypes;
            side = some->targetSide;
            if (some->maxTargets <= 0) lacks.push_back("takes no stack");
        }
        if (side == Kestrava::ActionTargetSide::None) lacks.push_back("takes no side");
        // An empty list of kinds adds no complaint; only names the catalogue cannot find do.
        if (kinds)
            for (const std::string& name : *kinds)
                if (!CreatureMetadata::Find(name)) lacks.push_back("names the unknown kind " + name);
    }
    return lacks;
}

// Gathers each kind's default and special actions and puts them through the helpers above, which
// return their complaints as lists so that one run shows all of them.
TEST_F(CreatureContentTest, EveryKindFightsWithAnAnimatedActionWhoseTextsExist) {
    for (const char* code : {"en", "ru"}) {
        const auto texts = engine::Resources::LoadJson("Localization/" + std::string(code) + "/Actions");
        ASSERT_TRUE(texts) << code;
        for (const char* key : {"SilenceNotAvailable", "RangedNotAvailable"})
            EXPECT_TRUE(texts->contains(key) && (*texts)[key].is_string()) << code << ": Actions." << key;
    }
    for (const CreatureMetadata* kind : CreatureMetadata::All()) {
        Creature* creature = Spawn(kind);
        ASSERT_NE(creature, nullptr) << kind->name;
        Kestrava::CreatureAction* standard = creature->GetDefaultAction();
        ASSERT_NE(standard, nullptr) << kind->name << " has a default action";
        // Together with the next line this asks for exactly one of the two: a shooter's default
        // action is ranged and not melee, and any other kind's is melee and not ranged.
        EXPECT_EQ(standard->isRangedAttack(), kind->isShooter) << kind->name << ": shooters shoot, the others strike";
        EXPECT_EQ(standard->isMeleeAttack(), !kind->isShooter) << kind->name;
        std::vector<Kestrava::CreatureAction*> actions{standard};
        // An assertion, since the loop below uses each pointer without checking it again.
        for (const auto& special : creature->specialActions) {
            ASSERT_NE(special.get(), nullptr) << kind->name << ": a special action that is no action";
            actions.push_back(special.get());
        }
        for (Kestrava::CreatureAction* action : actions) {
            EXPECT_FALSE(action->className.empty()) << kind->name;
            for (const std::string& m : MissingActionTexts(action->className)) ADD_FAILURE() << kind->name << ": " << m;
            EXPECT_NE(action->actionAnimation.get(), nullptr)
                << kind->name << ": " << action->className << " plays an animation";
            EXPECT_EQ(action->owner(), creature->stack())
                << kind->name << ": the creature gives its actions their owner";
            // The default action must deal damage even when its class is one of the support kinds;
            // only special actions are let off.
            if (action == standard || !IsSupport(action))
                EXPECT_GT(action->GetDamageDisplayInfo().maxValue, 0)
                    << kind->name << ": " << action->className << " deals damage";
            else
                for (const std::string& m : WhatSupportLacks(action))
                    ADD_FAILURE() << kind->name << ": " << action->className << " " << m;
            for (const std::string& m : WhatOtherKindsLack(action, creature))
                ADD_FAILURE() << kind->name << ": " << action->className << " " << m;
            // The special button, the creature cards and the help window show every special ability with its
            // picture; a default action that names one names one that exists.
            if (action != standard || !action->iconSprite.empty()) {
                // Empty when the bundle loads and has the picture; otherwise it holds the rest of
                // the sentence for the failure message.
                const std::string icon = contenttest::MissingIcon(action->iconSpriteBundle, action->iconSprite);
                EXPECT_TRUE(icon.empty()) << kind->name << ": " << action->className << " " << icon;
            }
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Every kind of targeting component is on some creature's ability, so that each of them is played somewhere.
TEST_F(CreatureContentTest, EveryKindOfTargetingIsUsedByAnAbility) {
    // Keyed by the exact class. A new targeting class needs a row here, or the lookup below stops
    // the test when a creature uses it.
    const std::map<std::type_index, std::string> kinds = {
        {typeid(Kestrava::ActionTargetingBuff), "Buff"},
        {typeid(Kestrava::ActionTargetingBuffAbilities), "BuffAbilities"},
        {typeid(Kestrava::ActionTargetingBuffLevel), "BuffLevel"},
        {typeid(Kestrava::ActionTargetingBuffNoSkip), "BuffNoSkip"},
        {typeid(Kestrava::ActionTargetingInfernalPoints), "InfernalPoints"},
        {typeid(Kestrava::ActionTargetingMove), "Move"},
        {typeid(Kestrava::ActionTargetingPlaceCreature), "PlaceCreature"},
        {typeid(Kestrava::ActionTargetingRaiseCreature), "RaiseCreature"},
        {typeid(Kestrava::ActionTargetingPlaceItem), "PlaceItem"},
        {typeid(Kestrava::ActionTargetingProximity), "Proximity"},
        {typeid(Kestrava::ActionTargetingRanged), "Ranged"}};
    // Lists under each targeting name the abilities that use it, as "Kind.Action", in the order
    // the catalogue gives the kinds.
    std::map<std::string, std::vector<std::string>> users;
    for (const CreatureMetadata* kind : CreatureMetadata::All()) {
        Creature* creature = Spawn(kind);
        ASSERT_NE(creature, nullptr) << kind->name;
        // Only special actions are counted, so a targeting component used by default actions alone
        // would still be reported as unused.
        for (const auto& special : creature->specialActions) {
            auto* targeted = dynamic_cast<Kestrava::TargetedCreatureAction*>(special.get());
            Kestrava::ActionTargetingBase* targeting = targeted ? targeted->GetTargeting() : nullptr;
            if (!targeting) continue;
            // typeid of the object gives its actual class, so a component derived from a listed
            // one is not taken for its base.
            const auto found = kinds.find(typeid(*targeting));
            ASSERT_NE(found, kinds.end()) << kind->name << ": a targeting kind this check does not know";
            users[found->second].push_back(kind->name + "." + special->className);
        }
    }
    for (const auto& [type, name] : kinds) EXPECT_TRUE(users.count(name)) << "no ability targets through " << name;
    // The orc shaman's summon, which the computer player knows by its name, comes up on the infernal points.
    EXPECT_EQ(users["InfernalPoints"], std::vector<std::string>{"Shaman.OrcShamanSummon"});
}

}  // namespace
