/*
 * Runs the shop window on its own, with the offers found among its child objects. It stands in as
 * the shop those offers call for cards and scripts: cards come from `windows_`, while a script is
 * only logged. Start prepares the offers and the purse before the first window opens, and Update
 * opens a new one once the last has gone.
 */
#include "campaign/shop/shop_showcase.h"

#include "campaign/shop/shop_popup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/saves/save.h"
#include "render/sprites/sprite_bundle.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {

void ShopShowcase::Fields(engine::FieldSet& f) {
    f("window", window)("gold", gold)("infoPopupPrototype", infoPopupPrototype)(
        "unitInfoShortPopupPrototype", unitInfoShortPopupPrototype)("itemInfoPopupPrototype", itemInfoPopupPrototype);
}

void ShopShowcase::Start() {
    windows_ = MapWindows({}, infoPopupPrototype, unitInfoShortPopupPrototype, itemInfoPopupPrototype);
    for (ShopItem* item : object()->GetComponentsInChildren<ShopItem>(true)) item->SetShop(this);
    // Tops the purse up but never lowers it: with `gold` at 500, a hero with 120 gets 500 and one
    // with 800 keeps 800.
    if (GameData::Save* save = GameData::Save::Current(); save && save->Player().gold() < gold)
        save->Player().SetGold(gold);
    Open();
}

void ShopShowcase::Update() {
    // `shown_` turns empty when the window is destroyed, which is what brings up the next one.
    if (!shown_ && !window.empty()) Open();
}

void ShopShowcase::Open() {
    engine::Object* made = window.empty()
                               ? nullptr
                               : engine::Engine::current().Instantiate(window, engine::Vec3{0, 0, MapWindows::PopupZ});
    ShopPopup* popup = made ? made->GetComponent<ShopPopup>() : nullptr;
    if (!popup) {
        engine::Log::Error("shop showcase: the template holds no shop window");
        if (made) engine::Destroy(made);
        // Clearing the template stops Update from trying again, and logging the same error, every
        // frame.
        window = {};
        return;
    }
    // Offers are gathered anew for each window and handed over before it is switched on, because
    // it makes its slots from the list.
    for (ShopItem* item : object()->GetComponentsInChildren<ShopItem>(true))
        if (item->isEnabled() && item->isAvailable()) {
            item->Activate();
            popup->items.emplace_back(item);
        }
    made->SetActive(true);
    shown_ = engine::Ref<engine::Object>(made);
}

engine::WaitHandle ShopShowcase::RunScript(const std::string& name, ShopItem& item) {
    engine::Log::Info("shop showcase: the story would run " + name + " for " + item.object()->name());
    // The empty handle gives the caller no script to wait for.
    return {};
}

VoTech::Popup* ShopShowcase::MakeUnitInfoPopup(const GameData::CreatureMetadata& creature) {
    return windows_.MakeUnitShortInfo(&creature);
}

VoTech::Popup* ShopShowcase::MakeInfo(const std::string& title, const std::string& description,
                                      const std::string& comment, const std::string& iconSpriteBundle,
                                      const std::string& iconSprite) {
    // An empty bundle path loads nothing and passes null on.
    VoTech::InfoPopup* card = windows_.MakeInfo(
        title, description, iconSpriteBundle.empty() ? nullptr : VoTech::VoSpriteBundle::LoadPath(iconSpriteBundle),
        iconSprite);
    if (card) card->comment = comment;
    return card;
}

VoTech::Popup* ShopShowcase::MakeItemInfo(const GameData::Item& item) { return windows_.MakeItemInfo(&item); }

}  // namespace Kestrava
