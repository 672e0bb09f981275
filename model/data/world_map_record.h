// WorldMap: the world-map state of a campaign, one JSON object that the world map fills with the state of
// its nodes, events and scripts and with the hero's position, and into which each battle started by a map
// event drops its result for the event to pick up when the map starts again. The save record keeps it under
// "worldMap".
//
//   {"nodes": {"<node>": {"enabled": true,
//                         "events": {"<event>": {"enabled": false, "notifications": [{"win": true}, ...]}},
//                         "scripts": {"<script>": {"enabled": false}}}},
//    "heroNode": "<node>", "heroNodePrev": "<node>"}
#pragma once

#include <cstdint>
#include <string_view>

#include "model/data/record_json.h"

namespace Kestrava::GameData {

class WorldMap {
public:
    // The record, made empty on first use.
    Json& data();
    Json ToElementary() const { return data_; }
    void FromElementary(const Json& data);

    // Appends `notification` to nodes/<node>/events/<nodeEvent>/notifications, making what is missing on the
    // way. A notification under an empty node or event name could never reach its event: it is logged and not
    // stored. A record whose path holds something other than an object is left alone and the error logged.
    // False when nothing was stored.
    bool NotifyEvent(std::string_view node, std::string_view nodeEvent, const Json& notification);
    void SetEnabled(std::string_view node, bool value);
    void SetScriptEnabled(std::string_view node, std::string_view script, bool value);
    // A node event's own entry (none when the record holds none or something else than an object there), and
    // whether the event is enabled (a missing value counts as enabled); an event is switched off once it is
    // completed.
    const Json* FindEvent(std::string_view node, std::string_view nodeEvent) const;
    bool IsEventEnabled(std::string_view node, std::string_view nodeEvent) const;
    void SetEventEnabled(std::string_view node, std::string_view nodeEvent, bool value);

    // The battle results the controller hands over.
    static Json VictoryNotification();
    static Json DefeatNotification(std::int32_t compensationGold, std::int32_t round);

private:
    Json data_;
};

}  // namespace Kestrava::GameData
