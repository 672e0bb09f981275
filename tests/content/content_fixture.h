// A fresh engine over the real assets folder for content checks, with every logged error kept, and the walk
// over every scene and template file that finds the component descriptions inside them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "render/render.h"
#include "content/tome1/tome1.h"

namespace contenttest {

namespace fs = std::filesystem;
using nlohmann::json;

// The resource path of a file under the assets folder: relative, "/" separated, without ".json".
inline std::string ResourcePath(const fs::path& file) {
    fs::path relative = fs::relative(file, KESTRAVA_ASSETS_DIR);
    relative.replace_extension();
    return relative.generic_string();
}

// Every JSON file under a folder of the assets, sorted.
inline std::vector<fs::path> JsonFiles(const std::string& folder = {}) {
    std::vector<fs::path> files;
    const fs::path root = fs::path(KESTRAVA_ASSETS_DIR) / folder;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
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

    // Every scene and template file: a file with an object description in it, outside the sprite bundles.
    static std::vector<fs::path> SceneAndTemplateFiles() {
        std::vector<fs::path> out;
        for (const fs::path& file : JsonFiles()) {
            if (ResourcePath(file).rfind("SpriteBundles/", 0) == 0) continue;
            out.push_back(file);
        }
        return out;
    }

    std::vector<std::string> errors;
    std::unique_ptr<engine::Engine> engine_;

private:
    engine::Connection subscription_;
};

}  // namespace contenttest
