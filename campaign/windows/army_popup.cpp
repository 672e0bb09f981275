/*
 * Runs the army window on the current hero, whom each method asks for anew. OnConfigure builds a
 * view per slot and place, fills them and plans the tutorial, whose first arrow OnOpen shows. A
 * tap that moves a stack changes the hero's slots, sets saveDirty_ and redraws; OnDestroy then
 * stores the save. page_.first ties the places to the owned stacks, and StackAtPlace does that
 * sum. Two flags hold back the taps: locked_ once the hero window takes over, and tutorial_, which
 * lets through only the tap it waits for.
 */
#include "campaign/windows/army_popup.h"

#include <algorithm>

#include "battle/tutorial/battle_tutorial.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "campaign/map/map_windows.h"
#include "campaign/windows/current_hero.h"
#include "campaign/windows/window_place.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "ui/info_popup.h"
#include "ui/label_text.h"
#include "ui/unit_info_popup.h"

namespace Kestrava {

using GameData::Save;

namespace {

GameData::Player* ArmyHero() { return CurrentHero(); }

// A stack without a creature has a maximum of 0.
std::int32_t MaximumOf(const GameData::PlayerArmy& stack, const GameData::Player& hero) {
    return stack.Creature ? stack.Creature->MaxCreaturesFor(hero) : 0;
}

// A copy of a prototype at a place, under the place, switched on.
template <class T>
T* MakeAt(const T* prototype, engine::Object* place) {
    // The prototype is a component, so its whole object is copied and the same component looked up
    // on the copy. A copy without it is destroyed, so the caller gets either a usable view or null
    // with nothing left behind.
    if (!prototype || !place) return nullptr;
    engine::Object* copy =
        engine::Engine::current().Instantiate(*prototype->object(), place->transform().position(), place);
    T* view = copy ? copy->GetComponent<T>() : nullptr;
    if (!view) {
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    copy->SetActive(true);
    return view;
}

// The view's own opacity node under the window's.
void Attach(VoTech::VoOpacityController* node, VoTech::VoOpacityController* windowOpacity) {
    if (!node || !windowOpacity) return;
    windowOpacity->Register(node);
    node->Start();
}

// The button holds a Ref to the window, and the handler is called only while that still gives one.
// Index is what the handler reads back: a slot or place number, or a signed step for the scroll
// buttons.
template <class Handler>
void Bind(VoTech::VoButtonBase* button, engine::Ref<ArmyPopup> self, Handler handler, std::int32_t index) {
    if (!button) return;
    button->Index = index;
    button->TapHandler = [self, handler](VoTech::VoButtonBase* tapped) {
        if (ArmyPopup* popup = self.get()) (popup->*handler)(tapped);
    };
}

}  // namespace

void ArmyPopupUnitBig::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("count", count)("button", button)("icon", icon)("star", star)(
        "helpButton", helpButton);
}

void ArmyPopupUnitSmall::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("button", button)("icon", icon)("removeIcon", removeIcon);
}

void ArmyPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("heroPopupPrototype", heroPopupPrototype)("smallSlotPrototype", smallSlotPrototype)(
        "tutorialMessagePrototype", tutorialMessagePrototype)("smallSlots", smallSlots)(
        "bigSlotPrototype", bigSlotPrototype)("bigSlotLockedPrototype", bigSlotLockedPrototype)("bigSlots", bigSlots)(
        "bigSlotsPerRow", bigSlotsPerRow)("starCount", starCount)("starSprite", starSprite)("okButton", okButton)(
        "heroButton", heroButton)("scrollUpButton", scrollUpButton)("scrollDownButton", scrollDownButton)(
        "infoPopupPrototype", infoPopupPrototype)("unitInfoPrototype", unitInfoPrototype);
}

// The order matters: the views must exist before RefreshSlots and ShowPage fill them, and
// CheckTutorial comes last and only makes the plan, which OnOpen and the tap handlers follow.
void ArmyPopup::OnConfigure() {
    const engine::Ref<ArmyPopup> self(this);
    gun_ = engine::Ref<GamepadUINavigator>(object()->GetComponent<GamepadUINavigator>());
    VoTech::VoOpacityController* windowOpacity = opacityController.get();
    for (std::size_t i = 0; i < smallSlots.size(); ++i) {
        ArmyPopupUnitSmall* view = MakeAt(smallSlotPrototype.get(), smallSlots[i].get());
        if (!view) {
            engine::Log::Error("army window: the army slot prototype makes no slot");
            // Stopping at the first failure keeps smallViews_ without gaps, so view i stays slot
            // i, the number its button carries as Index.
            break;
        }
        Attach(view->opacityController.get(), windowOpacity);
        Bind(view->button.get(), self, &ArmyPopup::OnSlotTap, static_cast<std::int32_t>(i));
        // The slots and the stacks come before the window's own buttons.
        if (GamepadUINavigator* gun = gun_.get())
            gun->AddButton(view->button.get(), nullptr, {}, static_cast<std::int32_t>(i));
        smallViews_.emplace_back(view);
    }
    for (std::size_t i = 0; i < bigSlots.size(); ++i) {
        ArmyPopupUnitBig* view = MakeAt(bigSlotPrototype.get(), bigSlots[i].get());
        VoTech::VoSprite* locked = MakeAt(bigSlotLockedPrototype.get(), bigSlots[i].get());
        if (!view) {
            engine::Log::Error("army window: the stack prototype makes no place");
            break;
        }
        Attach(view->opacityController.get(), windowOpacity);
        if (locked && windowOpacity) windowOpacity->Register(locked);
        Bind(view->button.get(), self, &ArmyPopup::OnStackTap, static_cast<std::int32_t>(i));
        Bind(view->helpButton.get(), self, &ArmyPopup::OnHelpTap, static_cast<std::int32_t>(i));
        // The pad's order goes on after the army slots: with 6 slot views, place 0 gets 6 and
        // place 1 gets 7.
        if (GamepadUINavigator* gun = gun_.get())
            gun->AddButton(view->button.get(), view->helpButton.get(), {},
                           static_cast<std::int32_t>(smallViews_.size() + i));
        bigViews_.emplace_back(view);
        // An entry is added even when there is no locked sprite, so that lockedViews_ and
        // bigViews_ share one index in ShowPage.
        lockedViews_.emplace_back(locked ? locked->object() : nullptr);
    }
    // Index carries the step: with 5 places a row, up is -5 and down is 5. The floor of 1 keeps a
    // row size of 0 or less from giving a step that goes nowhere or the wrong way.
    Bind(scrollUpButton.get(), self, &ArmyPopup::OnScrollTap, -std::max(bigSlotsPerRow, 1));
    Bind(scrollDownButton.get(), self, &ArmyPopup::OnScrollTap, std::max(bigSlotsPerRow, 1));
    RefreshSlots();
    ShowPage(0);
    CheckTutorial();
}

// With page_.first at 5, place 2 stands for stack 7, provided the hero owns at least 8; with 7
// stacks the answer is -1, as it is for a place outside the views.
std::int32_t ArmyPopup::StackAtPlace(std::int32_t place) const {
    const GameData::Player* hero = ArmyHero();
    if (!hero || place < 0 || place >= static_cast<std::int32_t>(bigViews_.size())) return -1;
    const std::int32_t stack = page_.first + place;
    return stack < static_cast<std::int32_t>(hero->AvailableArmy().size()) ? stack : -1;
}

// One entry per hero slot in slot order, with nullopt for an empty one, so an index here is a slot
// number. The rules for removal, equipping, stars and the tutorial read this list.
std::vector<ArmySlotLevel> ArmyPopup::SlotLevels() const {
    std::vector<ArmySlotLevel> out;
    const GameData::Player* hero = ArmyHero();
    for (std::int32_t i = 0; hero && i < hero->SlotCount(); ++i) {
        const auto stack = hero->GetEquippedArmy(i);
        out.push_back(stack && stack->Creature ? ArmySlotLevel(stack->Creature->level) : std::nullopt);
    }
    return out;
}

void ArmyPopup::RefreshSlots() {
    const GameData::Player* hero = ArmyHero();
    if (!hero) return;
    const std::vector<ArmySlotLevel> levels = SlotLevels();
    // One answer serves all slots: when it is false, each loses its remove mark and its tap.
    // OnSlotTap does not check the minimum again, so this method must run after each change of the
    // slots.
    const bool allowRemove = ArmyAllowRemove(levels, GetMinRequiredUnits());
    for (std::size_t i = 0; i < smallViews_.size(); ++i) {
        ArmyPopupUnitSmall* view = smallViews_[i].get();
        if (!view) continue;
        const auto stack = hero->GetEquippedArmy(static_cast<std::int32_t>(i));
        const bool shown = stack && stack->Creature;
        if (VoTech::VoSprite* icon = view->icon.get(); icon && shown)
            icon->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(stack->Creature->iconSpriteBundle),
                               stack->Creature->iconSprite);
        // An empty slot keeps its last picture and is only made transparent.
        if (VoTech::VoSprite* icon = view->icon.get()) icon->SetOpacity(shown ? 1.0f : 0.0f);
        if (VoTech::VoSprite* mark = view->removeIcon.get()) mark->SetOpacity(shown && allowRemove ? 1.0f : 0.0f);
        if (VoTech::VoSpriteButton* button = view->button.get()) button->IsEnabled = shown && allowRemove;
    }
}

// Updates what an equip or a removal changes, without changing which stacks the places show.
// ShowPage does that and ends by calling this.
void ArmyPopup::RefreshStacks() {
    const GameData::Player* hero = ArmyHero();
    if (!hero) return;
    VoTech::SetLabelText(starCount.get(),
                         std::to_string(ArmyStars(SlotLevels())) + "/" + std::to_string(hero->MaxStars()));
    // A place without a stack takes no tap and no pad (its view is switched off).
    for (std::size_t i = 0; i < bigViews_.size(); ++i) {
        const std::int32_t index = StackAtPlace(static_cast<std::int32_t>(i));
        ArmyPopupUnitBig* view = bigViews_[i].get();
        if (!view) continue;
        // A stack already in a slot cannot be put in twice, so its button goes off while its help
        // button stays on. The index is tested first because -1 must not reach into the army.
        if (view->button)
            view->button->IsEnabled =
                index >= 0 && !hero->IsArmyEquipped(hero->AvailableArmy()[static_cast<std::size_t>(index)]);
        if (view->helpButton) view->helpButton->IsEnabled = index >= 0;
    }
    if (GamepadUINavigator* gun = gun_.get()) gun->RefreshHover(false);
}

void ArmyPopup::ShowPage(std::int32_t first) {
    const GameData::Player* hero = ArmyHero();
    if (!hero) return;
    const auto& army = hero->AvailableArmy();
    // Set before the loop, since StackAtPlace reads it. ArmyPageAt decides where the page starts,
    // so a caller that needs the real start reads page_.first afterwards instead of trusting
    // `first`.
    page_ = ArmyPageAt(static_cast<std::int32_t>(army.size()), static_cast<std::int32_t>(bigViews_.size()),
                       bigSlotsPerRow, first);
    for (std::size_t i = 0; i < bigViews_.size(); ++i) {
        ArmyPopupUnitBig* view = bigViews_[i].get();
        if (!view) continue;
        const std::int32_t index = StackAtPlace(static_cast<std::int32_t>(i));
        const GameData::PlayerArmy* stack = index >= 0 ? army[static_cast<std::size_t>(index)].get() : nullptr;
        view->object()->SetActive(stack && stack->Creature);
        // The locked sprite and the stack's view take turns: one is on exactly when the other is
        // off.
        if (engine::Object* locked = lockedViews_[i].get()) locked->SetActive(!(stack && stack->Creature));
        if (!stack || !stack->Creature) continue;
        const GameData::CreatureMetadata& kind = *stack->Creature;
        if (VoTech::VoSprite* star = view->star.get()) star->Play(ArmyStarAnimation(kind.level));
        if (VoTech::VoSprite* icon = view->icon.get())
            icon->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(kind.iconSpriteBundle), kind.iconSprite);
        VoTech::SetLabelText(view->count.get(), ArmyCountLabel(stack->Count, MaximumOf(*stack, *hero)));
    }
    if (VoTech::VoButtonBase* up = scrollUpButton.get()) up->IsEnabled = page_.canScrollUp;
    if (VoTech::VoButtonBase* down = scrollDownButton.get()) down->IsEnabled = page_.canScrollDown;
    RefreshStacks();
}

void ArmyPopup::OnOpen() {
    engine::Log::Info("army: the window opens");
    const engine::Ref<ArmyPopup> self(this);
    Bind(okButton.get(), self, &ArmyPopup::OnOkTap, 0);
    Bind(heroButton.get(), self, &ArmyPopup::OnHeroTap, 0);
    if (!tutorial_ || tutorialRemove_ < 0 || tutorialRemove_ >= static_cast<std::int32_t>(smallSlots.size())) return;
    // The last argument turns the arrow right for even slots other than 0: slots 2 and 4 give
    // true, slots 0, 1 and 3 give false.
    if (engine::Object* place = smallSlots[static_cast<std::size_t>(tutorialRemove_)].get())
        ShowArrow(place->transform().position(), "Tutorial.OrganizeArmy.1",
                  tutorialRemove_ % 2 == 0 && tutorialRemove_ != 0);
}

void ArmyPopup::OnAppear() {
    if (GamepadUINavigator* gun = gun_.get()) gun->RefreshHover(false);
}

void ArmyPopup::OnStackTap(VoTech::VoButtonBase* button) {
    GameData::Player* hero = ArmyHero();
    if (locked_ || !button || !hero) return;
    const std::int32_t index = StackAtPlace(button->Index);
    if (tutorial_) {
        // A tutorialRemove_ other than -1 means the first step, the tap on the slot to empty, is
        // still due. After it only the planned stack is accepted; that tap ends the tutorial and
        // goes on below as a normal equip.
        if (tutorialRemove_ != -1 || index != tutorialPlace_) return;
        CloseArrow();
        tutorial_ = false;
        if (Save* save = Save::Current()) save->Progress().completedTutorials.Add(TutorialId);
    }
    if (index < 0) return;
    const auto stack = hero->AvailableArmy()[static_cast<std::size_t>(index)];
    if (!stack || !stack->Creature || hero->IsArmyEquipped(stack)) return;
    // Only a decision: it names the slot and the star total, and the hero is not changed until
    // SetEquippedArmy below. A refused tap therefore leaves nothing to undo.
    const ArmyEquip equip = DecideArmyEquip(SlotLevels(), stack->Creature->level,
                                            ArmyFieldable(stack->Count, MaximumOf(*stack, *hero)), hero->MaxStars());
    if (equip.result == ArmyEquip::Result::TooManyStars) {
        engine::Log::Info("army: " + stack->Creature->className + " refused, " + std::to_string(equip.stars) + " of " +
                          std::to_string(hero->MaxStars()) + " stars");
        // The star picture on the card is taken from the bundle of the window's own sprite, so
        // starSprite must be a name in that bundle.
        auto* panel = object()->GetComponent<VoTech::VoSprite>();
        const MapWindows cards({}, infoPopupPrototype);
        VoTech::InfoPopup* card = cards.MakeInfo(
            VoTech::Localization::GetMessage("Popups.TooManyStars.Title"),
            VoTech::Localization::GetMessageFormat("Popups.TooManyStars.Text", equip.stars, hero->MaxStars()),
            panel ? panel->spriteBundle() : nullptr, starSprite);
        if (card) {
            const engine::Vec3 p = transform().position();
            // A smaller z is nearer the viewer: a window at z 20 puts its card at 13.
            card->transform().SetPosition({p.x, p.y, p.z - CardNearer});
            starsCard_ = card->object();
        }
        return;
    }
    // Other refusals end the tap without a message.
    if (equip.result != ArmyEquip::Result::Equip) return;
    hero->SetEquippedArmy(equip.slot, stack);
    engine::Log::Info("army: " + stack->Creature->className + " go into slot " + std::to_string(equip.slot) + ", " +
                      std::to_string(equip.stars) + " of " + std::to_string(hero->MaxStars()) + " stars");
    saveDirty_ = true;
    // Both are needed: the slot gains an icon and the removal rule may change for the other slots,
    // while the star total rises and the place's button goes off. The page itself stays, so
    // ShowPage is not called.
    RefreshSlots();
    RefreshStacks();
}

void ArmyPopup::OnSlotTap(VoTech::VoButtonBase* button) {
    GameData::Player* hero = ArmyHero();
    if (locked_ || !button || !hero) return;
    if (tutorial_) {
        if (tutorialRemove_ < 0 || button->Index != tutorialRemove_) return;
        CloseArrow();
        // Show the stack to put in on the page, and point at it.
        ShowPage(tutorialPlace_);
        // For stack 7 on a page that starts at 5 the place is 2, and 2 % 4 = 2 turns the arrow
        // right; places 0, 1, 4 and 5 leave it left.
        const std::int32_t place = tutorialPlace_ - page_.first;
        if (place >= 0 && place < static_cast<std::int32_t>(bigSlots.size()))
            if (engine::Object* at = bigSlots[static_cast<std::size_t>(place)].get()) {
                const engine::Vec3 p = at->transform().position();
                ShowArrow({p.x, p.y + ArrowRaise, p.z}, "Tutorial.OrganizeArmy.2", place % 4 > 1);
            }
        // Opens the second step in OnStackTap. The tap itself goes on below and empties the slot
        // in the usual way.
        tutorialRemove_ = -1;
    }
    // Logged before the slot is cleared, while its stack can still be read from it.
    if (const auto stack = hero->GetEquippedArmy(button->Index); stack && stack->Creature)
        engine::Log::Info("army: " + stack->Creature->className + " leave slot " + std::to_string(button->Index));
    hero->SetEquippedArmy(button->Index, nullptr);
    saveDirty_ = true;
    RefreshSlots();
    RefreshStacks();
}

void ArmyPopup::OnHelpTap(VoTech::VoButtonBase* button) {
    const GameData::Player* hero = ArmyHero();
    if (locked_ || tutorial_ || !button || !hero || unitInfoPrototype.empty()) return;
    const std::int32_t index = StackAtPlace(button->Index);
    if (index < 0) return;
    const auto& stack = hero->AvailableArmy()[static_cast<std::size_t>(index)];
    engine::Object* o =
        engine::Engine::current().Instantiate(unitInfoPrototype, WindowPlaceInFrontOf(*this, CardNearer));
    auto* card = o ? o->GetComponent<VoTech::UnitInfoShortPopup>() : nullptr;
    if (!card) {
        engine::Log::Error("army window: the creature card's template holds no card");
        if (o) engine::Destroy(o);
        return;
    }
    // Set before the card is switched on, so that it appears already filled.
    card->SetCreature(stack->Creature);
    o->SetActive(true);
}

void ArmyPopup::OnScrollTap(VoTech::VoButtonBase* button) {
    if (locked_ || tutorial_ || !button) return;
    // Index is the step given by OnConfigure: from a page that starts at 5 in rows of 5, up asks
    // for 0 and down for 10.
    ShowPage(page_.first + button->Index);
}

void ArmyPopup::OnOkTap(VoTech::VoButtonBase* button) {
    // During the tutorial the button does nothing, so the player cannot leave by it before the
    // planned taps are made.
    if (!locked_ && !tutorial_) Close(button);
}

void ArmyPopup::OnHeroTap(VoTech::VoButtonBase*) {
    if (locked_ || tutorial_ || isFinished() || heroPopupPrototype.empty()) return;
    // Made at this window's own place; HandOverToHero then moves this window back behind it.
    engine::Object* o = engine::Engine::current().Instantiate(heroPopupPrototype, WindowPlaceInFrontOf(*this, 0));
    auto* hero = o ? o->GetComponent<VoTech::Popup>() : nullptr;
    if (!hero) {
        engine::Log::Error("army window: the hero window's template holds no window");
        if (o) engine::Destroy(o);
        return;
    }
    o->SetActive(true);
    StartRoutine(HandOverToHero(engine::Ref<VoTech::Popup>(hero)));
}

engine::Routine ArmyPopup::HandOverToHero(engine::Ref<VoTech::Popup> hero) {
    // Set before the first wait, so a second tap on the hero button cannot open another hero
    // window. Nothing clears it, because the routine ends by closing this window.
    locked_ = true;
    const engine::Vec3 p = transform().position();
    // Moved 5 farther from the viewer, the window stays as a background until the hero window is
    // visible, so there is no gap between the two. If the hero window is gone before that, the
    // empty Ref ends the loop and this one closes too.
    transform().SetPosition({p.x, p.y, p.z + 5});
    while (hero && !hero->isVisible()) co_yield engine::NextFrame{};
    Close();
}

void ArmyPopup::CheckTutorial() {
    Save* save = Save::Current();
    const GameData::Player* hero = ArmyHero();
    if (!save || !hero || save->Progress().disableTutorial || save->Progress().completedTutorials.Contains(TutorialId))
        return;
    std::vector<ArmyOwnedStack> stacks;
    // A null entry still gets a row, with level 1, nothing to field and not equipped, so the
    // positions match AvailableArmy and plan.place can be used as an index into it.
    for (const auto& stack : hero->AvailableArmy()) {
        ArmyOwnedStack owned;
        owned.level = stack && stack->Creature ? stack->Creature->level : 1;
        owned.fieldable = stack ? ArmyFieldable(stack->Count, MaximumOf(*stack, *hero)) : 0;
        owned.equipped = stack && hero->IsArmyEquipped(stack);
        stacks.push_back(owned);
    }
    const ArmyTutorialPlan plan = PlanArmyTutorial(stacks, SlotLevels(), hero->MaxStars());
    tutorial_ = plan.on;
    tutorialRemove_ = plan.remove;
    tutorialPlace_ = plan.place;
}

// Closes the arrow before it, so that at most one stands. The new one is made without a parent and
// would not go with the window, which is why OnDestroy calls CloseArrow.
void ArmyPopup::ShowArrow(engine::Vec3 at, std::string_view message, bool right) {
    CloseArrow();
    if (tutorialMessagePrototype.empty()) return;
    engine::Object* o =
        engine::Engine::current().Instantiate(tutorialMessagePrototype, {at.x, at.y, at.z - ArrowNearer});
    auto* arrow = o ? o->GetComponent<BattleTutorialMessageArrow>() : nullptr;
    if (!arrow) {
        engine::Log::Error("army window: the tutorial arrow's template holds no arrow");
        if (o) engine::Destroy(o);
        return;
    }
    // Text and direction are set while the arrow is not yet switched on by this method, so it
    // shows complete.
    arrow->SetLocalizedText(BattleTutorialLogic::GetMessage(message));
    arrow->SetDown(true);
    arrow->SetRight(right);
    o->SetActive(true);
    tutorialMsg_ = arrow;
}

void ArmyPopup::CloseArrow() {
    if (BattleTutorialMessageArrow* arrow = tutorialMsg_.get()) arrow->Close();
    tutorialMsg_ = {};
}

void ArmyPopup::OnDestroy() {
    Popup::OnDestroy();
    // However many taps changed the army, the save is stored once here, and a visit without
    // changes writes nothing.
    if (saveDirty_)
        if (Save* save = Save::Current()) save->Store();
    CloseArrow();
}

}  // namespace Kestrava
