// The map's windows: each opens in front of the map with what it was given and hands back a wait that
// finishes once the window is gone; a template without its window is logged and opens nothing. A creature's
// reward shows the count under the kind's icon and its hint opens the kind's card, an item's its icon and
// card; a spell's reward and
// information show the spell, and a name that finds none shows nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "campaign/map/map_windows.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/text_mesh.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "tests/campaign/map_fixture.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/reward_popup.h"
#include "ui/unit_info_popup.h"

namespace campaigntest {
namespace {

using Kestrava::MapWindows;

// Each test opens windows through the one MapWindows below, steps a frame or more, and then looks
// the window's component up in the running engine. Closing is played by destroying the window's
// object. The returned wait handle is read before and after that, with a frame in between, because
// it is the stepping of frames that lets the wait notice the window is gone.
class MapWindowsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        LoadPlainScene();
    }
    void TearDown() override {
        MapTest::TearDown();
        // Overrides are kept by Resources itself and not by the fixture, so the reward template
        // changed in RewardWithHint would otherwise reach the tests that run later.
        engine::Resources::ClearOverrides();
    }
    // The templates are told apart by position alone: reward, information, creature card, item
    // card. Each names a path and brings no data of its own.
    MapWindows windows{engine::Template{"RewardPopup", nullptr, {}}, engine::Template{"Popups/InfoPopup", nullptr, {}},
                       engine::Template{"Popups/UnitInfoShortPopup", nullptr, {}},
                       engine::Template{"Popups/ItemInfoPopup", nullptr, {}}};
    // The reward window with an information button.
    static void RewardWithHint() {
        // The parsed template is copied before it is changed, so the edits reach the game only
        // through the override at the end. Call this before a window opens. The fixture's
        // MapWindows already exists by then, so the test counts on the path being read at opening.
        nlohmann::json reward = *engine::Resources::LoadJson("RewardPopup");
        reward["children"].push_back(
            nlohmann::json::parse(R"({"name": "Hint", "position": [150, 120, -1], "components": [
            {"type": "VoSprite", "spriteBundle": "SpriteBundles/PopupInterface", "startSprite": "button_yes"},
            {"type": "VoSpriteButton", "TouchArea": [-20, -20, 40, 40]}]})"));
        // The new child alone would not be enough: the window's component reaches its button
        // through a reference, written as the path from the template's root, RewardPopup/Hint.
        // Other components of the root are left as they were.
        for (nlohmann::json& c : reward["components"])
            if (c["type"] == "RewardPopup") c["hintButton"] = {{"ref", "RewardPopup/Hint"}};
        engine::Resources::Override("RewardPopup", reward.dump());
    }
};

TEST_F(MapWindowsTest, AnInformationWindowShowsWhatItWasGivenAndItsWaitEndsWhenItIsGone) {
    engine::WaitHandle gone = windows.ShowInfo("Old mill", "Flour for the army.", nullptr, "");
    Frames(1);
    auto infos = eng().FindComponents<VoTech::InfoPopup>();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->title, "Old mill");
    EXPECT_EQ(infos[0]->description, "Flour for the army.");
    EXPECT_FLOAT_EQ(infos[0]->transform().position().z, MapWindows::PopupZ);
    // Further frames with nothing closed show that the wait does not simply run out.
    Frames(3);
    EXPECT_FALSE(gone.finished()) << "open until closed";
    engine::Destroy(infos[0]->object());
    Frames(1);
    EXPECT_TRUE(gone.finished());
}

TEST_F(MapWindowsTest, AMessageAndARewardWindowEachWaitUntilTheyAreGone) {
    // Both windows are open together, and each handle must follow its own window: once the alert
    // is destroyed the message's wait ends while the reward's goes on.
    engine::WaitHandle message = windows.ShowMessage("The bridge is out.");
    engine::WaitHandle reward =
        windows.ShowReward("Seven peasants join you.", "SpriteBundles/Tome1WorldMap", "spot_common", "7");
    Frames(1);
    auto alerts = eng().FindComponents<VoTech::AlertPopup>();
    auto rewards = eng().FindComponents<VoTech::RewardPopup>();
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(rewards.size(), 1u);
    ASSERT_TRUE(rewards[0]->imageText);
    EXPECT_EQ(rewards[0]->imageText->text(), "7") << "the comment under the image";
    EXPECT_FALSE(message.finished());
    EXPECT_FALSE(reward.finished());
    engine::Destroy(alerts[0]->object());
    Frames(1);
    EXPECT_TRUE(message.finished());
    EXPECT_FALSE(reward.finished());
    engine::Destroy(rewards[0]->object());
    Frames(1);
    EXPECT_TRUE(reward.finished());
}

TEST_F(MapWindowsTest, ATemplateWithoutItsWindowOpensNothingAndItsWaitIsOver) {
    platformtest::LogCapture log;
    // The two slots fail in different ways. The reward slot gets a template that loads but carries
    // an InfoPopup where a RewardPopup is expected; the information slot gets an empty template
    // with nothing to load. The two card templates are left out, as neither call needs them.
    const MapWindows wrong{engine::Template{"Popups/InfoPopup", nullptr, {}}, engine::Template{}};
    // The handle comes back already finished, so a script that waits on it goes on instead of
    // hanging on a window that never opened.
    EXPECT_TRUE(wrong.ShowReward("text", "SpriteBundles/Tome1WorldMap", "spot_common", "").finished());
    EXPECT_TRUE(wrong.ShowInfo("title", "text", nullptr, "").finished());
    EXPECT_TRUE(log.Has("map: the reward window's template holds no window"));
    EXPECT_TRUE(log.Has("map: the information window's template holds no window"));
    // The object made from the wrong template may last until the frame ends, so one frame passes
    // before the scene is searched for it.
    Frames(1);
    EXPECT_TRUE(eng().FindComponents<VoTech::InfoPopup>().empty()) << "the wrong window is not left behind";
}

TEST_F(MapWindowsTest, ACreaturesRewardShowsTheCountUnderItsIconAndItsHintOpensTheKindsCard) {
    RewardWithHint();
    // The creature kinds are loaded before Find is asked for one; the pointer it gives is later
    // compared with the card's creature, so the card must show that very record and not a copy.
    Kestrava::GameData::CreatureMetadata::PreloadCreatureMetadata();
    const Kestrava::GameData::CreatureMetadata* peasant = Kestrava::GameData::CreatureMetadata::Find("Peasant");
    ASSERT_NE(peasant, nullptr);
    engine::WaitHandle gone = windows.ShowCreatureReward("Seven peasants join you.", peasant, 7);
    Frames(2);
    auto rewards = eng().FindComponents<VoTech::RewardPopup>();
    ASSERT_EQ(rewards.size(), 1u);
    ASSERT_TRUE(rewards[0]->imageText);
    EXPECT_EQ(rewards[0]->imageText->text(), "7");
    ASSERT_TRUE(rewards[0]->hintButton);
    ASSERT_TRUE(rewards[0]->hintButton->TapHandler);
    // The handler is called directly with its own button as the argument, so the test depends on
    // no touch position or camera. It is checked for being set first, since calling an empty one
    // would throw.
    rewards[0]->hintButton->TapHandler(rewards[0]->hintButton.get());
    Frames(1);
    auto cards = eng().FindComponents<VoTech::UnitInfoShortPopup>();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->creature(), peasant);
    // A smaller z is nearer to the viewer, so the card must have the lower value to cover the
    // reward.
    EXPECT_LT(cards[0]->transform().position().z, rewards[0]->transform().position().z)
        << "the card stands in front of the reward";
    // Opening the card is a side step: the reward is still open beneath it and so its wait goes
    // on.
    EXPECT_FALSE(gone.finished());
}

TEST_F(MapWindowsTest, AnItemsRewardShowsItsIconOrTheOneNamedAndItsHintOpensTheItemsCard) {
    RewardWithHint();
    const Kestrava::GameData::Item* hat = Kestrava::GameData::Item::Find("HelmStrawHat");
    ASSERT_NE(hat, nullptr);
    // Two empty names ask for the item's own icon; the call further down names a bundle and a
    // sprite to replace it.
    engine::WaitHandle gone = windows.ShowItemReward("You find a straw hat.", hat, "", "");
    Frames(2);
    auto rewards = eng().FindComponents<VoTech::RewardPopup>();
    ASSERT_EQ(rewards.size(), 1u);
    ASSERT_TRUE(rewards[0]->image);
    // Comparing bundles this way relies on LoadPath giving an equal result whenever it is asked
    // for the same path.
    EXPECT_EQ(rewards[0]->image->spriteBundle(), VoTech::VoSpriteBundle::LoadPath(hat->iconBundle));
    rewards[0]->hintButton->TapHandler(rewards[0]->hintButton.get());
    Frames(1);
    auto cards = eng().FindComponents<VoTech::ItemInfoPopup>();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->item.title, hat->title());
    EXPECT_EQ(cards[0]->item.minLevel, hat->minLevel);
    EXPECT_FALSE(gone.finished());
    // Both windows go before the second half, which expects to find exactly one RewardPopup and
    // would otherwise count the old one too.
    engine::Destroy(rewards[0]->object());
    engine::Destroy(cards[0]->object());
    Frames(1);
    // A picture of its own in place of the item's.
    windows.ShowItemReward("You find a straw hat.", hat, "SpriteBundles/Tome1WorldMap", "bar_coin");
    Frames(2);
    rewards = eng().FindComponents<VoTech::RewardPopup>();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->image->spriteBundle(), VoTech::VoSpriteBundle::LoadPath("SpriteBundles/Tome1WorldMap"));
}

TEST_F(MapWindowsTest, ASpellsRewardAndInformationShowTheSpellAndAnUnknownNameShowsNothing) {
    platformtest::LogCapture log;
    // An unknown name and an empty one take the same way out: a finished wait and the same log
    // line, which is why the count below is two for the two calls.
    EXPECT_TRUE(windows.ShowSpellReward("You learn a spell.", "NoSuchSpell").finished());
    EXPECT_TRUE(windows.ShowSpellInfo("").finished());
    EXPECT_EQ(log.Count("No spell provided!"), 2u);
    Frames(1);
    EXPECT_TRUE(eng().FindComponents<VoTech::RewardPopup>().empty());
    engine::WaitHandle reward = windows.ShowSpellReward("You learn a spell.", "FireArrow");
    engine::WaitHandle info = windows.ShowSpellInfo("FireArrow");
    Frames(2);
    ASSERT_EQ(eng().FindComponents<VoTech::RewardPopup>().size(), 1u);
    auto infos = eng().FindComponents<VoTech::InfoPopup>();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_FALSE(infos[0]->title.empty());
    // The spell's wording is not fixed here. It is enough that there is a title and that the
    // description is not the same text again.
    EXPECT_NE(infos[0]->title, infos[0]->description);
    EXPECT_NE(infos[0]->iconSpriteBundle, nullptr) << "the spell's icon";
    EXPECT_FALSE(reward.finished());
    EXPECT_FALSE(info.finished());
}

}  // namespace
}  // namespace campaigntest
