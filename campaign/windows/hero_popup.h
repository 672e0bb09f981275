// HeroPopup: the hero window. It shows the hero of the current save (her level, her experience as a text and
// a bar, her attributes with the bonuses of the equipped items, each line explaining itself in a tooltip when
// its hint button is tapped) and one button per item slot, showing the equipped item or the slot's empty
// picture and glowing while a new item of that slot waits. A slot button opens the items window of the slot
// in front of this one (which hides meanwhile and is brought up to date when it goes); the army button hands
// over to the army window. Opening the window clears the hero's news, which stops the map's hero button from
// glowing (HeroIcon). While a window opened from here is being set up the window's buttons do nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/data/player_types.h"
#include "ui/popup.h"

namespace engine {
class TextMesh;
}
namespace Kestrava::GameData {
class Player;
}
namespace VoTech {
class ParticleReference;
class Tooltip;
class VoButtonBase;
class VoCroppedSprite;
class VoOpacityController;
class VoSprite;
class VoSpriteButton;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class GamepadUINavigator;
class HeroPopup;

class HeroPopupAttributeBase : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    virtual void Configure(HeroPopup& popup) = 0;
    virtual void Refresh() = 0;
    // The tooltip's text, or empty for none.
    virtual std::string GetTooltip() const = 0;

    engine::Ref<VoTech::VoSprite> icon;
    engine::Ref<VoTech::VoTextMesh> value;
    engine::Ref<VoTech::VoButtonBase> hintButton;
};

class HeroPopupAttribute final : public HeroPopupAttributeBase {
public:
    void Fields(engine::FieldSet& f) override;
    void Configure(HeroPopup& popup) override;
    void Refresh() override;
    std::string GetTooltip() const override;

    GameData::PlayerAttribute attribute = GameData::PlayerAttribute::Leadership;

private:
    std::string valueFormat_;
};

class HeroPopupSlot final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Configure(GameData::PlayerItemSlot itemSlot, VoTech::VoOpacityController* controller);
    void Refresh();
    void Activate();
    // A new item of the slot waits.
    bool glowing() const { return glowing_; }

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoSprite> buttonImage;
    engine::Ref<VoTech::VoSpriteButton> button;
    engine::Ref<VoTech::ParticleReference> isNewImage;
    engine::Ref<VoTech::VoSprite> itemImage;
    GameData::PlayerItemSlot slot = GameData::PlayerItemSlot::Helmet;

private:
    void RefreshGlow();
    bool active_ = false;
    bool glowing_ = false;
};

class HeroPopup : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "HeroPopup";
    static constexpr float NearerOpened = 5;

    void Fields(engine::FieldSet& f) override;

    void OnSlotTap(VoTech::VoButtonBase* button);
    void OnArmyTap(VoTech::VoButtonBase* button);
    void OnCloseTap(VoTech::VoButtonBase* button);
    virtual void Refresh();

    const std::vector<engine::Ref<HeroPopupAttributeBase>>& attributeLines() const { return attrs_; }
    const std::vector<engine::Ref<HeroPopupSlot>>& slots() const { return slots_; }
    VoTech::Tooltip* tooltip() const { return tooltip_.get(); }
    bool locked() const { return locked_; }
    // The experience bar's crop from the right.
    int xpCrop() const { return xpCrop_; }

    engine::Ref<engine::Object> attributesContainer;
    engine::Ref<engine::TextMesh> level;
    engine::Ref<engine::TextMesh> xp;
    engine::Ref<VoTech::VoCroppedSprite> xpFill;
    engine::Ref<HeroPopupSlot> slotPrototype;
    std::vector<engine::Ref<engine::Object>> slotContainers;
    engine::Template itemsPopupPrototype;
    engine::Template armyPopupPrototype;
    engine::Template tooltipPrototype;
    engine::Ref<VoTech::VoButtonBase> okButton;
    engine::Ref<VoTech::VoButtonBase> armyButton;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnAppear() override;
    void OnClose() override;
    // What runs once the window has opened: the tooltips' watch (a campaign's window adds its tutorial).
    virtual void StartLogic();
    // Opens the items window of a slot in front of this one and watches it.
    void OpenItems(GameData::PlayerItemSlot slot);

    bool locked_ = false;
    engine::Ref<GamepadUINavigator> gun_;

private:
    engine::Routine CheckTooltips();
    engine::Routine WatchItems(engine::Ref<VoTech::Popup> items);
    engine::Routine HandOverToArmy(engine::Ref<VoTech::Popup> army);
    void RefreshExperience();

    std::vector<engine::Ref<HeroPopupAttributeBase>> attrs_;
    std::vector<engine::Ref<HeroPopupSlot>> slots_;
    engine::Ref<VoTech::Tooltip> tooltip_;
    int xpCrop_ = 0;
};

// On the map's hero button: its particle plays while the hero has news.
class HeroIcon final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnDestroy() override;

    engine::Ref<VoTech::ParticleReference> particle;

private:
    void OnNotifyHeroChanged(GameData::Player& hero);
    void Show(bool news);
    engine::Connection connection_;
};

}  // namespace Kestrava
