// The command line of the kestrava program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/backend.h"

namespace Kestrava::App {

// The screen sizes --size accepts, in pixels.
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 16384;

struct Options {
    bool headless = false;
    long frames = 0;  // 0: until the player quits
    std::optional<std::uint32_t> seed;
    std::string scene;    // empty: the first scene of the build list
    std::string dataDir;  // empty: the user's data folder
    std::string assetsDir;
    std::string inputScript;
    std::string screenshot;
    std::string language;  // a locale code; empty: the language the player chose, else the device's
    bool autoplay = false;
    engine::ScreenSize size{1366, 768};
    bool sizeGiven = false;  // --size was given: it wins over the display settings kept from the last run
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name; a one-line message when they are wrong.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out);
// What --help prints: every flag and what it does.
const char* Usage();

}  // namespace Kestrava::App
