// The stack's side of its badge: made at Initialize from the battle's template, kept up to date after every
// change of count, health, side or effects, and shown or hidden part by part.
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "model/board/creature_stack.h"
#include "model/board/stack_badge.h"
#include "model/creatures/creature.h"

namespace Kestrava {

namespace {

// Where a stack's hint-mode mark stands, as a share of its creature's picture height.
constexpr float HelpMarkHeight = 0.6f;

}  // namespace

// Does nothing without a battle or with an empty badge template, so the other badge methods must
// cope with a stack that has no badge. The copy becomes a child of the stack's object, placed one
// unit lower in z.
void CreatureStack::CreateIndication() {
    IBattleScene* battle = BattleSeam::current();
    const engine::Template badge = battle ? battle->badgeTemplate() : engine::Template{};
    if (badge.empty()) return;
    engine::Vec3 at = transform().position();
    at.z -= 1;
    engine::Object* copy = engine::Engine::current().Instantiate(badge, at, object());
    IStackBadge* made = copy ? copy->GetComponentInChildren<IStackBadge>(true) : nullptr;
    if (!made) {
        engine::Log::Error(object()->name() + ": the stack badge template has no badge");
        // The copy already hangs under the stack, so it is destroyed rather than left there
        // without a use.
        if (copy) engine::Destroy(copy);
        return;
    }
    const IBattlePlayer* side = player();
    // A stack without a controlling side gets the left-side layout.
    made->SetRightSide(side && side->onRightSide());
    // Has to be stored before UpdateIndication, which finds the badge through this field.
    indication = made;
    UpdateIndication();
    made->SetEffect(CreatureStackEffectIndication::None);
    made->ShowCount(indicationType == CreatureStackIndicationType::Count);
    made->ShowBoss(indicationType == CreatureStackIndicationType::Boss);
    made->ShowHealthBar(showHealthBar);
}

void CreatureStack::UpdateIndication() {
    IStackBadge* badge = indication.get();
    if (!badge) return;
    // Read in its own statement first, because a recomputation here can change the hit points used
    // on the next line. With 3 of 10 left the badge gets 0.3; a maximum of 0 gives an empty bar
    // instead of a division by zero.
    const std::int32_t maximum = GetEffectiveAttributes().maxHitPoints;
    badge->SetCreatureInfo(count, maximum > 0 ? static_cast<float>(hitPoints) / static_cast<float>(maximum) : 0.0f);
}

void CreatureStack::ShowIndication() {
    IStackBadge* badge = indication.get();
    if (!badge || isDead) return;
    badge->ShowBoss(indicationType == CreatureStackIndicationType::Boss);
    badge->ShowCount(indicationType == CreatureStackIndicationType::Count);
    badge->ShowHealthBar(showHealthBar);
    badge->ShowEffect(true);
    // The order label belongs to the looked-at state, so ShowBar has to be called again to bring
    // it back.
    badge->ShowOrder(false);
}

// Works for a dead stack too, unlike ShowIndication, so a badge can be cleared after the death.
// The damage hint and the help mark are not touched.
void CreatureStack::HideIndication() {
    IStackBadge* badge = indication.get();
    if (!badge) return;
    badge->ShowCount(false);
    badge->ShowBoss(false);
    badge->ShowHealthBar(false);
    badge->ShowOrder(false);
    badge->ShowEffect(false);
}

void CreatureStack::ShowBar() {
    IStackBadge* badge = indication.get();
    if (!badge || isDead) return;
    // Shown even when the stack normally has no health bar; HideBar restores the usual state.
    badge->ShowHealthBar(true);
    badge->ShowOrder(true);
    badge->ShowDamageHint(true);
}

// There is no early return for a dead stack: one that dies while it is looked at still loses its
// order label and damage hint. Its health bar goes as well, whatever showHealthBar says.
void CreatureStack::HideBar() {
    IStackBadge* badge = indication.get();
    if (!badge) return;
    badge->ShowOrder(false);
    badge->ShowDamageHint(false);
    if (isDead || !showHealthBar) badge->ShowHealthBar(false);
}

void CreatureStack::SetOrder(const std::string& value) {
    IStackBadge* badge = indication.get();
    if (badge && !isDead) badge->SetOrder(value);
}

void CreatureStack::SetHelpEnabled(bool enabled) {
    IStackBadge* badge = indication.get();
    if (!badge || isDead) return;
    float scale = 1;
    std::optional<float> height;
    if (enabled) {
        IBattleScene* battle = BattleSeam::current();
        const float world = battle ? battle->worldCameraSize() : 0;
        const float ui = battle ? battle->interfaceCameraSize() : 0;
        // The tolerance is relative, so it suits cameras of any size. Two zero sizes, as outside a
        // battle, count as the same.
        const bool same = std::fabs(world - ui) <= 1e-6f * std::fmax(std::fabs(world), std::fabs(ui));
        // Makes up for the size difference between the two cameras: a world size of 6 and an
        // interface size of 3 give 2. A size of zero or less falls back to 1, which also avoids
        // dividing by zero.
        scale = same || world <= 0 || ui <= 0 ? 1.0f : world / ui;
        // The mark stands on the creature's own picture, not above it over the tiles and badges behind.
        if (const Creature* c = creature()) height = c->GetVisualHeight() * HelpMarkHeight;
    }
    // When the mark is turned off, the scale stays 1 and the height stays empty. Without a
    // creature the height is empty too, and the mark keeps the height it has.
    badge->SetHelp(enabled, scale, height);
}

bool CreatureStack::CheckHelpClicked() const {
    const IStackBadge* badge = indication.get();
    return badge && badge->helpClicked();
}

}  // namespace Kestrava
