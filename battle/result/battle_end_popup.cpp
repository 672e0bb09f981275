// The end-of-battle window: its slots, layout, texts and sound.
#include "battle/result/battle_end_popup.h"

#include <algorithm>
#include <string>

#include "battle/result/battle_result.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/saves/save.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {

using VoTech::Localization;

void BattleEndPopupSlot::Fields(engine::FieldSet& f) {
    f("opacityController", opacityController)("unit", unit)("shadingText", shadingText)("icon", icon);
}

void BattleEndPopupSlot::Start() {
    // ConfigureSlots sets creature and count only after Instantiate returns, so the slot relies on
    // Start running later than that. A slot without a kind or with a count of zero or less keeps
    // the look of its template.
    if (!creature || count <= 0) return;
    if (VoTech::VoSprite* picture = unit.get())
        picture->ChangeBundle(VoTech::VoSpriteBundle::LoadPath(creature->iconSpriteBundle), creature->iconSprite);
    if (VoTech::VoTextMesh* label = shadingText.get()) label->SetText(std::to_string(count));
    VoTech::VoSprite* mark = icon.get();
    // Only the hero's slots are given a particle template; the enemy's get an empty one, so their
    // particle_ stays null and Heal passes over it.
    if (!particlePrototype.empty() && mark) {
        particle_ = mark->object()->AddComponent<VoTech::ParticleReference>();
        if (VoTech::ParticleReference* effect = particle_.get()) effect->SetReference(particlePrototype);
    }
}

void BattleEndPopupSlot::Heal() {
    // Marks the slot before anything plays, even when it has no icon or effect, so the window's
    // healing step doesn't pick it again on a later frame.
    healed = true;
    if (VoTech::VoSprite* mark = icon.get()) mark->Play(HeartAnimation);
    if (VoTech::ParticleReference* effect = particle_.get()) effect->Play();
}

std::vector<BattleLoss> CollectLosses(std::span<CreatureStack* const> stacks, const IBattlePlayer* side) {
    std::vector<BattleLoss> out;
    if (!side) return out;
    for (const CreatureStack* stack : stacks) {
        if (!stack || stack->startPlayer() != side || stack->isSummoned) continue;
        // A stack that began with 20 and stands at 13 lost 7; a dead one counts all 20, whatever
        // its count says.
        const std::int32_t lost = stack->isDead ? stack->startCount : stack->startCount - stack->count;
        const Creature* creature = stack->creature();
        const GameData::CreatureMetadata* kind = creature ? creature->metadata() : nullptr;
        // Unharmed stacks give zero and grown ones a negative number. Both are dropped here, so a
        // grown stack can't lower the sum of another stack of its kind.
        if (lost <= 0 || !kind) continue;
        // Kinds are matched by class name and not by pointer. Losses of 7 and 3 in two stacks of
        // one kind become a single entry of 10, which keeps the metadata of the first.
        auto same = std::find_if(out.begin(), out.end(),
                                 [&](const BattleLoss& l) { return l.creature->className == kind->className; });
        if (same != out.end()) same->count += lost;
        else out.push_back({kind, lost});
    }
    return out;
}

void BattleEndPopup::Fields(engine::FieldSet& f) {
    Popup::Fields(f);
    // OK and noHealing aren't bound here, since the battle sets both in code.
    f("bundleFor5", bundleFor5)("bundleFor7", bundleFor7)("okButton", okButton)("titleText", titleText)(
        "levelText", levelText)("newLevelText", newLevelText)("xpText", xpText)("xpFill", xpFill)("goldText", goldText)(
        "leftSlots5", leftSlots5)("rightSlots5", rightSlots5)("leftSlots7", leftSlots7)("rightSlots7", rightSlots7)(
        "slotPrototype", slotPrototype)("recoveryText", recoveryText)("recoveryOpacity", recoveryOpacity)(
        "rewardText", rewardText)("rewardOpacity", rewardOpacity)("victorySound", victorySound)("healParticleReference",
                                                                                                healParticleReference);
}

// Has to come before the window configures itself: OnPreConfigure reads the stacks and sides once
// and then empties them.
void BattleEndPopup::SetBattle(const std::vector<CreatureStack*>& stacks, const IBattlePlayer* hero,
                               const IBattlePlayer* enemy) {
    stacks_.Assign(stacks);
    hero_ = hero;
    enemy_ = enemy;
}

// Makes one slot per lost kind, in the order of CollectLosses, and parents it to the window until
// PlaceSlots moves it. Without a slot template, a side or losses the list is empty.
std::vector<engine::Ref<BattleEndPopupSlot>> BattleEndPopup::ConfigureSlots(const IBattlePlayer* side,
                                                                            const engine::Template& particle) {
    std::vector<engine::Ref<BattleEndPopupSlot>> slots;
    if (slotPrototype.empty()) return slots;
    for (const BattleLoss& loss : CollectLosses(stacks_.stacks(), side)) {
        engine::Object* made = engine::Engine::current().Instantiate(slotPrototype, engine::Vec3{0, 0, 0}, object());
        BattleEndPopupSlot* slot = made ? made->GetComponent<BattleEndPopupSlot>() : nullptr;
        // The same template serves every kind, so a further try would fail too: the odd object is
        // destroyed and the loop ends.
        if (!slot) {
            engine::Log::Error("end-of-battle window: the slot template has no BattleEndPopupSlot");
            if (made) engine::Destroy(made);
            return slots;
        }
        // These values are what the slot's Start reads, so they are filled in right after the slot
        // is made.
        slot->particlePrototype = particle;
        slot->creature = loss.creature;
        slot->count = loss.count;
        if (VoTech::VoOpacityController* own = slot->opacityController.get())
            own->opacityController = opacityController;
        slots.emplace_back(slot);
    }
    return slots;
}

// Slot i goes to location i. With eight slots and seven locations the eighth is destroyed and the
// returned list holds seven. A null location in the middle costs only its own slot; the later ones
// keep their index and don't move up.
std::vector<engine::Ref<BattleEndPopupSlot>> BattleEndPopup::PlaceSlots(
    std::vector<engine::Ref<BattleEndPopupSlot>> slots, const std::vector<engine::Ref<engine::Object>>& locations) {
    std::vector<engine::Ref<BattleEndPopupSlot>> placed;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        BattleEndPopupSlot* slot = slots[i].get();
        if (!slot) continue;
        engine::Object* location = i < locations.size() ? locations[i].get() : nullptr;
        if (!location) {
            engine::Destroy(slot->object());
            continue;
        }
        slot->object()->SetParent(location, false);
        slot->object()->transform().SetLocalPosition({0, 0, 0});
        slot->object()->SetActive(true);
        placed.push_back(slots[i]);
    }
    return placed;
}

void BattleEndPopup::UseLargeBundle() {
    if (bundleFor5.empty() || bundleFor7.empty()) return;
    const auto large = VoTech::VoSpriteBundle::LoadPath(bundleFor7);
    for (VoTech::VoSprite* sprite : object()->GetComponentsInChildren<VoTech::VoSprite>(true)) {
        const auto bundle = sprite->spriteBundle();
        if (!bundle || bundle->path() != bundleFor5) continue;
        // A started sprite changes bundle together with its start sprite; one that hasn't started
        // only has its bundle replaced.
        if (sprite->isStarted()) sprite->ChangeBundle(large, sprite->startSprite);
        else sprite->SetSpriteBundle(large);
    }
    // The experience bar keeps its bundle as a path, so it is compared and replaced separately
    // from the sprites above, and refreshed only if it has already started.
    if (VoTech::VoCroppedSprite* bar = xpFill.get(); bar && bar->spriteBundle == bundleFor5) {
        bar->spriteBundle = bundleFor7;
        if (bar->isStarted()) bar->RefreshGraphicsInEditor();
    }
}

void BattleEndPopup::OnPreConfigure() {
    std::vector<engine::Ref<BattleEndPopupSlot>> heroSlots = ConfigureSlots(hero_.get(), healParticleReference);
    std::vector<engine::Ref<BattleEndPopupSlot>> enemySlots = ConfigureSlots(enemy_.get(), {});
    // Both sides must have their slots before the layout is chosen, because one crowded side
    // switches both: three kinds for the hero and six for the enemy put the two sides on the lists
    // for seven.
    largeLayout_ = heroSlots.size() > SmallLayoutSlots || enemySlots.size() > SmallLayoutSlots;
    placedHeroSlots_ = PlaceSlots(std::move(heroSlots), largeLayout_ ? leftSlots7 : leftSlots5);
    placedEnemySlots_ = PlaceSlots(std::move(enemySlots), largeLayout_ ? rightSlots7 : rightSlots5);
    // A working copy for the healing step, which clears it when done, while placedHeroSlots_ stays
    // for heroSlots().
    userSlots_ = placedHeroSlots_;
    // The battle's stacks and sides are read here only.
    stacks_.Clear();
    hero_.reset();
    enemy_.reset();
    if (largeLayout_) UseLargeBundle();
    // Gives back a sound held from an earlier configuration before victorySound_ is overwritten.
    ReleaseSound();
    if (!victorySound.empty()) victorySound_ = VoTech::VoSoundManager::current()->RequestSound(victorySound);
}

void BattleEndPopup::OnConfigure() {
    const BattleResult& result = BattleResult::current();
    if (VoTech::VoTextMesh* title = titleText.get())
        title->SetText(Localization::GetMessage(result.win ? VictoryId : DefeatId));
    // Goes through shownGold_, which starts at -1, so the first zero really is written to the
    // label.
    SetGold(0);
    GameData::Save* save = GameData::Save::Current();
    if (save) {
        const auto& hero = save->Player();
        if (VoTech::VoTextMesh* label = levelText.get())
            label->SetText(Localization::GetMessageFormat(LevelId, hero.level()));
        VoTech::VoCroppedSprite* bar = xpFill.get();
        const float width = bar ? bar->GetSpriteArea().width : 0;
        // Computed even without a bar, with a width of 0. FillExperience later reads the start and
        // end crops from bar_, so the bar has to start at the same startCrop.
        bar_ = ExperienceBar::Compute(hero.level(), hero.xp(), hero.LevelTable(), result.xp, width);
        if (bar) {
            bar->crop.right = bar_.startCrop;
            bar->UpdateCrop();
        }
    }
    if (VoTech::VoTextMesh* label = xpText.get()) label->SetText(Localization::GetMessageFormat(XPId, result.xp));
    if (VoTech::VoTextMesh* label = recoveryText.get()) label->SetText("0");
    // Both badges start invisible; Stamp fades each in when its step comes.
    if (VoTech::VoOpacityController* badge = recoveryOpacity.get()) badge->SetOpacity(0);
    if (VoTech::VoTextMesh* label = rewardText.get()) label->SetText(std::to_string(result.goldPlus));
    if (VoTech::VoOpacityController* badge = rewardOpacity.get()) badge->SetOpacity(0);
}

void BattleEndPopup::OnOpen() {
    if (VoTech::VoButtonBase* ok = okButton.get())
        ok->TapHandler = [self = engine::Ref<BattleEndPopup>(this)](VoTech::VoButtonBase* button) {
            if (BattleEndPopup* popup = self.get()) popup->OnButtonOKTap(button);
        };
    VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current();
    sounds->StopMusic();
    if (victorySound_) sounds->PlaySound(victorySound_);
}

void BattleEndPopup::OnAppear() { StartRoutine(Animate(), "Animate"); }

// Drops both callbacks, which also frees whatever the battle's OK handler had captured.
void BattleEndPopup::OnClose() {
    if (VoTech::VoButtonBase* ok = okButton.get()) ok->TapHandler = nullptr;
    OK = nullptr;
}

void BattleEndPopup::OnButtonOKTap(VoTech::VoButtonBase* button) {
    // The handler is cleared when closing begins, so it runs once.
    if (std::function<void()> handler = OK) handler();
    Close(button);
}

void BattleEndPopup::ReleaseSound() {
    // Lets OnPreConfigure and OnDestroy both call this freely: once victorySound_ is reset, a
    // further call does nothing.
    if (!victorySound_) return;
    // The manager may be gone by the time the window is destroyed; the handle is then just
    // dropped.
    if (VoTech::VoSoundManager* sounds = VoTech::VoSoundManager::current()) sounds->ReleaseSound(victorySound_);
    victorySound_.reset();
}

void BattleEndPopup::OnDestroy() {
    // The sound is given back before the base class tears down its part.
    ReleaseSound();
    Popup::OnDestroy();
}

}  // namespace Kestrava
