// WorldMap: the controller of a map scene, the scene's one instance (`WorldMap::current()`). As the scene
// starts it checks that the scene holds what a map needs (else it is refused, logged with what is missing
// and the scene's name, and the game returns to the main menu), registers the graph and its roads, puts the
// hero on the save's node (else the start node), shows the open nodes and their roads, hides the loading
// curtain, hands the battles' stored results to their events and fires the event at the hero's node. Then it
// routes taps and the pad to the hero's walk (HeroWalk), to the firing of nodes (NodeFiring) and to its two
// menu buttons (MapMenu), counts the turning off and on of the map controls (MapControls, which also decides
// whether queued saves are written), refreshes the graph after every change and leaves for a battle or a
// screen.
//
// The start's steps, in order: the curtain kept, saves held back and the book's music on; the story script
// linked; the graph, the roads, the nodes and the hero; OnConfigure and the configure triggers; the open
// nodes and roads shown; the activate triggers; the bundles of "preloadSpriteBundles" preloaded and, once
// textures and sounds have loaded, the creature catalogue; the curtain hidden; the pending level-ups
// (MapLevelUps); a wait until no window is open; the battles' stored results handed to their events; OnStart
// and the start triggers; the hero's node fired; the level-ups the firing brought; the controls on. The start
// triggers are WorldMapSceneBuilder's (world_map_scene_builder.h).
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/map/hero_walk.h"
#include "campaign/map/map_controls.h"
#include "campaign/map/map_firing.h"
#include "campaign/map/map_menu.h"
#include "campaign/map/map_scene_graph.h"
#include "campaign/map/map_windows.h"
#include "campaign/map/node.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "framework/singleton_behaviour.h"

namespace VoTech {
class VoSpriteButton;
}

namespace Kestrava {

class MapStoryScript;
class Node;
class NodeEvent;
class WorldMapHero;
class WorldMapSceneBuilder;
class WorldMapView;

class WorldMap : public VoTech::SingletonBehaviour<WorldMap>, public WalkHost, public FiringHost {
public:
    static constexpr float GamepadSpeedFactor = 2;
    static constexpr std::string_view sceneName = "worldmap";

    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    // What an event yields to wait for a tap on a node; the node is then `tappedNode()`.
    static constexpr WaitForNodeTapMarker WaitForNodeTap{};

    Node* FindNode(const std::string& name) const { return graph_.Find(name); }
    NodeEvent* FindEvent(const std::string& node, const std::string& event) const;

    // Counted: every turn off is paired with one turn on by the same caller.
    void EnableMapControls(bool enable) { EnableMapControls(enable, false); }
    void EnableMapControls(bool enable, bool leaveView) override;
    bool mapControlsEnabled() const { return controls_.enabled(); }
    bool mapViewEnabled() const { return controls_.viewEnabled(); }

    void TapNode(Node* node, bool gamepadMode);
    void FireNode(Node* node, bool openPassable, bool requireGamepad) override;
    void Refresh();

    void LoadBattle(const std::string& levelName);
    void LoadScreen(const std::string& levelName);

    bool started() const { return started_; }
    bool refused() const { return refused_; }
    bool loading() const override { return loading_; }
    bool heroMoving() const override { return walk_ && walk_->isMoving(); }
    Node* tappedNode() const { return firing_.tappedNode(); }
    Node* gotoNode() const { return firing_.gotoNode(); }
    void SetGotoNode(Node* node) { firing_.SetGotoNode(node); }
    const MapSceneGraph& sceneGraph() const { return graph_; }
    HeroWalk* walk() const { return walk_.get(); }
    const NodeFiring& firing() const { return firing_; }
    // The windows the events and the story open (made from the map's templates).
    const MapWindows& windows() const { return windows_; }
    // Starts the story routine of that name with the argument (the event, the offer or the trigger that
    // starts it); a finished handle when the name is empty or the script has no such routine.
    engine::WaitHandle RunStory(const std::string& name, const std::any& argument = {});

#if KESTRAVA_DEVELOPER_TOOLS
    // Developer builds only, called by no control: every node opens, the hero walks as a ghost (his walks
    // neither stop at nor fire events), the save is stored and the map refreshed.
    void UnlockMap();
#endif

    engine::Ref<engine::Object> nodes;
    engine::Ref<WorldMapHero> hero;
    engine::Ref<WorldMapView> view;
    engine::Ref<WorldMapSceneBuilder> builder;
    engine::Ref<MapStoryScript> script;
    engine::Template roadDotPrototype;
    float roadDotSpacing = 16;
    float roadDotPadding = 8;
    engine::Template moveTargetPrototype;
    float moveSpeedup = 2.5f;
    int moveSpeedupNodeCount = 4;
    engine::Template rewardPopupPrototype;
    engine::Template infoPopupPrototype;
    engine::Template unitInfoShortPopupPrototype;
    engine::Template itemInfoPopupPrototype;
    engine::Template chatPrototype;
    engine::Template shopPopupPrototype;
    engine::Template levelUpPopupPrototype;
    engine::Template heroPopupPrototype;
    engine::Ref<VoTech::VoSpriteButton> heroMenuButton;
    engine::Ref<VoTech::VoSpriteButton> settingsMenuButton;
    std::vector<std::string> preloadSpriteBundles;
    float minRareTime = 8;
    float maxRareTime = 20;
    float rarePlaySpeed = 1;
    std::string menuScene = "mainmenu";

protected:
    // The hooks of a campaign's own map: routines, or none.
    virtual engine::Routine OnConfigure() { return {}; }
    virtual engine::Routine OnStart() { return {}; }
    engine::Routine OnAfterFireEvent(NodeEvent& /*event*/) override { return {}; }
    virtual engine::Routine OnAfterNotifyEvents() { return {}; }
    engine::Routine OnNodeStep(Node* /*node*/, Node* /*target*/) override { return {}; }

    void DoAwake() override;
    void DoDestroy() override;

private:
    engine::Component& walkOwner() override { return *this; }
    void AfterEvent() override;
    void GoTo(Node& node) override { TapNode(&node, false); }

    bool CheckScene();
    engine::Routine StartMap();
    void ConfigureNodes();
    void PlaceHero();
    void Activate();
    void ProcessNodes(bool initial);
    void ReadPad();
    engine::Routine RunTriggers(int phase);
    engine::Routine Preload();
    engine::Routine ShowLevelUps();

    MapSceneGraph graph_;
    std::unique_ptr<HeroWalk> walk_;
    MapControls controls_;
    NodeFiring firing_{*this};
    MapWindows windows_;
    MapMenu menu_;
    float mapXLimit_ = 0;
    bool loading_ = false;
    bool started_ = false;
    bool refused_ = false;
};

}  // namespace Kestrava
