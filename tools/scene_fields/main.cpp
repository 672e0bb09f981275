// kestrava_scene_fields: writes the reference of the fields that scene and template files can give each
// registered component, read from the components' own field declarations.
//
//   kestrava_scene_fields OUTPUT.md
//
// Each component is made with its defaults and written out the way a copy writes it; the reference lists
// every field with the value a component has when a file leaves the field out. A component that reads
// extra keys straight from its node shows only its declared fields. Exit status 0 when the file was
// written, 1 when it could not be, 2 for a wrong command line.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/screens/arena_screens.h"
#include "content/tome1/tome1.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/field_set.h"
#include "engine/core/log.h"
#include "render/render.h"

namespace {

// A default shown in a table cell: short values as written, long ones cut with an ellipsis.
std::string Cell(const nlohmann::json& value) {
    std::string text = value.dump();
    constexpr std::size_t kLongest = 60;
    if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
    std::string out;
    for (char c : text) {
        if (c == '|') out += "\\|";
        else out += c;
    }
    return "`" + out + "`";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrava_scene_fields OUTPUT.md\n");
        return 2;
    }
    engine::Log::SetConsole(false);
    engine::Engine run;
    VoTech::RegisterRenderComponents();
    Kestrava::Tome1::RegisterTome1Components();
    Kestrava::RegisterArenaComponents();

    std::string out =
        "# Scene fields\n\n"
        "The fields that a scene or template file can give each component, by the name the file's \"type\" uses,\n"
        "with the value a component keeps when the file leaves the field out. This file is generated from the\n"
        "components' field declarations by `kestrava_scene_fields`; a test fails when it is out of date\n"
        "(`cmake --build build --target scene_fields_reference` rewrites it). What each field means is told where\n"
        "the component is declared.\n";
    std::vector<std::string> names = engine::ComponentRegistry::names();
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        auto component = engine::ComponentRegistry::Create(name);
        if (!component) continue;
        nlohmann::json node = nlohmann::json::object();
        engine::FieldSet fields(engine::FieldSet::Mode::Write, node, nullptr, name);
        component->Fields(fields);
        out += "\n## " + name + "\n\n";
        if (node.empty()) {
            out += "No fields.\n";
            continue;
        }
        out += "| Field | Default |\n|---|---|\n";
        for (const auto& [key, value] : node.items()) out += "| `" + key + "` | " + Cell(value) + " |\n";
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << out;
    if (!file.flush()) {
        std::fprintf(stderr, "kestrava_scene_fields: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
