/*
 * Runs a shop on the map: it collects the offers below its object, shows or hides its button,
 * marker and accent, and opens the shop window when fired. Awake gathers the offers that stock
 * checks, lookups and the window then use. SetActive and SetHasHero each keep one flag and meet in
 * SetVisible. For the offers the shop also acts as host, passing story calls, refreshes and info
 * windows on to the current map and keeping their state in its own record.
 */
#include "campaign/shop/shop_event.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "campaign/map/map_record.h"
#include "campaign/map/map_windows.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "campaign/shop/shop_popup.h"
#include "campaign/shop/shop_rules.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/easings.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite_bundle.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {
namespace {

std::shared_ptr<VoTech::VoSpriteBundle> BundleAt(const std::string& path) {
    return path.empty() ? nullptr : VoTech::VoSpriteBundle::LoadPath(path);
}

}  // namespace

void ShopEvent::Fields(engine::FieldSet& f) {
    NodeEvent::Fields(f);
    f("button", button)("pulseTransform", pulseTransform)("pulseDistance", pulseDistance)("pulsePeriod", pulsePeriod)(
        "accent", accent);
}

void ShopEvent::Awake() {
    NodeEvent::Awake();
    if (VoTech::VoButtonBase* b = button.get()) {
        // The handler holds a reference it checks on each tap, not a bare pointer, because the
        // button may outlive the shop.
        b->TapHandler = [self = engine::Ref<ShopEvent>(this)](VoTech::VoButtonBase*) {
            if (ShopEvent* shop = self.get()) shop->OnTap();
        };
        b->IsEnabled = visible_;
    }
    items_.clear();
    byName_.clear();
    for (ShopItem* item : object()->GetComponentsInChildren<ShopItem>(true)) {
        items_.emplace_back(item);
        // Of two offers with the same object name the later one wins here, while items_ keeps
        // both.
        byName_[item->object()->name()] = engine::Ref<ShopItem>(item);
        item->SetShop(this);
    }
    // The resting place has to be read before the first pulse, which measures its offset from it
    // and returns the marker to it.
    if (engine::Object* marker = pulseTransform.get()) position_ = marker->transform().localPosition();
    if (VoTech::VoOpacityController* a = accent.get()) a->SetOpacity(0);
}

std::vector<ShopItem*> ShopEvent::Items() const {
    std::vector<ShopItem*> items;
    // Offers whose objects are gone are passed over, so callers get no null entries.
    for (const engine::Ref<ShopItem>& item : items_)
        if (ShopItem* i = item.get()) items.push_back(i);
    return items;
}

ShopItem* ShopEvent::FindItem(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

bool ShopEvent::HasStock() const {
    std::vector<ShopRules::StockedOffer> offers;
    for (const ShopItem* item : Items()) offers.push_back({item->isAvailable(), item->amount()});
    return ShopRules::HasStock(offers);
}

// Firing: the window with the offers that are shown, until it is gone.

engine::Routine ShopEvent::Fire() {
    WorldMap* map = WorldMap::current();
    engine::Object* window = nullptr;
    if (map && !map->shopPopupPrototype.empty())
        window = engine::Engine::current().Instantiate(map->shopPopupPrototype, engine::Vec3{0, 0, PopupZ});
    ShopPopup* popup = window ? window->GetComponent<ShopPopup>() : nullptr;
    if (!popup) {
        engine::Log::Error("shop " + object()->name() +
                           ": the map's shop window template holds no shop window; nothing is sold");
        // The object made from the template is removed again, and the empty routine leaves the
        // caller nothing to wait for.
        if (window) engine::Destroy(window);
        return {};
    }
    for (ShopItem* item : Items())
        if (item->isEnabled() && item->isAvailable()) {
            item->Activate();
            popup->items.emplace_back(item);
        }
    window->SetActive(true);
    // Fire is no coroutine itself: the window opens during the call and only the wait is a
    // routine. The handle is a parameter and not a capture, because parameters are copied into the
    // coroutine, while captures would die with the temporary lambda.
    return [](engine::WaitHandle gone) -> engine::Routine { co_yield gone; }(MapWindows::UntilGone(window));
}

// Visibility: the visuals and the accent while the shop has stock, the button and the marker while the hero
// stands at the current shop.

void ShopEvent::SetActive(bool active) {
    active_ = active;
    // The shop is visible only with both flags set, and the two setters may come in either order.
    SetVisible(active && hasHero_);
}

void ShopEvent::SetHasHero(bool hasHero) {
    hasHero_ = hasHero;
    SetVisible(hasHero && active_);
}

void ShopEvent::SetVisible(bool visible) {
    // Worked out before the early return below, so a call with an unchanged flag still picks up a
    // change of stock. A sold-out shop loses its visuals and accent but keeps its button and
    // marker.
    const bool stocked = visible && HasStock();
    // The base's version is named outright; the shop's own SetActive would call back into this
    // method without end.
    NodeEvent::SetActive(stocked);
    if (stocked != accentVisible_) {
        accentVisible_ = stocked;
        if (VoTech::VoOpacityController* a = accent.get()) a->SetOpacity(stocked ? 1.0f : 0.0f);
    }
    if (visible == visible_) return;
    visible_ = visible;
    if (VoTech::VoButtonBase* b = button.get()) b->IsEnabled = visible;
    engine::Object* marker = pulseTransform.get();
    if (!marker) return;
    if (visible) {
        pulse_ = StartRoutine(Pulse());
    } else {
        StopRoutine(pulse_);
        pulse_ = {};
        // The pulse may stop anywhere on its way, so the marker is put back to rest.
        marker->transform().SetLocalPosition(position_);
    }
}

void ShopEvent::OnTap() {
    if (WorldMap* map = WorldMap::current()) map->TapNode(node(), false);
}

float ShopEvent::PulseOffset(float phase, float distance, float period) {
    if (!(period > 0)) return 0;
    // The phase runs up for one period and back for the next, and the easing squares it. With
    // distance 10 and period 1, phase 0.5 gives 2.5, phase 1 gives 10 and phase 1.5 gives 2.5
    // again. A negative phase counts as zero, and a period that is not positive gives no offset.
    const float p = std::fmod(std::max(phase, 0.0f), 2 * period);
    return VoTech::Easings::easeInQuad(0, distance, (period - std::fabs(p - period)) / period);
}

engine::Routine ShopEvent::Pulse() {
    float phase = 0;
    while (true) {
        phase += engine::Engine::current().time().deltaTime;
        // Wrapping at a full up and down changes nothing in the offset but keeps the phase small,
        // so a long wait costs no float precision.
        if (pulsePeriod > 0) phase = std::fmod(phase, 2 * pulsePeriod);
        if (engine::Object* marker = pulseTransform.get()) {
            // Starts from the resting place every frame, so the offsets do not add up.
            engine::Vec3 at = position_;
            at.y -= PulseOffset(phase, pulseDistance, pulsePeriod);
            marker->transform().SetLocalPosition(at);
        }
        co_yield engine::NextFrame{};
    }
}

// The host of the offers.

engine::WaitHandle ShopEvent::RunScript(const std::string& name, ShopItem& item) {
    WorldMap* map = WorldMap::current();
    // The argument holds a ShopItem pointer whatever the offer's own class, and the receiver must
    // cast to exactly that type. Without a map the handle is empty.
    return map ? map->RunStory(name, std::any(&item)) : engine::WaitHandle();
}

void ShopEvent::Refresh() {
    if (WorldMap* map = WorldMap::current()) map->Refresh();
}

GameData::Json* ShopEvent::ResolveConfig(const ShopItem& item) {
    GameData::Json* record = configW();
    if (!record) return nullptr;
    // Creates what is missing: a list or state that is absent or no object is replaced by an empty
    // object. The pointer leads into the shop's record, so a change through it changes the record.
    GameData::Json& items = (*record)["items"];
    if (!items.is_object()) items = GameData::Json::object();
    GameData::Json& state = items[item.object()->name()];
    if (!state.is_object()) state = GameData::Json::object();
    return &state;
}

const GameData::Json* ShopEvent::FindConfig(const ShopItem& item) const {
    // The reading counterpart of ResolveConfig: it adds nothing to the record and answers null
    // where no state object is stored for the offer.
    const GameData::Json* record = config();
    if (!record) return nullptr;
    const GameData::Json& state = GameData::Member(GameData::Member(*record, "items"), item.object()->name());
    return state.is_object() ? &state : nullptr;
}

VoTech::Popup* ShopEvent::MakeUnitInfoPopup(const GameData::CreatureMetadata& creature) {
    WorldMap* map = WorldMap::current();
    return map ? map->windows().MakeUnitShortInfo(&creature) : nullptr;
}

VoTech::Popup* ShopEvent::MakeInfo(const std::string& title, const std::string& description, const std::string& comment,
                                   const std::string& iconSpriteBundle, const std::string& iconSprite) {
    WorldMap* map = WorldMap::current();
    VoTech::InfoPopup* card =
        map ? map->windows().MakeInfo(title, description, BundleAt(iconSpriteBundle), iconSprite) : nullptr;
    // The comment is set afterwards, since the map's windows take no such argument; without a map
    // there is no card and the result is null.
    if (card) card->comment = comment;
    return card;
}

VoTech::Popup* ShopEvent::MakeItemInfo(const GameData::Item& item) {
    WorldMap* map = WorldMap::current();
    return map ? map->windows().MakeItemInfo(&item) : nullptr;
}

}  // namespace Kestrava
