// What a run needs before its first frame, checked from the command line: the folders it writes to, the
// content it reads and the scene it starts at. Every problem is found here, before a window opens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/platform/files.h"

namespace Kestrava::App {

struct Startup {
    engine::AppFolders folders;
    std::string assets;                  // the content folder
    std::string scenes;                  // a program's own scenes and their list, laid over the content's (empty: none)
    void (*components)() = nullptr;      // a program's own components, registered after the game's
    std::vector<std::string> buildList;  // the scenes, in order
    std::string scene;                   // the scene to start at
    std::uint32_t seed = 0;              // the run seed
};

// The content folder: --assets, else $KESTRAVA_ASSETS, else the content installed beside the program (at
// `installed`, relative to the program's folder: `../share/kestrava/assets` for `<prefix>/bin/kestrava`), else
// the source tree the program was built from. A folder counts as content when it has scenes/build.json.
std::string FindAssets(const Options& options, const std::filesystem::path& program, const std::string& installed,
                       const std::string& sourceAssets);

// Checks and makes ready what the options name; a one-line message when the run cannot start. The build list
// is the content's, or that of the folder `scenes` when one is given (a program's own scenes over the content).
std::optional<std::string> PrepareRun(const Options& options, const std::string& assets, Startup& out,
                                      const std::string& scenes = {});

}  // namespace Kestrava::App
