/*
 * Collects a map node's parts as the scene wakes, then keeps them in step with the enabled state
 * held in the save. Awake must come first, since it fills the event and script lists that the
 * later methods walk. Activate and Refresh then follow the same course: the node's opacity, the
 * choice of the current event, the events, the scripts. SetEnabled only writes the record, so a
 * change shows after the next Refresh. The hero flag is kept so that an event that becomes current
 * later still receives it.
 */
#include "campaign/map/node.h"

#include "campaign/map/map_record.h"
#include "campaign/map/node_event.h"
#include "campaign/map/node_scripts.h"
#include "campaign/map/road.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "engine/core/object.h"
#include "render/buttons/vo_button_base.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

void Node::Fields(engine::FieldSet& f) {
    f("startEnabled", startEnabled)("connections", connections)("isStartNode", isStartNode)("icons", icons_)(
        "hideIcons", hideIcons);
}

void Node::Awake() {
    engine::Object* self = object();
    button_ = engine::Ref<VoTech::VoButtonBase>(self->GetComponent<VoTech::VoButtonBase>());
    sprite_ = engine::Ref<VoTech::VoSprite>(self->GetComponent<VoTech::VoSprite>());
    for (NodeEvent* e : self->GetComponentsInChildren<NodeEvent>(true)) events_.emplace_back(e);
    for (NodeScript* s : self->GetComponentsInChildren<NodeScript>(true)) scripts_.emplace_back(s);
    if (VoTech::VoSprite* spot = sprite_.get()) {
        spot->startSprite = "spot_common";
        spot->TryPlay("spot_common");
        WorldMapOpacityController* oc = self->AddComponent<WorldMapOpacityController>();
        opacityController_ = engine::Ref<WorldMapOpacityController>(oc);
        spot->opacityController = engine::Ref<VoTech::VoOpacityController>(oc);
    }
    // Scripts and events build their save keys from the node's name, so they need this link before
    // their records can be read; a script without a node is not in force at all.
    for (const engine::Ref<NodeScript>& s : scripts_) s->SetNode(this);
    for (const engine::Ref<NodeEvent>& e : events_) e->SetNode(this);
    MakeConnectionRoads();
    // Must follow the spot's set-up, because StartOpacity reads the controller made there.
    GatherIcons();
}

void Node::MakeConnectionRoads() {
    // One authored road that starts here and has an end turns off the automatic ones altogether:
    // with connections to B and C and an authored road to B, no road to C is made.
    for (Road* road : object()->GetComponentsInChildren<Road>(true))
        if (road->from.get() == this && road->to) return;
    for (const engine::Ref<Node>& other : connections) {
        if (!other) continue;
        engine::Object* holder = engine::Object::Create("Road", object());
        Road* road = holder->AddComponent<Road>();
        road->from = engine::Ref<Node>(this);
        road->to = other;
        // Road::Awake bakes only when both ends are set, and here they are assigned after the
        // component is added, so the path is baked by hand.
        road->BakePath();
    }
}

float Node::StartOpacity() const {
    const WorldMapOpacityController* oc = opacityController_.get();
    return oc ? oc->startOpacity : 1.0f;
}

void Node::GatherIcons() {
    const float s = StartOpacity();
    // Hidden icons run opposite to the spot: a start opacity of 0 gives 1 - 0 = 1. SetActive
    // applies the same rule later.
    const float shown = hideIcons ? 1 - s : s;
    engine::Object* self = object();
    // Only direct children are looked at. A child with an event is left out because the event
    // gathers its own visuals, and a sprite that already has a controller keeps it.
    for (std::size_t i = 0; i < self->childCount(); ++i) {
        engine::Object* child = self->child(i);
        if (child->GetComponent<NodeEvent>()) continue;
        VoTech::VoSprite* sprite = child->GetComponent<VoTech::VoSprite>();
        if (!sprite || sprite->opacityController) continue;
        // An authored controller is used as it is; otherwise one is made at the first loose
        // sprite, so a node without decorations gets none.
        if (!icons_) {
            WorldMapOpacityController* oc = self->AddComponent<WorldMapOpacityController>();
            oc->startOpacity = shown;
            icons_ = engine::Ref<VoTech::VoOpacityController>(oc);
        }
        sprite->opacityController = icons_;
    }
    if (VoTech::VoOpacityController* icons = icons_.get()) icons->SetOpacity(shown);
}

// The object's name is the key of the record, so renaming a node in the scene cuts it off from the
// state saved under the old name.
const GameData::Json* Node::config() const { return MapRecord::Node(object()->name()); }
GameData::Json* Node::configW() { return MapRecord::NodeW(object()->name()); }
bool Node::isEnabled() const { return MapRecord::Enabled(config(), startEnabled); }
void Node::SetEnabled(bool value) { MapRecord::SetEnabled(configW(), value); }

std::string Node::ResolveSpotSprite(const NodeEvent* e) const { return e ? e->GetSpotSprite() : "spot_common"; }

void Node::SetHasHero(bool hasHero) {
    hasHero_ = hasHero;
    if (NodeEvent* e = currentEvent()) e->SetHasHero(hasHero);
}

void Node::SetActive(bool active) {
    isActive_ = active;
    const float x = active ? 1.0f : 0.0f;
    if (WorldMapOpacityController* oc = opacityController_.get()) oc->SetOpacity(x);
    if (VoTech::VoOpacityController* icons = icons_.get()) icons->SetOpacity(hideIcons ? 1 - x : x);
}

void Node::RefreshEvents() {
    NodeEvent* candidate = nullptr;
    // A disabled node has no current event, whatever its events say. Otherwise the first enabled
    // one wins: with A disabled and B and C enabled, B is chosen.
    if (isEnabled())
        for (const engine::Ref<NodeEvent>& e : events_)
            if (e && e->isEnabled()) {
                candidate = e.get();
                break;
            }
    // Played before the early return below, so the spot is brought up to date even when the
    // current event stays the same.
    if (VoTech::VoSprite* spot = sprite_.get()) spot->Play(ResolveSpotSprite(candidate));
    if (candidate == currentEvent()) return;
    // The old event is switched off while it is still the current one, before the new one is
    // switched on, so the two are not both active.
    if (NodeEvent* old = currentEvent()) {
        old->SetActive(false);
        old->SetHasHero(false);
    }
    currentEvent_ = engine::Ref<NodeEvent>(candidate);
    if (candidate) {
        candidate->SetActive(true);
        candidate->SetHasHero(hasHero_);
    }
}

void Node::Activate() {
    SetActive(isEnabled());
    RefreshEvents();
    // RefreshEvents touches only the old and the new current event. The others need this call to
    // get their first visibility, which can be on for an inactive event.
    for (const engine::Ref<NodeEvent>& e : events_)
        if (e && e.get() != currentEvent()) e->SetActive(false);
    for (const engine::Ref<NodeScript>& s : scripts_)
        if (s) s->Activate();
}

void Node::Refresh() {
    SetActive(isEnabled());
    RefreshEvents();
    // Unlike Activate, this goes through the current event too. An event's own enabled state may
    // have changed without changing which one is current, and that can alter its visibility.
    for (const engine::Ref<NodeEvent>& e : events_)
        if (e) e->SetActive(e.get() == currentEvent());
    for (const engine::Ref<NodeScript>& s : scripts_)
        if (s) s->Refresh();
}

NodeEvent* Node::FindEvent(const std::string& name) const {
    NodeEvent* found = nullptr;  // a later duplicate name replaces an earlier one
    for (const engine::Ref<NodeEvent>& e : events_)
        if (e && e->object()->name() == name) found = e.get();
    return found;
}

NodeScript* Node::FindScript(const std::string& name) const {
    NodeScript* found = nullptr;
    for (const engine::Ref<NodeScript>& s : scripts_)
        if (s && s->object()->name() == name) found = s.get();
    return found;
}

engine::Vec2 Node::position() const { return transform().position().xy(); }

void Node::AddRoad(Node* other, Road* road) { roads_.emplace_back(engine::Ref<Node>(other), engine::Ref<Road>(road)); }

// The first registered road wins if several lead to the same node; null means that no road joins
// the two directly.
Road* Node::RoadTo(const Node* other) const {
    for (const auto& [node, road] : roads_)
        if (node.get() == other) return road.get();
    return nullptr;
}

}  // namespace Kestrava
