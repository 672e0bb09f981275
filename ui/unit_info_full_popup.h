// UnitInfoFullPopup: the full creature card. Beside the short card's contents it shows the kind's damage
// range, hit points, the two defences, speed and initiative as they stand under the stack's effects
// (coloured where effects raise or lower them), up to three effect icons that explain their effects, and
// attribute buttons that explain the attributes. The explanations are tooltips; any touch that begins on the
// card closes the one shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/catalogue/creature_attributes.h"
#include "model/effects/creature_stack_effect.h"
#include "model/effects/damage.h"
#include "ui/unit_info_popup.h"

namespace VoTech {

class Tooltip;

// One effect icon of the full card.
class UnitInfoFullPopupEffect final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;

    // "Title. Text", or whichever of the two is not empty.
    static std::string MessageOf(const Kestrava::CreatureStackEffectDescription& description);

    engine::Ref<VoButtonBase> button;
    engine::Ref<VoSprite> icon;
    engine::Ref<VoOpacityController> opacityController;
    Kestrava::CreatureStackEffectDescription description;
    // Built at the first tap.
    std::string message;
    bool messageBuilt = false;
};

class UnitInfoFullPopup : public UnitInfoShortPopup {
public:
    static constexpr int MaxEffects = 3;
    static constexpr float TooltipRise = 20;
    static constexpr float TooltipNearer = 3;

    // How the damage under effects compares with the damage without them.
    enum class Change { Same, Buff, Debuff, Mixed };
    static Change CompareDamage(const Kestrava::ActionDamage& base, const Kestrava::ActionDamage& current);
    // "0" without damage, "n" for a single value, "a-b" for a range.
    static std::string DamageText(const Kestrava::ActionDamage& damage);
    // The damage through the effects of the given kinds (none without a stack) and the attributes' damage
    // factor, as the card shows it.
    static void ModifyDamage(Kestrava::ActionDamage& damage, Kestrava::GameData::CreatureAttributes& attributes,
                             Kestrava::CreatureStack* stack, Kestrava::ActionBase* action,
                             Kestrava::CreatureStackEffectType mask);
    static void ModifyDefense(Kestrava::GameData::CreatureAttributes& attributes);
    // The described effects the card shows, at most three, nearest the end of the list first.
    static std::vector<const Kestrava::CreatureStackEffect*> ShownEffects(const Kestrava::CreatureStack& stack);

    void Fields(engine::FieldSet& f) override;

    // What the card shows now, for its openers and tests.
    const Kestrava::GameData::CreatureAttributes& baseAttributes() const { return base_; }
    const Kestrava::GameData::CreatureAttributes& currentAttributes() const { return current_; }
    const Kestrava::ActionDamage& baseDamage() const { return baseDamage_; }
    const Kestrava::ActionDamage& currentDamage() const { return currentDamage_; }
    Tooltip* tooltip() const { return tooltip_.get(); }
    const std::vector<engine::Ref<UnitInfoFullPopupEffect>>& effectRows() const { return rows_; }

    // An effect row's tap: its explanation above it.
    void OnButtonEffect(VoButtonBase* button);
    Tooltip* ShowTooltip(engine::Vec3 position, const std::string& text);

    engine::Color debuffColor{0.8f, 0.2f, 0.2f, 1};
    engine::Color buffColor{0.2f, 0.7f, 0.2f, 1};
    engine::Color mixedColor{0.8f, 0.6f, 0.1f, 1};
    engine::Ref<VoTextMesh> damageText;
    engine::Ref<VoTextMesh> hpText;
    engine::Ref<VoTextMesh> physDefText;
    engine::Ref<VoTextMesh> magDefText;
    engine::Ref<VoTextMesh> speedText;
    engine::Ref<VoTextMesh> initiativeText;
    std::vector<engine::Ref<VoButtonBase>> attributeButtons;
    engine::Template tooltipPrototype;
    engine::Ref<engine::Object> effectsContainer;
    float effectsSpacing = 60;
    engine::Ref<VoTextMesh> effectsTitle;
    engine::Template effectsPrototype;

protected:
    void OnConfigure() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void ConfigureEffects(Kestrava::CreatureStack& stack);
    void SetAttribute(VoTextMesh* label, std::int32_t base, std::int32_t current, const std::string& text);
    void SetColor(VoTextMesh* label, engine::Color colour);
    void CloseTooltip();
    engine::Routine CheckTooltips();

    Kestrava::GameData::CreatureAttributes base_;
    Kestrava::GameData::CreatureAttributes current_;
    Kestrava::ActionDamage baseDamage_;
    Kestrava::ActionDamage currentDamage_;
    engine::Ref<Tooltip> tooltip_;
    std::vector<engine::Ref<UnitInfoFullPopupEffect>> rows_;
    engine::WaitHandle watch_;
};

}  // namespace VoTech
