// The delivery of what battles left for the map's events: each event's stored "notifications" (in the save's
// world-map record, "nodes" . node . "events" . event) are handed to the event one at a time, in the order
// they were stored, and each is removed once its routine has ended; the key is then removed whatever it held.
// Nodes are visited in scene order and their events in theirs.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class Node;

// Runs the delivery; `delivered` is called once at the end when at least one notification was handed over.
engine::Routine DeliverNotifications(std::vector<engine::Ref<Node>> nodes, std::function<void()> delivered);

}  // namespace Kestrava
