// Sprite bundles: which atlas variant wins for the device's platform tags, what a replaced variant keeps, and
// the bundle-wide preloading.
#include <gtest/gtest.h>

#include <map>

#include "render/sprites/sprite_bundle.h"
#include "tests/render/sprites/sprite_fixture.h"

using spritetest::Animation;
using spritetest::json;
using VoTech::VoSpriteBundle;

namespace {

// Checks which atlas supplies an animation when several atlases of one bundle define the same
// name, and when a bundle counts as preloaded. Atlases have to be served before ServeBundle, which
// loads the bundle at once, and the device's tags have to be set before the first lookup.
// FindAnimation then returns the winning animation, whose atlas pointer and fps show where it came
// from.
class SpriteBundleTest : public spritetest::SpriteTest {
protected:
    // An atlas named `name` with one "walk" animation whose fps tells the atlases apart.
    void ServeVariant(const std::string& name, json tags, float fps, json events = json::array()) {
        json atlas = spritetest::Atlas(2, json::array({Animation("walk", 0, 2, fps, false, 0, std::move(events))}),
                                       {{"platformTags", std::move(tags)}});
        ServeAtlas(name, atlas);
    }
};

// The order of `atlases` is part of the input, since position settles ties: several rows list the
// same two atlases both ways round to show when it matters and when it does not.
struct VariantCase {
    const char* what;
    std::vector<std::string> deviceTags;
    std::vector<std::string> excluded;
    std::vector<std::pair<std::string, json>> atlases;  // name, tags, in bundle order
    std::string winner;                                 // empty: no animation
};

TEST_F(SpriteBundleTest, TheVariantWithTheMostMatchingTagsWinsAndDefaultTagsBreakTies) {
    const json none = json::array();
    // An untagged atlas counts as a default one, so on a default device it beats "retina" from
    // either position. Between two default atlases the later wins, but when neither fits the first
    // stays. In the last row RH matches both device tags and scores 2, against 1 each for R and H,
    // and wins from the last place.
    const VariantCase cases[] = {
        {"retina device, untagged first", {"retina"}, {}, {{"A", none}, {"B", {"retina"}}}, "B"},
        {"retina device, retina first", {"retina"}, {}, {{"B", {"retina"}}, {"A", none}}, "B"},
        {"plain device, untagged first", {"default"}, {}, {{"A", none}, {"B", {"retina"}}}, "A"},
        {"plain device, retina first", {"default"}, {}, {{"B", {"retina"}}, {"A", none}}, "A"},
        {"neither tag: the first listed", {"default"}, {}, {{"R", {"retina"}}, {"H", {"hd"}}}, "R"},
        {"two default atlases: the later", {"default"}, {}, {{"A", none}, {"D", {"default"}}}, "D"},
        {"an excluded tag skips the atlas", {"retina"}, {"phone"}, {{"P", {"retina", "phone"}}}, ""},
        {"excluded beside a fallback", {"retina"}, {"phone"}, {{"A", none}, {"P", {"retina", "phone"}}}, "A"},
        {"each device tag counts once",
         {"retina", "retina", "hd"},
         {},
         {{"R", {"retina"}}, {"H", {"hd"}}, {"RH", {"retina", "hd"}}},
         "RH"},
    };
    for (const VariantCase& c : cases) {
        // A fresh engine per case: the platform tags are fixed at their first use.
        TearDown();
        SetUp();
        // Set after SetUp, which clears both lists, and before the bundle is served and searched.
        spritetest::TaggedConfiguration::tags() = c.deviceTags;
        spritetest::TaggedConfiguration::excluded() = c.excluded;
        std::vector<std::string> names;
        // Each atlas gets its own whole number, 1 for the first, 2 for the second, so the fps
        // found later leads back to the atlas through byFps with an exact float key.
        float fps = 1;
        std::map<float, std::string> byFps;
        for (const auto& [name, tags] : c.atlases) {
            ServeVariant(name, tags, fps);
            byFps[fps] = name;
            names.push_back(name);
            fps += 1;
        }
        auto bundle = ServeBundle("Variants", names);
        ASSERT_TRUE(bundle) << c.what;
        auto walk = bundle->FindAnimation("walk");
        if (c.winner.empty()) {
            EXPECT_EQ(walk, nullptr) << c.what;
            // There is no animation to look into here, so the checks below would follow a null
            // pointer.
            continue;
        }
        ASSERT_TRUE(walk) << c.what;
        // The fps shows whose settings were taken, and the atlas pointer whose frames will be
        // drawn; both must come from the same variant.
        EXPECT_EQ(byFps[walk->fps], c.winner) << c.what;
        EXPECT_EQ(walk->atlas->name(), c.winner) << c.what;
    }
}

TEST_F(SpriteBundleTest, ANamedAtlasComesAfterTheDirectOnes) {
    ServeVariant("Direct", json::array({"retina"}), 1);
    ServeVariant("Named", json::array({"retina"}), 2);
    spritetest::TaggedConfiguration::tags() = {"retina"};
    // "Named" is listed by name and "Direct" by path, each with one matching tag. The empty name
    // and the one that loads nothing are passed over without failing the bundle.
    engine::Resources::Override(
        "SpriteBundles/Mixed",
        R"({"atlasNames": ["Named", "", "Missing"], "atlases": ["SpriteBundles/Atlases/Direct"]})");
    auto bundle = VoSpriteBundle::Load("Mixed");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->FindAnimation("walk")->atlas->name(), "Direct");  // equal scores: the first processed stays
    EXPECT_EQ(bundle->EnumerateAnimations("walk").size(), 1u);          // direct references only
}

TEST_F(SpriteBundleTest, AWinningVariantWithoutEventsDropsTheEventsOfTheOneItReplaced) {
    spritetest::TaggedConfiguration::tags() = {"retina"};
    json plain = spritetest::Atlas(
        3, json::array({Animation("attack", 0, 3, 10, false, 0, json::array({{{"name", "apply"}, {"frame", 2}}}))}),
        {{"slotData", {2, 0, 0}}, {"slotValuesFloat", {5}}});
    // The slot is added to the first animation after the atlas is built, because the Animation
    // helper has no parameter for slots.
    plain["animations"][0]["slots"] = json::array({{{"name", "hand"}, {"dataStart", 0}, {"floatStart", 0}}});
    ServeAtlas("Plain", plain);
    ServeAtlas("Retina",
               spritetest::Atlas(3, json::array({Animation("attack", 0, 3, 10)}), {{"platformTags", {"retina"}}}));
    // "Plain" comes first and fills the entry with no matching tag; "Retina" then matches one and
    // replaces it.
    auto bundle = ServeBundle("Attack", {"Plain", "Retina"});
    auto attack = bundle->FindAnimation("attack");
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->atlas->name(), "Retina");
    // The replaced variant's event and slot must not linger: the winner's empty lists are taken as
    // they are, not filled up from the loser.
    EXPECT_TRUE(attack->events.empty());
    EXPECT_TRUE(attack->slots.empty());
    EXPECT_EQ(bundle->Entry("attack")->matches, 1);
}

TEST_F(SpriteBundleTest, TheTableIsBuiltOnceAndKeepsItsAnimationObjects) {
    ServeVariant("One", json::array(), 1);
    auto bundle = ServeBundle("Once", {"One"});
    auto first = bundle->FindAnimation("walk");
    EXPECT_EQ(bundle->FindAnimation("walk"), first);
    EXPECT_EQ(bundle->GetAnimationNames(), std::vector<std::string>{"walk"});
    EXPECT_EQ(bundle->GetAnimationCount(), 1);
    EXPECT_FALSE(bundle->FindAnimation(""));
    EXPECT_FALSE(bundle->FindAnimation("run"));
    // Resetting throws the table away, so the next lookup builds a new animation object, and
    // pointers taken earlier no longer match what the bundle returns.
    bundle->Reset();
    EXPECT_NE(bundle->FindAnimation("walk"), first);
}

TEST_F(SpriteBundleTest, PreloadSkipsHoverAtlasesAndReportsWhenEverythingIsLoaded) {
    ServeVariant("Hover", json::array({"hover"}), 1);
    auto hoverOnly = ServeBundle("HoverOnly", {"Hover"});
    // With the hover atlas skipped nothing is left to wait for, so the very first call already
    // reports success.
    EXPECT_TRUE(hoverOnly->Preload());
    EXPECT_FALSE(VoTech::VoTextureManager::current()->IsRequested("SpriteBundles/Atlases/Hover"));

    // A streaming texture is read like a download: the preload is not done until it has arrived.
    ServeAtlas("Body", spritetest::Atlas(2, json::array({Animation("idle", 0, 2, 5)}), {{"format", 1}}));
    auto body = ServeBundle("Body", {"Body", "Hover"});
    EXPECT_FALSE(body->IsPreloadRequested());
    // The first call starts the load and returns false, so callers have to ask again until it
    // returns true.
    EXPECT_FALSE(body->Preload());
    EXPECT_TRUE(body->IsPreloadRequested());
    ASSERT_EQ(loader->streamingLoads.size(), 1u);
    EXPECT_NE(loader->streamingLoads[0]->address.find("SpriteBundles/Atlases/Body.png"), std::string::npos);
    // Marking the load as done plays the arrival of the file; the frames that follow give the
    // texture manager the chance to take it in.
    loader->streamingLoads[0]->done = true;
    Frames(2);
    EXPECT_TRUE(body->Preload());
    // An unknown animation has nothing to load and counts as loaded, so a caller that polls for it
    // does not wait forever.
    EXPECT_TRUE(body->PreloadAnimation("missing"));
}

}  // namespace
