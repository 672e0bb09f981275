// HeroItemsPopup: the items window of one item slot. Its rows list the hero's items of the slot (as many as
// the window has places; ExtendedItemsPopup lists them all and scrolls through them with its up and down
// buttons, each stepping by its Index), each with its picture, title, description, attribute bonuses, sell
// price and, for an item of a higher level, the level it needs. Tapping a row (or its picture) equips the
// item when the hero's level allows it (else an alert says which level it needs) or takes the equipped one
// off; the sell button asks first and sells for the row's price only on "yes"; the sale ends whenever the
// question goes, whatever the answer. The window changes the current save's hero; the next store writes it.
// Listing the items clears their news; the rows keep their glow for this window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/data/player_types.h"
#include "ui/popup.h"

namespace engine {
class TextMesh;
}
namespace VoTech {
class HeroItemsPopupAttribute;
class ParticleReference;
class VoButtonBase;
class VoOpacityController;
class VoSprite;
class VoSpriteButton;
class VoTextMesh;
}  // namespace VoTech
namespace Kestrava::GameData {
class Item;
}

namespace Kestrava {

class GamepadUINavigator;
class HeroItemsPopup;

class HeroItemsPopupItem final : public engine::Component {
public:
    static constexpr int DescriptionWrapLength = 45;
    static constexpr float InfoNearer = 15;

    void Fields(engine::FieldSet& f) override;
    void Configure(const GameData::Item* shown, bool isNewItem);
    void Accept(bool accept);
    bool accepted() const { return accepted_; }
    std::int32_t sellPrice() const { return sellPrice_; }

    engine::Ref<VoTech::ParticleReference> isNewImage;
    engine::Ref<VoTech::VoSprite> isAcceptedImage;
    engine::Ref<VoTech::VoSprite> itemImage;
    engine::Ref<VoTech::VoSprite> overlay;
    engine::Ref<VoTech::VoTextMesh> title;
    engine::Ref<VoTech::VoTextMesh> description;
    engine::Ref<VoTech::HeroItemsPopupAttribute> attributePrototype;
    engine::Ref<engine::Object> attributeContainer;
    float attributeSpacing = 70;
    std::string selectedOverlaySprite;
    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoButtonBase> itemButton;
    engine::Ref<VoTech::VoButtonBase> iconButton;
    engine::Ref<VoTech::VoButtonBase> sellButton;
    engine::Ref<VoTech::VoSpriteButton> infoButton;
    engine::Ref<engine::TextMesh> sellCostText;
    engine::Ref<VoTech::VoTextMesh> minLevelText;
    const GameData::Item* item = nullptr;
    bool isNew = false;
    // Where the row's info button opens the item's card.
    engine::Template itemInfoPrototype;

private:
    std::int32_t sellPrice_ = 0;
    bool accepted_ = false;
    std::string overlayStart_;
};

class HeroItemsPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "HeroItemsPopup";
    static constexpr float NearerQuestion = 5;

    void Fields(engine::FieldSet& f) override;

    void OnItemTap(VoTech::VoButtonBase* button);
    void OnItemSell(VoTech::VoButtonBase* button);

    const std::vector<engine::Ref<HeroItemsPopupItem>>& rows() const { return items_; }
    HeroItemsPopupItem* acceptedRow() const { return acceptedItem_.get(); }
    // The sale under way: its question is open.
    bool selling() const { return selling_; }

    engine::Ref<HeroItemsPopupItem> itemPrototype;
    std::vector<engine::Ref<engine::Object>> itemContainers;
    engine::Ref<VoTech::VoButtonBase> okButton;
    GameData::PlayerItemSlot slot = GameData::PlayerItemSlot::Weapon;
    engine::Template itemInfoPrototype;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnAppear() override;
    // Going: what was equipped, taken off or sold is stored.
    void OnDestroy() override;
    // Every item of the slot gets a row (the scrolling layout), or only as many as there are places.
    virtual bool ListsEveryItem() const { return false; }
    // After the rows are made, and after a sale took one out.
    virtual void PlaceRows() {}
    // Takes a sold row out of the list and closes the gap.
    virtual void RemoveRow(HeroItemsPopupItem* row);

    std::vector<engine::Ref<HeroItemsPopupItem>> items_;
    engine::Ref<GamepadUINavigator> gun_;

private:
    HeroItemsPopupItem* RowOf(const VoTech::VoButtonBase* button) const;
    engine::Routine SellItem(engine::Ref<HeroItemsPopupItem> row);

    engine::Ref<HeroItemsPopupItem> acceptedItem_;
    bool selling_ = false;
    bool saveDirty_ = false;
};

class ExtendedItemsPopup : public HeroItemsPopup {
public:
    static constexpr std::string_view TypeName = "ExtendedItemsPopup";

    void Fields(engine::FieldSet& f) override;
    void OnScrollTap(VoTech::VoButtonBase* button);
    std::int32_t startIndex() const { return startIndex_; }

    engine::Ref<engine::Object> itemsParent;
    engine::Ref<VoTech::VoButtonBase> upButton;
    engine::Ref<VoTech::VoButtonBase> downButton;

protected:
    void OnOpen() override;
    bool ListsEveryItem() const override { return true; }
    void PlaceRows() override;
    void RemoveRow(HeroItemsPopupItem* row) override;

private:
    std::int32_t startIndex_ = 0;
};

}  // namespace Kestrava
