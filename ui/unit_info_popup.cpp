// The short creature card.
#include "ui/unit_info_popup.h"

#include <any>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/extensions.h"
#include "framework/localization/localization.h"
#include "framework/text/vo_text.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/creature_script.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "ui/info_popup.h"
#include "ui/label_text.h"

namespace VoTech {

namespace {

// An empty path gives a null bundle without going to the loader, so callers can pass the path from
// a creature's or an action's data as it is.
std::shared_ptr<VoSpriteBundle> BundleAt(const std::string& path) {
    return path.empty() ? nullptr : VoSpriteBundle::LoadPath(path);
}

}  // namespace

UnitInfoShortPopup::SpecialLine UnitInfoShortPopup::DescribeSpecial(std::string_view special) {
    std::int32_t start = 0;
    auto length = static_cast<std::int32_t>(special.size());
    // TrimIndex narrows start and length in place. For "  -  " they become 2 and 1, so the view
    // below is just "-" and the line counts as having no special property.
    VoText::TrimIndex(special, start, length);
    const std::string_view trimmed = special.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    if (trimmed.empty() || trimmed == "-") return {Localization::GetMessage(NoSpecialPropertiesId), NoSpecialOpacity};
    // The untrimmed text is what gets wrapped; the trimmed view serves the test above only.
    return {VoText::Wrap(special, WrapLength), 1};
}

// The row is level - 1 gaps wide, so the first star stands half that width to the left of the
// centre. Level 3 with centre 100 and spacing 40 gives 60, 100, 140; level 2 gives 80 and 120,
// with no star on the centre itself.
std::vector<float> UnitInfoShortPopup::StarPositions(std::int32_t level, float centre, float spacing) {
    std::vector<float> out;
    for (std::int32_t i = 0; i < level; ++i)
        out.push_back(centre - spacing * 0.5f * static_cast<float>(level - 1) + spacing * static_cast<float>(i));
    return out;
}

UnitInfoShortPopup::UnitInfoShortPopup() {
    OnMessage(std::string(SetCreatureMessage), [this](const std::any& argument) {
        using Kind = Kestrava::GameData::CreatureMetadata;
        // any_cast matches the exact type, so a const and a non-const pointer are different
        // arguments and each needs its own attempt. A null pointer of either type is accepted and
        // leaves the card without a kind.
        if (const auto* kind = std::any_cast<const Kind*>(&argument)) SetCreature(*kind);
        else if (const auto* mutableKind = std::any_cast<Kind*>(&argument)) SetCreature(*mutableKind);
        else engine::Log::Error("creature card: \"SetCreature\" takes a creature kind");
    });
    OnMessage(std::string(SetCreatureStackMessage), [this](const std::any& argument) {
        const auto* stack = std::any_cast<Kestrava::CreatureStack*>(&argument);
        // A wrong argument type, a null stack and a stack without a creature all end as null here,
        // so they share the one error and leave the earlier kind and stack in place.
        const Kestrava::Creature* c = stack && *stack ? (*stack)->creature() : nullptr;
        if (c) SetCreature(c->metadata(), *stack);
        else engine::Log::Error("creature card: \"SetCreatureStack\" takes a stack with a creature");
    });
}

void UnitInfoShortPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    // The strings are the keys the values are stored under, separate from the member names:
    // "_ablilityOpacity" is the key that fills abilityOpacity. Changing a key here parts the field
    // from its stored value.
    f("_okButton", okButton)("_creatureIcon", creatureIcon)("_titleText", titleText)(
        "_descriptionText", descriptionText)("_specialText", specialText)("_stars", stars)(
        "_starsSpacing", starsSpacing)("_starPrototype", starPrototype)("_ablilityOpacity", abilityOpacity)(
        "_abilityButton", abilityButton)("_unlockedAbilityBackground", unlockedAbilityBackground)(
        "_abilityBackground", abilityBackground)("_abilityIcon", abilityIcon)("_infoPopupPrototype",
                                                                              infoPopupPrototype);
}

// Only records what to show; OnConfigure does the drawing. Leaving out the stack clears any
// earlier one, which makes body() fall back on a copy of the kind's template.
void UnitInfoShortPopup::SetCreature(const Kestrava::GameData::CreatureMetadata* kind, Kestrava::CreatureStack* stack) {
    creature_ = kind;
    stack_ = engine::Ref<Kestrava::CreatureStack>(stack);
}

// Looks in order of cost: the live creature of the stack, then the copy made earlier, then a new
// copy. The result is null without a kind, without a template path, or when the template carries
// no Creature, so callers must check it.
Kestrava::Creature* UnitInfoShortPopup::body() {
    if (Kestrava::CreatureStack* s = stack_.get())
        if (Kestrava::Creature* c = s->creature()) return c;
    if (Kestrava::Creature* kept = body_.get()) return kept;
    if (!creature_ || creature_->templatePath.empty()) return nullptr;
    // Kept switched off, so that nothing of the kind wakes, plays or shows.
    engine::Object* holder = engine::Object::Create("Kind", object());
    // The holder goes off before the copy is made beneath it, so the copy is inactive from its
    // first moment.
    holder->SetActive(false);
    engine::Object* copy =
        engine::Engine::current().Instantiate(creature_->templatePath, engine::Vec3{0, 0, 0}, holder);
    Kestrava::Creature* c = copy ? copy->GetComponent<Kestrava::Creature>() : nullptr;
    if (!c) engine::Log::Error("creature card: " + creature_->templatePath + " has no Creature");
    body_ = engine::Ref<Kestrava::Creature>(c);
    return c;
}

void UnitInfoShortPopup::OnConfigure() {
    // Without a kind the card keeps the contents its template came with.
    if (!creature_) return;
    ConfigureAbility();
    if (VoSprite* portrait = creatureIcon.get())
        portrait->ChangeBundle(BundleAt(creature_->iconSpriteBundle), creature_->iconSprite);
    // A title that is blank gives way to the kind's class name, so the heading still identifies
    // the creature.
    SetLabelText(titleText.get(), Extensions::IfWhiteSpace(creature_->title(), creature_->className));
    SetLabelText(descriptionText.get(), VoText::Wrap(creature_->description(), WrapLength));
    if (VoTextMesh* label = specialText.get()) {
        const SpecialLine line = DescribeSpecial(creature_->special());
        label->SetText(line.text);
        label->SetOpacity(line.opacity);
    }
    PlaceStars();
}

// Shows the first special action only. The ability area's opacity and the button are touched once
// an action is found, so a creature without one leaves them as the template set them.
void UnitInfoShortPopup::ConfigureAbility() {
    Kestrava::Creature* c = body();
    if (!c || c->specialActions.empty()) return;
    Kestrava::CreatureAction* action = c->specialActions.front().get();
    if (!action) return;
    ability_ = engine::Ref<Kestrava::ActionBase>(action);
    // The action's own flag is just the starting value. An unlock script that points at this same
    // action overrides it, and the first such script decides.
    abilityLocked_ = action->isLocked;
    for (const Kestrava::CreatureScript* script :
         c->object()->GetComponentsInChildren<Kestrava::CreatureScript>(true)) {
        const auto* unlock = dynamic_cast<const Kestrava::UnlockCreatureSpecialAction*>(script);
        if (unlock && unlock->action.get() == action) {
            abilityLocked_ = unlock->GetIsLocked();
            break;
        }
    }
    if (VoOpacityController* area = abilityOpacity.get()) area->SetOpacity(1);
    VoButtonBase* button = abilityButton.get();
    if (button) button->IsEnabled = true;
    // A locked ability returns early, before the background and icon are replaced, so the
    // template's look stays and the tap explains the lock. The handler holds a reference and not a
    // bare pointer, so a tap that outlives the card does nothing.
    if (abilityLocked_) {
        if (button)
            button->TapHandler = [self = engine::Ref<UnitInfoShortPopup>(this)](VoButtonBase*) {
                if (UnitInfoShortPopup* card = self.get()) card->OnHintLockedTap();
            };
        return;
    }
    if (VoSprite* background = abilityBackground.get()) background->Play(unlockedAbilityBackground);
    if (VoSprite* icon = abilityIcon.get()) icon->ChangeBundle(BundleAt(action->iconSpriteBundle), action->iconSprite);
    if (button) {
        button->TapHandler = [self = engine::Ref<UnitInfoShortPopup>(this)](VoButtonBase*) {
            if (UnitInfoShortPopup* card = self.get()) card->OnHintUnlockedTap();
        };
        // Play changes what is displayed now; a sprite button also has a sprite for its normal
        // state, which must name the same background.
        if (auto* sprite = dynamic_cast<VoSpriteButton*>(button)) sprite->NormalState = unlockedAbilityBackground;
    }
}

void UnitInfoShortPopup::PlaceStars() {
    engine::Object* row = stars.get();
    if (!row || starPrototype.empty()) return;
    // The row's own position is the centre of the stars: x is spread around it, while y and z are
    // shared by them all.
    const engine::Vec3 centre = row->transform().position();
    for (float x : StarPositions(creature_->level, centre.x, starsSpacing)) {
        engine::Object* star = engine::Engine::current().Instantiate(starPrototype, engine::Vec3{0, 0, 0}, row);
        if (!star) return;
        // Each star is placed before it is switched on, so it does not appear at the origin first.
        star->transform().SetPosition({x, centre.y, centre.z});
        star->SetActive(true);
    }
}

void UnitInfoShortPopup::OnOpen() {
    if (VoButtonBase* ok = okButton.get())
        ok->TapHandler = [self = engine::Ref<UnitInfoShortPopup>(this)](VoButtonBase* button) {
            if (UnitInfoShortPopup* card = self.get()) card->Close(button);
        };
}

// Returns the opened hint, or null when there is no template or the template has no InfoPopup; in
// the latter case the object just made is destroyed so that it is not left in the scene.
InfoPopup* UnitInfoShortPopup::OpenHint(const std::string& title, const std::string& text,
                                        std::shared_ptr<VoSpriteBundle> bundle, const std::string& sprite) {
    if (infoPopupPrototype.empty()) return nullptr;
    const engine::Vec3 at = transform().position();
    // The hint takes the card's x and y, with a z lower by 5 to set it apart from the card in
    // depth.
    engine::Object* o = engine::Engine::current().Instantiate(infoPopupPrototype, engine::Vec3{at.x, at.y, at.z - 5});
    InfoPopup* hint = o ? o->GetComponent<InfoPopup>() : nullptr;
    if (!hint) {
        engine::Log::Error("creature card: the hint template has no InfoPopup");
        if (o) engine::Destroy(o);
        return nullptr;
    }
    hint->title = title;
    hint->description = text;
    hint->iconSpriteBundle = std::move(bundle);
    hint->iconSprite = sprite;
    // Switched on last, so the hint already has its title, text and icon when it starts.
    o->SetActive(true);
    return hint;
}

InfoPopup* UnitInfoShortPopup::OnHintUnlockedTap() {
    const Kestrava::ActionBase* action = ability_.get();
    if (!action) return nullptr;
    // The class name selects the texts: an action of class "Heal" would read "Actions.Heal.Title"
    // and "Actions.Heal.Text".
    const std::string prefix = "Actions." + action->className;
    return OpenHint(Localization::GetMessage(prefix + ".Title"), Localization::GetMessage(prefix + ".Text"),
                    BundleAt(action->iconSpriteBundle), action->iconSprite);
}

InfoPopup* UnitInfoShortPopup::OnHintLockedTap() {
    // The icon is borrowed from the ability's background sprite. ConfigureAbility leaves that
    // sprite alone for a locked ability, so the hint shows the same picture as the card.
    const VoSprite* background = abilityBackground.get();
    return OpenHint(Localization::GetMessage(std::string(AbilityLockedId) + ".Title"),
                    Localization::GetMessage(std::string(AbilityLockedId) + ".Text"),
                    background ? background->spriteBundle() : nullptr, background ? background->startSprite : "");
}

}  // namespace VoTech
