// A fresh engine over the real assets folder for content checks, with every logged error kept, the walk
// over every scene and template file that finds the component descriptions inside them, and the lookups that
// follow a reference inside a file to the object and the sprite it names.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/tome1/tome1.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "render/render.h"
#include "render/sprites/sprite_bundle.h"

namespace contenttest {

namespace fs = std::filesystem;
using nlohmann::json;

// The resource path of a file under the assets folder, or under the examples' content laid over it:
// relative, "/" separated, without ".json".
inline std::string ResourcePath(const fs::path& file) {
    const fs::path examples = fs::relative(file, KESTRAVA_EXAMPLES_CONTENT);
    fs::path relative =
        !examples.empty() && *examples.begin() != ".." ? examples : fs::relative(file, KESTRAVA_ASSETS_DIR);
    relative.replace_extension();
    return relative.generic_string();
}

// What is wrong with the picture an action or a spell shows on its button (`iconSpriteBundle` and
// `iconSprite`): empty when its bundle loads and holds an animation of that name.
inline std::string MissingIcon(const std::string& bundlePath, const std::string& name) {
    if (name.empty()) return "names no picture";
    if (bundlePath.empty()) return "names the picture " + name + " without a sprite bundle";
    std::shared_ptr<VoTech::VoSpriteBundle> bundle = VoTech::VoSpriteBundle::LoadPath(bundlePath);
    if (!bundle) return "names the bundle " + bundlePath + ", which does not load";
    if (!bundle->FindAnimation(name)) return "names the picture " + name + ", which " + bundlePath + " lacks";
    return {};
}

// Every JSON file under a folder of the assets (or of another content folder), sorted.
inline std::vector<fs::path> JsonFiles(const std::string& folder = {}, const fs::path& content = KESTRAVA_ASSETS_DIR) {
    std::vector<fs::path> files;
    const fs::path root = content / folder;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A scene or template file read as it stands (an example scene too, which lies outside the assets); nothing
// when it does not parse.
inline std::shared_ptr<const json> LoadFile(const fs::path& file) {
    std::ifstream in(file);
    json parsed = json::parse(in, nullptr, false);
    if (parsed.is_discarded()) return nullptr;
    return std::make_shared<const json>(std::move(parsed));
}

// One object description found in a scene or template file: its components, and where it was found.
struct FoundObject {
    std::string file;
    std::string path;  // object names from the file's root
    const json* object = nullptr;
};

// Every object description in a file: scene roots, children, and templates written in place in fields.
inline void WalkObjects(const json& node, const std::string& file, const std::string& path,
                        const std::function<void(const FoundObject&)>& visit) {
    if (node.is_object()) {
        std::string here = path;
        if (auto c = node.find("components"); c != node.end() && c->is_array()) {
            here = path + "/" + node.value("name", std::string("?"));
            visit({file, here, &node});
        }
        for (const auto& [key, value] : node.items()) WalkObjects(value, file, here, visit);
    } else if (node.is_array()) {
        for (const json& item : node) WalkObjects(item, file, path, visit);
    }
}

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        subscription_ = engine::Log::Subscribe([this](engine::LogLevel level, std::string_view message) {
            if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.emplace_back(message);
        });
        engine::Resources::ClearOverrides();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        engine_ = std::make_unique<engine::Engine>();
        VoTech::RegisterRenderComponents();
        // The game's own components and asset types, which its scenes, templates and configuration name.
        Kestrava::Tome1::RegisterTome1Components();
    }
    void TearDown() override {
        engine_.reset();
        engine::Resources::UnloadUnused();
        subscription_.Disconnect();
        engine::Log::SetConsole(true);
    }

    // Every scene and template file: a file with an object description in it, outside the sprite bundles,
    // and the example scenes.
    static std::vector<fs::path> SceneAndTemplateFiles() {
        std::vector<fs::path> out;
        for (const fs::path& file : JsonFiles()) {
            if (ResourcePath(file).rfind("SpriteBundles/", 0) == 0) continue;
            out.push_back(file);
        }
        for (const fs::path& file : JsonFiles("scenes", KESTRAVA_EXAMPLES_CONTENT))
            if (file.filename() != "build.json") out.push_back(file);
        return out;
    }

    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine_;

private:
    engine::Connection subscription_;
};

// An array member of an object, or an empty array.
inline const json& Members(const json& object, const char* key) {
    static const json none = json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : none;
}

// The object a reference path names inside the file ("Root/Child/..."), or null.
inline const json* Resolve(const json& file, const std::string& path) {
    const json* roots = file.contains("objects") ? &file["objects"] : nullptr;
    const json* at = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        const json* next = nullptr;
        if (!at && !roots) {
            if (file.value("name", std::string()) == name) next = &file;
        } else {
            const json& list = at ? Members(*at, "children") : *roots;
            for (const json& o : list)
                if (o.is_object() && o.value("name", std::string()) == name) next = &o;
        }
        if (!next) return nullptr;
        at = next;
        start = end + 1;
    }
    return at;
}

inline const json* Component(const json& object, const std::string& type) {
    for (const json& c : Members(object, "components"))
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// The sprite of a referenced object: its bundle and start animation.
struct SpriteInfo {
    std::string bundle, start;
    bool found = false;
};
inline SpriteInfo SpriteOf(const json* object) {
    if (!object) return {};
    const json* sprite = Component(*object, "VoSprite");
    if (!sprite) return {};
    return {sprite->value("spriteBundle", std::string()), sprite->value("startSprite", std::string()), true};
}

inline std::string RefPath(const json& component, const char* field) {
    auto it = component.find(field);
    if (it == component.end() || !it->is_object()) return {};
    return it->value("ref", std::string());
}

// A content test that walks the components of one type and gathers the problems it finds.
class ComponentContentTest : public ContentTest {
protected:
    void Check(const std::string& where, const SpriteInfo& sprite, const std::vector<std::string>& names) {
        if (!sprite.found) {
            problems.push_back(where + ": no VoSprite");
            return;
        }
        auto bundle = VoTech::VoSpriteBundle::LoadPath(sprite.bundle);
        if (!bundle) {
            problems.push_back(where + ": the bundle \"" + sprite.bundle + "\" does not load");
            return;
        }
        for (const std::string& name : names) {
            ++checked;
            if (!name.empty() && !bundle->FindAnimation(name))
                problems.push_back(where + ": no animation \"" + name + "\"");
        }
    }

    // Calls `visit(file, where, component)` for every component of this type in every scene and template;
    // the number of them.
    template <class Visit>
    int ForEach(const std::string& type, Visit visit) {
        int count = 0;
        for (const fs::path& path : SceneAndTemplateFiles()) {
            auto file = LoadFile(path);
            if (!file) continue;
            WalkObjects(*file, ResourcePath(path), "", [&](const FoundObject& at) {
                if (const json* component = Component(*at.object, type)) {
                    ++count;
                    visit(*file, at, *component);
                }
            });
        }
        return count;
    }
    std::string AllProblems() const {
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        return all;
    }

    std::vector<std::string> problems;
    int checked = 0;
};

}  // namespace contenttest
