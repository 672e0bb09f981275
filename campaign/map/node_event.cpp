/*
 * Ties an event to its save record and to one opacity controller that shows or hides all it
 * displays. Awake gathers the visuals, the node then links itself through SetNode, and from there
 * on the node drives SetActive as its current event changes. Visibility is worked out only inside
 * SetActive, so SetEnabled alone changes the save and not the picture. The event being fired is a
 * single slot shared by all events.
 */
#include "campaign/map/node_event.h"

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "engine/core/object.h"
#include "framework/singleton_containers.h"
#include "render/opacity/opacity_controller.h"
#include "render/particles/particle_reference.h"
#include "render/sprites/sprite.h"

namespace Kestrava {
namespace {

struct FiringState {
    engine::Ref<NodeEvent> current;
};

VoTech::RunScoped<FiringState>& firing() {
    static VoTech::RunScoped<FiringState> s;
    return s;
}

}  // namespace

NodeEvent* NodeEvent::current() { return firing().get().current.get(); }
void NodeEvent::SetCurrent(NodeEvent* event) { firing().get().current = engine::Ref<NodeEvent>(event); }

void NodeEvent::Fields(engine::FieldSet& f) {
    f("startEnabled", startEnabled)("isBlocking", isBlocking)("isPassable", isPassable)("visuals", visuals)(
        "visibleWhenNotActive", visibleWhenNotActive)("invertVisibility", invertVisibility);
}

void NodeEvent::Awake() { GatherVisuals(); }

void NodeEvent::GatherVisuals() {
    // An authored controller is taken as complete: nothing under the event is rewired then.
    if (visuals) return;
    engine::Object* self = object();
    const auto sprites = self->GetComponentsInChildren<VoTech::VoSprite>(true);
    const auto particles = self->GetComponentsInChildren<VoTech::ParticleReference>(true);
    const auto controllers = self->GetComponentsInChildren<VoTech::VoOpacityController>(true);
    if (sprites.empty() && particles.empty() && controllers.empty()) return;
    VoTech::VoOpacityController* oc = self->GetComponent<VoTech::VoOpacityController>();
    // Makes the shared controller only when something needs it, and reuses one that already sits
    // on the event's object.
    auto ensure = [&]() {
        if (!oc) oc = self->AddComponent<WorldMapOpacityController>();
        return oc;
    };
    for (VoTech::VoSprite* sprite : sprites) {
        ensure();
        // Sprites with a controller of their own keep it; that controller is hung under the shared
        // one below if it lies in this subtree and has no parent yet.
        if (!sprite->opacityController) sprite->opacityController = engine::Ref<VoTech::VoOpacityController>(oc);
    }
    for (VoTech::ParticleReference* particle : particles)
        if (!particle->opacityController)
            particle->opacityController = engine::Ref<VoTech::VoOpacityController>(ensure());
    // The shared controller may be in this list when it was already on the object; skipping it
    // keeps it from becoming its own parent.
    for (VoTech::VoOpacityController* controller : controllers)
        if (controller != oc && !controller->opacityController)
            controller->opacityController = engine::Ref<VoTech::VoOpacityController>(ensure());
    visuals = engine::Ref<VoTech::VoOpacityController>(oc);
}

void NodeEvent::SetActive(bool active) {
    // Inversion comes last and applies to the whole result: an inactive but enabled event with
    // visibleWhenNotActive is visible, and with invertVisibility as well it ends at opacity 0.
    const bool visible = active || (visibleWhenNotActive && isEnabled());
    isVisible_ = invertVisibility ? !visible : visible;
    if (VoTech::VoOpacityController* v = visuals.get()) v->SetOpacity(isVisible_ ? 1.0f : 0.0f);
}

void NodeEvent::SetNode(Node* node) { node_ = engine::Ref<Node>(node); }

// The key is the pair of node name and event name, so events under different nodes may share a
// name. Before SetNode there is no record.
const GameData::Json* NodeEvent::config() const {
    const Node* n = node();
    return n ? MapRecord::Event(n->object()->name(), object()->name()) : nullptr;
}

GameData::Json* NodeEvent::configW() {
    const Node* n = node();
    return n ? MapRecord::EventW(n->object()->name(), object()->name()) : nullptr;
}

bool NodeEvent::isEnabled() const { return MapRecord::Enabled(config(), startEnabled); }
void NodeEvent::SetEnabled(bool value) { MapRecord::SetEnabled(configW(), value); }

}  // namespace Kestrava
