// The book registry: scene names resolved with the current book's prefix, the first book's record, and the
// campaign save dropped only when the book really changes.
#include <gtest/gtest.h>

#include "model/books/products_manager.h"
#include "model/saves/save.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

using Kestrava::GameData::ProductsManager;
using Kestrava::GameData::Save;

// All calls here go to static members of ProductsManager, so the current book is state the tests
// share. One test switches to another book, while the next reads the current book without choosing
// one and therefore relies on the first book being current when a test begins.
class ProductsManagerTest : public enginetest::EngineTest {};

TEST_F(ProductsManagerTest, SceneNamesOfTheBooksOwnScenesTakeItsPrefix) {
    ProductsManager::Initialize();
    struct Case {
        const char* name;
        const char* resolved;
    };
    // Each row is checked both ways. A name that is not one of the book's own scenes passes
    // unchanged: "xmission" shows that "mission" must open the name, and "Worldmap" that case
    // counts.
    const Case cases[] = {
        {"worldmap", "b1_worldmap"},
        {"mainmenu", "b1_mainmenu"},
        {"comics_start", "b1_comics_start"},
        {"comics_end", "b1_comics_end"},
        {"mission1_2", "b1_mission1_2"},
        {"arena", "arena"},
        {"loader", "loader"},
        {"xmission", "xmission"},
        {"", ""},
        {"Worldmap", "Worldmap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProductsManager::ResolveSceneName(c.name), c.resolved);
        EXPECT_EQ(ProductsManager::ReverseResolveName(c.resolved), c.name);
    }
    // The editor variant takes the book number as text and ignores the current book, which still
    // gives b1_ here.
    EXPECT_EQ(ProductsManager::ResolveSceneNameEditor("worldmap", "3"), "b3_worldmap");
    ProductsManager::SetCurrentProductId(ProductsManager::Tome2);
    EXPECT_EQ(ProductsManager::ResolveSceneName("mission1_1"), "b2_mission1_1");
    EXPECT_EQ(ProductsManager::ReverseResolveName("b2_worldmap"), "worldmap");
}

TEST_F(ProductsManagerTest, TheFirstBookIsCurrentWithItsRecord) {
    EXPECT_EQ(ProductsManager::CurrentProductId(), 0);
    const auto& book = ProductsManager::CurrentProduct();
    EXPECT_EQ(book.Path, "Tome 1/");
    EXPECT_EQ(book.CreditsPath, "Tome 1/Prefabs/CreditsPopup");
    ASSERT_EQ(book.AvailableAchievements.size(), 21u);
    EXPECT_EQ(book.AvailableAchievements.front(), "first_follower");
    EXPECT_EQ(book.AvailableAchievements.back(), "fire_rain");
    EXPECT_EQ(book.SocialIdsMap.size(), 22u);
    for (const auto& [id, serviceId] : book.SocialIdsMap) EXPECT_EQ(serviceId.size(), 18u) << id;
    // Index 2 is a valid record with an empty path, while 3 is refused with null and a logged
    // line.
    EXPECT_TRUE(ProductsManager::Products()[2].Path.empty());
    EXPECT_EQ(ProductsManager::GetProduct(3), nullptr);
    EXPECT_TRUE(Logged("Product index is out of range!"));
}

TEST_F(ProductsManagerTest, OnlyAChangeOfBookDropsTheCampaignSave) {
    ProductsManager::SetCurrentProductId(0);
    Save* first = Save::Current();
    ProductsManager::SetCurrentProductId(0);
    EXPECT_EQ(Save::Current(), first);
    ProductsManager::SetCurrentProductId(1);
    Save* second = Save::Current();
    // The new save is recognised by its id, because a differing pointer alone would not show which
    // book it belongs to.
    EXPECT_EQ(second->DataId(), "Save1");
    EXPECT_EQ(Save::Id(), "Save1");
}

TEST_F(ProductsManagerTest, LoadingAMissingSceneIsRefused) {
    // Content of its own, without the scene, wherever the test program runs from.
    platformtest::TempFolder content;
    engine::Resources::SetRoot(content.path().string());
    EXPECT_FALSE(ProductsManager::LoadLevel("mainmenu"));
    // The logged name carries the prefix, so LoadLevel resolves the scene name before it looks for
    // the scene.
    EXPECT_TRUE(Logged("b1_mainmenu"));
}

}  // namespace
