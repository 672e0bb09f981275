// The map's shop event: its offers keep their state in the event's record of the save; it has stock while an
// available offer is not sold out (an unlimited one counts, whether an offer is shown does not), and then
// shows the active spot and its accent and fires by itself; its marker bobs while the hero stands at it and
// goes back to rest when he leaves; a tap on its picture is a tap on its node.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/shop/shop_event.h"
#include "campaign/shop/shop_item_kinds.h"
#include "engine/core/object.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::Node;
using Kestrava::ShopEvent;

// Each test builds its own small scene through Load, which also sets the node that the other
// helper reads.
class ShopEventTest : public MapTest {
protected:
    // A node "market" with a shop of two flag offers ("first" and "second", each with the stock given) and a
    // bobbing marker.
    ShopEvent* Load(int firstStock, int secondStock) {
        // The two stocks are spliced into the text as the offers' startAmount, where -1 stands for
        // unlimited. The button, marker and accent are given as object paths, so renaming an
        // object here means changing its reference too.
        const std::string objects = R"({"name": "market", "components": [
              {"type": "VoSprite", "spriteBundle": "SpriteBundles/Tome1WorldMap", "startSprite": "spot_common"},
              {"type": "Node", "startEnabled": true}],
             "children": [{"name": "Shop", "components": [
                 {"type": "ShopEvent", "button": {"ref": "market/Shop/Stall"}, "pulseTransform": {"ref": "market/Shop/Marker"},
                  "pulseDistance": 8, "pulsePeriod": 1, "accent": {"ref": "market/Shop/Accent"}}],
               "children": [
                 {"name": "Stall", "components": [{"type": "VoButton", "TouchArea": [-30, -30, 60, 60]}]},
                 {"name": "Accent", "components": [{"type": "VoOpacityController", "startOpacity": 1}]},
                 {"name": "Marker", "position": [0, 40, 0]},
                 {"name": "first", "components": [{"type": "VariableShopItem", "variable": "A", "startAmount": )" +
                                    std::to_string(firstStock) + R"(}]},
                 {"name": "second", "components": [{"type": "VariableShopItem", "variable": "B", "startAmount": )" +
                                    std::to_string(secondStock) + R"(}]}]}]})";
        eng().LoadSceneNow("shop", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100], "components": [{"type": "Camera"}]},
            )" + objects + "]}"));
        // One frame runs between loading and the lookup, and another after Activate, before the
        // event is asked for. The cast gives null when the event is of another kind, which the
        // tests check first.
        Frames(1);
        node = eng().FindObject("market")->GetComponent<Node>();
        node->Activate();
        Frames(1);
        return node->FindEvent("Shop") ? dynamic_cast<ShopEvent*>(node->FindEvent("Shop")) : nullptr;
    }
    // Compares the spot's running animation with the one its own bundle holds under this name. It
    // can be used only after Load, since it reads the node.
    bool Shows(const char* animation) const {
        VoTech::VoSprite* spot = node->spot();
        return spot && spot->currentAnimation() == spot->spriteBundle()->FindAnimation(animation);
    }
    Node* node = nullptr;
};

TEST_F(ShopEventTest, OffersKeepTheirStateInTheShopsRecord) {
    ShopEvent* shop = Load(2, 1);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->Items().size(), 2u);
    Kestrava::ShopItem* first = shop->FindItem("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->shop(), shop);
    first->DecreaseAmount(1);
    shop->FindItem("second")->SetEnabled(false);
    // The record is looked up by the names of the node and of the event's object, and only after
    // both changes are made. Inside it each offer has an entry under its own object name: the
    // first went from 2 to 1, the second was switched off.
    const auto* record = Kestrava::MapRecord::Event("market", "Shop");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((*record)["items"]["first"]["amount"], 1);
    EXPECT_EQ((*record)["items"]["second"]["enabled"], false);
    EXPECT_EQ(shop->FindItem("nothing"), nullptr);
}

// HasStock decides everything else here: the automatic firing, the spot's animation and the accent
// are all expected to follow the same flag. The last case shows that disabling an offer does not
// take its stock away.
TEST_F(ShopEventTest, AShopWithStockShowsTheActiveSpotAndItsAccentAndFiresByItself) {
    struct Case {
        const char* what;
        int first, second;
        bool disableStocked;
        bool stock;
    };
    const Case cases[] = {
        {"every offer at 0", 0, 0, false, false},
        {"one counted offer left", 0, 2, false, true},
        {"an unlimited offer", 0, -1, false, true},
        {"the only stocked offer is disabled", 0, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopEvent* shop = Load(c.first, c.second);
        ASSERT_NE(shop, nullptr);
        if (c.disableStocked) shop->FindItem("second")->SetEnabled(false);
        // The hero is put on the node before the refresh, so the spot and accent are read for a
        // node where he stands.
        node->SetHasHero(true);
        node->Refresh();
        EXPECT_EQ(shop->HasStock(), c.stock);
        EXPECT_EQ(shop->isAutoActivated(), c.stock);
        // With the pad the shop does not fire by itself in any of these cases, whether it has
        // stock or not.
        EXPECT_FALSE(shop->isAutoActivatedWithGamepad());
        EXPECT_TRUE(Shows(c.stock ? "spot_active" : "spot_common"));
        EXPECT_EQ(shop->accentShown(), c.stock);
        ASSERT_TRUE(shop->accent);
        // The scene authors the accent at opacity 1, so the 0 of an empty shop must come from the
        // shop hiding it.
        EXPECT_FLOAT_EQ(shop->accent->opacity(), c.stock ? 1.0f : 0.0f);
    }
}

// The marker is authored at height 40 with a pulse distance of 8, so its lowest point is 32.
// Arrival and departure act within SetHasHero itself: the shown state and the button are read with
// no frame in between.
TEST_F(ShopEventTest, TheMarkerBobsWhileTheHeroStandsThereAndRestsWhenHeLeaves) {
    ShopEvent* shop = Load(2, 2);
    ASSERT_NE(shop, nullptr);
    engine::Object* marker = shop->pulseTransform.get();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(shop->isShown());
    EXPECT_FALSE(shop->button->IsEnabled) << "the stall takes no taps while the hero is elsewhere";
    node->SetHasHero(true);
    EXPECT_TRUE(shop->isShown());
    EXPECT_TRUE(shop->button->IsEnabled);
    // The search starts from the rest height, so only a real sinking can lower it. The bound of 33
    // asks for nearly the full depth, and the later bound of 32, with a little room for rounding,
    // forbids going deeper.
    float lowest = 40;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lowest = std::min(lowest, marker->transform().localPosition().y);
    }
    EXPECT_LT(lowest, 33) << "it sinks towards 8 below its rest within a period";
    EXPECT_GE(lowest, 32 - 0.01f);
    node->SetHasHero(false);
    EXPECT_FALSE(shop->isShown());
    // No frame runs after the hero leaves, so the marker has to be put back at once and not at the
    // next update.
    EXPECT_FLOAT_EQ(marker->transform().localPosition().y, 40);
}

TEST(ShopPulseTest, TheMarkerSinksOnceEveryTwoPeriodsSlowlyAtTheTop) {
    struct Case {
        float phase;
        float offset;
    };
    // The expected values follow 8 times u squared, where u climbs from 0 to 1 over one period and
    // falls back over the next. At phase 0.5 this is 8 * 0.25 = 2, at 1 it is 8, at 1.5 it is 2
    // again and at 2 the marker is back at rest.
    const Case cases[] = {{0, 0}, {0.5f, 2}, {1, 8}, {1.5f, 2}, {2, 0}, {3, 8}};
    for (const Case& c : cases) EXPECT_NEAR(ShopEvent::PulseOffset(c.phase, 8, 1), c.offset, 1e-4f) << c.phase;
    // A zero period is a case of its own, as the phase cannot be divided by it.
    EXPECT_EQ(ShopEvent::PulseOffset(1, 8, 0), 0) << "a period of 0 does not bob";
}

}  // namespace
}  // namespace campaigntest
