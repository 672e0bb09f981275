/*
 * Sets up a walkable map in Start and then, frame by frame in Update, turns the pad's input into
 * walks, lets the view follow and handles the way back. Taps and the pad both end in the HeroWalk,
 * which gets this component as its host. The walk refers to graph_, so graph_ is built before it
 * and the walk is dropped first when the component goes. started_ and leaving_ gate both the taps
 * and Update.
 */
#include "campaign/map/map_walk_driver.h"

#include <cmath>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "campaign/map/world_map_unit_rare.h"
#include "campaign/map/world_map_view.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "model/saves/save.h"
#include "render/buttons/vo_button_base.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/loader.h"

namespace Kestrava {

void MapWalkDriver::Fields(engine::FieldSet& f) {
    f("nodes", nodes)("hero", hero)("view", view)("roadDotPrototype", roadDotPrototype)(
        "roadDotSpacing", roadDotSpacing)("roadDotPadding", roadDotPadding)("moveTargetPrototype", moveTargetPrototype)(
        "moveSpeedup", moveSpeedup)("moveSpeedupNodeCount", moveSpeedupNodeCount)("minRareTime", minRareTime)(
        "maxRareTime", maxRareTime)("rarePlaySpeed", rarePlaySpeed)("openAllNodes", openAllNodes)("backScene",
                                                                                                  backScene);
}

void MapWalkDriver::Start() {
    RareTiming::current() = {minRareTime, maxRareTime, rarePlaySpeed};
    // Off while the map is set up, so that the first states appear without a fade; Update turns it
    // on.
    WorldMapOpacityController::SetAnimateOpacity(false);
    engine::Object* container = nodes.get();
    WorldMapHero* figure = hero.get();
    if (!container || !figure) {
        engine::Log::Error("map: the walk needs its nodes and its hero; the map stays still");
        return;
    }
    graph_.Build(*container);
    Node* start = graph_.startNode();
    if (!start) {
        engine::Log::Error("map: no node is the start node; the map stays still");
        return;
    }
    // Set before the Activate calls below; RefreshStates follows them, so the graph copies the
    // states the nodes end up with.
    start->startEnabled = true;
    for (const engine::Ref<Node>& node : graph_.nodes()) {
        if (openAllNodes) node->startEnabled = true;
        node->Activate();
        // The handler holds Refs and looks both up at the tap: it does nothing once the driver is
        // gone, and TapNode refuses a null node.
        if (VoTech::VoButtonBase* button = node->button())
            button->TapHandler = [self = engine::Ref<MapWalkDriver>(this), n = node](VoTech::VoButtonBase*) {
                if (MapWalkDriver* driver = self.get()) driver->TapNode(n.get());
            };
    }
    graph_.RefreshStates();
    walk_ = std::make_unique<HeroWalk>(*this, graph_, *figure,
                                       WalkSettings{moveSpeedup, moveSpeedupNodeCount, moveTargetPrototype});
    PlaceHero();
    ShowRoads();
    if (WorldMapView* v = view.get()) {
        v->StartView();
        // The limit is the x of the enabled node farthest to the right, and at least 0: with
        // enabled nodes at 300 and 900 and a disabled one at 1500 it is 900.
        float maxX = 0;
        for (const engine::Ref<Node>& node : graph_.nodes())
            if (node && node->isEnabled()) maxX = std::max(maxX, node->position().x);
        v->SetLimit(maxX);
        v->Focus(figure->position());
    }
    // Set last: both error returns above leave it false, and Update and TapNode then do nothing.
    started_ = true;
}

void MapWalkDriver::PlaceHero() {
    WorldMapHero* figure = hero.get();
    const MapRecord::Json* root = MapRecord::Root();
    // Gives null when there is no save, when the key is missing or holds no string, or when no
    // node has that name.
    auto named = [&](const char* key) -> Node* {
        if (!root) return nullptr;
        auto it = root->find(key);
        return it != root->end() && it->is_string() ? graph_.Find(it->get<std::string>()) : nullptr;
    };
    Node* node = named("heroNode");
    // Start has made sure of a start node, so node is not null from here on.
    if (!node || !node->isEnabled()) node = graph_.startNode();
    Node* prev = named("heroNodePrev");
    figure->SetNode(node, prev, true);
    figure->SetPosition(node->position());
    figure->SetIdle();
    engine::Log::Info("map: the hero stands at " + node->object()->name());
}

void MapWalkDriver::ShowRoads() {
    const RoadDotStyle style{&roadDotPrototype, roadDotSpacing, roadDotPadding};
    for (const engine::Ref<Road>& road : graph_.roads())
        if (road) road->SetVisible(road->from && road->to && road->from->isActive() && road->to->isActive(), style);
}

bool MapWalkDriver::TapNode(Node* node) {
    if (!started_ || !node || !node->isActive() || leaving_) return false;
    WorldMapHero* figure = hero.get();
    if (!walk_ || !figure || node == figure->node()) return false;
    // This test stands before that of controls_, so a walk can be given a new target while the
    // controls are off; the result is still false, as no walk starts.
    if (walk_->isMoving()) {
        walk_->SetWalkingTarget(node, true, true, true, false);
        return false;
    }
    if (controls_ <= 0) return false;
    walk_->SetWalkingTarget(node, true, true, true, false);
    return !walk_->StartWalk().null();
}

Node* MapWalkDriver::NeighbourTowards(engine::Vec2 direction) const {
    const WorldMapHero* figure = hero.get();
    const Node* here = figure ? figure->node() : nullptr;
    const float length = direction.Length();
    if (!here || !(length > 0)) return nullptr;
    Node* best = nullptr;
    // The cosine must be above 0.5 and the largest wins: for the direction (1,0) a neighbour at
    // the offset (1,2) gives 0.45 and is passed over, (3,4) gives 0.6, and (4,3) wins with 0.8.
    float bestCos = 0.5f;  // within 60°
    for (const auto& [other, road] : here->roads()) {
        if (!other || !other->isActive()) continue;
        const engine::Vec2 d = other->position() - here->position();
        const float l = d.Length();
        if (!(l > 0)) continue;
        const float c = (d.x * direction.x + d.y * direction.y) / (l * length);
        if (c > bestCos) {
            bestCos = c;
            best = other.get();
        }
    }
    return best;
}

void MapWalkDriver::ReadPad() {
    GamepadManager* pads = GamepadManager::current();
    Gamepad* pad = pads ? pads->currentGamepad() : nullptr;
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (!pad || !input) return;
    const VoTech::VoInputLayer* ground = input->groundLayer();
    const engine::Vec2 stick{pad->GetAxis(GamepadAxis::MainX, ground), pad->GetAxis(GamepadAxis::MainY, ground)};
    const bool pushed = stick.Length() > 0.5f;
    if (!pushed) {
        padHeld_ = false;
        return;
    }
    if (padHeld_ || controls_ <= 0 || !walk_ || walk_->isMoving()) return;
    // Held until the stick falls back to 0.5 or less, so one push starts at most one walk; it is
    // set even when no neighbour lies that way.
    padHeld_ = true;
    if (Node* target = NeighbourTowards(stick)) {
        walk_->SetWalkingTarget(target, true, true, true, true);
        walk_->StartWalk();
    }
}

void MapWalkDriver::FollowHero() {
    WorldMapView* v = view.get();
    const WorldMapHero* figure = hero.get();
    if (!v || !figure || v->dragging() || v->gliding() || !walk_ || !walk_->isMoving()) return;
    // The view glides after the hero once he is more than half way from its centre to an edge.
    const engine::Camera* camera = v->worldCamera.get();
    if (!camera) return;
    // With a half width of 200, an offset of 100 in x leaves the view alone and 101 sets it
    // gliding.
    const engine::Vec2 offset = figure->position() - v->cameraPosition();
    if (std::fabs(offset.x) > v->limits().halfWidth * 0.5f || std::fabs(offset.y) > camera->orthographicSize() * 0.5f)
        v->MoveTo(figure->position(), false, true);
}

void MapWalkDriver::Update() {
    if (!started_ || leaving_) return;
    // The map has shown its first frame: from now on changes fade.
    if (!WorldMapOpacityController::animateOpacity()) WorldMapOpacityController::SetAnimateOpacity(true);
    ReadPad();
    FollowHero();
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (input && input->groundLayer()->Canceled() && !backScene.empty()) {
        // leaving_ is set when LoadLevel returns true; otherwise the map goes on and the key can
        // be tried again.
        if (Loader::LoadLevel(backScene)) leaving_ = true;
    }
}

void MapWalkDriver::EnableMapControls(bool enable, bool leaveView) {
    // A count, not a flag: from 1, two calls to disable give -1, and it takes two calls to enable
    // before the controls are on again.
    controls_ += enable ? 1 : -1;
    // A walk leaves the view free to drag; the nodes' buttons stay on, since a tap during a walk gives it its
    // next target.
    if (WorldMapView* v = view.get()) v->mapViewEnabled = controls_ > 0 || leaveView;
}

// Without a current save the arrival is logged and nothing is stored.
void MapWalkDriver::FireNode(Node* node, bool, bool) {
    if (!node) return;
    engine::Log::Info("map: the hero reaches " + node->object()->name());
    if (GameData::Save* save = GameData::Save::Current()) save->Store();
}

void MapWalkDriver::OnDestroy() {
    // The walk's routine runs on this component and refers to the walk: it goes first.
    StopAllRoutines();
    walk_.reset();
    graph_.ReleaseTaps();
}

}  // namespace Kestrava
