// LevelUpPopup: the first campaign's level-up window. It takes one level of the current save's hero: it shows
// the level about to be reached, the leadership that comes with it and two attribute choices on tap buttons;
// the first choice tapped raises its attribute, the level is taken, the save is stored and the window closes
// (a second tap does nothing). A choice with nothing to offer (no attribute left, or one at the top of its
// table) is shown dimmed and takes no tap; when neither choice is offered the window's continue button
// takes the level without raising an attribute. The window is made by whoever owes the hero levels, once
// per level, and waited on until it is gone. The pad walks the choices through the window's navigator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "campaign/windows/level_up_rules.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "ui/popup.h"
#include "ui/popup_sound.h"

namespace engine {
class TextMesh;
}
namespace VoTech {
class VoButtonBase;
class VoOpacityController;
class VoSprite;
}  // namespace VoTech

namespace Kestrava::Tome1::UI {

class LevelUpPopupAttribute final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Kestrava.Tome1.UI.LevelUpPopupAttribute";
    static constexpr int DescriptionWrapLength = 22;
    // The opacity of a choice that offers nothing.
    static constexpr float UnavailableOpacity = 0.35f;

    void Fields(engine::FieldSet& f) override;
    // Shows the choice; one that is not offered is dimmed and its button takes no tap.
    void Configure(const LevelUpChoice& choice);

    const LevelUpChoice& choice() const { return choice_; }
    PlayerAttribute attribute() const { return choice_.attribute; }
    std::int32_t increment() const { return choice_.increment; }
    // The button on the choice's object.
    VoTech::VoButtonBase* button() const;

    engine::Ref<engine::TextMesh> title;
    engine::Ref<engine::TextMesh> value;
    engine::Ref<engine::TextMesh> description;
    engine::Ref<VoTech::VoSprite> icon;
    engine::Ref<VoTech::VoOpacityController> opacityController;

private:
    LevelUpChoice choice_;
};

class LevelUpPopup final : public VoTech::Popup {
public:
    static constexpr std::string_view TypeName = "Kestrava.Tome1.UI.LevelUpPopup";
    static constexpr std::string_view NoAttributesError = "No more attributes available!";

    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    // The choice buttons' handler: the first tap takes the level.
    void OnAbilityTap(VoTech::VoButtonBase* button);
    // The continue button's handler: the level without an attribute, when nothing is offered.
    void OnContinueTap(VoTech::VoButtonBase* button);

    const LevelUpOffer& offer() const { return offer_; }
    bool taken() const { return taken_; }

    engine::Ref<LevelUpPopupAttribute> ability1;
    engine::Ref<LevelUpPopupAttribute> ability2;
    engine::Ref<engine::TextMesh> level;
    engine::Ref<engine::TextMesh> leadership;
    engine::Ref<VoTech::VoButtonBase> continueButton;
    std::string sound;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnAppear() override;

private:
    void Take(PlayerAttribute attribute, std::int32_t increment);
    void Unbind();

    LevelUpOffer offer_;
    VoTech::PopupSound sound_;
    bool taken_ = false;
};

}  // namespace Kestrava::Tome1::UI
