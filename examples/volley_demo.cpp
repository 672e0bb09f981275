// The demo volley.
#include "examples/volley_demo.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/animation/animations.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creatures.h"
#include "render/text/text_label.h"
#include "ui/ui.h"

namespace Kestrava::Examples {
namespace {

// Plays one shot between two stacks as a single animation sequence, once or in a loop. Start
// places both stacks on the board, gives each a side and a creature, then hands over to the
// Volleys routine, which waits and runs Volley. Volley plays the shooter's draw and leaves the
// rest to OnEvents, which the running sequence calls back. Two flags, cleared before each
// sequence, let the loosing and the hit each happen once per volley, the hit only after the
// loosing.
VoTech::IntVector2 VolleyIndex(engine::Vec2 v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

std::int64_t Frame() { return engine::Engine::current().time().frameCount; }

}  // namespace

void DemoVolley::Fields(engine::FieldSet& f) {
    f("field", field)("shooter", shooter)("target", target)("shooterKind", shooterKind)("targetKind", targetKind);
    f("shooterTile", shooterTile)("targetTile", targetTile)("drawAction", drawAction);
    f("flight", flight)("loose", loose)("hit", hit)("damageNumber", damageNumber)("shake", shake);
    f("damageMin", damageMin)("damageMax", damageMax)("delay", delay)("repeat", repeat);
}

void DemoVolley::Start() {
    // The animations are not checked here, but without the board or either stack nothing can be
    // played, so no routine is started.
    Kestrava::Field* board = field.get();
    if (!board || !shooter || !target) {
        engine::Log::Error("the demo volley needs its board, its shooter and its target");
        return;
    }
    // Both sides live on this component's own object; the left one keeps the default side 0.
    auto* left = object()->AddComponent<DemoSide>();
    auto* right = object()->AddComponent<DemoSide>();
    right->side_ = 1;
    shooter->SetPlayer(left);
    target->SetPlayer(right);
    board->AssignStackToTile(shooter.get(), board->GetTileAtIndex(VolleyIndex(shooterTile)));
    board->AssignStackToTile(target.get(), board->GetTileAtIndex(VolleyIndex(targetTile)));
    // A tile index that is not on the board shows up as a stack without a tile; later steps read
    // the target's tile without checking it again.
    if (!shooter->tile() || !target->tile()) {
        engine::Log::Error("the demo volley's tiles are not on the board");
        return;
    }
    if (!MakeCreature(*shooter, shooterKind) || !MakeCreature(*target, targetKind)) return;
    // This has to follow MakeCreature, since the object to shake is the target's creature. The
    // shake itself is optional.
    if (Kestrava::ShakeAnimation* s = shake.get()) s->targetTransform = target->creatureObject();
    StartRoutine(Volleys(), "Volleys");
}

bool DemoVolley::MakeCreature(Kestrava::CreatureStack& stack, const std::string& kind) {
    const engine::Object* body =
        engine::Engine::current().Instantiate(kind, stack.transform().position(), stack.object());
    // Read after the template is instantiated under the stack, so that a template without a
    // creature fails just like an unknown kind.
    Kestrava::Creature* creature = stack.creature();
    if (!body || !creature) {
        engine::Log::Error("the demo volley has no creature " + kind);
        return false;
    }
    creature->Initialize(&stack);
    creature->LookDefault();
    creature->SetIdle();
    return true;
}

engine::Routine DemoVolley::Volleys() {
    // At least one volley is played even when repeat is false. The flag is read again after each
    // volley, so clearing it lets the current one finish.
    do {
        co_yield engine::WaitSeconds{delay};
        co_yield Volley();
    } while (repeat);
}

// An animation for which GetAnimation gives nothing is skipped, so the rest of the volley still
// plays.
void DemoVolley::Play(Kestrava::AnimationSequence& sequence, Kestrava::AnimationBase* animation) {
    if (Kestrava::AnimationBase* live = Kestrava::AnimationBase::GetAnimation(animation))
        sequence.Play(live, shooter, target->tile());
}

engine::Routine DemoVolley::Volley() {
    const std::int64_t started = Frame();
    // Without this reset a repeated volley would ignore its events and show only the draw.
    loosed_ = struck_ = false;
    engine::Log::Info("volley: the archer draws");
    Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
    sequence->Play(shooter->creature()->SetAction(drawAction), shooter, target->tile());
    co_yield sequence->Run([this](Kestrava::AnimationSequence& s) { OnEvents(s); });
    // Run has finished by now; the sequence must not be touched after it is given back.
    sequence->Release();
    engine::Log::Info("volley: done after " + std::to_string(Frame() - started) + " frames");
}

void DemoVolley::OnEvents(Kestrava::AnimationSequence& sequence) {
    if (!loosed_ && sequence.HasEvent(Kestrava::ApplyEvent)) {
        loosed_ = true;
        Play(sequence, flight.get());
        for (auto& a : loose) Play(sequence, a.get());
        const engine::Vec3 from = shooter->transform().position();
        engine::Log::Info("volley: arrow loosed at (" + std::to_string(std::lround(from.x)) + ", " +
                          std::to_string(std::lround(from.y)) + ")");
    }
    // Not an else branch: both events can be handled in one call, the loosing first.
    if (loosed_ && !struck_ && sequence.HasEvent(HitEvent)) {
        struck_ = true;
        engine::Log::Info("volley: arrow hit " + target->tile()->index().ToString());
        sequence.Play(target->creature()->SetDamaged(), target, target->tile());
        // One number is drawn per volley and shared by label and log. The upper bound is passed as
        // damageMax + 1, so the defaults 8 and 15 give Range(8, 16).
        const int damage = engine::Random::Range(damageMin, damageMax + 1);
        for (auto& a : hit) {
            Kestrava::AnimationBase* live = Kestrava::AnimationBase::GetAnimation(a.get());
            if (!live) continue;
            sequence.Play(live, shooter, target->tile());
            auto* number = dynamic_cast<Kestrava::FlyOutAnimation*>(live);
            // The entry is compared as configured, not as the live animation, so the damage number
            // gets its text only if it is also listed in hit.
            if (a.get() == damageNumber.get() && number && number->flyOut())
                if (auto* label = number->flyOut()->GetComponentInChildren<VoTech::VoTextLabel>())
                    label->SetText("-" + std::to_string(damage));
        }
        engine::Log::Info("volley: damage " + std::to_string(damage));
    }
}

void RegisterVolleyDemo() {
    engine::ComponentRegistry::Register<DemoVolley>("DemoVolley");
    Kestrava::RegisterAnimationComponents();
    Kestrava::RegisterCreatureComponents();
    VoTech::RegisterUiComponents();
}

}  // namespace Kestrava::Examples
