// The world-map state: a free JSON object with a few writers of its own.
#include "model/data/world_map_record.h"

#include <string>

#include "engine/core/log.h"
#include "framework/json_extensions.h"

namespace Kestrava::GameData {
namespace {

using VoTech::JsonExtensions;

// Runs a write into the record; a record of the wrong shape is left alone and the error logged.
template <class Write>
bool Guarded(std::string_view what, Write&& write) {
    // Only the wrong-shape error becomes a log line and a false result; other exceptions pass on
    // to the caller. NotifyEvent returns the result, while the setters drop it.
    try {
        write();
        return true;
    } catch (const VoTech::JsonTypeError& e) {
        engine::Log::Error("World map state: cannot " + std::string(what) + ": " + e.what());
        return false;
    }
}

}  // namespace

// The writers reach the record through here, so they start from an object. FindEvent reads data_
// directly instead, because a look-up must not create anything.
Json& WorldMap::data() {
    if (!data_.is_object()) data_ = Json::object();
    return data_;
}

void WorldMap::FromElementary(const Json& data) { data_ = ObjectOrEmpty(data); }

bool WorldMap::NotifyEvent(std::string_view node, std::string_view nodeEvent, const Json& notification) {
    // The names are tested one by one before the joint return, so a call with both empty logs both
    // lines.
    if (node.empty()) engine::Log::Info("Finish battle: node is empty");
    if (nodeEvent.empty()) engine::Log::Info("Finish battle: node event is empty");
    if (node.empty() || nodeEvent.empty()) return false;
    return Guarded("store a battle result", [&] {
        // The path is built from the outside in and the append comes last, so a wrong shape found
        // on the way throws before the result is stored.
        Json* nodes = JsonExtensions::EnsureObject(&data(), "nodes");
        Json* events = JsonExtensions::EnsureObject(JsonExtensions::EnsureObject(nodes, node), "events");
        Json* notifications =
            JsonExtensions::EnsureArray(JsonExtensions::EnsureObject(events, nodeEvent), "notifications");
        notifications->push_back(notification);
    });
}

void WorldMap::SetEnabled(std::string_view node, bool value) {
    if (node.empty()) return;
    Guarded("enable a node", [&] {
        Json* entry = JsonExtensions::EnsureObject(JsonExtensions::EnsureObject(&data(), "nodes"), node);
        (*entry)["enabled"] = value;
    });
}

void WorldMap::SetScriptEnabled(std::string_view node, std::string_view script, bool value) {
    if (node.empty()) return;
    Guarded("enable a script", [&] {
        Json* entry = JsonExtensions::EnsureObject(JsonExtensions::EnsureObject(&data(), "nodes"), node);
        Json* scriptEntry = JsonExtensions::EnsureObject(JsonExtensions::EnsureObject(entry, "scripts"), script);
        (*scriptEntry)["enabled"] = value;
    });
}

const Json* WorldMap::FindEvent(std::string_view node, std::string_view nodeEvent) const {
    const Json* at = &data_;
    // Each value is checked to be an object before the next key is looked up in it. The pointer
    // returned leads into the record itself, so it must not be kept across a change to the record.
    for (std::string_view key : {std::string_view("nodes"), node, std::string_view("events"), nodeEvent}) {
        if (!at->is_object()) return nullptr;
        const auto found = at->find(std::string(key));
        if (found == at->end()) return nullptr;
        at = &*found;
    }
    // The loop checks only the values it searches in, so the last one found needs its own check.
    // IsEventEnabled relies on it when it calls find on the entry.
    return at->is_object() ? at : nullptr;
}

bool WorldMap::IsEventEnabled(std::string_view node, std::string_view nodeEvent) const {
    const Json* entry = FindEvent(node, nodeEvent);
    if (!entry) return true;
    const auto enabled = entry->find("enabled");
    // Only a stored boolean false switches the event off; a missing member, a null or a number
    // leaves it enabled.
    return enabled == entry->end() || !enabled->is_boolean() || enabled->get<bool>();
}

void WorldMap::SetEventEnabled(std::string_view node, std::string_view nodeEvent, bool value) {
    if (node.empty() || nodeEvent.empty()) return;
    Guarded("enable an event", [&] {
        // The flag goes into the same event entry as the notifications of NotifyEvent, so either
        // one may be the first to create that entry.
        Json* nodes = JsonExtensions::EnsureObject(&data(), "nodes");
        Json* events = JsonExtensions::EnsureObject(JsonExtensions::EnsureObject(nodes, node), "events");
        (*JsonExtensions::EnsureObject(events, nodeEvent))["enabled"] = value;
    });
}

// A braced list holding one pair of string and value is read as an object, here {"win": true}, and
// not as an array.
Json WorldMap::VictoryNotification() { return Json{{"win", true}}; }

Json WorldMap::DefeatNotification(std::int32_t compensationGold, std::int32_t round) {
    Json out = Json::object();
    out["win"] = false;
    out["gold"] = compensationGold;
    out["round"] = round;
    return out;
}

}  // namespace Kestrava::GameData
