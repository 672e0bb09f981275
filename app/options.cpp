/*
 * Turns the words of the command line into Options in one pass from left to right. The first wrong
 * word ends the pass with a message, and what was stored before it stays in the result; an empty
 * optional means success. Help and version merely set their flags here, so a wrong word after
 * --help is still reported as an error. When a flag is repeated, its last value holds.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Kestrava::App {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // from_chars skips no spaces and takes no plus sign, and it reports empty text and values too
    // big for T through ec. The check of end refuses leftovers: "12x" parses as 12 but stops at
    // the x, so it fails.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool EndsWithPng(const std::string& file) {
    // Some name must stand before the extension: ".png" fails here and "shots/.png" fails at the
    // slash test below, while "A.PNG" passes.
    if (file.size() <= 4) return false;
    std::string tail = file.substr(file.size() - 4);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes outside ASCII.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png" && file[file.size() - 5] != '/';
}

}  // namespace

const char* Usage() {
    return "usage: kestrava [flags]\n"
           "\n"
           "  --headless         no window and no audio device; every frame lasts 1/60 s\n"
           "  --frames N         stop after N frames (1 or more; default: until the player quits)\n"
           "  --seed N           seed every random stream (0 to 4294967295) for a reproducible run\n"
           "  --scene NAME       start at the scene NAME of the build list instead of the first\n"
           "  --size WxH         window or headless screen size, 64x64 to 16384x16384 (default: the display\n"
           "                     settings kept from the last run, else 1366x768)\n"
           "  --data-dir DIR     saves, preferences and the log go to DIR instead of the user's folders\n"
           "  --assets DIR       read content from DIR (else $KESTRAVA_ASSETS, else the installed content)\n"
           "  --input FILE       scripted input, one event a line\n"
           "  --screenshot FILE  write the last frame as a PNG (FILE ends in .png) when the run ends\n"
           "  --language CODE    show the game in this language for the run (en, ru); the player's choice in\n"
           "                     the settings stays as it was\n"
           "  --autoplay         the computer player decides for every side of a battle, the hero's too;\n"
           "                     the run ends two seconds after the battle's end window opens; an arena\n"
           "                     run buys, fights and goes on wave after wave until its finish screen,\n"
           "                     and a campaign plays on from its map to the closing comics\n"
           "  --version          print the version and exit\n"
           "  --help, -h         print this and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when the run cannot start or fails, 2 for a wrong command line.\n";
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index onto the value, so the loop does not read that word again as
        // a flag. The word is taken as it stands, even with leading dashes: "--scene --headless"
        // asks for a scene called "--headless". At the end of the line it returns false and leaves
        // the target alone.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--frames") {
            // A count of 0 is refused because Options uses 0 for a run without a limit.
            if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 1)
                return "--frames needs a count of 1 or more";
        } else if (a == "--seed") {
            // Parsed into a local first, so the optional is set by a valid number alone; while it
            // stays empty, the program picks a random seed.
            std::uint32_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return "--seed needs a number from 0 to 4294967295";
            out.seed = seed;
        } else if (a == "--scene") {
            if (!value(out.scene) || out.scene.empty()) return "--scene needs the name of a scene of the build list";
        } else if (a == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (!value(out.assetsDir) || out.assetsDir.empty()) return "--assets needs a folder";
        } else if (a == "--input") {
            if (!value(out.inputScript) || out.inputScript.empty()) return "--input needs a file";
        } else if (a == "--screenshot") {
            if (!value(out.screenshot) || !EndsWithPng(out.screenshot))
                return "--screenshot needs a file name ending in .png";
        } else if (a == "--language") {
            if (!value(out.language) || out.language.empty()) return "--language needs a language code, for example ru";
        } else if (a == "--size") {
            // A missing value and a missing x both end up as npos, which the first test below
            // catches before the text is cut. "1366x768" splits at 4 into "1366" and "768";
            // "640x480x2" leaves "480x2" for the height, which ParseNumber refuses.
            auto x = value(v) ? v.find('x') : std::string::npos;
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                std::min(w, h) < kMinScreenSide || std::max(w, h) > kMaxScreenSide)
                return "--size needs WIDTHxHEIGHT from 64x64 to 16384x16384, for example 1366x768";
            out.size = {w, h};
            out.sizeGiven = true;
        } else {
            return "unknown argument: " + a;
        }
    }
    return std::nullopt;
}

}  // namespace Kestrava::App
