// The command line of the kestrava program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/backend.h"

namespace kestrava {

struct Options {
    bool headless = false;
    long frames = 0;  // 0: until the player quits
    std::optional<std::uint32_t> seed;
    std::string dataDir;  // empty: the user's data folder
    std::string assetsDir;
    std::string inputScript;
    std::string screenshot;
    std::string scene;  // empty: the first scene of the build list
    bool autoplay = false;
    engine::ScreenSize size{1366, 768};
    bool help = false;
};

// Parses the arguments after the program name; an error message when they are wrong.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
const char* Usage();

}  // namespace kestrava
