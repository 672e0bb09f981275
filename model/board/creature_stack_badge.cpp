// The stack's side of its badge: made at Initialize from the battle's template, kept up to date after every
// change of count, health, side or effects, and shown or hidden part by part.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/creatures/creature.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/text_label.h"

namespace Kestrava {

namespace {

// Where a stack's hint-mode mark stands, as a share of its creature's picture height.
constexpr float HelpMarkHeight = 0.6f;

}  // namespace

void CreatureStack::CreateIndication() {
    IBattleScene* battle = BattleSeam::current();
    const engine::Template badge = battle ? battle->badgeTemplate() : engine::Template{};
    if (badge.empty()) return;
    engine::Vec3 at = transform().position();
    at.z -= 1;
    engine::Object* copy = engine::Engine::current().Instantiate(badge, at, object());
    CreatureStackIndication* made = copy ? copy->GetComponentInChildren<CreatureStackIndication>(true) : nullptr;
    if (!made) {
        engine::Log::Error(object()->name() + ": the stack badge template has no CreatureStackIndication");
        if (copy) engine::Destroy(copy);
        return;
    }
    indication = made;
    const IBattlePlayer* side = player();
    made->SetRightSide(side && side->onRightSide());
    made->SetCreatureInfo(this);
    made->SetEffect(CreatureStackEffectIndication::None);
    made->ShowCount(indicationType == CreatureStackIndicationType::Count);
    made->ShowBoss(indicationType == CreatureStackIndicationType::Boss);
    made->ShowHealthBar(showHealthBar);
}

void CreatureStack::UpdateIndication() {
    if (CreatureStackIndication* badge = indication.get()) badge->SetCreatureInfo(this);
}

void CreatureStack::ShowIndication() {
    CreatureStackIndication* badge = indication.get();
    if (!badge || isDead) return;
    badge->ShowBoss(indicationType == CreatureStackIndicationType::Boss);
    badge->ShowCount(indicationType == CreatureStackIndicationType::Count);
    badge->ShowHealthBar(showHealthBar);
    badge->ShowEffect(true);
    badge->ShowOrder(false);
}

void CreatureStack::HideIndication() {
    CreatureStackIndication* badge = indication.get();
    if (!badge) return;
    badge->ShowCount(false);
    badge->ShowBoss(false);
    badge->ShowHealthBar(false);
    badge->ShowOrder(false);
    badge->ShowEffect(false);
}

void CreatureStack::ShowBar() {
    CreatureStackIndication* badge = indication.get();
    if (!badge || isDead) return;
    badge->ShowHealthBar(true);
    badge->ShowOrder(true);
    badge->ShowDamageHint(true);
}

void CreatureStack::HideBar() {
    CreatureStackIndication* badge = indication.get();
    if (!badge) return;
    badge->ShowOrder(false);
    badge->ShowDamageHint(false);
    if (isDead || !showHealthBar) badge->ShowHealthBar(false);
}

void CreatureStack::SetOrder(const std::string& value) {
    CreatureStackIndication* badge = indication.get();
    if (!badge || isDead) return;
    if (VoTech::VoTextLabel* label = badge->order.get()) label->SetText(value);
}

void CreatureStack::SetHelpEnabled(bool enabled) {
    CreatureStackIndication* badge = indication.get();
    if (!badge || isDead) return;
    if (VoTech::VoOpacityController* help = badge->helpVisual.get()) {
        if (enabled) {
            IBattleScene* battle = BattleSeam::current();
            const float world = battle ? battle->worldCameraSize() : 0;
            const float ui = battle ? battle->interfaceCameraSize() : 0;
            const bool same = std::fabs(world - ui) <= 1e-6f * std::fmax(std::fabs(world), std::fabs(ui));
            const float s = same || world <= 0 || ui <= 0 ? 1.0f : world / ui;
            help->transform().SetLocalScale({s, s, 1});
            // The mark stands on the creature's own picture, not above it over the tiles and badges behind.
            if (const Creature* c = creature()) {
                const engine::Vec3 at = help->transform().localPosition();
                help->transform().SetLocalPosition({at.x, c->GetVisualHeight() * HelpMarkHeight, at.z});
            }
        }
        help->SetOpacity(enabled ? 1.0f : 0.0f);
    }
    if (VoTech::VoButtonBase* button = badge->helpButton.get()) button->IsEnabled = enabled;
}

bool CreatureStack::CheckHelpClicked() const {
    const CreatureStackIndication* badge = indication.get();
    const VoTech::VoButtonBase* button = badge ? badge->helpButton.get() : nullptr;
    return button && button->fireAction;
}

}  // namespace Kestrava
