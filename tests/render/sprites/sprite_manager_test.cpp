// The sprite manager: blocks of 100, marks and compaction, sprites that register during a pass, destroyed
// sprites, and an exception in one sprite's update that leaves the others running.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/render/sprites/sprite_fixture.h"

using spritetest::Animation;
using spritetest::json;
using VoTech::VoSprite;
using VoTech::VoSpriteManager;

namespace {

// Checks the registry that updates playing sprites: how it grows, keeps its order, drops sprites
// and survives exceptions. Some tests register sprites by hand and no frame runs, so the counts
// are theirs alone. Others run Frames, whose first frame starts and registers the sprites, or call
// UpdatePass directly. The animations play at 8 fps, so a frame of 0.125 seconds moves each sprite
// on by exactly one picture.
class SpriteManagerTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // All four frames carry a "tick", so a listener is called at every step of the looping
        // animation.
        const json ticks = json::array({{{"name", "tick"}, {"frame", 1}},
                                        {{"name", "tick"}, {"frame", 2}},
                                        {{"name", "tick"}, {"frame", 3}},
                                        {{"name", "tick"}, {"frame", 0}}});
        ServeAtlas("Blocks",
                   spritetest::Atlas(4, json::array({Animation("spin", 0, 4, 8, true), Animation("hop", 0, 2, 8),
                                                     Animation("tick", 0, 4, 8, true, 0, ticks)})));
        // The returned bundle is not needed: the sprites find it by its resource path.
        ServeBundle("Blocks", {"Blocks"});
    }
    VoSprite* Sprite(const std::string& name = "Sprite") { return MakeSprite("SpriteBundles/Blocks", "spin", name); }
    VoSpriteManager& manager() { return *VoSpriteManager::current(); }
};

TEST_F(SpriteManagerTest, TheRegistryGrowsInBlocksOfAHundred) {
    std::vector<VoSprite*> sprites;
    for (int i = 0; i < 301; ++i) sprites.push_back(Sprite());
    // 250 sprites need a third block, which 300 fill exactly, so only the 301st opens a fourth and
    // raises maxCount to 400.
    for (int i = 0; i < 250; ++i) manager().RegisterForUpdate(sprites[i]);
    EXPECT_EQ(manager().blockCount(), 3u);
    EXPECT_EQ(manager().maxCount(), 300);
    for (int i = 250; i < 300; ++i) manager().RegisterForUpdate(sprites[i]);
    EXPECT_EQ(manager().blockCount(), 3u);
    manager().RegisterForUpdate(sprites[300]);
    EXPECT_EQ(manager().blockCount(), 4u);
    EXPECT_EQ(manager().maxCount(), 400);
    EXPECT_EQ(manager().count(), 301);
}

TEST_F(SpriteManagerTest, ARegisteredSpriteKeepsItsPlaceAndAMarkIsCleared) {
    VoSprite* a = Sprite("A");
    VoSprite* b = Sprite("B");
    manager().RegisterForUpdate(a);
    manager().RegisterForUpdate(b);
    // Registering twice must not add a second entry, or the sprite would be updated twice in a
    // pass.
    manager().RegisterForUpdate(a);
    EXPECT_EQ(manager().count(), 2);
    manager().UnregisterForUpdate(a);
    EXPECT_FALSE(manager().IsRegistered(a));
    // Unregistering only marks the entry until a pass removes it. Registering again before that
    // clears the mark, so the sprite is back at position 0 and not appended behind B.
    manager().RegisterForUpdate(a);
    EXPECT_TRUE(manager().IsRegistered(a));
    EXPECT_EQ(manager().at(0).sprite.get(), a);
    manager().RegisterForUpdate(nullptr);
    EXPECT_EQ(manager().count(), 2);
}

TEST_F(SpriteManagerTest, SpritesThatStopPlayingLeaveAndTheOthersKeepTheirOrder) {
    VoSprite* a = Sprite("A");
    VoSprite* hop = MakeSprite("SpriteBundles/Blocks", "hop", "Hop");
    VoSprite* c = Sprite("C");
    Frames(1, 0.125f);
    ASSERT_EQ(manager().count(), 3);
    Frames(2, 0.125f);  // the hop ends on its last frame and unregisters in that update
    ASSERT_EQ(manager().count(), 2);
    EXPECT_EQ(manager().at(0).sprite.get(), a);
    // C moves up from position 2 to close the gap left by the hop, and A stays in front of it.
    EXPECT_EQ(manager().at(1).sprite.get(), c);
    EXPECT_FALSE(manager().IsRegistered(hop));
}

TEST_F(SpriteManagerTest, AThrowingSpriteIsLoggedAndTheOthersGoOn) {
    VoSprite* a = Sprite("A");
    VoSprite* thrower = MakeSprite("SpriteBundles/Blocks", "tick", "Thrower");
    VoSprite* c = Sprite("C");
    Frames(1, 0.125f);
    int throws = 0;
    // The listener is added after the first frame, so the start of the animation does not count
    // towards `throws`.
    thrower->Event("tick", VoTech::VoSpriteEventCallback::Bind(nullptr, [&throws](const std::string&, VoSprite*) {
                       ++throws;
                       throw std::runtime_error("listener failed");
                   }));
    Frames(1, 0.125f);
    EXPECT_EQ(throws, 1);
    EXPECT_TRUE(Logged("listener failed"));
    EXPECT_EQ(ShownFrame(a), 1);
    EXPECT_EQ(ShownFrame(c), 1);  // after the thrower in the same pass
    Frames(1, 0.125f);
    EXPECT_EQ(throws, 2);  // visited again in the next pass
    EXPECT_EQ(ShownFrame(c), 2);
    EXPECT_TRUE(manager().IsRegistered(thrower));
}

TEST_F(SpriteManagerTest, ADestroyedSpriteIsNeverCalledAndIsDroppedByThePass) {
    VoSprite* a = Sprite("A");
    VoSprite* b = Sprite("B");
    Frames(1, 0.125f);
    // The object goes at once, while its entry is still in the registry; the pass has to notice
    // this and move B from position 1 to 0.
    engine::DestroyAtOnce(a->object());
    manager().UpdatePass();
    EXPECT_EQ(manager().count(), 1);
    EXPECT_EQ(manager().at(0).sprite.get(), b);
}

TEST_F(SpriteManagerTest, SpritesRegisteredDuringAPassAreVisitedOnlyInBlocksThatWereInUse) {
    std::vector<VoSprite*> first{MakeSprite("SpriteBundles/Blocks", "tick", "Ticker")};
    // 150 sprites fill block 0 and half of block 1, which leaves exactly 50 free places in a block
    // that is already in use.
    for (int i = 1; i < 150; ++i) first.push_back(Sprite());
    Frames(1, 0.125f);
    ASSERT_EQ(manager().count(), 150);
    std::vector<VoSprite*> added;
    for (int i = 0; i < 60; ++i) added.push_back(Sprite("Added"));
    // The first sprite's next frame event registers the new ones while block 0 is being walked.
    first[0]->Event("tick", VoTech::VoSpriteEventCallback::Bind(nullptr, [&added](const std::string&, VoSprite*) {
                        // The 60 new sprites take positions 150 to 209, so the last ten land in a
                        // block that did not exist when the pass began. If the event fires again
                        // in the next pass, registering them once more adds nothing.
                        for (VoSprite* s : added) VoSprite::RegisterForUpdate(s);
                    }));
    manager().UpdatePass();
    EXPECT_EQ(manager().count(), 210);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(added[i]->isStarted()) << i;    // positions 150 to 199: block 1
    for (int i = 50; i < 60; ++i) EXPECT_FALSE(added[i]->isStarted()) << i;  // block 2 waits
    manager().UpdatePass();
    EXPECT_TRUE(added[59]->isStarted());
}

TEST_F(SpriteManagerTest, TheManagerLivesUnderSingletons) {
    // One sprite that has run for one frame is enough for the manager's holder object to exist.
    Sprite();
    Frames(1);
    engine::Object* holder = engine_->FindObject("VoSpriteManager");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->GetComponent<VoTech::VoSpriteManagerBehaviour>(), nullptr);
    EXPECT_EQ(holder->parent()->name(), "Singletons");
}

}  // namespace
