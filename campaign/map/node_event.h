// NodeEvent: the base of everything that can happen at a map node (battles, shops, forks, messages). A node
// lists its events in scene order; the first enabled one is its current event. An event's enabled state
// lives in the save (its `startEnabled` until written). Its visuals (the sprites, particles and opacity
// controllers under it, gathered under one fading controller as the scene starts) show while it is current,
// or while it is merely enabled when `visibleWhenNotActive`, inverted by `invertVisibility`.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/data/record_json.h"

namespace VoTech {
class VoOpacityController;
}

namespace Kestrava {

class Node;

class NodeEvent : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // Gathers the visuals (unless authored).
    void Awake() override;

    virtual bool isAutoActivated() const { return true; }
    virtual bool isAutoActivatedWithGamepad() const { return true; }
    // What happens when the event fires: a routine, or none (the base).
    virtual engine::Routine Fire() { return {}; }
    // One stored notification (a battle's result): a routine, or none (the base).
    virtual engine::Routine ProcessNotification(const GameData::Json& /*notification*/) { return {}; }
    virtual void SetActive(bool active);
    virtual void SetHasHero(bool /*hasHero*/) {}
    // The node's spot while this event is current.
    virtual std::string GetSpotSprite() const { return "spot_active"; }

    bool isEnabled() const;
    // Always writes, also an unchanged value.
    void SetEnabled(bool value);
    // The event's record in the save (none when there is none) and the one to write to.
    const GameData::Json* config() const;
    GameData::Json* configW();

    Node* node() const { return node_.get(); }
    void SetNode(Node* node);
    bool isVisible() const { return isVisible_; }

    // The event being fired now, set and cleared by the map around a firing.
    static NodeEvent* current();
    static void SetCurrent(NodeEvent* event);

    bool startEnabled = true;
    bool isBlocking = false;
    bool isPassable = false;
    engine::Ref<VoTech::VoOpacityController> visuals;
    bool visibleWhenNotActive = false;
    bool invertVisibility = false;
    bool stopExecution = false;

private:
    void GatherVisuals();

    engine::Ref<Node> node_;
    bool isVisible_ = false;
};

}  // namespace Kestrava
