/*
 * Turns the splash JSON into settings with usable defaults, and its picture names into paths under
 * the splash folder. Read fetches the text and hands it to Parse, which replaces a default only
 * when the member has the expected type. Names are checked later, in ImagePaths, so images may
 * still hold names that it refuses.
 */
#include "shell/startup/splash_configuration.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace Kestrava {

namespace {

// Backslashes are refused on every platform, since only some treat them as folder separators.
// Forward slashes are allowed: "a/b.png" passes, "a/../b.png" does not.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.find('\\') != std::string::npos) return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_path()) return false;
    for (const auto& part : path)
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace

SplashConfiguration SplashConfiguration::Read() {
    const std::string name = std::string(Folder) + "/" + std::string(FileName);
    if (!engine::Files::DataExists(name)) return {};
    const std::optional<std::string> text = engine::Files::ReadDataText(name);
    if (!text) {
        engine::Log::Warning("splash configuration " + name + " cannot be read");
        return {};
    }
    return Parse(*text);
}

SplashConfiguration SplashConfiguration::Parse(std::string_view text) {
    SplashConfiguration out;
    // With exceptions turned off, malformed text gives a discarded value, which is no object, so
    // the test below catches it together with valid JSON of another kind.
    const nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (!data.is_object()) {
        engine::Log::Warning("splash configuration is not a JSON object: no pictures are shown");
        return out;
    }
    if (auto it = data.find("delay"); it != data.end() && it->is_number()) out.delay = it->get<float>();
    if (auto it = data.find("allowTap"); it != data.end() && it->is_boolean()) out.allowTap = it->get<bool>();
    if (auto it = data.find("color"); it != data.end() && it->is_string()) out.color = it->get<std::string>();
    if (auto it = data.find("images"); it != data.end() && it->is_array())
        for (const nlohmann::json& image : *it)
            if (image.is_string()) out.images.push_back(image.get<std::string>());
    return out;
}

std::vector<std::filesystem::path> SplashConfiguration::ImagePaths() const {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path folder = engine::Files::dataFolder() / std::string(Folder);
    for (const std::string& name : images) {
        if (!IsPlainName(name)) {
            engine::Log::Warning("splash picture refused: " + name);
            continue;
        }
        out.push_back(folder / name);
    }
    return out;
}

}  // namespace Kestrava
