/*
 * Shows the hero's level, experience, attributes and equipped items, and opens the items and army
 * windows from there. OnConfigure collects the attribute lines, builds the slots and fills them
 * through Refresh; OnOpen then wires the buttons, starts the news glow and the tooltip routine.
 * After an items window finishes, WatchItems refreshes everything, since the hero may have
 * changed. Going to the army locks this window and closes it once the army window is visible.
 * HeroIcon is separate: it glows while the hero's notify flag is set.
 */
#include "campaign/windows/hero_popup.h"

#include "battle/result/end_popup_maths.h"
#include "campaign/windows/current_hero.h"
#include "campaign/windows/hero_items_popup.h"
#include "campaign/windows/hero_rules.h"
#include "campaign/windows/window_place.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/input/vo_input_layer.h"
#include "framework/localization/localization.h"
#include "model/catalogue/item.h"
#include "model/data/tables.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "shell/gamepad/gamepad_ui_navigator.h"
#include "ui/label_text.h"
#include "ui/tooltip.h"

namespace Kestrava {

namespace {

GameData::Player* Hero() { return CurrentHero(); }

// Places a tooltip above its line and slightly nearer, so that it isn't hidden behind the window.
constexpr engine::Vec3 TooltipOffset{0, 20, -3};

}  // namespace

void HeroPopupAttributeBase::Fields(engine::FieldSet& f) { f("icon", icon)("value", value)("hintButton", hintButton); }

void HeroPopupAttribute::Fields(engine::FieldSet& f) {
    HeroPopupAttributeBase::Fields(f);
    f("attribute", attribute);
}

// Keeps the label's initial text as the format, so it must run before the first Refresh overwrites
// that text. A second call would take a filled-in line for the format.
void HeroPopupAttribute::Configure(HeroPopup&) {
    if (VoTech::VoTextMesh* label = value.get()) valueFormat_ = label->text();
}

void HeroPopupAttribute::Refresh() {
    const GameData::Player* hero = Hero();
    const auto& info = GameData::Tables::GetAttribute(attribute);
    if (VoTech::VoSprite* picture = icon.get()) picture->Play(info.Icon);
    // Without a hero the icon is still set, but the text stays as it was.
    if (!hero) return;
    const HeroAttributeTexts texts =
        DescribeHeroAttribute(attribute, hero->GetAttributeValue(attribute), hero->GetAttributeItemBonus(attribute));
    if (VoTech::VoTextMesh* label = value.get())
        label->SetText(HeroAttributeLine(valueFormat_, info.GetLocalizedTitle(), texts));
}

// Joins title and description into one line, as in "Title. Description."
std::string HeroPopupAttribute::GetTooltip() const {
    const auto& info = GameData::Tables::GetAttribute(attribute);
    return info.GetLocalizedTitle() + ". " + info.GetLocalizedDescription() + ".";
}

void HeroPopupSlot::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("buttonImage", buttonImage)("button", button)("isNewImage", isNewImage)(
        "itemImage", itemImage)("slot", slot);
}

void HeroPopupSlot::Configure(GameData::PlayerItemSlot itemSlot, VoTech::VoOpacityController* controller) {
    slot = itemSlot;
    if (VoTech::VoOpacityController* node = opacityController.get(); node && controller) {
        controller->Register(node);
        node->Start();
    }
}

// Until this call Refresh leaves the glow alone, so the slots filled during OnConfigure don't glow
// before the window opens.
void HeroPopupSlot::Activate() {
    active_ = true;
    RefreshGlow();
}

void HeroPopupSlot::RefreshGlow() {
    const GameData::Player* hero = Hero();
    // Worked out afresh from the hero's items each time. The items window clears the news flags of
    // the items it lists, so the glow can stop at the next refresh.
    glowing_ = false;
    if (hero)
        for (const auto& entry : hero->Items())
            if (entry && entry->IsNew && entry->Item && entry->Item->slot == slot) glowing_ = true;
    if (VoTech::ParticleReference* glow = isNewImage.get()) {
        if (glowing_) glow->Play();
        else glow->Stop();
    }
}

void HeroPopupSlot::Refresh() {
    if (active_) RefreshGlow();
    const GameData::Player* hero = Hero();
    const GameData::Item* item = hero ? hero->GetEquippedItem(slot) : nullptr;
    if (VoTech::VoSprite* picture = itemImage.get()) {
        if (item && !item->iconBundle.empty())
            picture->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(item->iconBundle), item->iconSprite);
        // An empty slot only hides the picture; the sprite of the last item stays loaded behind
        // it.
        picture->SetOpacity(item ? 1.0f : 0.0f);
    }
    // The button's image and its tap and hover sprites derive from this one name, so the sprites
    // need matching "_tap" and "_hover" variants.
    const std::string name(HeroSlotSprite(slot, item != nullptr));
    if (VoTech::VoSprite* picture = buttonImage.get()) picture->Play(name);
    if (VoTech::VoSpriteButton* tap = button.get()) tap->ChangeSprite(name, name + "_tap", name + "_hover", name);
}

void HeroPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    f("attributesContainer", attributesContainer)("level", level)("xp", xp)("xpFill", xpFill)(
        "slotPrototype", slotPrototype)("slotContainers", slotContainers)("itemsPopupPrototype", itemsPopupPrototype)(
        "armyPopupPrototype", armyPopupPrototype)("tooltipPrototype", tooltipPrototype)("okButton", okButton)(
        "armyButton", armyButton);
}

void HeroPopup::OnConfigure() {
    const GameData::Player* hero = Hero();
    gun_ = engine::Ref<GamepadUINavigator>(object()->GetComponent<GamepadUINavigator>());
    if (hero) VoTech::SetLabelText(level.get(), std::to_string(hero->level()));
    if (engine::Object* container = attributesContainer.get())
        for (HeroPopupAttributeBase* line : container->GetComponentsInChildren<HeroPopupAttributeBase>()) {
            line->Configure(*this);
            attrs_.emplace_back(line);
        }
    RefreshExperience();
    const engine::Ref<HeroPopup> self(this);
    // Stops at the shorter of the containers and the hero's slots, and makes no slots without a
    // hero.
    for (std::size_t i = 0; hero && i < slotContainers.size() && i < hero->ItemSlots().size(); ++i) {
        engine::Object* place = slotContainers[i].get();
        const HeroPopupSlot* prototype = slotPrototype.get();
        // Ends the loop instead of skipping the place: slots_ must stay without gaps, because a
        // button's Index is used as the position in it.
        if (!place || !prototype) break;
        engine::Object* copy =
            engine::Engine::current().Instantiate(*prototype->object(), place->transform().position(), place);
        auto* view = copy ? copy->GetComponent<HeroPopupSlot>() : nullptr;
        if (!view) {
            engine::Log::Error("hero window: the slot prototype makes no slot");
            if (copy) engine::Destroy(copy);
            break;
        }
        copy->SetActive(true);
        view->Configure(hero->ItemSlots()[i], opacityController.get());
        if (VoTech::VoSpriteButton* button = view->button.get()) {
            button->Index = static_cast<std::int32_t>(i);
            button->TapHandler = [self](VoTech::VoButtonBase* tapped) {
                if (HeroPopup* popup = self.get()) popup->OnSlotTap(tapped);
            };
            if (GamepadUINavigator* gun = gun_.get()) gun->AddButton(button);
        }
        slots_.emplace_back(view);
    }
    // Runs last, when the lines and slots it goes through are in their lists.
    Refresh();
}

void HeroPopup::RefreshExperience() {
    const GameData::Player* hero = Hero();
    if (!hero) return;
    const auto levels = hero->LevelTable();
    // The hero's level is used directly as the row, so level 3 reads levels[3], the fourth entry,
    // as the next goal. Past the end of the table the hero's own experience serves as the goal,
    // and the label shows the same number twice.
    const auto row = static_cast<std::size_t>(std::max(0, hero->level()));
    const std::int32_t next = row < levels.size() ? levels[row].XP : hero->xp();
    VoTech::SetLabelText(xp.get(), VoTech::Localization::GetMessageFormat("Hero.XP", hero->xp(), next));
    if (VoTech::VoCroppedSprite* bar = xpFill.get()) {
        const float width = bar->GetSpriteArea().width;
        xpCrop_ = ExperienceBar::Compute(hero->level(), hero->xp(), levels, 0, width).endCrop;
        bar->crop.right = xpCrop_;
        bar->UpdateCrop();
    }
}

void HeroPopup::Refresh() {
    for (const auto& line : attrs_)
        if (HeroPopupAttributeBase* l = line.get()) l->Refresh();
    for (const auto& slot : slots_)
        if (HeroPopupSlot* s = slot.get()) s->Refresh();
}

void HeroPopup::OnOpen() {
    engine::Log::Info("hero: the window opens");
    const engine::Ref<HeroPopup> self(this);
    if (VoTech::VoButtonBase* ok = okButton.get())
        ok->TapHandler = [self](VoTech::VoButtonBase* b) {
            if (HeroPopup* popup = self.get()) popup->OnCloseTap(b);
        };
    if (VoTech::VoButtonBase* army = armyButton.get())
        army->TapHandler = [self](VoTech::VoButtonBase* b) {
            if (HeroPopup* popup = self.get()) popup->OnArmyTap(b);
        };
    // Opening the window counts as seeing the news, so the flag that HeroIcon shows is cleared.
    if (GameData::Player* hero = Hero()) hero->SetNotifyHero(false);
    for (const auto& slot : slots_)
        if (HeroPopupSlot* s = slot.get()) s->Activate();
    StartLogic();
}

void HeroPopup::OnAppear() {
    if (GamepadUINavigator* gun = gun_.get()) gun->RefreshHover(false);
}

void HeroPopup::StartLogic() { StartRoutine(CheckTooltips(), "CheckTooltips"); }

// The buttons' handlers stay (the one that closed the window may be running); they answer nothing once the
// window is closing.
void HeroPopup::OnClose() {
    // The routine stops first, or it could open another tooltip after this one is closed. The name
    // must match the one given in StartLogic.
    StopRoutine("CheckTooltips");
    if (VoTech::Tooltip* shown = tooltip_.get()) shown->Close();
    tooltip_ = {};
}

// Runs once per frame while the window is open. It first closes the tooltip on a new touch and
// then looks for a fired hint, so one press on another hint can swap the tooltips within a single
// pass.
engine::Routine HeroPopup::CheckTooltips() {
    for (;;) {
        if (tooltip_.get())
            if (VoTech::VoInputLayer* layer = touchLayer())
                for (const VoTech::VoTouchInfo* touch : layer->Touches())
                    if (touch && touch->State() == VoTech::VoTouchState::Began) {
                        tooltip_->Close();
                        tooltip_ = {};
                        // Needed because tooltip_ is empty now: a second new touch in the same
                        // frame would otherwise call Close through an empty reference.
                        break;
                    }
        for (const auto& ref : attrs_) {
            HeroPopupAttributeBase* line = ref.get();
            VoTech::VoButtonBase* hint = line ? line->hintButton.get() : nullptr;
            if (!hint || !hint->fireAction) continue;
            const std::string text = line->GetTooltip();
            if (text.empty() || tooltipPrototype.empty()) continue;
            if (VoTech::Tooltip* shown = tooltip_.get()) shown->Close();
            tooltip_ = {};
            // A line without an icon places the tooltip by its own position.
            const engine::Vec3 at =
                (line->icon ? line->icon->transform().position() : line->transform().position()) + TooltipOffset;
            engine::Object* o = engine::Engine::current().Instantiate(tooltipPrototype, at);
            if (auto* tip = o ? o->GetComponent<VoTech::Tooltip>() : nullptr) {
                // The text is set before activation, so the tooltip starts with its content.
                tip->text = text;
                o->SetActive(true);
                tooltip_ = tip;
            } else if (o) {
                engine::Destroy(o);
            }
            // At most one hint is handled per frame, even when several fire together.
            break;
        }
        // Hands control back until the next frame; without it the endless loop would never return.
        co_yield engine::NextFrame{};
    }
}

void HeroPopup::OnSlotTap(VoTech::VoButtonBase* button) {
    if (locked_ || isFinished() || !button) return;
    // A negative Index becomes a huge unsigned value, so the single bound check below rejects it
    // too.
    const auto index = static_cast<std::size_t>(button->Index);
    if (index < slots_.size())
        if (HeroPopupSlot* slot = slots_[index].get()) OpenItems(slot->slot);
}

void HeroPopup::OpenItems(GameData::PlayerItemSlot slot) {
    if (itemsPopupPrototype.empty()) return;
    engine::Object* o =
        engine::Engine::current().Instantiate(itemsPopupPrototype, WindowPlaceInFrontOf(*this, NearerOpened));
    auto* items = o ? o->GetComponent<HeroItemsPopup>() : nullptr;
    if (!items) {
        engine::Log::Error("hero window: the items window's template holds no items window");
        if (o) engine::Destroy(o);
        return;
    }
    // Must be set before activation: the items window builds its rows from this slot and would
    // otherwise list its default, the weapons.
    items->slot = slot;
    o->SetActive(true);
    StartRoutine(WatchItems(engine::Ref<VoTech::Popup>(items)));
}

// Hides this window once the items window is visible and brings it back, refreshed, when that one
// finishes. Both loops also end if the items window is destroyed, so this window can't stay hidden
// waiting for it.
engine::Routine HeroPopup::WatchItems(engine::Ref<VoTech::Popup> items) {
    co_yield engine::NextFrame{};
    while (items && !items->isVisible()) co_yield engine::NextFrame{};
    if (VoTech::VoOpacityController* node = opacityController.get()) node->SetOpacity(0);
    while (items && !items->isFinished()) co_yield engine::NextFrame{};
    Refresh();
    if (VoTech::VoOpacityController* node = opacityController.get()) node->SetOpacity(1);
}

// Opens the army window at this window's place and moves this one back behind it. The place is
// worked out before the move, so the army window isn't shifted along.
void HeroPopup::OnArmyTap(VoTech::VoButtonBase*) {
    if (locked_ || isFinished() || armyPopupPrototype.empty()) return;
    engine::Object* o = engine::Engine::current().Instantiate(armyPopupPrototype, WindowPlaceInFrontOf(*this, 0));
    auto* army = o ? o->GetComponent<VoTech::Popup>() : nullptr;
    if (!army) {
        engine::Log::Error("hero window: the army window's template holds no window");
        if (o) engine::Destroy(o);
        return;
    }
    // Set only once the army window exists, so a failed template leaves this window usable. From
    // here on taps on slots, army and OK are ignored, and nothing unlocks it, because
    // HandOverToArmy closes the window.
    locked_ = true;
    const engine::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, p.z + NearerOpened});
    o->SetActive(true);
    StartRoutine(HandOverToArmy(engine::Ref<VoTech::Popup>(army)));
}

engine::Routine HeroPopup::HandOverToArmy(engine::Ref<VoTech::Popup> army) {
    co_yield engine::NextFrame{};
    while (army && !army->isVisible()) co_yield engine::NextFrame{};
    // Reached even if the army window vanished before it was seen; otherwise the locked window
    // would stay open, with its OK button doing nothing.
    Close();
}

void HeroPopup::OnCloseTap(VoTech::VoButtonBase* button) {
    if (!locked_ && !isFinished()) Close(button);
}

void HeroIcon::Fields(engine::FieldSet& f) { f("particle", particle); }

void HeroIcon::Start() {
    GameData::Player* hero = Hero();
    // The present state is shown directly, because the listener below reports only later changes.
    Show(hero && hero->NotifyHero());
    if (hero) connection_ = hero->NotifyHeroChanged.Listen({this, &HeroIcon::OnNotifyHeroChanged});
}

void HeroIcon::OnNotifyHeroChanged(GameData::Player& hero) { Show(hero.NotifyHero()); }

void HeroIcon::Show(bool news) {
    if (VoTech::ParticleReference* glow = particle.get()) {
        if (news) glow->Play();
        else glow->Stop();
    }
}

// The listener is bound to this object, so it has to be cut before the icon is gone, or a later
// change of the flag would call into it.
void HeroIcon::OnDestroy() { connection_.Disconnect(); }

}  // namespace Kestrava
