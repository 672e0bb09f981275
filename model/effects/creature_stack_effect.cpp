// The effect core: cookies, typed effects, builders and the effect visual factory.
#include "model/effects/creature_stack_effect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/creatures/creature.h"

namespace Kestrava {
namespace {

// Provides the untemplated core that status effects share: marking a stack's attributes for
// recomputation as cookies come and go, forwarding builders, and pictures attached to a creature.
// The typed effect sets a cookie's effect pointer before OnAdded and clears it after OnRemoved,
// which is how a cookie reaches its stack. Starting a visual yields an opaque cookie that must be
// handed back to stop it. Type names in error messages are demangled, or left raw when that fails.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

// Returns false once the result is Both, since nothing added later can change it and the caller
// may stop. One arrow gives that arrow and true; a different one after it gives Both and false.
bool IndicationCombiner::Add(CreatureStackEffectIndication indication) {
    if (indication == CreatureStackEffectIndication::None) return true;
    if (result_ == CreatureStackEffectIndication::None) {
        result_ = indication;
    } else if (result_ != indication) {
        result_ = CreatureStackEffectIndication::Both;
    }
    return result_ != CreatureStackEffectIndication::Both;
}

void CumulativeCreatureStackEffectCookie::OnAdded() {
    if (CreatureStack* stack = effect ? effect->target() : nullptr) stack->SetAttributesDirty();
}

// Relies on effect still being set, so RemoveCookie and Clean must call this before they clear the
// pointer; otherwise the stack would keep its old attributes.
void CumulativeCreatureStackEffectCookie::OnRemoved() {
    if (CreatureStack* stack = effect ? effect->target() : nullptr) stack->SetAttributesDirty();
}

// Called when the cookie count goes from zero to one. SetTarget has to come first, or there is no
// stack to mark.
void CreatureStackEffect::Activate() {
    if (CreatureStack* stack = target()) stack->SetAttributesDirty();
}

void CreatureStackEffect::Deactivate() {
    if (CreatureStack* stack = target()) stack->SetAttributesDirty();
}

void CreatureStackEffect::SetTarget(CreatureStack* stack) { target_ = stack; }

void CreatureStackEffect::LogWrongCookie(const std::type_info& expected, const std::type_info& got,
                                         const std::type_info& effect) {
    // Two effect kinds share one id (their builders' className): the cookie is refused, the battle goes on.
    engine::Log::Error("Expected " + TypeName(expected) + " but was " + TypeName(got) + " from " + TypeName(effect));
}

void LogMissingEffectCookie() { engine::Log::Error("an effect was given no cookie"); }

void CreatureStackEffectBuilder::Fields(engine::FieldSet& f) {
    f("className", className)("visualization", visualization);
}

void ConditionalEffectBuilder::Fields(engine::FieldSet& f) {
    CreatureStackEffectBuilder::Fields(f);
    f("effect", effect);
}

// An empty reference refuses every stack, so a wrapper with no inner builder does nothing.
bool ConditionalEffectBuilder::CanAffect(CreatureStack* stack) {
    CreatureStackEffectBuilder* inner = effect.get();
    return inner && inner->CanAffect(stack);
}

// The inner builder makes the effect, so the wrapper's own className and visualization are not
// passed to it.
std::shared_ptr<CreatureStackEffect> ConditionalEffectBuilder::CreateEffect() {
    CreatureStackEffectBuilder* inner = effect.get();
    return inner ? inner->CreateEffect() : nullptr;
}

// A null result is tolerated further on: a typed effect's AddCookie logs it and refuses.
std::shared_ptr<CreatureStackEffectCookie> ConditionalEffectBuilder::CreateEffectCookie() {
    CreatureStackEffectBuilder* inner = effect.get();
    return inner ? inner->CreateEffectCookie() : nullptr;
}

bool IsShooterConditionalEffectBuilder::CanAffect(CreatureStack* stack) {
    const Creature* creature = stack ? stack->creature() : nullptr;
    return creature && creature->isShooter && ConditionalEffectBuilder::CanAffect(stack);
}

void EffectVisualFactory::Fields(engine::FieldSet& f) { f("prototype", prototype)("onTop", onTop); }

// Each failure returns an empty cookie, which StopVisualization accepts and ignores.
std::any EffectVisualFactory::StartVisualization(CreatureStack* stack) {
    Creature* creature = stack ? stack->creature() : nullptr;
    if (!creature || prototype.empty()) return {};
    engine::Vec3 at = creature->transform().position();
    if (onTop) at.y += creature->visualHeight;
    engine::Object* copy = engine::Engine::current().Instantiate(prototype, at, creature->object());
    if (!copy) return {};
    // The copy is a child of the creature, so this aligns it with the creature's own rotation.
    copy->transform().SetLocalRotation(0);
    auto* visual = copy->GetComponent<EffectVisualObject>();
    if (!visual) {
        engine::Log::Error("effect visual " + copy->name() + " has no visual object");
        // Without this the copy would stay on the creature with no cookie through which to stop
        // it.
        engine::Destroy(copy);
        return {};
    }
    visual->StartVisualization(stack);
    return engine::Ref<EffectVisualObject>(visual);
}

void EffectVisualFactory::StopVisualization(const std::any& cookie, CreatureStack* stack) {
    // The pointer form of any_cast gives null for an empty or foreign cookie instead of throwing.
    // The type must match exactly what StartVisualization returns, and the Ref inside covers a
    // visual that is already gone.
    const auto* held = std::any_cast<engine::Ref<EffectVisualObject>>(&cookie);
    if (EffectVisualObject* visual = held ? held->get() : nullptr) visual->StopVisualization(stack);
}

}  // namespace Kestrava
