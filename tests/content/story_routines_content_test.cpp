// The story's content as its routine table names it, in all three chapters: every message key that a routine's
// name and line count give is there in English and in Russian, every speaker has a portrait, every creature
// that joins, every spell that is learned and every item that is found exists, the hero's spell slots hold
// every spell the story gives (so no story spell is ever lost for want of a slot), and the map's dialogue box
// makes both kinds of message.
#include <set>

#include "battle/tutorial/battle_tutorial_message.h"
#include "campaign/story/story_table.h"
#include "campaign/story/tome1_hero_windows.h"
#include "campaign/story/tome1_world_map_script.h"
#include "campaign/windows/army_popup.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"
#include "render/buttons/touch_layer_area.h"
#include "render/sprites/sprite_bundle.h"
#include "shell/chat/chat.h"
#include "shell/chat/chat_message.h"
#include "tests/content/content_fixture.h"
#include "tools/sprites/art/story_art.h"

namespace {

using Kestrava::StoryEffectKind;
using Kestrava::StoryRoutine;

// Used by the portrait test. The test of the story script reads the bundle that the script names
// in its own field instead.
constexpr const char* kStoryBundle = "SpriteBundles/Tome1Story";

class StoryRoutinesContentTest : public contenttest::ComponentContentTest {};

// Builds the list of keys once from the routine table, checks its size and that it has no repeats,
// and then asks each language for each key.
TEST_F(StoryRoutinesContentTest, KeysDerivedFromTheRoutineTableAreInBothLanguages) {
    // The one key that no routine gives, so it is put in by hand; it is the 1 in the expected
    // count.
    std::vector<std::string> keys{"Arena.AvailableMessage"};
    for (const StoryRoutine* row : Kestrava::AllStoryRoutines()) {
        const std::vector<std::string> own = Kestrava::KeysOf(*row);
        keys.insert(keys.end(), own.begin(), own.end());
    }
    // 260 lines and 23 rewards make 283, and the key put in by hand brings the total to 284. A
    // line or reward added to the table changes this number even when its texts are in place.
    EXPECT_EQ(keys.size(), 1u + 283u) << "the three chapters' 260 lines and 23 rewards";
    // A set drops repeats, so it is smaller than the list as soon as two routines give the same
    // key.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "no key is used twice";
    for (engine::SystemLanguage locale : {engine::SystemLanguage::English, engine::SystemLanguage::Russian}) {
        VoTech::Localization::SetCurrentLocale(locale);
        for (const std::string& key : keys) {
            // Declared anew for each key, so a failed lookup cannot pass the check for empty text
            // with the words of the key before it.
            std::string text;
            EXPECT_TRUE(VoTech::Localization::TryGetMessage(key, text)) << key << " in " << static_cast<int>(locale);
            EXPECT_FALSE(text.empty()) << key;
        }
    }
    // The locale is global, so the tests that follow would otherwise start in Russian.
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
}

// Holds the naming rule to a few known routines, so a change in how keys are derived shows here as
// a wrong key and not only as many missing texts.
TEST_F(StoryRoutinesContentTest, TheKeysFollowTheRoutinesNamesAndLineCounts) {
    const auto find = [](std::string_view name) -> const StoryRoutine* {
        for (const StoryRoutine* row : Kestrava::AllStoryRoutines())
            if (row->name == name) return row;
        return nullptr;
    };
    const StoryRoutine* robber = find("ChatRobber");
    const StoryRoutine* treasure = find("ChatS1Treasure");
    const StoryRoutine* scout = find("JoinScout");
    // All three are dereferenced below, and find returns null for a name that is not in the table.
    ASSERT_TRUE(robber && treasure && scout);
    // "Chat" is split from the rest of the name and the lines are numbered from 1, so four lines
    // give .1 to .4.
    EXPECT_EQ(Kestrava::KeysOf(*robber),
              (std::vector<std::string>{"Chat.Robber.1", "Chat.Robber.2", "Chat.Robber.3", "Chat.Robber.4"}));
    // Here the tag S1 stays with the first part: "ChatS1Treasure" becomes "ChatS1.Treasure" and
    // not "Chat.S1Treasure".
    EXPECT_EQ(Kestrava::KeysOf(*treasure),
              (std::vector<std::string>{"ChatS1.Treasure.1", "ChatS1.Treasure.2", "ChatS1.Treasure.3"}));
    // A name that does not begin with "Chat" is kept whole and put after "Chat.", and the fifth
    // line is its last key.
    EXPECT_EQ(Kestrava::KeysOf(*scout).back(), "Chat.JoinScout.5");
    // The text file is named by what stands before the first dot of the key.
    EXPECT_EQ(Kestrava::MessageFileOf("ChatS1.Treasure.3"), "ChatS1");
    EXPECT_EQ(Kestrava::KeyPrefix("ChatShopFirst"), "Chat.ShopFirst") << "S without a number is no tag";
}

TEST_F(StoryRoutinesContentTest, EverySpeakerHasAPortraitAndEveryRewardPictureIsThere) {
    auto bundle = VoTech::VoSpriteBundle::LoadPath(kStoryBundle);
    ASSERT_TRUE(bundle);
    // This list comes from the sprite tools, while the loop below takes the portraits that the
    // routines really name. Both are looked up in the same bundle, so a speaker that is absent
    // from the tools' list is still caught.
    EXPECT_EQ(Kestrava::Tools::StoryPortraitNames().size(), 29u);
    for (const std::string& name : Kestrava::Tools::StoryPortraitNames())
        EXPECT_TRUE(bundle->FindAnimation(Kestrava::PortraitSprite(name))) << name;
    for (const StoryRoutine* row : Kestrava::AllStoryRoutines()) {
        // Narration has no speaker, so its portrait is not looked at.
        for (const Kestrava::StoryLine& line : row->lines)
            if (line.kind != Kestrava::StoryLineKind::Narration) {
                EXPECT_TRUE(bundle->FindAnimation(Kestrava::PortraitSprite(line.portrait)))
                    << row->name << ": " << line.portrait;
            }
        // Goes over pointers to the two lists, so effects before and after a routine's lines get
        // the same check without copying either.
        for (const auto* effects : {&row->before, &row->after})
            for (const Kestrava::StoryEffect& effect : *effects)
                if (effect.kind == StoryEffectKind::Reward || effect.kind == StoryEffectKind::Bonus) {
                    EXPECT_TRUE(bundle->FindAnimation(effect.name)) << row->name << ": " << effect.name;
                }
    }
    EXPECT_TRUE(bundle->FindAnimation("chest"));
}

// Looks up what each effect names in the catalogue for its kind, and gathers the spells on the way
// for the count at the end.
TEST_F(StoryRoutinesContentTest, WhatJoinsAndWhatIsLearnedExistsAndTheSpellSlotsHoldEveryStorySpell) {
    // A set, because a spell that several routines give needs just one slot.
    std::set<std::string> spells;
    for (const StoryRoutine* row : Kestrava::AllStoryRoutines())
        for (const auto* effects : {&row->before, &row->after})
            for (const Kestrava::StoryEffect& effect : *effects) {
                if (effect.kind == StoryEffectKind::Join) {
                    EXPECT_TRUE(Kestrava::GameData::CreatureMetadata::Find(effect.name))
                        << row->name << ": " << effect.name;
                }
                if (effect.kind == StoryEffectKind::Item) {
                    EXPECT_TRUE(Kestrava::GameData::Item::Find(effect.name)) << row->name << ": " << effect.name;
                }
                if (effect.kind == StoryEffectKind::Spell) {
                    EXPECT_TRUE(Kestrava::GameData::SpellTemplate::Find(effect.name))
                        << row->name << ": " << effect.name;
                    spells.emplace(effect.name);
                }
            }
    // A new hero's own spells and the story's all fit in the slots at once.
    Kestrava::Tome1::GameData::Player hero(0, 0);
    hero.NewGame();
    // A slot may be empty, or hold an entry with no spell, and neither adds a name. A starting
    // spell that the story gives as well has the same name and is counted once.
    for (const auto& known : hero.Spells())
        if (known && known->Spell) spells.insert(known->Spell->className);
    // An exact fit is allowed; one more spell than SpellCount fails.
    EXPECT_LE(spells.size(), static_cast<std::size_t>(Kestrava::Tome1::GameData::Player::SpellCount));
}

// Makes the box, then one message from each of its two templates, and checks the parts that each
// kind needs.
TEST_F(StoryRoutinesContentTest, TheMapsDialogueBoxMakesSpeechAndNarration) {
    engine::Object* made = engine_->Instantiate("Tome 1/Prefabs/MapChat", {0, 0, 35});
    auto* box = made ? made->GetComponent<Kestrava::Chat>() : nullptr;
    // The message templates are read from the box below, so without it the test cannot go on.
    ASSERT_TRUE(box);
    EXPECT_TRUE(made->GetComponent<VoTech::TouchLayerArea>());
    EXPECT_TRUE(box->background && box->leftRoll && box->rightRoll && box->opacityController);
    // Both templates are taken from the box's own fields, so a box that points at the wrong
    // message is caught, which a fixed path would not show.
    engine::Object* speech = engine_->Instantiate(box->chatMessagePrototype, {0, 0, 34});
    auto* bubble = speech ? speech->GetComponent<Kestrava::ChatMessage>() : nullptr;
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->text && bubble->portrait && bubble->bubble && bubble->fastForward &&
                bubble->fastForwardGamepad);
    engine::Object* narration = engine_->Instantiate(box->chatMessageEmptyPrototype, {0, 0, 34});
    auto* line = narration ? narration->GetComponent<Kestrava::ChatMessageEmpty>() : nullptr;
    ASSERT_TRUE(line);
    // Narration is drawn without a speaker, so only the text and the hint are asked for, not a
    // portrait or a bubble.
    EXPECT_TRUE(line->text && line->fastForward);
}

// Starts from the script object and follows its own fields to the bundle and templates that it
// shows, then looks at the hero's windows.
TEST_F(StoryRoutinesContentTest, TheMapsStoryScriptHasEveryRoutineAndWhatItsRoutinesShow) {
    engine::Object* made = engine_->Instantiate("Tome 1/WorldMap/Story", {0, 0, 0});
    auto* script = made ? made->GetComponent<Kestrava::Tome1::WorldMapScript>() : nullptr;
    ASSERT_TRUE(script);
    // Goes from the table to the script: a row that the script has no routine for fails under its
    // own name. A routine that is in the script but not in the table is not noticed here.
    for (const StoryRoutine* row : Kestrava::AllStoryRoutines())
        EXPECT_TRUE(script->HasRoutine(row->name)) << row->name;
    auto rewards = VoTech::VoSpriteBundle::LoadPath(script->attributeRewardsBundle);
    ASSERT_TRUE(rewards);
    // These pictures are listed by hand, apart from the ones that the table's effects name.
    for (const char* picture : {"chest", "altar_attack", "altar_knowledge", "altar_spirit", "power_shot"})
        EXPECT_TRUE(rewards->FindAnimation(picture)) << picture;
    engine::Object* army = engine_->Instantiate(script->armyPopupPrototype, {0, 0, 20});
    // Nothing is read from this popup or from the arrow below, so a missing one is recorded and
    // the test goes on. The hero window is different: its field is used further down.
    EXPECT_TRUE(army && army->GetComponent<Kestrava::ArmyPopup>());
    engine::Object* arrow = engine_->Instantiate(script->tutorialMessageArrowPrototype, {0, 0, 10});
    EXPECT_TRUE(arrow && arrow->GetComponent<Kestrava::BattleTutorialMessageArrow>());
    // The hero's windows of the first campaign carry the items tutorial's steps.
    engine::Object* hero = engine_->Instantiate("Tome 1/Prefabs/HeroPopup", {0, 0, 20});
    // Asked for by its type in the first campaign's namespace, so a hero window without that
    // component does not pass.
    auto* heroWindow = hero ? hero->GetComponent<Kestrava::Tome1::UI::HeroPopup>() : nullptr;
    ASSERT_TRUE(heroWindow);
    engine::Object* items = engine_->Instantiate("Tome 1/Prefabs/HeroItemsPopup", {0, 0, 15});
    EXPECT_TRUE(items && items->GetComponent<Kestrava::Tome1::UI::HeroItemsPopup>());
    // The items window a slot of the hero window opens is one with the tutorial's step too.
    engine::Object* opened = engine_->Instantiate(heroWindow->itemsPopupPrototype, {0, 0, 15});
    EXPECT_TRUE(opened && opened->GetComponent<Kestrava::Tome1::UI::ExtendedItemsPopup>())
        << heroWindow->itemsPopupPrototype.path;
}

}  // namespace
