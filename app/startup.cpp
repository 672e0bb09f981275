/*
 * Finds the content and checks what a run needs, so that a mistake shows up as one message before
 * the engine exists. FindAssets picks the content folder, and PrepareRun tests the writable
 * folders, the content, the scene list, the chosen scene, the language and the files named by
 * flags, in that order. It returns the first problem as text, and the Startup may then be half
 * filled. It also touches the disk: missing data and config folders are created on the way.
 */
#include "app/startup.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Kestrava::App {
namespace {

namespace fs = std::filesystem;

bool HasContent(const fs::path& folder) {
    // The error_code overload does not throw for a path that cannot be examined; such a folder
    // simply counts as having no content.
    std::error_code ec;
    return fs::is_regular_file(folder / "scenes" / "build.json", ec);
}

// A folder the run may write to: made when missing, refused when it is a file or cannot take a new file.
std::optional<std::string> CheckWritable(const fs::path& folder, const std::string& what) {
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return what + " " + folder.string() + " is not a folder";
    // The outcome is judged by the is_directory test that follows, which covers a folder that was
    // already there as well as a new one.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return what + " " + folder.string() + " cannot be made";
    const fs::path probe = folder / ".kestrava-write-check";
    // The unnamed stream is closed at the end of this statement, before the probe is removed. If
    // the file could not be opened, the stream converts to false.
    bool written = static_cast<bool>(std::ofstream(probe) << "ok");
    fs::remove(probe, ec);
    if (!written) return what + " " + folder.string() + " cannot be written to";
    return std::nullopt;
}

// The locale codes the content offers, in its order (its localization settings' "locales").
std::vector<std::string> ContentLanguages(const fs::path& assets) {
    std::ifstream in(assets / "Configuration" / "VoLocalizationConfiguration.json");
    // With exceptions turned off, a missing or broken file gives a discarded value, which is not
    // an object. The list then stays empty, and PrepareRun refuses whatever --language asks for.
    const auto settings = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> codes;
    if (!settings.is_object() || !settings.contains("locales") || !settings["locales"].is_array()) return codes;
    for (const auto& locale : settings["locales"])
        if (locale.is_object() && locale.contains("code") && locale["code"].is_string())
            codes.push_back(locale["code"].get<std::string>());
    return codes;
}

}  // namespace

std::string FindAssets(const Options& options, const fs::path& program, const std::string& installed,
                       const std::string& sourceAssets) {
    // A folder named by the flag or the environment is returned without a look inside, so a wrong
    // one is reported by PrepareRun instead of being quietly replaced by other content. An empty
    // KESTRAVA_ASSETS counts as unset.
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv("KESTRAVA_ASSETS"); env && *env) return env;
    if (!program.empty() && !installed.empty()) {
        fs::path beside = (program.parent_path() / installed).lexically_normal();
        // The installed folder is a guess, so it has to hold content to be chosen; otherwise the
        // last fallback is used.
        if (HasContent(beside)) return beside.string();
    }
    return sourceAssets;
}

std::optional<std::string> PrepareRun(const Options& options, const std::string& assets, Startup& out,
                                      const std::string& scenes) {
    out.folders = engine::ResolveAppFolders(options.dataDir);
    const std::string dataWhat = options.dataDir.empty() ? "the data folder" : "--data-dir";
    if (auto error = CheckWritable(out.folders.files, dataWhat)) return error;
    // With one folder for both purposes, the first check is enough.
    if (out.folders.config != out.folders.files)
        if (auto error = CheckWritable(out.folders.config, "the config folder")) return error;

    out.assets = assets;
    out.scenes = scenes;
    if (!HasContent(assets)) return "no game content in " + assets + " (scenes/build.json is missing); see --assets";
    // A program's own scenes replace the list but not the content, which must have passed the test
    // above either way.
    const std::string& listed = scenes.empty() ? assets : scenes;
    if (!HasContent(listed)) return "no scene list in " + listed + " (scenes/build.json is missing)";
    std::ifstream in(fs::path(listed) / "scenes" / "build.json");
    auto list = nlohmann::json::parse(in, nullptr, false);
    out.buildList.clear();
    // Entries that are not strings are skipped. A broken file or a list without names leaves
    // buildList empty, and the test after the loop then returns, which keeps front() below valid.
    if (list.is_object() && list.contains("scenes") && list["scenes"].is_array())
        for (const auto& s : list["scenes"])
            if (s.is_string()) out.buildList.push_back(s.get<std::string>());
    if (out.buildList.empty()) return "the build list " + listed + "/scenes/build.json names no scene";

    out.scene = options.scene.empty() ? out.buildList.front() : options.scene;
    bool known = false;
    for (const auto& name : out.buildList) known = known || name == out.scene;
    if (!known) {
        std::string names;
        for (const auto& name : out.buildList) names += (names.empty() ? "" : ", ") + name;
        return "no scene named " + out.scene + " in the build list (" + names + ")";
    }

    if (!options.language.empty()) {
        const std::vector<std::string> codes = ContentLanguages(assets);
        bool offered = false;
        std::string names;
        for (const std::string& code : codes) {
            // The match is exact: with "en" and "ru" on offer, "RU" is refused, and the message
            // lists both codes.
            offered = offered || code == options.language;
            names += (names.empty() ? "" : ", ") + code;
        }
        if (!offered)
            return "--language " + options.language + ": the content offers " +
                   (names.empty() ? std::string("no languages") : names);
    }

    std::error_code ec;
    if (!options.inputScript.empty() && !fs::is_regular_file(options.inputScript, ec))
        return "--input " + options.inputScript + " is not a readable file";
    if (!options.screenshot.empty()) {
        // A bare name such as "last.png" has no parent folder and goes to the working directory.
        // The folder is checked now because the picture is written after the last frame, when a
        // mistake would cost the whole run.
        fs::path folder = fs::path(options.screenshot).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return "--screenshot " + options.screenshot + ": the folder " + folder.string() + " does not exist";
    }
    return std::nullopt;
}

}  // namespace Kestrava::App
