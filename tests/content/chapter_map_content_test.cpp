// The three chapters on the map: every routine of each chapter's story, its side stories included, is started
// from the map once, by what it takes (a routine that takes its event by an event's hook), the shop handlers
// by the offers that open the map further, and every name the map's events, offers and start triggers carry
// is one of the story script's, started with the kind of argument it takes. Every node that starts closed is
// opened by an event, a fork's way or a shop handler. What the lessons teach comes from the story on the map:
// the archers join, their powerful shot is freed, and the fire arrow is offered; every kind that joins the hero
// is sold by a shop too, and every item is sold or found.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/story/story_table.h"
#include "campaign/story/tome1_world_map_script.h"
#include "campaign/story/world_map_script.h"
#include "engine/core/object.h"
#include "model/catalogue/item.h"
#include "tests/content/content_fixture.h"

using contenttest::json;
using Kestrava::StoryArgument;

namespace {

struct Start {
    std::string where;
    StoryArgument kind;  // what the starter hands over
};

class ChapterMapContentTest : public contenttest::ContentTest {
protected:
    // Every routine name the map and its scene carry, with where it is and what starts it.
    std::multimap<std::string, Start> Starts() {
        std::multimap<std::string, Start> starts;
        const auto add = [&](const json& c, const char* field, const std::string& where, StoryArgument kind) {
            const std::string name = c.value(field, std::string());
            if (!name.empty()) starts.emplace(name, Start{where + " " + field, kind});
        };
        auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map");
        if (map)
            contenttest::WalkObjects(*map, "Map", "", [&](const contenttest::FoundObject& found) {
                for (const json& c : contenttest::Members(*found.object, "components")) {
                    const std::string type = c.value("type", std::string());
                    if (type.ends_with("Event")) {
                        for (const char* hook : {"onFire", "onComplete"})
                            add(c, hook, found.path, StoryArgument::Event);
                    } else if (type.ends_with("ShopItem")) {
                        add(c, "onBuy", found.path, StoryArgument::Offer);
                    }
                }
            });
        auto scene = engine::Resources::LoadJson("scenes/b1_worldmap");
        if (scene)
            contenttest::WalkObjects(*scene, "b1_worldmap", "", [&](const contenttest::FoundObject& found) {
                for (const json& c : contenttest::Members(*found.object, "components"))
                    for (const json& trigger : contenttest::Members(c, "triggers"))
                        add(trigger, "script", found.path, StoryArgument::Trigger);
            });
        return starts;
    }
    // The value of a field of every component of that type on the map.
    std::multiset<std::string> Authored(const std::string& type, const char* field) {
        std::multiset<std::string> values;
        if (auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map"))
            contenttest::WalkObjects(*map, "Map", "", [&](const contenttest::FoundObject& found) {
                for (const json& c : contenttest::Members(*found.object, "components"))
                    if (c.value("type", std::string()) == type) values.insert(c.value(field, std::string()));
            });
        return values;
    }
};

TEST_F(ChapterMapContentTest, EveryRoutineOfTheChapterIsStartedOnceFromTheMapByWhatItTakes) {
    engine::Object* made = engine_->Instantiate("Tome 1/WorldMap/Story", {0, 0, 0});
    auto* script = made ? made->GetComponent<Kestrava::Tome1::WorldMapScript>() : nullptr;
    ASSERT_TRUE(script);
    const auto starts = Starts();
    ASSERT_FALSE(starts.empty());

    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(start.where + " names " + name);
        const auto takes = script->ArgumentOf(name);
        ASSERT_TRUE(takes) << "the story script has no routine of that name";
        EXPECT_TRUE(*takes == StoryArgument::None || *takes == start.kind) << "it is started with what it takes";
    }
    for (const auto chapter : {Kestrava::FirstChapter(), Kestrava::SecondChapter(), Kestrava::ThirdChapter()})
        for (const Kestrava::StoryRoutine& row : chapter) {
            SCOPED_TRACE(std::string(row.name));
            EXPECT_EQ(starts.count(std::string(row.name)), 1u) << "started once: a second start would play it again";
        }
    for (auto handler :
         {Kestrava::Tome1::WorldMapScript::ArchersBoughtHandler, Kestrava::Tome1::WorldMapScript::EquipBoughtHandler}) {
        const auto [from, to] = starts.equal_range(std::string(handler));
        EXPECT_NE(from, to) << handler << " is some offer's purchase";
        for (auto it = from; it != to; ++it) EXPECT_EQ(it->second.kind, StoryArgument::Offer) << it->second.where;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ChapterMapContentTest, WhatTheLessonsTeachComesFromTheStoryOnTheMap) {
    auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map");
    ASSERT_TRUE(map);
    int archerOffers = 0, fireArrowOffers = 0;
    contenttest::WalkObjects(*map, "Map", "", [&](const contenttest::FoundObject& found) {
        for (const json& c : contenttest::Members(*found.object, "components")) {
            const std::string type = c.value("type", std::string());
            if (type == "CreatureShopItem" && c.value("creature", "") == "Archer") ++archerOffers;
            if (type == "SpellShopItem" && c.value("spell", "") == "FireArrow") ++fireArrowOffers;
        }
    });
    const auto starts = Starts();
    EXPECT_EQ(starts.count("JoinArcher"), 1u) << "the archers join";
    EXPECT_EQ(starts.count("ChatArcherSpecial"), 1u) << "the captive frees their powerful shot";
    EXPECT_GE(archerOffers, 1) << "and more of them are sold";
    EXPECT_GE(fireArrowOffers, 1) << "and the fire arrow is offered";
}

TEST_F(ChapterMapContentTest, EveryNodeThatStartsClosedIsOpenedBySomeEvent) {
    auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map");
    ASSERT_TRUE(map);
    std::vector<std::string> closed;
    // The shop handlers open the first chapter's bridge, and the bounty hunter's road, the blacksmith and the fort.
    std::set<std::string> opened{"6", "6_4", "6_5", "7"};
    const auto open = [&](const json& ref) {
        const std::string path = ref.value("ref", std::string());
        opened.insert(path.substr(path.rfind('/') + 1));
    };
    contenttest::WalkObjects(*map, "Map", "", [&](const contenttest::FoundObject& found) {
        for (const json& c : contenttest::Members(*found.object, "components")) {
            if (c.value("type", std::string()) == "Node" && !c.value("startEnabled", true))
                closed.push_back(found.object->value("name", std::string()));
            for (const json& node : contenttest::Members(c, "enableNodes")) open(node);
            for (const json& branch : contenttest::Members(c, "nodes"))
                if (branch.contains("node")) open(branch["node"]);  // a fork's branches
        }
    });
    ASSERT_FALSE(closed.empty());
    for (const std::string& node : closed) EXPECT_TRUE(opened.count(node)) << node << " never opens";
}

TEST_F(ChapterMapContentTest, EveryKindThatJoinsTheHeroIsSoldAndEveryItemIsSoldOrFound) {
    const std::multiset<std::string> creatures = Authored("CreatureShopItem", "creature");
    const std::multiset<std::string> items = Authored("PlayerItemShopItem", "item");
    const auto starts = Starts();
    std::set<std::string> found;
    for (const auto chapter : {Kestrava::FirstChapter(), Kestrava::SecondChapter(), Kestrava::ThirdChapter()})
        for (const Kestrava::StoryRoutine& row : chapter) {
            if (!starts.count(std::string(row.name))) continue;
            for (const Kestrava::StoryEffect& effect : row.after) {
                if (effect.kind == Kestrava::StoryEffectKind::Join) {
                    EXPECT_TRUE(creatures.count(std::string(effect.name)))
                        << row.name << ": " << effect.name << " is sold nowhere";
                }
                if (effect.kind == Kestrava::StoryEffectKind::Item) found.insert(std::string(effect.name));
            }
        }
    const auto all = Kestrava::GameData::Item::All();
    ASSERT_FALSE(all.empty());
    for (const Kestrava::GameData::Item* item : all)
        EXPECT_TRUE(items.count(item->className) || found.count(item->className))
            << item->className << " is neither sold nor found";
    for (const std::string& item : items) EXPECT_TRUE(Kestrava::GameData::Item::Find(item)) << item;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
