// The end-of-battle window's timed sequence: reward stamp, gold count-up, healing, experience bar, level-up.
// Each step waits frame by frame, with t the time since the step began.
#include <algorithm>
#include <string>

#include "battle/result/battle_end_popup.h"
#include "battle/result/battle_result.h"
#include "engine/core/engine.h"
#include "engine/core/frame_time.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "framework/vo_utilities.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/text/vo_text_mesh.h"

namespace Kestrava {

namespace {

using VoTech::VoUtilities;

using engine::FrameTime;

// The stamp's scale at progress c (0..1): from 2.5 down to 1.
float StampScale(float c) { return 2.5f - 1.5f * std::clamp(c, 0.0f, 1.0f); }

void SetScale(engine::Component* component, float scale) {
    if (component) component->transform().SetLocalScale({scale, scale, 1});
}

void SetText(VoTech::VoTextMesh* label, std::int32_t value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void BattleEndPopup::SetGold(std::int32_t value) {
    // Called on every frame of a count, so the label's text is rebuilt only when the whole number
    // changes.
    if (value == shownGold_) return;
    shownGold_ = value;
    SetText(goldText.get(), value);
}

// Runs the steps one after another. The order matters for the gold: CountGold ends at goldPlus,
// and Heal counts down from that same value. With noHealing set, the label stays at goldPlus.
engine::Routine BattleEndPopup::Animate() {
    co_yield Stamp(rewardOpacity.get());
    co_yield CountGold();
    if (!noHealing) co_yield Heal();
    co_yield FillExperience();
    co_yield LevelUp();
    animationDone_ = true;
}

engine::Routine BattleEndPopup::Stamp(VoTech::VoOpacityController* badge) {
    if (!badge) co_return;
    // The badge can be destroyed between frames, so it is looked up again through a checked handle
    // after each wait.
    const engine::Ref<VoTech::VoOpacityController> held(badge);
    for (float t = 0; t < StampTime; t += FrameTime()) {
        VoTech::VoOpacityController* shown = held.get();
        if (!shown) co_return;
        // Doubling t makes the progress run from 0 to 1 over the half second of StampTime: at t =
        // 0.25 the opacity is 0.5 and the scale 2.5 - 0.75 = 1.75.
        shown->SetOpacity(std::clamp(2 * t, 0.0f, 1.0f));
        SetScale(shown, StampScale(2 * t));
        co_yield engine::NextFrame{};
    }
    // The last frame of the loop falls short of full progress, so the end values are set exactly
    // here.
    if (VoTech::VoOpacityController* shown = held.get()) {
        SetScale(shown, 1);
        shown->SetOpacity(1);
    }
}

engine::Routine BattleEndPopup::CountGold() {
    const std::int32_t goldPlus = BattleResult::current().goldPlus;
    const float duration = CountDuration(goldPlus);
    // A duration of zero skips the loop, and with it the division, and the final amount shows at
    // once.
    for (float t = 0; t < duration; t += FrameTime()) {
        SetGold(VoUtilities::LerpInt(0, goldPlus, t / duration));
        co_yield engine::NextFrame{};
    }
    SetGold(goldPlus);
}

engine::Routine BattleEndPopup::Heal() {
    co_yield Stamp(recoveryOpacity.get());
    const BattleResult& result = BattleResult::current();
    std::vector<std::int32_t> weights;
    for (const auto& held : userSlots_) {
        const BattleEndPopupSlot* slot = held.get();
        // A slot that is gone weighs 0 instead of being skipped, which keeps the weights, and so
        // the positions, in step with userSlots_. A kind of leadership 10 with 3 lost weighs 30.
        weights.push_back(slot && slot->creature ? slot->creature->leadership * slot->count : 0);
    }
    const std::vector<float> positions = HealPositions(weights);
    for (std::size_t i = 0; i < userSlots_.size(); ++i)
        if (BattleEndPopupSlot* slot = userSlots_[i].get()) slot->healPosition = positions[i];

    // Heals the slots whose position the count has reached. A long frame may pass several at once;
    // the healed flag keeps each to one heart.
    auto healUpTo = [this](float share) {
        for (const auto& held : userSlots_) {
            BattleEndPopupSlot* slot = held.get();
            if (slot && !slot->healed && slot->healPosition <= share) slot->Heal();
        }
    };
    const float duration = CountDuration(result.goldMinus);
    // Starts at 0 to match the "0" that OnConfigure wrote, so the label changes only once a cost
    // shows.
    std::int32_t shownCost = 0;
    for (float t = 0; t < duration; t += FrameTime()) {
        const float share = t / duration;
        SetGold(VoUtilities::LerpInt(result.goldPlus, result.gold(), share));
        const std::int32_t cost = VoUtilities::LerpInt(0, result.goldMinus, share);
        if (cost != shownCost) {
            shownCost = cost;
            SetText(recoveryText.get(), -cost);
        }
        healUpTo(share);
        co_yield engine::NextFrame{};
    }
    SetGold(result.gold());
    SetText(recoveryText.get(), -result.goldMinus);
    // A share of 1 catches the slots the last frame didn't reach, or all of them when the duration
    // is zero.
    healUpTo(1);
    userSlots_.clear();
}

engine::Routine BattleEndPopup::FillExperience() {
    std::int32_t shown = bar_.startCrop;
    // The crop shrinks towards endCrop, baring more of the bar. The loop ends on the crop and not
    // on a time, and doesn't run when no experience moves the bar.
    for (float t = 0; shown > bar_.endCrop; t += FrameTime()) {
        VoTech::VoCroppedSprite* bar = xpFill.get();
        if (!bar) co_return;
        const std::int32_t crop = bar_.CropAt(t);
        if (crop != shown) {
            shown = crop;
            bar->crop.right = crop;
            bar->UpdateCrop();
        }
        // Skips the wait once the end is reached, so the next step starts without an idle frame.
        if (shown > bar_.endCrop) co_yield engine::NextFrame{};
    }
}

engine::Routine BattleEndPopup::LevelUp() {
    GameData::Save* save = GameData::Save::Current();
    const std::int32_t levels = save ? save->Player().ShouldLevelUp() : 0;
    VoTech::VoTextMesh* newLevel = newLevelText.get();
    VoTech::VoTextMesh* level = levelText.get();
    // Without a new level, or without both labels to blend, only the experience text is brought to
    // full opacity.
    if (levels <= 0 || !newLevel || !level) {
        if (VoTech::VoTextMesh* xp = xpText.get()) xp->SetOpacity(1);
        co_return;
    }
    // The save still holds the old level here, so the gain is added: level 4 with one level gained
    // shows 5.
    newLevel->SetText(VoTech::Localization::GetMessageFormat(LevelId, save->Player().level() + levels));
    const engine::Color from = newLevel->color();
    const engine::Color to = level->color();
    const engine::Ref<VoTech::VoTextMesh> heldNew(newLevel), heldOld(level);
    for (float t = 0; t < StampTime; t += FrameTime()) {
        VoTech::VoTextMesh* shownNew = heldNew.get();
        VoTech::VoTextMesh* shownOld = heldOld.get();
        if (!shownNew || !shownOld) co_return;
        const float c = std::clamp(2 * t, 0.0f, 1.0f);
        SetScale(shownNew, StampScale(c));
        shownNew->SetOpacity(c);
        // The new label blends from its own colour to that of the old one, which it replaces as
        // the old one fades.
        shownNew->SetColor(LerpHSV(from, to, c));
        shownOld->SetOpacity(1 - c);
        co_yield engine::NextFrame{};
    }
    // Each label is settled separately, so losing one doesn't leave the other half faded.
    if (VoTech::VoTextMesh* shownNew = heldNew.get()) {
        SetScale(shownNew, 1);
        shownNew->SetOpacity(1);
        shownNew->SetColor(to);
    }
    if (VoTech::VoTextMesh* shownOld = heldOld.get()) shownOld->SetOpacity(0);
    if (VoTech::VoTextMesh* xp = xpText.get()) xp->SetOpacity(1);
}

}  // namespace Kestrava
