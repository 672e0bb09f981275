// Every text of the arena's two screens fits its frame, in English and in Russian at 1366 × 768 and at
// 683 × 384: the lobby with its shop row turned over, and the finish screen with its count ended and the
// record table of four lines (the longest: three rivals and the player's first record). The layout check is
// the windows' own: a text inside its frame, clear of the other texts and of the pictures beside it, each
// frame on the screen; a screen that does not fit is written into the build folder.
#include <gtest/gtest.h>

#include <string>

#include "arena/screens/arena_finish_screen.h"
#include "arena/screens/arena_screen.h"
#include "arena/screens/arena_screens.h"
#include "arena/screens/arena_shop_row.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "tests/shell/layout_fixture.h"

namespace {

using Kestrava::GameData::ArenaSession;

class ArenaScreensLayoutTest : public shelltest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Kestrava::RegisterArenaComponents();
        eng().SetBuildList({"arena", "arena_finish"});
    }
    void TearDown() override {
        ArenaSession::Stop(false);
        LayoutTest::TearDown();
    }
};

TEST_P(ArenaScreensLayoutTest, TheLobbyWithItsShopRow) {
    // The second wave for a hero with archers offers their ability beside two creature offers; the third wave a
    // spell; the tenth the widest title and three creature offers.
    for (const std::int32_t wave : {1, 2, 9}) {
        LoadPlainScene();
        Frames(1);
        ArenaSession::Clear();
        ArenaSession* run = ArenaSession::StartNew();
        run->SetWave(wave);
        run->save().Player().SetGold(123456);
        run->save().Player().AddCreatures(Kestrava::GameData::CreatureMetadata::Find("Archer"), 12);
        ASSERT_TRUE(eng().LoadScene("arena"));
        Frames(2);
        const engine::Ref<Kestrava::ArenaScreen> lobby(eng().FindComponent<Kestrava::ArenaScreen>());
        ASSERT_TRUE(lobby);
        ASSERT_GE(FramesUntil([&] { return !lobby || lobby->isShopShown(); }, 900), 0);
        ASSERT_EQ(lobby->shop->slots().size(), 3u) << wave;
        ExpectFits(SceneRoots(), "the lobby at wave " + std::to_string(wave + 1));
    }
}

TEST_P(ArenaScreensLayoutTest, TheFinishScreenWithFourLinesOfRecords) {
    ArenaSession* run = ArenaSession::StartNew();
    run->SetWave(9);
    run->SetScore(987);
    run->SetState(Kestrava::GameData::ArenaSessionState::Won);
    ArenaSession::SetRecord(0);
    ASSERT_TRUE(eng().LoadScene("arena_finish"));
    Frames(2);
    const engine::Ref<Kestrava::ArenaFinishScreen> screen(eng().FindComponent<Kestrava::ArenaFinishScreen>());
    ASSERT_TRUE(screen);
    ASSERT_GE(FramesUntil([&] { return !screen || screen->isCounted(); }, 900), 0);
    Frames(40);
    ASSERT_EQ(screen->lines().size(), 4u);
    ExpectFits(SceneRoots(), "the finish screen");
}

INSTANTIATE_TEST_SUITE_P(Screens, ArenaScreensLayoutTest, ::testing::ValuesIn(shelltest::kLayoutCases),
                         shelltest::LayoutCaseName);

}  // namespace
