// The demo treasure walk.
#include "examples/treasure_demo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "examples/volley_demo.h"
#include "model/animation/animation_sequence.h"
#include "model/board/activatables/activatable.h"
#include "model/board/board.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"

namespace Kestrava::Examples {
namespace {

// A scripted walk is played over the board. Start puts the activatables and the stack on their
// tiles, creates and wounds the creature, and starts Walk; a missing board, stack, start tile or
// creature is logged and no walk begins. Walk moves the stack along the path and waits for
// ActivateOn wherever a move ends or a tile stops it, and rewards reported through AddReward
// gather in gold_ for the closing log line. Tiles are given as float pairs and rounded to the
// nearest index, so 2.9 becomes 3.
VoTech::IntVector2 TreasureIndex(engine::Vec2 v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

std::string Where(const Kestrava::FieldTile* tile) {
    return "(" + std::to_string(tile->index().x) + ", " + std::to_string(tile->index().y) + ")";
}

}  // namespace

void DemoTreasure::Fields(engine::FieldSet& f) {
    f("field", board)("walker", walker)("walkerKind", walkerKind)("walkerTile", walkerTile)("walkerCount", walkerCount);
    f("hurt", hurt)("activatables", activatables)("activatableTiles", activatableTiles)("path", path)("moveEnds",
                                                                                                      moveEnds);
    f("open", open)("stepTime", stepTime)("badge", badge);
}

void DemoTreasure::Start() {
    Kestrava::Field* field = board.get();
    if (!field || !walker) {
        engine::Log::Error("the demo treasure walk needs its board and its stack");
        return;
    }
    // Bound before anything is placed, and held in a member so that the binding outlasts Start.
    binding_ = Kestrava::BattleSeam::Bind(*this);
    auto* side = object()->AddComponent<DemoSide>();
    // The two lists are paired by position; entries without a partner are ignored.
    for (std::size_t i = 0; i < activatables.size() && i < activatableTiles.size(); ++i) {
        Kestrava::Activatable* placed = activatables[i].get();
        Kestrava::FieldTile* tile = field->GetTileAtIndex(TreasureIndex(activatableTiles[i]));
        if (!placed || !tile) continue;
        // Moving the object and assigning it to the tile are separate steps, here and for the
        // stack below.
        placed->transform().SetPosition(tile->transform().position());
        field->AssignPlaceable(placed, tile);
    }
    Kestrava::FieldTile* start = field->GetTileAtIndex(TreasureIndex(walkerTile));
    if (!start) {
        engine::Log::Error("the demo treasure walk's start is not on the board");
        return;
    }
    walker->transform().SetPosition(start->transform().position());
    field->AssignStackToTile(walker.get(), start);
    const engine::Object* body =
        engine::Engine::current().Instantiate(walkerKind, walker->transform().position(), walker->object());
    if (!body || !walker->creature()) {
        engine::Log::Error("the demo treasure walk has no creature " + walkerKind);
        return;
    }
    walker->count = walkerCount;
    walker->showHealthBar = true;
    walker->Initialize(side);
    // The wound is taken from the hit points that stand after Initialize, and at least 1 is left:
    // 10 with a hurt of 15 gives 1.
    walker->hitPoints = std::max(1, walker->hitPoints - hurt);
    StartRoutine(Walk(), "Walk");
}

void DemoTreasure::AddReward(const Kestrava::BattleReward& reward) {
    gold_ += reward.gold;
    engine::Log::Info("treasure: reward " + std::to_string(reward.gold) + " gold");
}

engine::Routine DemoTreasure::ActivateOn(Kestrava::FieldTile* tile) {
    // One after another, as the battle activates what a move ends on.
    std::vector<engine::Ref<Kestrava::Activatable>> found;
    for (const auto& placeable : tile->placeables())
        if (auto* activatable = dynamic_cast<Kestrava::Activatable*>(placeable.get())) found.emplace_back(activatable);
    for (const auto& held : found) {
        Kestrava::Activatable* activatable = held.get();
        if (!activatable || walker->isDead) continue;
        // The name is copied now because the object may be gone by the time the log line is
        // written.
        const std::string kind = activatable->object()->name();
        Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
        // Activate may return an empty routine; then just the sequence is run.
        engine::Routine routine = activatable->Activate(sequence, walker.get());
        if (routine) co_yield std::move(routine);
        co_yield sequence->Run();
        // Released only after Run has finished, as the pair to Acquire above.
        sequence->Release();
        engine::Log::Info("treasure: " + kind + " activated: " + std::to_string(walker->count) + " creatures, top " +
                          std::to_string(walker->hitPoints));
    }
}

engine::Routine DemoTreasure::Walk() {
    Kestrava::Field* field = board.get();
    for (const engine::Vec2& step : path) {
        Kestrava::FieldTile* next = field->GetTileAtIndex(TreasureIndex(step));
        // A step off the board or a dead stack ends the path, but the code after the loop still
        // runs.
        if (!next || walker->isDead) break;
        const engine::Vec3 from = walker->transform().position();
        const engine::Vec3 to = next->transform().position();
        // One position is set per frame: with a stepTime of 0.5, t = 0.25 puts the stack halfway.
        // A stepTime of 0 skips the loop and the stack goes straight to the tile.
        for (float t = 0; t < stepTime; t += engine::Engine::current().time().deltaTime) {
            const float k = stepTime > 0 ? t / stepTime : 1;
            walker->transform().SetPosition({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z});
            co_yield engine::NextFrame{};
        }
        // The loop stops before k reaches 1, so the exact end point is set here, before the stack
        // is assigned to the tile.
        walker->SetPosition({to.x, to.y});
        field->AssignStackToTile(walker.get(), next);
        engine::Log::Info("treasure: step " + Where(next));
        // The step is matched by value, so a tile crossed twice counts as a move's end both times.
        const bool ends = std::find(moveEnds.begin(), moveEnds.end(), step) != moveEnds.end();
        if (ends || next->shouldStop()) co_yield ActivateOn(next);
    }
    // This tile is activated from wherever the stack stands; it isn't walked to first.
    if (Kestrava::FieldTile* chest = field->GetTileAtIndex(TreasureIndex(open)); chest && !walker->isDead)
        co_yield ActivateOn(chest);
    engine::Log::Info("treasure: done, " + std::to_string(gold_) + " gold won");
}

void RegisterTreasureDemo() {
    engine::ComponentRegistry::Register<DemoTreasure>("DemoTreasure");
    Kestrava::RegisterBoardComponents();
}

}  // namespace Kestrava::Examples
