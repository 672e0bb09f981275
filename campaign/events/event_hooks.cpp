/*
 * Starts story hooks for node events, closes and opens events and nodes, sends the hero back and
 * puts up the event windows. RunHook gives the current map the first chance, then a story script
 * found in the engine, and otherwise logs an error. StepBack marks the event before it hands the
 * walk to StepBackHero, which does nothing without a map or a walk.
 */
#include "campaign/events/event_hooks.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "campaign/map/hero_walk.h"
#include "campaign/map/map_story_script.h"
#include "campaign/map/map_windows.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "ui/prompt_popup.h"

namespace Kestrava {
engine::WaitHandle RunHook(const std::string& name, NodeEvent& event) {
    if (GameData::IsBlank(name)) return {};
    // The std::any holds exactly a NodeEvent*, so a hook must cast it to that type first, not to a
    // derived event's pointer.
    const std::any argument(&event);
    if (WorldMap* map = WorldMap::current()) return map->RunStory(name, argument);
    if (MapStoryScript* story = engine::Engine::current().FindComponent<MapStoryScript>())
        return story->Run(name, argument);
    engine::Log::Error("map: no story script runs \"" + name + "\" for " + event.object()->name());
    return {};
}

void CompleteEvent(NodeEvent& event, bool stayEnabled, const std::vector<engine::Ref<Node>>& nodes,
                   const std::vector<engine::Ref<NodeEvent>>& events) {
    // Closing comes first, so an event that lists itself in `events` ends up open.
    if (!stayEnabled) event.SetEnabled(false);
    for (const engine::Ref<Node>& node : nodes)
        if (Node* n = node.get()) n->SetEnabled(true);
    for (const engine::Ref<NodeEvent>& other : events)
        if (NodeEvent* e = other.get()) e->SetEnabled(true);
}

void StepBack(NodeEvent& event) {
    event.stopExecution = true;
    StepBackHero();
}

void StepBackHero() {
    WorldMap* map = WorldMap::current();
    if (HeroWalk* walk = map ? map->walk() : nullptr) walk->StepBack(false);
}

bool HeroStandsOn(const NodeEvent& event) {
    const WorldMap* map = WorldMap::current();
    const WorldMapHero* figure = map ? map->hero.get() : nullptr;
    // Without the check on event.node(), an event with no node would match a hero with no node,
    // null against null.
    return figure && event.node() && figure->node() == event.node();
}

}  // namespace Kestrava

namespace Kestrava {

// `yes` is written when the routine runs and again after the answer, so it must outlive the wait.
// The popup is fetched anew afterwards because it may be gone by then, which leaves the No.
engine::Routine AskYesNo(std::string messageId, bool* yes) {
    *yes = false;
    const engine::Ref<VoTech::PromptPopup> question(
        VoTech::PromptPopup::Create(MapWindows::PopupZ, VoTech::Localization::GetMessage(messageId), 0));
    if (VoTech::PromptPopup* open = question.get()) co_yield open->WaitForResult();
    if (VoTech::PromptPopup* answered = question.get()) *yes = answered->result() == VoTech::PromptPopupResult::Yes;
}

std::string MapText(const std::string& text) {
    const std::size_t dot = text.find('.');
    // "File.Key" passes; ".Key", "Done." and "Stop. Go" do not. "3.5" passes too, but shows as it
    // stands when no such message exists. The unsigned char keeps bytes above 127 valid for
    // isalnum.
    const bool id =
        dot != std::string::npos && dot > 0 && dot + 1 < text.size() &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
    return id ? VoTech::Localization::GetMessageDefault(text, text) : text;
}

engine::WaitHandle ShowAlert(const std::string& text) { return MapWindows().ShowMessage(text); }

}  // namespace Kestrava
