/*
 * Moves the hero node by node along a found route, one frame at a time. SetWalkingTarget stores
 * the target and its options, StartWalk launches MoveHero, and MoveHero takes the target over and
 * clears it, so that a target found there later means a new wish made during the walk. StepBack
 * uses the same path with its own options. `isMoving_` keeps a second walk from starting while one
 * runs.
 */
#include "campaign/map/hero_walk.h"

#include <algorithm>

#include "campaign/map/map_record.h"
#include "campaign/map/map_scene_graph.h"
#include "campaign/map/map_walk.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/road.h"
#include "campaign/map/world_map_hero.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"

namespace Kestrava {

bool WalkHost::ghostMode() const {
    GameData::Save* save = GameData::Save::Current();
    return save && save->Player().GhostMode;
}

HeroWalk::HeroWalk(WalkHost& host, MapSceneGraph& graph, WorldMapHero& hero, WalkSettings settings)
    : host_(host), graph_(graph), hero_(&hero), settings_(std::move(settings)) {}

// The reference is cleared at once, so SetWalkingTarget can make a new marker straight after.
void HeroWalk::DestroyMarker() {
    if (engine::Object* m = marker_.get()) engine::Destroy(m);
    marker_ = {};
}

// A repeated target keeps its marker and its gamepad mode, but takes the new `setPrevNode` and
// `activateEvents`. During a walk these wait in the members until MoveHero accepts the new target.
void HeroWalk::SetWalkingTarget(Node* target, bool show, bool setPrevNode, bool activateEvents, bool gamepadMode) {
    setPrevNode_ = setPrevNode;
    activateEvents_ = activateEvents;
    const bool same = target == walkingTarget_.get();
    if (!same) {
        DestroyMarker();
        walkingTarget_ = engine::Ref<Node>(target);
        gamepadMode_ = gamepadMode;
    }
    if (!show || !target || marker_ || settings_.moveTargetPrototype.empty()) return;
    const engine::Vec3 p = target->transform().position();
    if (engine::Object* m =
            engine::Engine::current().Instantiate(settings_.moveTargetPrototype, {p.x, p.y, p.z - 0.1f})) {
        m->transform().SetLocalRotation(0);
        m->SetActive(true);
        marker_ = engine::Ref<engine::Object>(m);
    }
}

std::optional<std::vector<MapNodeId>> HeroWalk::ConstructRoute(Node* target) {
    WorldMapHero* hero = hero_.get();
    if (!hero) return std::nullopt;
    // Nodes may have opened or closed since the last search, so the states are refreshed before
    // each one.
    graph_.RefreshStates();
    return FindMapRoute(graph_.graph(), graph_.IdOf(hero->node()), graph_.IdOf(hero->prevNode()), graph_.IdOf(target),
                        host_.ghostMode(), scratch_);
}

engine::WaitHandle HeroWalk::StartWalk() {
    if (isMoving_ || !walkingTarget_) return {};
    return host_.walkOwner().StartRoutine(MoveHero());
}

engine::WaitHandle HeroWalk::StepBack(bool gamepadMode) {
    WorldMapHero* hero = hero_.get();
    if (isMoving_ || !hero) return {};
    graph_.RefreshStates();
    const MapNodeId back = StepBackTarget(graph_.graph(), graph_.IdOf(hero->node()), graph_.IdOf(hero->prevNode()));
    Node* target = graph_.NodeAt(back);
    if (!target) return {};
    // No marker, no previous node recorded and no events fired at the end: stepping back onto a
    // node must not set it off again.
    SetWalkingTarget(target, false, false, false, gamepadMode);
    return StartWalk();
}

// Nodes are stored by object name, under the keys MapResultStage also writes. A missing node
// leaves its old entry in place.
void HeroWalk::WriteHeroNodes() const {
    const WorldMapHero* hero = hero_.get();
    MapRecord::Json* root = MapRecord::Root();
    if (!hero || !root) return;
    if (const Node* prev = hero->prevNode()) (*root)["heroNodePrev"] = prev->object()->name();
    if (const Node* node = hero->node()) (*root)["heroNode"] = node->object()->name();
}

engine::Routine HeroWalk::MoveHero() {
    isMoving_ = true;
    Node* target = walkingTarget_.get();
    const bool gamepad = gamepadMode_;
    bool setPrev = setPrevNode_;
    bool activate = activateEvents_;
    walkingTarget_ = {};
    gamepadMode_ = false;
    std::optional<std::vector<MapNodeId>> found = ConstructRoute(target);
    // No route: the walk ends before the controls are disabled or the node is told the hero has
    // left, so only the flag and the marker need undoing.
    if (!found) {
        isMoving_ = false;
        DestroyMarker();
        co_return;
    }
    route_ = std::move(*found);
    host_.EnableMapControls(false, true);
    WorldMapHero* hero = hero_.get();
    if (hero && hero->node()) hero->node()->SetHasHero(false);
    factor_ = RouteSpeedFactor(route_.size(), settings_.moveSpeedupNodeCount, settings_.moveSpeedup, gamepad);
    if (hero) hero->SetWalking(factor_);
    engine::Routine stopRoutine;
    Node* hookTarget = target;
    float distance = 0;
    std::size_t next = 0;
    while (next < route_.size() && (hero = hero_.get())) {
        Node* here = hero->node();
        Node* t = graph_.NodeAt(route_[next++]);
        const std::int32_t roadId = graph_.graph().RoadBetween(graph_.IdOf(here), graph_.IdOf(t));
        // A missing node or road ends the walk where the hero stands; the closing steps below
        // still run.
        if (!t || roadId < 0) break;
        const MapGraphRoad& road = graph_.graph().road(roadId);
        // For a road from A to B with the hero on B, `backwards` is true, yet the walker still
        // gets A's position as the road's start.
        const bool backwards = road.from != graph_.IdOf(here);
        const Node* first = graph_.NodeAt(road.from);
        RoadWalker walker(road.path, first ? first->position() : engine::Vec2{}, backwards);
        for (;;) {
            distance += hero->speed * engine::Engine::current().time().deltaTime * factor_;
            const RoadWalker::Step step = walker.Advance(distance);
            if (step.turned) hero->SetDirection(step.direction);
            if (step.arrived) {
                // The distance past the node counts towards the next road, so the pace does not
                // drop at nodes.
                distance = step.overshoot;
                hero->SetPosition(t->position());
                hero->SetNode(t, setPrev ? here : nullptr, false);
                break;
            }
            hero->SetPosition(step.position);
            co_yield engine::NextFrame{};
            if (!(hero = hero_.get())) co_return;
        }
        co_yield engine::NextFrame{};
        if (!(hero = hero_.get())) co_return;
        if (host_.eventsStopWalks()) {
            // The hook gets the target at the first node and null at later ones, until a new
            // target is accepted.
            stopRoutine = host_.OnNodeStep(t, hookTarget);
            if (stopRoutine || StopsWalk(MapSceneGraph::EventStateOf(t->currentEvent()), false)) break;
        }
        hookTarget = nullptr;
        if (Node* retarget = walkingTarget_.get()) {
            walkingTarget_ = {};
            // The search starts from the node just reached. When it finds no route, the new target
            // is dropped and the old route goes on.
            if (auto again = ConstructRoute(retarget)) {
                setPrev = setPrevNode_;
                activate = activateEvents_;
                route_ = std::move(*again);
                next = 0;
                factor_ = RouteSpeedFactor(route_.size(), settings_.moveSpeedupNodeCount, settings_.moveSpeedup, false);
                hero->SetWalking(factor_);
                hookTarget = retarget;
            }
        }
    }
    route_.clear();
    if ((hero = hero_.get())) {
        if (Node* node = hero->node()) node->SetHasHero(true);
        WriteHeroNodes();
        hero->SetIdle();
    }
    // Cleared before the stop routine runs, so that a walk can be started from there.
    isMoving_ = false;
    walkingTarget_ = {};
    DestroyMarker();
    if (stopRoutine) co_yield std::move(stopRoutine);
    hero = hero_.get();
    // The node is read from the hero again, since the stop routine may have moved him. The
    // controls come back only after this call.
    if (hero && activate && !host_.ghostMode()) host_.FireNode(hero->node(), true, gamepad);
    host_.EnableMapControls(true, true);
}

}  // namespace Kestrava
