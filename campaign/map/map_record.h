// Where the map's nodes, events and scripts keep their state in the current save's world-map record:
// "nodes" . node, its "events" . event and its "scripts" . script. The record is looked up by name on each
// read (none when the save holds none) and the path is made on a write, keeping what is beside it; nothing
// keeps a pointer into the record, which moves as it grows.
#pragma once

#include <string_view>

#include "model/data/record_json.h"

namespace Kestrava::MapRecord {

using GameData::Json;

// The world-map record of the current save; none when there is no save.
Json* Root();
const Json* Node(std::string_view node);
const Json* Event(std::string_view node, std::string_view event);
const Json* Script(std::string_view node, std::string_view script);
// The objects to write to, made on the way when missing; none when there is no save.
Json* NodeW(std::string_view node);
Json* EventW(std::string_view node, std::string_view event);
Json* ScriptW(std::string_view node, std::string_view script);

// The boolean "enabled" of a record, `fallback` when there is none; and its write.
bool Enabled(const Json* record, bool fallback);
void SetEnabled(Json* record, bool value);

}  // namespace Kestrava::MapRecord
