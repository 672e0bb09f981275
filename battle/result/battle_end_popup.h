// BattleEndPopup: the end-of-battle window. The battle has already settled and paid its result
// (BattleResult) when it opens; the window shows it as one timed sequence: the outcome, the creatures each
// side lost (one slot per kind), the gold reward stamped and counted up, the healing of the hero's losses
// stamped and counted off the gold with a heart on each healed slot, the experience bar filling and, when a
// threshold was crossed, the new level. Its OK runs the battle's return.
//
// The window is part of the battle scene, inactive until the battle ends; the battle hands it the stacks and
// the two sides (SetBattle), whether the healing part is hidden (noHealing) and the OK handler, then
// activates it. Up to five kinds per side use the small layout; six or more on either side the large one,
// whose sprites come from `bundleFor7` instead of `bundleFor5`.
//
//
// BattleEndPopupSlot fields: "opacityController", "unit" and "icon" (VoSprite), "shadingText" (VoTextMesh).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/result/end_popup_maths.h"
#include "battle/stack_roster.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "ui/popup.h"

namespace VoTech {
class ParticleReference;
class VoButtonBase;
class VoCroppedSprite;
class VoSound;
class VoSprite;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class CreatureStack;
class IBattlePlayer;

namespace GameData {
class CreatureMetadata;
}

// One kind's losses on one side of the window.
class BattleEndPopupSlot final : public engine::Component {
public:
    static constexpr std::string_view HeartAnimation = "heart";

    void Fields(engine::FieldSet& f) override;
    // Shows the kind's icon and the count; adds the heal effect to the heal mark when there is one.
    void Start() override;
    // The heal mark plays its heart, and the heal effect plays.
    void Heal();

    engine::Ref<VoTech::VoOpacityController> opacityController;
    engine::Ref<VoTech::VoSprite> unit;
    engine::Ref<VoTech::VoTextMesh> shadingText;
    engine::Ref<VoTech::VoSprite> icon;
    const GameData::CreatureMetadata* creature = nullptr;
    std::int32_t count = 0;
    float healPosition = 0;
    engine::Template particlePrototype;
    bool healed = false;

private:
    engine::Ref<VoTech::ParticleReference> particle_;
};

// The losses of one side by kind, in the order each kind first lost a creature: a dead stack lost its
// starting count, a living one its starting count minus its count; summoned stacks and stacks of other
// sides are left out, and stacks of one kind (by class name) are summed.
struct BattleLoss {
    const GameData::CreatureMetadata* creature = nullptr;
    std::int32_t count = 0;
};
std::vector<BattleLoss> CollectLosses(std::span<CreatureStack* const> stacks, const IBattlePlayer* side);

class BattleEndPopup final : public VoTech::Popup {
public:
    // Kinds per side that the small layout holds.
    static constexpr std::size_t SmallLayoutSlots = 5;
    static constexpr std::string_view VictoryId = "BattleEnd.Victory";
    static constexpr std::string_view DefeatId = "BattleEnd.Defeat";
    static constexpr std::string_view LevelId = "BattleEnd.Level";
    static constexpr std::string_view XPId = "BattleEnd.XP";
    static constexpr float StampTime = 0.5f;

    void Fields(engine::FieldSet& f) override;
    void OnDestroy() override;

    // What the window shows the losses of: every stack of the battle and the two sides.
    void SetBattle(const std::vector<CreatureStack*>& stacks, const IBattlePlayer* hero, const IBattlePlayer* enemy);
    // Runs OK, then closes.
    void OnButtonOKTap(VoTech::VoButtonBase* button);

    // What the window has made of the battle (tests and tools).
    bool usesLargeLayout() const { return largeLayout_; }
    const std::vector<engine::Ref<BattleEndPopupSlot>>& heroSlots() const { return placedHeroSlots_; }
    const std::vector<engine::Ref<BattleEndPopupSlot>>& enemySlots() const { return placedEnemySlots_; }
    const ExperienceBar& experienceBar() const { return bar_; }
    // The animation sequence has run to its end.
    bool isAnimationDone() const { return animationDone_; }

    std::string bundleFor5;
    std::string bundleFor7;
    engine::Ref<VoTech::VoButtonBase> okButton;
    engine::Ref<VoTech::VoTextMesh> titleText;
    engine::Ref<VoTech::VoTextMesh> levelText;
    engine::Ref<VoTech::VoTextMesh> newLevelText;
    engine::Ref<VoTech::VoTextMesh> xpText;
    engine::Ref<VoTech::VoCroppedSprite> xpFill;
    engine::Ref<VoTech::VoTextMesh> goldText;
    std::vector<engine::Ref<engine::Object>> leftSlots5;
    std::vector<engine::Ref<engine::Object>> rightSlots5;
    std::vector<engine::Ref<engine::Object>> leftSlots7;
    std::vector<engine::Ref<engine::Object>> rightSlots7;
    engine::Template slotPrototype;
    engine::Ref<VoTech::VoTextMesh> recoveryText;
    engine::Ref<VoTech::VoOpacityController> recoveryOpacity;
    engine::Ref<VoTech::VoTextMesh> rewardText;
    engine::Ref<VoTech::VoOpacityController> rewardOpacity;
    std::string victorySound;
    engine::Template healParticleReference;
    std::function<void()> OK;
    bool noHealing = false;

protected:
    void OnPreConfigure() override;
    void OnConfigure() override;
    void OnOpen() override;
    void OnAppear() override;
    void OnClose() override;

private:
    std::vector<engine::Ref<BattleEndPopupSlot>> ConfigureSlots(const IBattlePlayer* side,
                                                                const engine::Template& particle);
    std::vector<engine::Ref<BattleEndPopupSlot>> PlaceSlots(std::vector<engine::Ref<BattleEndPopupSlot>> slots,
                                                            const std::vector<engine::Ref<engine::Object>>& locations);
    void UseLargeBundle();
    void ReleaseSound();

    // The animation sequence (battle_end_popup_animation.cpp).
    engine::Routine Animate();
    engine::Routine Stamp(VoTech::VoOpacityController* badge);
    engine::Routine CountGold();
    engine::Routine Heal();
    engine::Routine FillExperience();
    engine::Routine LevelUp();
    void SetGold(std::int32_t value);

    // Checked handles: the window opens frames after the battle handed them over.
    StackRoster stacks_;
    engine::Ref<const IBattlePlayer> hero_;
    engine::Ref<const IBattlePlayer> enemy_;
    std::shared_ptr<VoTech::VoSound> victorySound_;
    std::vector<engine::Ref<BattleEndPopupSlot>> userSlots_;
    std::vector<engine::Ref<BattleEndPopupSlot>> placedHeroSlots_;
    std::vector<engine::Ref<BattleEndPopupSlot>> placedEnemySlots_;
    ExperienceBar bar_;
    std::int32_t shownGold_ = -1;
    bool largeLayout_ = false;
    bool animationDone_ = false;
};

}  // namespace Kestrava
