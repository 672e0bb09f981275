// The first campaign's shop on its map: once the story opens it, the hero's arrival at node "2" opens the
// shop window with its three offers; a purchase pays, lowers the stock in the save's record of the shop and
// names the story's routine; the window closed, the map's controls are back and a sold-out item stays sold
// out when the hero comes again.
#include <gtest/gtest.h>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/shop/shop_event.h"
#include "campaign/shop/shop_item.h"
#include "campaign/shop/shop_popup.h"
#include "campaign/shop/shop_popup_slot.h"
#include "model/saves/save.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::ShopPopup;
using Kestrava::WorldMap;

class ShopOnMapTest : public MapTest {
protected:
    WorldMap* Open() {
        nlohmann::json scene = ControllerScene();
        for (nlohmann::json& o : scene["objects"])
            for (nlohmann::json& c : o["components"])
                if (c["type"] == "WorldMap") c["shopPopupPrototype"] = "Tome 1/WorldMap/ShopPopup";
        eng().LoadSceneNow("b1_worldmap_test", scene);
        WorldMap* found = nullptr;
        EXPECT_GE(FramesUntil([&] { return (found = WorldMap::current()) && found->mapControlsEnabled(); }, 300), 0);
        return found;
    }
    ShopPopup* ShownShop() {
        ShopPopup* window = nullptr;
        EXPECT_GE(FramesUntil(
                      [&] {
                          return (window = eng().FindComponent<ShopPopup>()) && window->isVisible() &&
                                 !window->isAppearing();
                      },
                      600),
                  0);
        return window;
    }
    static const Kestrava::GameData::Json* Record() { return Kestrava::MapRecord::Event("2", "Shop"); }
};

TEST_F(ShopOnMapTest, TheHerosArrivalOpensTheShopAndAPurchaseIsKeptInTheSave) {
    auto& root = *Kestrava::MapRecord::Root();
    root["heroNode"] = "1_1";
    root["heroNodePrev"] = "start";
    // The first wolves' battle at node 2 won.
    Kestrava::MapRecord::SetEnabled(Kestrava::MapRecord::EventW("2", "Battle"), false);
    Kestrava::MapRecord::SetEnabled(Kestrava::MapRecord::EventW("2", "Shop"), true);
    Kestrava::GameData::Save::Current()->Player().SetGold(500);
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    auto* shop = dynamic_cast<Kestrava::ShopEvent*>(map->FindNode("2")->currentEvent());
    ASSERT_NE(shop, nullptr) << "the shop is node 2's current event once open";
    EXPECT_TRUE(shop->HasStock());

    map->TapNode(map->FindNode("2"), false);
    ShopPopup* window = ShownShop();
    ASSERT_NE(window, nullptr) << "the arrival opened the shop";
    EXPECT_EQ(map->walk()->isMoving(), false);
    EXPECT_FALSE(map->mapControlsEnabled()) << "the map waits for the shop";
    ASSERT_EQ(window->slotList().size(), 3u);
    EXPECT_EQ(window->slotList()[1]->item->object()->name(), "hat");

    Kestrava::ShopPopupItemSlot* hat = window->slotList()[1].get();
    ASSERT_TRUE(hat->buyButton->IsEnabled);
    hat->OnBuyTap();
    Frames(3);
    EXPECT_EQ(Kestrava::GameData::Save::Current()->Player().gold(), 500 - hat->cost());
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ((*Record())["items"]["hat"]["amount"], 0);
    EXPECT_TRUE(Logged("EquipBought")) << "the story's routine is asked for by name";

    window->Close();
    EXPECT_GE(FramesUntil([&] { return map->mapControlsEnabled(); }, 300), 0) << "the firing ends with the window";
    EXPECT_TRUE(shop->HasStock()) << "the archers and the dagger are left";
    EXPECT_TRUE(shop->FindItem("hat")->isSoldOut());
}

}  // namespace
}  // namespace campaigntest
