/*
 * Puts a prepared battle outcome into the current save as the component wakes. Awake sets the
 * player's progress first, then the node and event records, then the hero's place, and last the
 * notification. Without a save or a record root that is an object, it logs an error and changes
 * nothing.
 */
#include "campaign/events/map_result_stage.h"

#include "campaign/map/map_record.h"
#include "engine/core/log.h"
#include "model/saves/save.h"

namespace Kestrava {

void MapResultStage::Fields(engine::FieldSet& f) {
    f("node", node)("event", event)("previous", previous)("difficulty", difficulty)(
        "consecutiveLosses", consecutiveLosses)("notification", notification)("openNodes", openNodes)("closedEvents",
                                                                                                      closedEvents);
}

void MapResultStage::Awake() {
    GameData::Save* save = GameData::Save::Current();
    MapRecord::Json* root = MapRecord::Root();
    if (!save || !root || !root->is_object()) {
        engine::Log::Error("map stage: there is no save to stage the map in");
        return;
    }
    save->Progress().SetDifficulty(difficulty);
    save->Progress().consecutiveLosses = consecutiveLosses;
    for (const std::string& name : openNodes) MapRecord::SetEnabled(MapRecord::NodeW(name), true);
    for (const std::string& path : closedEvents) {
        // The path splits at its first slash: "N1/Fight" closes event "Fight" of node "N1", and
        // "N1/a/b" would name event "a/b". An entry without a slash is passed over.
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos) continue;
        MapRecord::SetEnabled(MapRecord::EventW(path.substr(0, slash), path.substr(slash + 1)), false);
    }
    (*root)["heroNode"] = node;
    (*root)["heroNodePrev"] = previous;
    // The stored list is replaced by one holding just this notification. A null notification
    // leaves the event's list as it was.
    if (MapRecord::Json* record = MapRecord::EventW(node, event); record && !notification.is_null())
        (*record)["notifications"] = MapRecord::Json::array({notification});
    engine::Log::Info("map stage: " + node + "/" + event + " holds " + notification.dump() + " on difficulty " +
                      std::to_string(difficulty) + " after " + std::to_string(consecutiveLosses) + " lost battles");
}

}  // namespace Kestrava
