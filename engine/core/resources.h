// Read-only content by resource path ("Localization/en/Common", "Configuration/VoSoundConfiguration"):
// files under the assets folder, found with or without their extension, plus an in-memory layer for tests.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
public:
    static void SetRoot(std::string folder);
    static const std::string& root();

    // A path made of the characters content uses, relative, without "." or ".." segments. Every path that is
    // built from outside data (saves, downloads) must pass this before it is used.
    static bool IsSafePath(std::string_view path);

    // The file a resource path names: the path itself, else with one of the extensions tried in order.
    static std::optional<std::string> Locate(std::string_view path,
                                             const std::vector<std::string>& extensions = {".json", ".txt"});
    static bool Exists(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);
    // Parsed JSON, cached until UnloadUnused; a parse error is logged and gives nothing.
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    static std::optional<std::vector<unsigned char>> LoadBytes(std::string_view path,
                                                               const std::vector<std::string>& extensions);
    // The resource names (without extension) directly inside a folder, sorted.
    static std::vector<std::string> List(std::string_view folder);

    // Tests: text served for a path before the files are looked at.
    static void Override(std::string path, std::string text);
    static void ClearOverrides();
    // Forgets cached parses.
    static void UnloadUnused();
};

}  // namespace engine
