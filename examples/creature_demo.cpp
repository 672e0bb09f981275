// The demo creature parade.
#include "examples/creature_demo.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creatures.h"
#include "render/render.h"

namespace Kestrava::Examples {
namespace {

// The sides of the parade: the left columns are the hero's, the right ones face them.
class ParadeSide final : public engine::Component, public Kestrava::IBattlePlayer {
public:
    int side() const override { return right ? 1 : 0; }
    bool onRightSide() const override { return right; }
    bool right = false;
};

}  // namespace

// Builds a grid of all creature kinds centred on this object. Each kind gets a holder with a
// stack, the stack gets its side, and the template is instantiated under the holder before the
// stack is asked for its creature. Those that have one go into members_, which Update watches.
void DemoCreatureParade::Start() {
    auto* left = object()->AddComponent<ParadeSide>();
    auto* right = object()->AddComponent<ParadeSide>();
    right->right = true;
    const auto& kinds = Kestrava::GameData::CreatureMetadata::All();
    // A zero or negative setting becomes one column, which keeps the divisions below valid.
    const int perRow = columns > 0 ? columns : 1;
    // Rounds up so that a partly filled row counts: 10 kinds in 4 columns give 13 / 4 = 3 rows.
    const int rows = (static_cast<int>(kinds.size()) + perRow - 1) / perRow;
    const engine::Vec3 origin = transform().position();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const int column = static_cast<int>(i) % perRow;
        const int row = static_cast<int>(i) / perRow;
        // With 4 columns the x offsets are -1.5, -0.5, 0.5 and 1.5 spacings; with 3 rows the y
        // offsets are 1, 0 and -1, and z grows by one per row.
        const engine::Vec3 at{origin.x + (column - (perRow - 1) * 0.5f) * spacing.x,
                              origin.y + ((rows - 1) * 0.5f - row) * spacing.y, origin.z + row};
        engine::Object* holder = engine::Object::Create(kinds[i]->name, object());
        holder->transform().SetPosition(at);
        auto* stack = holder->AddComponent<Kestrava::CreatureStack>();
        // With 4 columns, 0 and 1 go left and 2 and 3 go right; with 5, the middle column 2 stays
        // left since 4 < 5.
        stack->SetPlayer(column * 2 >= perRow ? right : left);
        engine::Object* body = engine::Engine::current().Instantiate(kinds[i]->templatePath, at, holder);
        Kestrava::Creature* creature = stack->creature();
        if (!body || !creature) {
            engine::Log::Error("creature parade: " + kinds[i]->name + " has no creature");
            // The holder stays in the scene, but the kind is neither watched nor counted.
            continue;
        }
        creature->Initialize(stack);
        creature->LookDefault();
        creature->SetIdle();
        members_.push_back({kinds[i]->name, creature, creature->waitForRareTime() > 0});
    }
    engine::Log::Info("creature parade of " + std::to_string(members_.size()) + " kinds");
}

void DemoCreatureParade::Update() {
    for (Member& member : members_) {
        const Kestrava::Creature* creature = member.creature.get();
        if (!creature) continue;
        const bool waiting = creature->waitForRareTime() > 0;
        // Logs only the step from waiting to not waiting; a time that stays at 0 is not reported
        // again until it has been above 0 once more.
        if (member.waiting && !waiting) engine::Log::Info(member.kind + " plays its rare animation");
        member.waiting = waiting;
    }
}

void RegisterCreatureDemo() {
    VoTech::RegisterRenderComponents();
    Kestrava::RegisterCreatureComponents();
    engine::ComponentRegistry::Register<DemoCreatureParade>("DemoCreatureParade");
}

}  // namespace Kestrava::Examples
