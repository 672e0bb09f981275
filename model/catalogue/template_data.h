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

// The template's "name"; its file name (the last part of `path`) when it has none, and, logged, when the
// name is empty or no text.
std::string TemplateName(const nlohmann::json& templateObject, std::string_view path);

// Reads the fields `record` declares from a component description; members the record does not declare
// are ignored, and a value of the wrong kind is logged and leaves the default.
template <class Record>
void ReadTemplateFields(const nlohmann::json& component, Record& record, std::string_view owner) {
    nlohmann::json copy = component;
    engine::FieldSet fields(engine::FieldSet::Mode::Read, copy, nullptr, owner);
    record.Fields(fields);
}

// A number field that must lie in [low, high] (the ranges of the format docs): read like any field, and a
// value outside is refused, logged under its path (`up` is the field holding this reader's node, for a
// nested record) and the field keeps its value. Whole numbers use FieldSet's own ranged form; this one serves
// floats too.
template <class T>
void ReadWithin(engine::FieldSet& f, const char* name, T& value, T low, T high, const engine::FieldPath* up = nullptr) {
    if (!f.reading()) {
        f(name, value);
        return;
    }
    T read = value;
    f(name, read);
    if (read == value) return;
    if (read >= low && read <= high) value = read;
    else
        f.Refuse(engine::FieldPath{up, name},
                 engine::BriefJson(read) + " is outside " + engine::BriefJson(low) + " to " + engine::BriefJson(high));
}

// A catalogue name that may be joined to a folder to make a resource path: not empty, no "/", "\", no ".."
// and nothing but the characters content uses. Names read from saves pass through this before any look-up.
bool IsCatalogueName(std::string_view name);

}  // namespace Kestrava::GameData
