// Reading catalogue entries straight from template files: the component of a given type in a template's
// root object, read into a record through the record's own Fields (the same declaration the live component
// reads), and the check for names from outside data that become resource paths.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/field_set.h"

namespace Kestrava::GameData {

// The description of the first component of type `type` on the template's root object; null without one.
const nlohmann::json* FindTemplateComponent(const nlohmann::json& templateObject, std::string_view type);

// Reads the fields `record` declares from a component description; members the record does not declare
// are ignored, and a value of the wrong kind is logged and leaves the default.
template <class Record>
void ReadTemplateFields(const nlohmann::json& component, Record& record, std::string_view owner) {
    nlohmann::json copy = component;
    engine::FieldSet fields(engine::FieldSet::Mode::Read, copy, nullptr, owner);
    record.Fields(fields);
}

// A catalogue name that may be joined to a folder to make a resource path: not empty, no "/", "\", no ".."
// and nothing but the characters content uses. Names read from saves pass through this before any look-up.
bool IsCatalogueName(std::string_view name);

}  // namespace Kestrava::GameData
