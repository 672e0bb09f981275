// A shop host for tests that keeps its offers' state while it lives and counts what the offers ask of it,
// and a fixture with the first campaign's content, a save and helpers that make offers under that host.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/shop/shop_item.h"
#include "engine/core/object.h"
#include "model/data/player.h"
#include "model/saves/save.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {

class TestShop final : public engine::Component, public Kestrava::IShopItemsContainer {
public:
    engine::WaitHandle RunScript(const std::string& name, Kestrava::ShopItem& /*item*/) override {
        scripts.push_back(name);
        return startScripts ? engine::WaitHandle::When([] { return false; }) : engine::WaitHandle();
    }
    void Refresh() override { ++refreshes; }
    Kestrava::GameData::Json* ResolveConfig(const Kestrava::ShopItem& item) override { return states.Resolve(item); }
    const Kestrava::GameData::Json* FindConfig(const Kestrava::ShopItem& item) const override {
        return states.Find(item);
    }
    VoTech::Popup* MakeUnitInfoPopup(const Kestrava::GameData::CreatureMetadata& /*creature*/) override {
        cards.push_back("unit");
        return nullptr;
    }
    VoTech::Popup* MakeInfo(const std::string& title, const std::string& /*description*/,
                            const std::string& /*comment*/, const std::string& /*bundle*/,
                            const std::string& /*sprite*/) override {
        cards.push_back("info " + title);
        return nullptr;
    }
    VoTech::Popup* MakeItemInfo(const Kestrava::GameData::Item& /*item*/) override {
        cards.push_back("item");
        return nullptr;
    }

    Kestrava::ShopItemStates states;
    std::vector<std::string> scripts;
    std::vector<std::string> cards;
    int refreshes = 0;
    bool startScripts = true;
};

class ShopTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The save is read now, as the game does at its start: the hero is the current one from here on.
        Kestrava::GameData::Save::Current();
        LoadPlainScene();
        shop = engine::Object::Create("Shop")->AddComponent<TestShop>();
    }
    Kestrava::GameData::Player& Hero() { return Kestrava::GameData::Save::Current()->Player(); }
    Kestrava::GameData::Variables& Variables() { return Kestrava::GameData::Save::Current()->Variables(); }

    // An offer of the kind T under the test shop, read from its scene fields.
    template <class T>
    T* Offer(const std::string& name, const nlohmann::json& fields = nlohmann::json::object()) {
        engine::Object* o = engine::Object::Create(name, shop->object());
        T* offer = o->AddComponent<T>();
        nlohmann::json node = fields;
        engine::FieldSet f(engine::FieldSet::Mode::Read, node, nullptr, "test offer");
        offer->Fields(f);
        offer->SetShop(shop);
        return offer;
    }

    TestShop* shop = nullptr;
};

}  // namespace campaigntest
