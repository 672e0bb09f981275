/*
 * Runs the map scene as one start routine followed by per-frame input. Start checks the scene and
 * launches StartMap, which builds the graph, then the walk, then places the hero, and sets
 * started_ near its end; until then Update reads no input. Pointer taps and the pad both go
 * through TapNode, which offers the node to the firing first and only then to the walk. Saving
 * follows the controls: DoAwake holds the store back, EnableMapControls switches it together with
 * the controls and DoDestroy releases it. loading_ marks a map that is being left.
 */
#include "campaign/map/world_map.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_hand_over.h"
#include "battle/battle_scene.h"
#include "campaign/map/map_level_ups.h"
#include "campaign/map/map_notifications.h"
#include "campaign/map/map_record.h"
#include "campaign/map/map_scene_check.h"
#include "campaign/map/map_story_script.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/road.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "campaign/map/world_map_scene_builder.h"
#include "campaign/map/world_map_unit_rare.h"
#include "campaign/map/world_map_view.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "framework/input/vo_input_layer.h"
#include "framework/input/vo_input_manager.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/books/products_manager.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/sprites/sprite_bundle.h"
#include "render/textures/texture_manager.h"
#include "shell/gamepad/gamepad_manager.h"
#include "shell/loader.h"
#include "ui/popup.h"

namespace Kestrava {
namespace {

GameData::SaveManager* Saves() { return GameData::SaveManager::current(); }

}  // namespace

// The strings are the field keys and stand apart from the member names. `builder` has no key here,
// so it has to be set by other means, and RunTriggers copes with it being null.
void WorldMap::Fields(engine::FieldSet& f) {
    f("nodes", nodes)("hero", hero)("view", view)("roadDotPrototype", roadDotPrototype)(
        "roadDotSpacing", roadDotSpacing)("roadDotPadding", roadDotPadding)("moveTargetPrototype", moveTargetPrototype)(
        "moveSpeedup", moveSpeedup)("moveSpeedupNodeCount", moveSpeedupNodeCount)(
        "rewardPopupPrototype", rewardPopupPrototype)("infoPopupPrototype", infoPopupPrototype)(
        "shopPopupPrototype", shopPopupPrototype)("unitInfoShortPopupPrototype", unitInfoShortPopupPrototype)(
        "itemInfoPopupPrototype", itemInfoPopupPrototype)("chatPrototype", chatPrototype)(
        "levelUpPopupPrototype", levelUpPopupPrototype)("heroPopupPrototype", heroPopupPrototype)(
        "heroMenuButton", heroMenuButton)("settingsMenuButton", settingsMenuButton)("script", script)(
        "preloadSpriteBundles", preloadSpriteBundles)("minRareTime", minRareTime)("maxRareTime", maxRareTime)(
        "rarePlaySpeed", rarePlaySpeed)("menuScene", menuScene);
}

void WorldMap::DoAwake() {
    // Stays off until StartMap has hidden the curtain, where it is turned on again.
    WorldMapOpacityController::SetAnimateOpacity(false);
    // Nothing queued is written until the map has started and its controls are on.
    if (GameData::SaveManager* saves = Saves()) saves->SetStoreEnabled(false);
}

void WorldMap::DoDestroy() {
    // The routines refer to the walk and the firing: they go first.
    StopAllRoutines();
    walk_.reset();
    graph_.ReleaseTaps();
    if (VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current()) textures->IncrementBatch();
    // A map left by any way other than a battle or a screen (the scene replaced) writes its saves again.
    if (GameData::SaveManager* saves = Saves()) saves->SetStoreEnabled(true);
}

// StartMap uses the node container, the start node and the hero without null tests, so it may run
// only after this has returned true. The parts are all gathered before the verdict, so one log
// line can name several missing ones.
bool WorldMap::CheckScene() {
    MapSceneParts parts;
    parts.nodesContainer = nodes.get() != nullptr;
    if (engine::Object* container = nodes.get())
        for (Node* node : container->GetComponentsInChildren<Node>(true))
            parts.startNode = parts.startNode || node->isStartNode;
    parts.hero = hero.get() != nullptr;
    parts.view = view.get() != nullptr;
    parts.storyScript = script.get() != nullptr;
    parts.rewardPopup = !rewardPopupPrototype.empty();
    parts.infoPopup = !infoPopupPrototype.empty();
    const std::vector<std::string> missing = MissingMapParts(parts);
    if (missing.empty()) return true;
    const engine::Scene* scene = object()->scene();
    engine::Log::Error("map: the scene \"" + (scene ? scene->name() : std::string("?")) + "\" lacks " +
                       JoinParts(missing) + "; back to the main menu");
    return false;
}

void WorldMap::Start() {
    RareTiming::current() = {minRareTime, maxRareTime, rarePlaySpeed};
    if (!CheckScene()) {
        // started_ stays false on this path and loading_ is set, so Update handles no input while
        // the menu scene loads.
        refused_ = true;
        loading_ = true;
        Loader::FinishLoading();
        // DoAwake turned the store off, and the step that turns it on again, the end of StartMap,
        // is not reached from here.
        if (GameData::SaveManager* saves = Saves()) saves->SetStoreEnabled(true);
        Loader::LoadLevel(menuScene);
        return;
    }
    windows_ = MapWindows(rewardPopupPrototype, infoPopupPrototype, unitInfoShortPopupPrototype, itemInfoPopupPrototype,
                          chatPrototype);
    StartRoutine(StartMap(), "start");
}

engine::Routine WorldMap::StartMap() {
    // The loader is held by reference across the whole preparation and looked up again before
    // Hide, since it may be gone by then.
    engine::Ref<Loader> curtain(Loader::FinishLoading());
    if (VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current())
        sound->PlayMusic(GameData::ProductsManager::CurrentProduct().MusicTheme, true);
    if (MapStoryScript* story = script.get()) story->map = this;
    // The menu asks through a reference rather than a bare pointer: once the map no longer
    // resolves, the answer is that the controls are off.
    menu_.Bind(heroMenuButton, settingsMenuButton, heroPopupPrototype, [self = engine::Ref<WorldMap>(this)] {
        const WorldMap* map = self.get();
        return map && map->mapControlsEnabled();
    });
    menu_.SetEnabled(false);
    // The graph comes first because the start node, the walk, the tap handlers and the hero's
    // place are all taken from it.
    graph_.Build(*nodes);
    Node* start = graph_.startNode();
    start->startEnabled = true;
    // Until this exists TapNode ignores taps and heroMoving() answers false.
    walk_ = std::make_unique<HeroWalk>(*this, graph_, *hero,
                                       WalkSettings{moveSpeedup, moveSpeedupNodeCount, moveTargetPrototype});
    ConfigureNodes();
    PlaceHero();
    // The hooks return an empty routine by default, which tests false and is skipped without
    // yielding.
    if (engine::Routine configure = OnConfigure()) co_yield std::move(configure);
    // These triggers finish before Activate, so what they change is in place when the nodes and
    // roads are first shown.
    co_yield RunTriggers(static_cast<int>(ScriptTriggerType::Configure));
    Activate();
    co_yield RunTriggers(static_cast<int>(ScriptTriggerType::Activate));
    co_yield Preload();
    if (Loader* loader = curtain.get()) co_yield loader->Hide();
    WorldMapOpacityController::SetAnimateOpacity(true);
    // What the last battle left in memory (its result waiting on its node, the pay, the experience, a lesson
    // learnt) is written at once, though the map holds other saves back until its controls come on: a run
    // that ends during the level-ups or the result's delivery (a dialogue of the battle's hook, say) finds the
    // result still waiting at the next start, which delivers it from the beginning.
    if (GameData::Save* save = GameData::Save::Current()) save->Store();
    if (GameData::SaveManager* saves = Saves()) saves->ClearPending();
    co_yield ShowLevelUps();
    while (VoTech::Popup::popupsCount() > 0) co_yield engine::NextFrame{};
    const engine::Ref<WorldMap> self(this);
    co_yield DeliverNotifications(graph_.nodes(), [self] {
        if (WorldMap* map = self.get()) map->AfterEvent();
    });
    // What the last battle paid is kept even when it left no result for a node (a mission started elsewhere):
    // the save is written once the controls come on.
    if (GameData::Save* save = GameData::Save::Current()) save->Store();
    if (engine::Routine after = OnAfterNotifyEvents()) co_yield std::move(after);
    if (engine::Routine onStart = OnStart()) co_yield std::move(onStart);
    co_yield RunTriggers(static_cast<int>(ScriptTriggerType::Start));
    // A trigger, a hook or a delivered event may already have called LoadBattle or LoadScreen. The
    // routine then ends here, with started_ false and the controls left off.
    if (loading_) co_return;
    started_ = true;
    // The hero's node fires its current event, except a passable one; the level-ups it brings wait for it,
    // and the controls come on once they are taken.
    if (!ghostMode())
        if (WorldMapHero* figure = hero.get()) FireNode(figure->node(), false, false);
    // FireNode above only starts a routine and returns, so the level-ups learn from firings()
    // whether that event is still running.
    co_yield ShowLevelUps();
    EnableMapControls(true);
}

// The phase is a ScriptTriggerType carried as an int and cast back here, where the builder's
// header is included. Without a builder the routine ends at once.
engine::Routine WorldMap::RunTriggers(int phase) {
    if (WorldMapSceneBuilder* b = builder.get()) co_yield b->RunTriggers(static_cast<ScriptTriggerType>(phase));
}

engine::Routine WorldMap::Preload() {
    // Bundles load from the last entry of the list to the first. One that cannot be found costs a
    // warning and does not stop the start.
    for (auto it = preloadSpriteBundles.rbegin(); it != preloadSpriteBundles.rend(); ++it)
        if (auto bundle = VoTech::VoSpriteBundle::Load(*it)) bundle->Preload();
        else engine::Log::Warning("map: no sprite bundle \"" + *it + "\" to preload");
    co_yield engine::NextFrame{};
    // Either manager may be null; a missing one counts as having nothing to load, so the wait
    // below still ends.
    VoTech::VoTextureManager* textures = VoTech::VoTextureManager::current();
    VoTech::VoSoundManager* sound = VoTech::VoSoundManager::current();
    if (textures) textures->UnloadUnusedTextures();
    while ((textures && textures->isLoading()) || (sound && sound->isLoading())) co_yield engine::NextFrame{};
    GameData::CreatureMetadata::PreloadCreatureMetadata();
}

engine::Routine WorldMap::ShowLevelUps() {
    const engine::Ref<WorldMap> self(this);
    // The predicate tells the level-ups whether an event is being fired. It answers false when the
    // map is gone, so nothing waits on a map that no longer exists.
    co_yield MapLevelUps::Show(MapLevelUps(levelUpPopupPrototype, [self] {
        const WorldMap* map = self.get();
        return map && map->firing_.firings() > 0;
    }));
}

engine::WaitHandle WorldMap::RunStory(const std::string& name, const std::any& argument) {
    // An empty name means no story is wanted and passes silently, while a name without a script is
    // logged. Both return a default handle, so a caller can wait on the result without a special
    // case.
    if (name.empty()) return {};
    MapStoryScript* story = script.get();
    if (!story) {
        engine::Log::Error("map: no story script runs \"" + name + "\"");
        return {};
    }
    return story->Run(name, argument);
}

#if KESTRAVA_DEVELOPER_TOOLS
void WorldMap::UnlockMap() {
    for (const engine::Ref<Node>& node : graph_.nodes())
        if (node && !node->isEnabled()) node->SetEnabled(true);
    if (GameData::Save* save = GameData::Save::Current()) {
        save->Player().GhostMode = true;
        save->Store();
    }
    // Comes after the nodes are opened, because a road is shown only when both of its ends are
    // enabled.
    Refresh();
}
#endif

void WorldMap::ConfigureNodes() {
    for (const engine::Ref<Node>& node : graph_.nodes()) {
        if (!node) continue;
        // Only the depth is changed, to the nodes' layer; x and y stay as the scene placed them.
        node->transform().SetPosition({node->position().x, node->position().y, WorldMapLayers::Nodes});
        // The handler holds references to the map and the node, not pointers. A vanished map is
        // tested here, and a vanished node reaches TapNode as null, which it ignores.
        if (VoTech::VoButtonBase* button = node->button())
            button->TapHandler = [self = engine::Ref<WorldMap>(this), n = node](VoTech::VoButtonBase*) {
                if (WorldMap* map = self.get()) map->TapNode(n.get(), false);
            };
    }
}

void WorldMap::PlaceHero() {
    const MapRecord::Json* root = MapRecord::Root();
    // Gives null for a missing record, a root that is not an object, an absent key, a value that
    // is not a string or a name the graph does not know. The hero then falls back to the start
    // node instead of failing.
    auto named = [&](const char* key) -> Node* {
        if (!root || !root->is_object()) return nullptr;
        auto it = root->find(key);
        return it != root->end() && it->is_string() ? graph_.Find(it->get<std::string>()) : nullptr;
    };
    Node* node = named("heroNode");
    // The previous node is looked up only when the saved node was found, so a fallback to the
    // start node is not paired with a stale one. SetNode replaces a null previous node with the
    // current one.
    Node* prev = node ? named("heroNodePrev") : nullptr;
    if (!node) node = graph_.startNode();
    WorldMapHero* figure = hero.get();
    figure->SetNode(node, prev, true);
    // SetNode only records where the hero belongs, so the figure has to be moved separately.
    figure->SetPosition(node->position());
    figure->SetIdle();
    engine::Log::Info("map: the hero stands at " + node->object()->name());
}

void WorldMap::Activate() {
    // Nodes are activated before the roads are looked at, since a road's visibility depends on
    // isEnabled() of both ends.
    for (const engine::Ref<Node>& node : graph_.nodes())
        if (node) node->Activate();
    const RoadDotStyle style{&roadDotPrototype, roadDotSpacing, roadDotPadding};
    for (const engine::Ref<Road>& road : graph_.roads())
        if (road && road->from && road->to && road->from->isEnabled() && road->to->isEnabled())
            road->SetVisible(true, style);
    // The initial pass leaves out the nodes' own Refresh, as they were activated just above, and
    // sets the view's limit before the view is focused on the hero.
    ProcessNodes(true);
    if (WorldMapView* v = view.get())
        if (const WorldMapHero* figure = hero.get()) v->Focus(figure->position());
}

void WorldMap::Refresh() {
    const RoadDotStyle style{&roadDotPrototype, roadDotSpacing, roadDotPadding};
    // Unlike Activate, this also hides a road when one of its ends is no longer enabled.
    for (const engine::Ref<Road>& road : graph_.roads())
        if (road && road->from && road->to) road->SetVisible(road->from->isEnabled() && road->to->isEnabled(), style);
    ProcessNodes(false);
}

void WorldMap::ProcessNodes(bool initial) {
    // The search starts at 0, so enabled nodes at x of 0 or less never become the farthest one.
    float maxX = 0;
    Node* farthest = nullptr;
    for (const engine::Ref<Node>& node : graph_.nodes()) {
        if (!node) continue;
        if (node->isEnabled() && node->position().x > maxX) {
            maxX = node->position().x;
            farthest = node.get();
        }
        if (!initial) node->Refresh();
    }
    graph_.RefreshStates();
    // With a previous limit of 800, a node opened at 1100 raises the limit to 1100 and the view
    // then moves to it. The limit is set first so that it already covers the target. A fall to 600
    // only lowers the limit, and the first pass moves nothing because the previous limit is still
    // 0.
    if (WorldMapView* v = view.get()) {
        v->SetLimit(maxX);
        // A newly opened stretch of the map is shown.
        if (mapXLimit_ != 0 && maxX > mapXLimit_ && farthest) v->MoveTo(farthest->position(), false, true);
    }
    mapXLimit_ = maxX;
}

NodeEvent* WorldMap::FindEvent(const std::string& node, const std::string& event) const {
    const Node* n = graph_.Find(node);
    return n ? n->FindEvent(event) : nullptr;
}

void WorldMap::EnableMapControls(bool enable, bool leaveView) {
    // Calls are counted, so after two turns off a single turn on leaves the controls off and the
    // store held back. The menu is touched only when Enable returns true, while the store and the
    // view are set again on every call.
    if (controls_.Enable(enable, leaveView)) menu_.SetEnabled(controls_.enabled());
    if (GameData::SaveManager* saves = Saves()) saves->SetStoreEnabled(controls_.enabled());
    if (WorldMapView* v = view.get()) v->mapViewEnabled = controls_.viewEnabled();
}

void WorldMap::TapNode(Node* node, bool gamepadMode) {
    if (!node || !node->isEnabled() || !walk_) return;
    // Offered before the controls are checked, so an event waiting for a tap can receive one while
    // the controls are off.
    if (firing_.OfferTap(node)) return;
    const bool moving = walk_->isMoving();
    // With the controls off a tap still counts during a walk, because the hero can be sent
    // elsewhere on his way.
    if (!controls_.enabled() && !moving) return;
    WorldMapHero* figure = hero.get();
    const bool own = figure && node == figure->node();
    // During a walk the new target is taken at the next node.
    walk_->SetWalkingTarget(node, !gamepadMode && !(own && !moving), true, true, gamepadMode);
    // Reached with the controls off only during a walk: the target is stored and the running walk
    // takes it up, so nothing is started here.
    if (!controls_.enabled()) return;
    if (!own && !moving) {
        walk_->StartWalk();
        return;
    }
    // The hero's own node: a tap fires its current event, a passable one too.
    walk_->SetWalkingTarget(nullptr, false, true, true, gamepadMode);
    if (node->currentEvent()) FireNode(node, true, false);
}

// Starts the firing as a routine of the map and returns before the event has ended; DoDestroy
// stops it with the others. A null node is ignored, so callers may pass the hero's node untested.
void WorldMap::FireNode(Node* node, bool openPassable, bool requireGamepad) {
    if (!node) return;
    StartRoutine(firing_.FireNode(engine::Ref<Node>(node), openPassable, requireGamepad));
}

void WorldMap::AfterEvent() {
    // With the controls off this save is held back and written once they come on again.
    if (GameData::Save* save = GameData::Save::Current()) save->Store();
    Refresh();
}

void WorldMap::LoadBattle(const std::string& levelName) {
    // This turn off has no matching turn on, because the map is being left. loading_ keeps Update
    // from handling input and ends StartMap early if it is still running.
    EnableMapControls(false);
    loading_ = true;
    BattleHandOver::StartBattle(levelName);
}

void WorldMap::LoadScreen(const std::string& levelName) {
    loading_ = true;
    EnableMapControls(false);
    Loader::LoadLevel(levelName);
}

void WorldMap::ReadPad() {
    GamepadManager* pads = GamepadManager::current();
    Gamepad* pad = pads ? pads->currentGamepad() : nullptr;
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    WorldMapHero* figure = hero.get();
    Node* here = figure ? figure->node() : nullptr;
    if (!pad || !input || !here) return;
    const VoTech::VoInputLayer* ground = input->groundLayer();
    // The menu buttons come first; a press they take ends the reading for this frame.
    if (menu_.ReadPad(*pad, ground)) return;
    if (pad->GetButtonDown(GamepadButton::Act, ground)) {
        TapNode(here, true);
        return;
    }
    const engine::Vec2 stick{pad->GetAxis(GamepadAxis::MainX, ground), pad->GetAxis(GamepadAxis::MainY, ground)};
    // 0.64 is 0.8 squared, so the stick must be pushed beyond 0.8: (0.6, 0.5) gives 0.61 and is
    // ignored, (0.6, 0.6) gives 0.72 and counts.
    if (stick.x * stick.x + stick.y * stick.y <= 0.64f) return;
    Node* best = nullptr;
    double bestAngle = 90;
    // Picks the road neighbour whose direction lies closest to the stick's, at most 90 degrees
    // away. With the stick at (1, 0), a neighbour at offset (100, 100) is 45 degrees off and one
    // at (100, -20) about 11, so the second wins. On equal angles the first one found stays.
    for (const auto& [other, road] : here->roads()) {
        if (!other) continue;
        const engine::Vec2 d = other->position() - here->position();
        const double lengths = static_cast<double>(d.Length()) * stick.Length();
        // A neighbour at the same position has no direction and counts as angle 0, which avoids
        // dividing by zero. The clamp is needed because rounding can push the cosine just past 1,
        // where acos gives NaN.
        const double angle = lengths < 1e-15
                                 ? 0
                                 : std::acos(std::clamp((d.x * stick.x + d.y * stick.y) / lengths, -1.0, 1.0)) * 180 /
                                       3.14159265358979323846;
        if (angle > 90 || (best && angle >= bestAngle)) continue;
        best = other.get();
        bestAngle = angle;
    }
    if (!best) return;
    TapNode(best, true);
    if (WorldMapView* v = view.get()) v->MoveTo(best->position(), false, false);
}

void WorldMap::Update() {
    // Play time advances on every frame with a current save, also during the start and while
    // leaving, so it stands before the input check.
    if (GameData::Save* save = GameData::Save::Current())
        save->Player().AdvancePlayTime(engine::Engine::current().time().deltaTime);
    if (!started_ || loading_ || !controls_.enabled()) return;
    ReadPad();
    VoTech::VoInputManager* input = VoTech::VoInputManager::current();
    if (input && input->groundLayer()->Canceled()) LoadScreen(menuScene);
}

}  // namespace Kestrava
