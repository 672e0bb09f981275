// Every text of the campaign fits its frame, in English and in Russian at 1366 × 768 and at 683 × 384: the
// hero's windows, the level-up, reward and shop windows as their developer scenes open them, the map's item,
// spell and creature rewards with their cards and the story's picture rewards, the map's dialogue box with
// every line of the story, and the opening and closing comics with each of their lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/story/story_table.h"
#include "campaign/story/world_map_script.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/camera.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "render/text/vo_text_mesh.h"
#include "shell/chat/chat.h"
#include "shell/chat/chat_box.h"
#include "shell/chat/chat_comics.h"
#include "shell/chat/chat_message.h"
#include "shell/main_menu/main_menu_book_ad.h"
#include "tests/shell/layout_fixture.h"
#include "ui/popup.h"
#include "ui/reward_popup.h"

namespace {

using VoTech::Localization;

class CampaignLayoutTest : public shelltest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Kestrava::GameData::Save::Reload();
    }
    // The text a dialogue box shows of its current line.
    static std::string Shown(const Kestrava::ChatBox& chat) {
        const Kestrava::ChatMessageBase* message = chat.currentMessage();
        if (!message || !message->text) return {};
        if (auto* label = message->text->object()->GetComponent<VoTech::VoTextMesh>()) return label->text();
        return message->text->text();
    }
    // Every effect of the story that shows a text, with its routine and the text in the current language.
    struct StoryReward {
        const Kestrava::StoryRoutine* routine;
        const Kestrava::StoryEffect* effect;
        std::string text;
    };
    static std::vector<StoryReward> StoryRewards() {
        std::vector<StoryReward> rewards;
        for (const Kestrava::StoryRoutine* routine : Kestrava::AllStoryRoutines()) {
            std::size_t k = 0;
            for (const auto* effects : {&routine->before, &routine->after})
                for (const Kestrava::StoryEffect& effect : *effects)
                    if (effect.showsText())
                        rewards.push_back(
                            {routine, &effect, Localization::GetMessage(Kestrava::TextKey(*routine, k++))});
        }
        return rewards;
    }
    // Every line key of the story's dialogue files, in the order of their files.
    static std::vector<std::string> StoryLines() {
        std::vector<std::filesystem::path> files;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(KESTRAVA_ASSETS_DIR) + "/Localization/en"))
            if (entry.path().filename().string().rfind("Chat", 0) == 0) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> keys;
        for (const auto& file : files) {
            const nlohmann::json lines = nlohmann::json::parse(std::ifstream(file));
            const auto collect = [&keys](const auto& self, const nlohmann::json& node,
                                         const std::string& prefix) -> void {
                for (const auto& [key, value] : node.items()) {
                    if (value.is_object()) self(self, value, prefix + key + ".");
                    else if (value.is_string()) keys.push_back(prefix + key);
                }
            };
            collect(collect, lines, "Chat.");
        }
        return keys;
    }
};

TEST_P(CampaignLayoutTest, TheMapsWindowsAsTheirDeveloperScenesOpenThem) {
    for (const char* scene : {"b1_window_army", "b1_window_hero", "b1_window_items", "b1_window_levelup",
                              "b1_window_reward", "b1_window_shop"}) {
        ASSERT_TRUE(eng().LoadScene(scene)) << scene;
        // The windows the scene opened, once they have appeared (the scene's backdrop frames nothing).
        std::vector<const engine::Object*> windows;
        ASSERT_GE(FramesUntil(
                      [&] {
                          windows.clear();
                          for (VoTech::Popup* p : eng().FindComponents<VoTech::Popup>())
                              if (p->isReady() && !p->isAppearing()) windows.push_back(p->object());
                          return eng().activeScene().name() == scene && !windows.empty();
                      },
                      600),
                  0)
            << scene;
        Frames(30);
        ExpectFits(windows, scene);
    }
}

// Every item and every spell as the map gives them, each with the text the story gives it with (the longest
// of the story's texts of its kind where the story does not give it), and the card the reward's information
// button opens.
TEST_P(CampaignLayoutTest, TheMapsItemAndSpellRewardsWithTheirCards) {
    LoadPlainScene();
    Frames(1);
    eng().FindObject("Main Camera")->GetComponent<engine::Camera>()->SetOrthographicSize(384);
    const Kestrava::MapWindows windows = MapsWindows();
    // The story's text for each item and spell it gives.
    std::vector<std::pair<std::string, std::string>> items, spells;
    for (const StoryReward& reward : StoryRewards()) {
        if (reward.effect->kind == Kestrava::StoryEffectKind::Item)
            items.emplace_back(reward.effect->name, reward.text);
        if (reward.effect->kind == Kestrava::StoryEffectKind::Spell)
            spells.emplace_back(reward.effect->name, reward.text);
    }
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(spells.empty());
    const auto longest = [](const auto& given) {
        std::string text;
        for (const auto& [name, t] : given)
            if (t.size() > text.size()) text = t;
        return text;
    };
    const auto add = [](auto& given, const std::string& name, const std::string& text) {
        if (std::none_of(given.begin(), given.end(), [&](const auto& g) { return g.first == name; }))
            given.emplace_back(name, text);
    };
    const std::string itemText = longest(items), spellText = longest(spells);
    for (const Kestrava::GameData::Item* item : Kestrava::GameData::Item::All()) add(items, item->className, itemText);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KESTRAVA_ASSETS_DIR) + "/Tome 1/Spells"))
        add(spells, entry.path().stem().string(), spellText);

    for (const auto& [name, text] : items) {
        const Kestrava::GameData::Item* item = Kestrava::GameData::Item::Find(name);
        ASSERT_NE(item, nullptr) << name;
        ExpectRewardAndCardFit([&] { return windows.ShowItemReward(text, item, "", ""); }, "the item reward " + name);
    }
    for (const auto& [name, text] : spells)
        ExpectRewardAndCardFit([&] { return windows.ShowSpellReward(text, name); }, "the spell reward " + name);
}

// Every creature that joins the hero, with the story's text and its count under its picture, and the card the
// reward's information button opens; every picture the story rewards with (the altars, the chests, the
// powerful shot), with the story's text. All three chapters' joins, altars and chests are among them.
TEST_P(CampaignLayoutTest, TheMapsCreatureAndPictureRewardsOfTheStory) {
    LoadPlainScene();
    Frames(1);
    eng().FindObject("Main Camera")->GetComponent<engine::Camera>()->SetOrthographicSize(384);
    const Kestrava::MapWindows windows = MapsWindows();
    Kestrava::GameData::CreatureMetadata::PreloadCreatureMetadata();
    // The sprite bundle of the story's reward pictures, as the first campaign's story script names it.
    engine::Object* story = eng().Instantiate("Tome 1/WorldMap/Story", {0, 0, 0});
    const auto* script = story ? story->GetComponent<Kestrava::WorldMapScript>() : nullptr;
    ASSERT_NE(script, nullptr);
    const std::string bundle = script->attributeRewardsBundle;
    ASSERT_FALSE(bundle.empty());
    int creatures = 0, pictures = 0;
    for (const StoryReward& reward : StoryRewards()) {
        const Kestrava::StoryEffect& effect = *reward.effect;
        const std::string what = "the reward of " + std::string(reward.routine->name);
        if (effect.kind == Kestrava::StoryEffectKind::Join) {
            const Kestrava::GameData::CreatureMetadata* kind = Kestrava::GameData::CreatureMetadata::Find(effect.name);
            ASSERT_NE(kind, nullptr) << what;
            ExpectRewardAndCardFit([&] { return windows.ShowCreatureReward(reward.text, kind, effect.amount); }, what);
            ++creatures;
        } else if (effect.kind == Kestrava::StoryEffectKind::Bonus || effect.kind == Kestrava::StoryEffectKind::Gold ||
                   effect.kind == Kestrava::StoryEffectKind::Reward) {
            const std::string picture =
                effect.kind == Kestrava::StoryEffectKind::Gold ? "chest" : std::string(effect.name);
            const engine::WaitHandle gone = windows.ShowReward(reward.text, bundle, picture, "");
            ASSERT_FALSE(gone.null()) << what;
            ExpectWindowFits(eng().FindComponent<VoTech::RewardPopup>(), what);
            EXPECT_GE(FramesUntil([&] { return gone.finished(); }, 240), 0) << what << " does not close";
            ++pictures;
        }
    }
    EXPECT_GT(creatures, 0) << "the story's joins are among its rewards";
    EXPECT_GT(pictures, 0) << "and its altars and chests";
}

TEST_P(CampaignLayoutTest, TheMapsDialogueBoxWithEveryLineOfTheStory) {
    LoadPlainScene();
    Frames(1);
    // The map's camera keeps the design's height on every screen.
    eng().FindObject("Main Camera")->GetComponent<engine::Camera>()->SetOrthographicSize(384);
    engine::Object* made = eng().Instantiate("Tome 1/Prefabs/MapChat", {0, 0, 35});
    ASSERT_NE(made, nullptr);
    const engine::Ref<Kestrava::Chat> chat(made->GetComponent<Kestrava::Chat>());
    ASSERT_TRUE(chat);
    const std::vector<std::string> keys = StoryLines();
    ASSERT_FALSE(keys.empty());
    bool left = true;
    for (const std::string& key : keys) {
        const std::string text = Localization::GetMessage(key);
        const engine::WaitHandle line = left ? chat->SpeakLeftLocalized("face_hero_knight", key, 0)
                                             : chat->SpeakRightLocalized("face_peasant", key, 0);
        left = !left;
        // A tap completes the line's typing; the next one ends it.
        ASSERT_GE(
            FramesUntil(
                [&] { return chat && !Shown(*chat).empty() && chat->currentMessage()->content == Shown(*chat); }, 600),
            0)
            << key;
        ExpectFits({chat->object()}, "the dialogue box with " + key);
        for (int i = 0; i < 120 && !line.finished(); ++i) {
            Tap();
            Frames(1);
        }
        ASSERT_TRUE(line.finished()) << key;
    }
}

TEST_P(CampaignLayoutTest, TheComicsWithEachOfTheirLines) {
    Kestrava::MainMenuBookAd::show() = false;
    eng().SetBuildList({"b1_mainmenu", "b1_worldmap"});
    engine::Resources::Override("scenes/b1_worldmap", R"({"objects": [{"name": "Map"}]})");
    for (const auto& [scene, end] :
         {std::pair<const char*, const char*>{"b1_comics_start", "b1_worldmap"}, {"b1_comics_end", "b1_mainmenu"}}) {
        ASSERT_TRUE(eng().LoadScene(scene));
        std::string last;
        int lines = 0;
        for (int frame = 0; frame < 6000 && eng().activeScene().name() != end; ++frame) {
            const engine::Ref<Kestrava::ChatComics> chat(eng().FindComponent<Kestrava::ChatComics>());
            const std::string shown = chat ? Shown(*chat) : "";
            if (chat && !shown.empty() && shown == chat->currentMessage()->content && shown != last) {
                last = shown;
                ++lines;
                Frames(20);
                if (chat) ExpectFits(SceneRoots(), std::string(scene) + " line " + std::to_string(lines));
            }
            if (frame % 30 == 29) input->PointerDown(1, {GetParam().width / 2.0f, GetParam().height / 2.0f});
            if (frame % 30 == 0) input->PointerUp(1, {GetParam().width / 2.0f, GetParam().height / 2.0f});
            Frames(1);
        }
        EXPECT_EQ(eng().activeScene().name(), end) << scene;
        EXPECT_GT(lines, 0) << scene;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CampaignLayoutTest, ::testing::ValuesIn(shelltest::kLayoutCases),
                         shelltest::LayoutCaseName);

}  // namespace
