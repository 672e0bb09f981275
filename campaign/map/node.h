// Node: a spot of the map the hero can stand on. It holds its events and scripts (every one in its subtree,
// in scene order: the order in which the current event is chosen), its enabled state in the save
// (`startEnabled` until written), the roads that touch it (filled as the map registers them, in that order)
// and its decorations. A node is shown at full opacity exactly while it is enabled; its spot plays the
// current event's spot sprite ("spot_common" without one). A node without authored roads gets a straight
// road to each of its `connections`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "model/data/record_json.h"

namespace VoTech {
class VoButtonBase;
class VoOpacityController;
class VoSprite;
}  // namespace VoTech

namespace Kestrava {

class NodeEvent;
class NodeScript;
class Road;
class WorldMapOpacityController;

class Node : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // The set-up: button, spot, events and scripts, automatic roads and decorations.
    void Awake() override;

    virtual bool isEnabled() const;
    // Always writes; nothing is refreshed.
    virtual void SetEnabled(bool value);
    virtual std::string ResolveSpotSprite(const NodeEvent* e) const;
    virtual void SetHasHero(bool hasHero);

    const GameData::Json* config() const;
    GameData::Json* configW();

    // Once, when the map starts; and after every change.
    void Activate();
    void Refresh();
    void RefreshEvents();
    void SetActive(bool active);

    NodeEvent* FindEvent(const std::string& name) const;
    NodeScript* FindScript(const std::string& name) const;
    NodeEvent* currentEvent() const { return currentEvent_.get(); }
    bool isActive() const { return isActive_; }
    bool hasHero() const { return hasHero_; }
    engine::Vec2 position() const;

    // The roads touching this node, by the node at the other end, in registration order.
    void AddRoad(Node* other, Road* road);
    void ClearRoads() { roads_.clear(); }
    const std::vector<std::pair<engine::Ref<Node>, engine::Ref<Road>>>& roads() const { return roads_; }
    Road* RoadTo(const Node* other) const;

    VoTech::VoButtonBase* button() const { return button_.get(); }
    VoTech::VoSprite* spot() const { return sprite_.get(); }
    const std::vector<engine::Ref<NodeEvent>>& events() const { return events_; }
    const std::vector<engine::Ref<NodeScript>>& scripts() const { return scripts_; }
    VoTech::VoOpacityController* icons() const { return icons_.get(); }

    bool startEnabled = false;
    std::vector<engine::Ref<Node>> connections;
    bool isStartNode = false;
    bool hideIcons = false;

private:
    void MakeConnectionRoads();
    void GatherIcons();
    float StartOpacity() const;

    engine::Ref<VoTech::VoOpacityController> icons_;
    engine::Ref<VoTech::VoButtonBase> button_;
    engine::Ref<VoTech::VoSprite> sprite_;
    engine::Ref<WorldMapOpacityController> opacityController_;
    std::vector<engine::Ref<NodeEvent>> events_;
    std::vector<engine::Ref<NodeScript>> scripts_;
    std::vector<std::pair<engine::Ref<Node>, engine::Ref<Road>>> roads_;
    engine::Ref<NodeEvent> currentEvent_;
    bool hasHero_ = false;
    bool isActive_ = false;
};

}  // namespace Kestrava
