/*
 * Finds records in the current save's world-map JSON by node, then by event or script. The plain
 * lookups give null at the first missing step, while the W forms create each missing object on the
 * way, so merely calling one changes the save's data. The pointers lead into the live document and
 * should be used at once, as later additions can move the records.
 */
#include "campaign/map/map_record.h"

#include <string>

#include "model/saves/save.h"

namespace Kestrava::MapRecord {
namespace {

const Json* Child(const Json* object, std::string_view key) {
    if (!object || !object->is_object()) return nullptr;
    auto it = object->find(std::string(key));
    return it != object->end() && it->is_object() ? &*it : nullptr;
}

// The object under key, made (or made anew over a value that is no object) when missing.
Json* ChildW(Json* object, std::string_view key) {
    // Null in gives null out, so nested calls need no checks between them and a chain without a
    // save ends in null.
    if (!object || !object->is_object()) return nullptr;
    Json& child = (*object)[std::string(key)];
    if (!child.is_object()) child = Json::object();
    return &child;
}

}  // namespace

Json* Root() {
    GameData::Save* save = GameData::Save::Current();
    if (!save) return nullptr;
    Json& data = save->WorldMap().data();
    // This runs for reading lookups too, so even they replace a root that is no object with an
    // empty one.
    if (!data.is_object()) data = Json::object();
    return &data;
}

const Json* Node(std::string_view node) { return Child(Child(Root(), "nodes"), node); }
const Json* Event(std::string_view node, std::string_view event) { return Child(Child(Node(node), "events"), event); }
const Json* Script(std::string_view node, std::string_view script) {
    return Child(Child(Node(node), "scripts"), script);
}
Json* NodeW(std::string_view node) { return ChildW(ChildW(Root(), "nodes"), node); }
Json* EventW(std::string_view node, std::string_view event) { return ChildW(ChildW(NodeW(node), "events"), event); }
Json* ScriptW(std::string_view node, std::string_view script) { return ChildW(ChildW(NodeW(node), "scripts"), script); }

bool Enabled(const Json* record, bool fallback) {
    if (!record) return fallback;
    // A missing key and a value of another type, such as the number 1, both give the fallback.
    auto it = record->find("enabled");
    return it != record->end() && it->is_boolean() ? it->get<bool>() : fallback;
}

void SetEnabled(Json* record, bool value) {
    if (record) (*record)["enabled"] = value;
}

}  // namespace Kestrava::MapRecord
