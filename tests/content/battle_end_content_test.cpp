// The end-of-battle window's content: the battle scene names a window template that builds with every part
// set, both layouts' bundles hold every picture the window shows (the window switches bundles by name), the
// heal mark has its "heart", the victory sound is an alias of a readable sound, the heal effect loads, and the
// texts the window formats exist in every locale.
#include <set>

#include "battle/result/battle_end_popup.h"
#include "engine/audio/sound_file.h"
#include "framework/localization/localization.h"
#include "framework/sound/sound_alias_file.h"
#include "framework/sound/vo_sound_configuration.h"
#include "tests/content/content_fixture.h"

using contenttest::json;

namespace {

// Both helpers are static and work on plain JSON. Load returns the description by value, while
// PopupComponent returns a pointer, so each test keeps the loaded file in a local for as long as
// it uses the component.
class BattleEndContentTest : public contenttest::ContentTest {
protected:
    // A failed load is recorded with EXPECT because a gtest ASSERT can't leave a function that
    // returns a value. The caller then goes on with a null json, so a missing file shows up first
    // as the path printed here.
    static json Load(const std::string& path) {
        auto description = engine::Resources::LoadJson(path);
        EXPECT_TRUE(description != nullptr) << path;
        return description ? *description : json();
    }
    static const json* PopupComponent(const json& file) { return contenttest::Component(file, "BattleEndPopup"); }
};

TEST_F(BattleEndContentTest, TheBattleSceneNamesAWindowThatBuildsWithEveryPart) {
    const json scene = Load("Battle/BattleScene");
    const json* battle = contenttest::Component(scene, "BattleScene");
    ASSERT_NE(battle, nullptr);
    // A scene without the key gives an empty path, which the next assert stops before it reaches
    // Instantiate.
    const std::string path = battle->value("winPopupTemplate", std::string());
    ASSERT_FALSE(path.empty());
    // The window is built by the engine rather than read as JSON, so the checks below see the
    // component's fields as the template has filled them in.
    engine::Object* made = engine_->Instantiate(path, engine::Vec3{0, 0, 20});
    ASSERT_NE(made, nullptr);
    const Kestrava::BattleEndPopup* popup = made->GetComponent<Kestrava::BattleEndPopup>();
    ASSERT_NE(popup, nullptr);
    // The window must come out of its template switched off, before anything has shown it.
    EXPECT_FALSE(made->activeSelf());
    // Twelve references share one expectation, so a failure says that a part is missing but not
    // which one.
    EXPECT_TRUE(popup->opacityController && popup->okButton && popup->titleText && popup->levelText &&
                popup->newLevelText && popup->xpText && popup->xpFill && popup->goldText && popup->recoveryText &&
                popup->recoveryOpacity && popup->rewardText && popup->rewardOpacity);
    EXPECT_FALSE(popup->slotPrototype.empty());
    EXPECT_FALSE(popup->healParticleReference.empty());
    // The small layout's size comes from the window's own constant, while the large layout's is
    // written here as 7. A change to either layout has to be made in the template's left and right
    // lists together.
    EXPECT_EQ(popup->leftSlots5.size(), Kestrava::BattleEndPopup::SmallLayoutSlots);
    EXPECT_EQ(popup->rightSlots5.size(), Kestrava::BattleEndPopup::SmallLayoutSlots);
    EXPECT_EQ(popup->leftSlots7.size(), 7u);
    EXPECT_EQ(popup->rightSlots7.size(), 7u);
    // The size checks count entries only. An entry can be in the list and still point at nothing,
    // so each one is tested by itself.
    for (const auto* list : {&popup->leftSlots5, &popup->rightSlots5, &popup->leftSlots7, &popup->rightSlots7})
        for (const auto& location : *list) EXPECT_TRUE(location) << "a slot location does not resolve";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The names are gathered from the template's own objects instead of a list kept here, so a picture
// added to the window is covered without touching the test.
TEST_F(BattleEndContentTest, BothLayoutsBundlesHoldEveryPictureTheWindowShows) {
    const json file = Load("Battle/BattleEndPopup");
    const json* popup = PopupComponent(file);
    ASSERT_NE(popup, nullptr);
    const auto small = VoTech::VoSpriteBundle::LoadPath(popup->value("bundleFor5", std::string()));
    const auto large = VoTech::VoSpriteBundle::LoadPath(popup->value("bundleFor7", std::string()));
    ASSERT_TRUE(small && large);
    // As a set, a picture used by several objects is looked up once.
    std::set<std::string> shown;
    contenttest::WalkObjects(file, "Battle/BattleEndPopup", "", [&](const contenttest::FoundObject& at) {
        for (const json& c : contenttest::Members(*at.object, "components")) {
            const std::string type = c.value("type", std::string());
            const std::string start = c.value("startSprite", std::string());
            if ((type == "VoSprite" || type == "VoCroppedSprite") &&
                c.value("spriteBundle", std::string()) == small->path() && !start.empty())
                shown.insert(start);
        }
    });
    // The walk sees only the startSprite values written in this template, so the animation named
    // by the slot class is added by hand.
    shown.insert(std::string(Kestrava::BattleEndPopupSlot::HeartAnimation));
    // The heart alone keeps the set from being empty, so an emptiness check would prove nothing.
    // Asking for five means the walk must have found at least four other pictures.
    EXPECT_GE(shown.size(), 5u);
    for (const std::string& name : shown) {
        // EXPECT rather than ASSERT lets one run list every name that either bundle lacks.
        EXPECT_TRUE(small->FindAnimation(name)) << small->path() << " lacks " << name;
        EXPECT_TRUE(large->FindAnimation(name)) << large->path() << " lacks " << name;
    }
}

// The sound is followed step by step: the popup's alias, the alias entry, the clip's path, its
// bytes, and last its sound header.
TEST_F(BattleEndContentTest, TheVictorySoundAndTheHealEffectExist) {
    const json file = Load("Battle/BattleEndPopup");
    const json* popup = PopupComponent(file);
    ASSERT_NE(popup, nullptr);
    const std::string alias = popup->value("victorySound", std::string());
    std::string clip;
    // All the configuration files are searched with no early exit, so if two entries share the
    // alias, the path of the later one is kept.
    for (const std::string& name : VoTech::VoSoundConfiguration::Load()->configurationFiles())
        for (const VoTech::SoundAliasEntry& e :
             VoTech::SoundAliasFile::Parse(engine::Resources::LoadText("Sounds/" + name).value_or(std::string())))
            if (e.name == alias) clip = e.path;
    ASSERT_FALSE(clip.empty()) << "no sound alias \"" << alias << "\"";
    auto bytes = engine::Resources::LoadBytes("Sounds/" + clip, {".wav", ".ogg"});
    std::string error;
    // The && keeps bytes from being dereferenced when the clip did not load. In that case
    // ReadSoundInfo never runs and the message shows the clip's path with no error text after it.
    EXPECT_TRUE(bytes && engine::ReadSoundInfo(*bytes, error)) << clip << " " << error;
    const std::string effect = popup->value("healParticleReference", std::string());
    const json described = Load(effect);
    EXPECT_NE(contenttest::Component(described, "ParticleSystem"), nullptr) << effect;
}

TEST_F(BattleEndContentTest, TheTextsTheWindowFormatsExistInEveryLocale) {
    using Kestrava::BattleEndPopup;
    for (engine::SystemLanguage locale : {engine::SystemLanguage::English, engine::SystemLanguage::Russian}) {
        // The lookups take no locale argument, so the current one has to be set before them.
        VoTech::Localization::SetCurrentLocale(locale);
        for (std::string_view id : {BattleEndPopup::VictoryId, BattleEndPopup::DefeatId})
            EXPECT_TRUE(VoTech::Localization::TryGetMessage(id)) << id;
        // These two texts carry a value. "Level {0}" would pass, while a translation reading just
        // "Level" would fail, since it leaves the number no place to go.
        for (std::string_view id : {BattleEndPopup::LevelId, BattleEndPopup::XPId}) {
            const auto text = VoTech::Localization::TryGetMessage(id);
            ASSERT_TRUE(text) << id;
            EXPECT_NE(text->find("{0}"), std::string::npos) << id << ": " << *text;
        }
    }
    // The loop ends on Russian, and the locale is static state that outlives the test, so English
    // is set again for whatever runs next in the process.
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
}

}  // namespace
