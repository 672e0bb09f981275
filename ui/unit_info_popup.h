// UnitInfoShortPopup: the card of a creature kind: its portrait, name, description, the text of its special
// property (dimmed "no special properties" without one), its level as a centred row of stars, and its
// special ability with a hint card that explains it (or says that it is still locked). The battle shows it
// for a stack; the army, shop and arena windows for a kind outside any stack.
//
// The opener copies the card's template, calls SetCreature (or sends the message "SetCreature" with the kind,
// or "SetCreatureStack" with a stack) and switches it on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/graphics/graphics_types.h"
#include "render/render_types.h"
#include "ui/popup.h"

namespace Kestrava {
class ActionBase;
class Creature;
class CreatureStack;
namespace GameData {
class CreatureMetadata;
}
}  // namespace Kestrava

namespace VoTech {

class InfoPopup;

class UnitInfoShortPopup : public Popup {
public:
    static constexpr int WrapLength = 35;
    static constexpr float NoSpecialOpacity = 0.6f;
    static constexpr std::string_view NoSpecialPropertiesId = "Popups.NoSpecialProperties";
    static constexpr std::string_view AbilityLockedId = "Popups.AbilityLocked";

    // The special property line: the text and its opacity.
    struct SpecialLine {
        std::string text;
        float opacity = 1;
    };
    // The kind's `special` text wrapped, or the dimmed message when nothing but "-" or blanks is left.
    static SpecialLine DescribeSpecial(std::string_view special);
    // The x of each of `level` stars centred on `centre`, `spacing` apart; none for a level of 0 or less.
    static std::vector<float> StarPositions(std::int32_t level, float centre, float spacing);

    // Answers the messages SetCreatureMessage, whose argument is a kind (a const CreatureMetadata*), and
    // SetCreatureStackMessage, whose argument is a stack (a CreatureStack*), shown with its effects.
    UnitInfoShortPopup();
    static constexpr std::string_view SetCreatureMessage = "SetCreature";
    static constexpr std::string_view SetCreatureStackMessage = "SetCreatureStack";

    void Fields(engine::FieldSet& f) override;

    // The kind shown, and the stack it stands for in battle (none outside a battle). Set before the card
    // starts.
    void SetCreature(const Kestrava::GameData::CreatureMetadata* kind, Kestrava::CreatureStack* stack = nullptr);
    const Kestrava::GameData::CreatureMetadata* creature() const { return creature_; }
    Kestrava::CreatureStack* stack() const { return stack_.get(); }

    // The special ability the card shows (none without one) and whether it is locked.
    Kestrava::ActionBase* ability() const { return ability_.get(); }
    bool abilityLocked() const { return abilityLocked_; }

    // The hint cards the ability button opens.
    InfoPopup* OnHintUnlockedTap();
    InfoPopup* OnHintLockedTap();

    engine::Ref<VoButtonBase> okButton;
    engine::Ref<VoSprite> creatureIcon;
    engine::Ref<engine::TextMesh> titleText;
    engine::Ref<engine::TextMesh> descriptionText;
    engine::Ref<VoTextMesh> specialText;
    engine::Ref<engine::Object> stars;
    float starsSpacing = 40;
    engine::Template starPrototype;
    engine::Ref<VoOpacityController> abilityOpacity;
    engine::Ref<VoButtonBase> abilityButton;
    std::string unlockedAbilityBackground;
    engine::Ref<VoSprite> abilityBackground;
    engine::Ref<VoSprite> abilityIcon;
    engine::Template infoPopupPrototype;

protected:
    void OnConfigure() override;
    void OnOpen() override;

    // The creature body the card reads the kind's actions and numbers from: the stack's creature, else a copy
    // of the kind's template kept switched off under the card.
    Kestrava::Creature* body();
    InfoPopup* OpenHint(const std::string& title, const std::string& text, std::shared_ptr<VoSpriteBundle> bundle,
                        const std::string& sprite);

private:
    void ConfigureAbility();
    void PlaceStars();

    const Kestrava::GameData::CreatureMetadata* creature_ = nullptr;
    engine::Ref<Kestrava::CreatureStack> stack_;
    engine::Ref<Kestrava::Creature> body_;
    engine::Ref<Kestrava::ActionBase> ability_;
    bool abilityLocked_ = false;
};

}  // namespace VoTech
