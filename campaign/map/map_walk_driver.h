// MapWalkDriver: shows a campaign map and lets the hero walk it, before the map has its controller: it
// registers the map's graph and roads, puts the hero on the node the save names (else the start node),
// shows the enabled nodes and the roads between them, and walks the hero by a tap on a node, by the pad's
// stick towards a neighbour, while the view follows him and a finger drags the map. It fires nothing, and the
// hero walks through the nodes whose events would stop him on the real map: the node the hero reaches is
// logged ("map: the hero reaches <node>") and stored in the save. The back key leaves for `backScene`. With
// `openAllNodes` every node the save holds no state for counts as enabled, so that the whole map can be walked before
// its story opens it (nothing of that is written to the save).
#pragma once

#include <memory>
#include <string>

#include "campaign/map/hero_walk.h"
#include "campaign/map/map_scene_graph.h"
#include "campaign/map/road.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace Kestrava {

class Node;
class WorldMapHero;
class WorldMapView;

class MapWalkDriver final : public engine::Component, public WalkHost {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Walks the hero to a node (a tap does this); false when no walk started (a walk in progress takes the
    // node as its new target at the next node it passes).
    bool TapNode(Node* node);
    // The neighbour of the hero's node that lies most nearly in this direction (within 60° of it); none when
    // none does.
    Node* NeighbourTowards(engine::Vec2 direction) const;

    void EnableMapControls(bool enable, bool leaveView) override;
    void FireNode(Node* node, bool openPassable, bool requireGamepad) override;
    engine::Component& walkOwner() override { return *this; }
    // No event stops a walk here.
    bool eventsStopWalks() const override { return false; }

    bool mapControlsEnabled() const { return controls_ > 0; }
    const MapSceneGraph& sceneGraph() const { return graph_; }
    HeroWalk* walk() const { return walk_.get(); }

    engine::Ref<engine::Object> nodes;
    engine::Ref<WorldMapHero> hero;
    engine::Ref<WorldMapView> view;
    engine::Template roadDotPrototype;
    float roadDotSpacing = 16;
    float roadDotPadding = 8;
    engine::Template moveTargetPrototype;
    float moveSpeedup = 2.5f;
    int moveSpeedupNodeCount = 4;
    float minRareTime = 8;
    float maxRareTime = 20;
    float rarePlaySpeed = 1;
    bool openAllNodes = false;
    std::string backScene = "mainmenu";

private:
    void PlaceHero();
    void ShowRoads();
    void FollowHero();
    void ReadPad();

    MapSceneGraph graph_;
    std::unique_ptr<HeroWalk> walk_;
    int controls_ = 1;
    bool started_ = false;
    bool padHeld_ = false;
    bool leaving_ = false;
};

}  // namespace Kestrava
