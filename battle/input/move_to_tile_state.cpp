// The walk of a stack: the path search, the walk along it frame by frame, the final placement, the scene
// scripts' reactions and the objects on the tile reached.
#include "battle/input/move_to_tile_state.h"

#include <cmath>
#include <limits>
#include <string>

#include "battle/battle_scene.h"
#include "battle/scene_scripts.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/run_context.h"
#include "model/animation/animation.h"
#include "model/animation/animation_sequence.h"
#include "model/board/board_utilities.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"

namespace Kestrava {
namespace {

// The depth a stack stands at on the board.
constexpr float StandingZ = 45;

// A tile's position with x and y rounded to whole units, halves to even.
engine::Vec3 WholePosition(const FieldTile* tile) {
    const engine::Vec3 p = tile->transform().position();
    return {std::nearbyint(p.x), std::nearbyint(p.y), p.z};
}

// Waits until the walk animation raises its start event, or has finished (or is gone).
// How long a walk waits for its move animation's start event, and how long a walk may take, in seconds of
// the battle's clock: past either the walk goes on (or ends on its target tile) with a logged warning.
constexpr float kStartEventWait = 3.0f;
constexpr float kLongestWalk = 60.0f;
// The walking speed of a creature that has none (world units a second).
constexpr float kDefaultMoveSpeed = 150.0f;

engine::Routine WaitForStartEvent(IAnimation* animation, std::string event) {
    const AnimationRef held(animation);
    float waited = 0;
    for (;;) {
        IAnimation* a = held.get();
        if (!a || a->isFinished()) co_return;
        const std::string* current = a->currentEvent();
        if (current && *current == event) co_return;
        if (waited > kStartEventWait) {
            engine::Log::Warning("battle: the move animation never raised its start event \"" + event +
                                 "\"; the walk starts without it");
            co_return;
        }
        co_yield engine::NextFrame{};
        waited += engine::Engine::current().time().deltaTime;
    }
}

}  // namespace

MoveToTileState& MoveToTileState::instance() {
    static engine::RunScoped<MoveToTileState> state;
    return state.get();
}

bool MoveToTileState::CalculatePoints(CreatureStack* stack, FieldTile* target) {
    points_.clear();
    if (!target) return false;
    points_.emplace_back(target);
    FieldTile* start = stack ? stack->tile() : nullptr;
    BattleScene* battle = scene;
    Field* board = battle ? battle->field() : nullptr;
    if (!start || !board) return false;
    if (start == target) return true;
    std::unique_ptr<UtilityMap> map = battle->search().AcquireUtilityMap();
    if (!map || !map->Contains(start->index())) {
        if (map) battle->search().ReleaseUtilityMap(std::move(map));
        return false;
    }
    std::queue<IntVector2>& queue = map->queue();
    std::queue<IntVector2>().swap(queue);
    map->at(start->index()) = UtilityTile{true, 0, 0};
    queue.push(start->index());
    bool found = false;
    while (!queue.empty() && !found) {
        FieldTile* a = board->GetTileAtIndex(queue.front());
        const std::int32_t next = map->at(queue.front()).value + 1;
        queue.pop();
        if (!a) continue;
        for (FieldTile* n : a->neighbours()) {
            if (!map->Contains(n->index())) continue;
            UtilityTile& cell = map->at(n->index());
            if (cell.marked || !n->isPassableThrough()) continue;
            cell.marked = true;
            cell.value = next;
            if (n == target) {
                found = true;
                break;
            }
            queue.push(n->index());
        }
    }
    if (found) {
        // Back from the target: each time the first neighbour, in direction order, one step nearer the start.
        FieldTile* present = target;
        std::int32_t d = map->at(target->index()).value;
        while (present != start && d >= 1) {
            FieldTile* before = nullptr;
            for (FieldTile* n : present->neighbours()) {
                if (!map->Contains(n->index())) continue;
                const UtilityTile& cell = map->at(n->index());
                if (cell.marked && cell.value == d - 1) {
                    before = n;
                    break;
                }
            }
            if (!before) {
                --d;
                continue;
            }
            points_.emplace_back(before);
            present = before;
            d = map->at(before->index()).value;
        }
    }
    battle->search().ReleaseUtilityMap(std::move(map));
    return found;
}

engine::Routine MoveToTileState::Logic() {
    BattleScene* battle = scene;
    if (!battle) co_return;
    const engine::Ref<CreatureStack> held = battle->roster().currentStack;
    CreatureStack* stack = held.get();
    FieldTile* target = battle->decision().target();
    if (!stack || !target) co_return;
    if (!CalculatePoints(stack, target) && stack->tile() != target) {
        engine::Log::Warning("battle: no way leads to tile " + target->index().ToString() +
                             "; the stack stays where it is");
        co_return;
    }
    int i = static_cast<int>(points_.size()) - 1;
    while (i >= 0 && points_[static_cast<std::size_t>(i)].get() == stack->tile()) --i;
    if (i < 0) co_return;

    Creature* c = stack->creature();
    IAnimation* ani = c ? c->SetMoving() : nullptr;
    if (Field* board = battle->field())
        for (FieldTile* tile : board->tiles()) tile->SetAccent(FieldTileAccent::None);
    engine::Transform& t = stack->transform();
    engine::Vec3 p = t.position();
    engine::Ref<FieldTile> tt = points_[static_cast<std::size_t>(i)];
    engine::Vec3 tp = WholePosition(tt.get());

    if (c && !c->moveStartEvent.empty()) co_yield WaitForStartEvent(ani, c->moveStartEvent);
    co_yield engine::NextFrame{};

    bool finished = false;
    float walked = 0;
    const float speed = c && c->moveSpeed > 0 ? c->moveSpeed : kDefaultMoveSpeed;
    while (!finished) {
        if (!held || !tt) co_return;
        const float delta = engine::Engine::current().time().deltaTime;
        walked += delta;
        if (walked > kLongestWalk) {
            engine::Log::Warning("battle: a walk took longer than " + std::to_string(static_cast<int>(kLongestWalk)) +
                                 " s; the stack stands on its target at once");
            tt = points_.front();
            if (!tt) co_return;
            break;
        }
        float step = speed * delta;
        for (;;) {
            const float dx = p.x - tp.x, dy = p.y - tp.y;
            float dist = std::sqrt(dx * dx + dy * dy);
            if (dist <= std::numeric_limits<float>::epsilon()) dist = 0;
            if (dist > step) {
                const float dirX = dx / dist, dirY = dy / dist;
                p.x = tp.x + dirX * (dist - step);
                p.y = tp.y + dirY * (dist - step);
                t.SetPosition(p);
                if (c) {
                    if (const Field* board = battle->field()) c->SetZ(board->GetZForY(p.y));
                    c->Look(dirX > 0);
                }
                break;
            }
            if (useActionPoints) ++stack->actionPointsSpent;
            if (tt->shouldStop()) {
                // A trap ends the walk here, and whatever the computer player planned beyond it.
                if (battle->turns().computerState) battle->turns().computerState->NewCreature();
                finished = true;
                break;
            }
            if (--i < 0) {
                finished = true;
                break;
            }
            p = tp;
            tt = points_[static_cast<std::size_t>(i)];
            if (!tt) co_return;
            tp = WholePosition(tt.get());
            step -= dist;
        }
        if (!finished) co_yield engine::NextFrame{};
    }

    engine::Vec3 end = WholePosition(tt.get());
    end.z = StandingZ;
    t.SetPosition(end);
    if (c)
        if (const Field* board = battle->field()) c->SetZ(board->GetZForY(end.y));
    tt->AttachStack(stack);
    if (c) c->SetIdle();

    // The scene scripts react to the move, one after another.
    const std::vector<engine::Ref<BattleSceneScriptBase>> scripts = battle->roster().scripts;
    for (const auto& script : scripts) {
        if (!held) co_return;
        if (BattleSceneScriptBase* s = script.get())
            if (engine::Routine reaction = s->OnCreatureMoved(stack); reaction.valid()) co_yield std::move(reaction);
    }
    if (!held) co_return;
    const AnimationSequence::Held sequence;
    battle->turns().AnimateTileActions(stack, sequence.sequence);
    co_yield sequence.sequence->Run();
}

}  // namespace Kestrava
