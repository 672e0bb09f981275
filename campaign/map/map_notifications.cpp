/*
 * Feeds stored notifications to their events from a coroutine that can pause inside an event's
 * routine. Pointers into the record are therefore not kept across a pause: node and event names
 * are copied, and the list is looked up by them before and after each delivery.
 */
#include "campaign/map/map_notifications.h"

#include <string>

#include "campaign/map/map_record.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "engine/core/object.h"

namespace Kestrava {
namespace {

// The event's record, looked up again on every use: the record moves as the save grows.
MapRecord::Json* EventRecord(const std::string& node, const std::string& event) {
    // The reading lookup is used so that asking about an event does not create a record for it.
    // The cast is valid because the data comes from the save's mutable document.
    return const_cast<MapRecord::Json*>(MapRecord::Event(node, event));
}

MapRecord::Json* Notifications(const std::string& node, const std::string& event) {
    MapRecord::Json* record = EventRecord(node, event);
    if (!record || !record->is_object()) return nullptr;
    auto it = record->find("notifications");
    return it != record->end() && it->is_array() ? &*it : nullptr;
}

}  // namespace

engine::Routine DeliverNotifications(std::vector<engine::Ref<Node>> nodes, std::function<void()> delivered) {
    bool updated = false;
    for (const engine::Ref<Node>& nodeRef : nodes) {
        if (!nodeRef.get()) continue;
        // The name and the event list are copied, so the loop and the clean-up of the record still
        // work if the node goes away during a pause.
        const std::string nodeName = nodeRef->object()->name();
        const std::vector<engine::Ref<NodeEvent>> events = nodeRef->events();
        for (const engine::Ref<NodeEvent>& eventRef : events) {
            if (!eventRef.get()) continue;
            const std::string eventName = eventRef->object()->name();
            while (true) {
                MapRecord::Json* list = Notifications(nodeName, eventName);
                NodeEvent* event = eventRef.get();
                if (!list || list->empty() || !event) break;
                // A copy, since the list it came from may move or change while the event's routine
                // runs.
                const MapRecord::Json notification = list->front();
                if (engine::Routine routine = event->ProcessNotification(notification)) co_yield std::move(routine);
                // The entry leaves the list only after its routine, so a save stored midway still
                // holds it. The list is checked again because that routine may have emptied or
                // removed it.
                if (MapRecord::Json* again = Notifications(nodeName, eventName); again && !again->empty())
                    again->erase(again->begin());
                updated = true;
            }
            if (MapRecord::Json* record = EventRecord(nodeName, eventName); record && record->is_object())
                record->erase("notifications");
        }
    }
    if (updated && delivered) delivered();
}

}  // namespace Kestrava
