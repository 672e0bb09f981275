// The first chapter on the map: every routine of the chapter's story is started from the map once, by what it
// takes (a routine that takes its event by an event's hook), the shop handlers by the offers that open the map
// further, and every name the map's events, offers and start triggers carry is one of the story script's,
// started with the kind of argument it takes. What the lessons teach comes from the story on the map: the
// archers join, their powerful shot is freed, and the fire arrow is offered.
#include <map>
#include <string>
#include <vector>

#include "campaign/story/story_table.h"
#include "campaign/story/tome1_world_map_script.h"
#include "campaign/story/world_map_script.h"
#include "engine/core/object.h"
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
                        for (const char* hook : {"onFire", "onComplete"}) add(c, hook, found.path, StoryArgument::Event);
                    } else if (type.ends_with("ShopItem")) {
                        add(c, "onBuy", found.path, StoryArgument::Offer);
                    }
                }
            });
        auto scene = engine::Resources::LoadJson("scenes/b1_worldmap");
        if (scene)
            contenttest::WalkObjects(*scene, "b1_worldmap", "", [&](const contenttest::FoundObject& found) {
                for (const json& c : contenttest::Members(*found.object, "components"))
                    for (const json& trigger : contenttest::Members(c, "triggers")) add(trigger, "script", found.path, StoryArgument::Trigger);
            });
        return starts;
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
    for (const Kestrava::StoryRoutine& row : Kestrava::FirstChapter()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(starts.count(std::string(row.name)), 1u) << "started once: a second start would play it again";
    }
    for (auto handler : {Kestrava::Tome1::WorldMapScript::ArchersBoughtHandler, Kestrava::Tome1::WorldMapScript::EquipBoughtHandler}) {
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

}  // namespace
