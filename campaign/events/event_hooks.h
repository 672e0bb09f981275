// What every kind of node event shares: the story hooks it runs by name, its completion (the event closes
// unless it stays enabled, and the nodes and events it lists open) and the step back that sends the hero to
// the node he came from.
//
// A hook is a routine of the map's story script (MapStoryScript), started by name with the event as its one
// argument (a NodeEvent*). It runs its first step at once, before the event goes on, so that it may set a flag
// of the event (or cancel it) there. A scene without a map (a developer scene, a test) runs the hooks on its
// own story script; a named hook that no script runs is logged.
#pragma once

#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class Node;
class NodeEvent;

// Starts the hook `name` with the event as its argument: a handle to wait on, null when the name is empty or
// only blanks, or when no story script is there or it has no such routine (both logged).
engine::WaitHandle RunHook(const std::string& name, NodeEvent& event);

// The event closes (unless `stayEnabled`), then every present entry of `nodes` and then of `events` opens.
void CompleteEvent(NodeEvent& event, bool stayEnabled, const std::vector<engine::Ref<Node>>& nodes,
                   const std::vector<engine::Ref<NodeEvent>>& events);

// Nothing further fires on this node, and the hero walks back to the node he came from.
void StepBack(NodeEvent& event);
// The hero walks back to the node he came from (after a battle's result; a walk under way goes on).
void StepBackHero();
// Whether the hero figure stands on the event's node.
bool HeroStandsOn(const NodeEvent& event);

}  // namespace Kestrava

namespace Kestrava {

// The windows an event opens, in front of the map. A yes/no question with a localized message: *yes is set
// when it was answered Yes (a question that cannot be made, or is closed any other way, is a No).
engine::Routine AskYesNo(std::string messageId, bool* yes);
// What a map text shows: the localized message when the text is a message id the localization has
// ("File.Key": letters, digits, dots and underscores, no blanks), else the text as it stands.
std::string MapText(const std::string& text);
// A message box with the text as it stands; finishes once it is closed (at once when it cannot be made).
engine::WaitHandle ShowAlert(const std::string& text);

}  // namespace Kestrava
