#include "app/options.h"

#include <charconv>

namespace kestrava {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* Usage() {
    return "usage: kestrava [--headless] [--frames N] [--seed N] [--data-dir DIR] [--assets DIR]\n"
           "                [--size WxH] [--input FILE] [--screenshot FILE] [--autoplay]\n"
           "                [--scene NAME]\n";
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 0) return "--frames needs a count of frames";
        } else if (a == "--seed") {
            std::uint32_t seed = 0;
            if (!value(v) || !ParseNumber(v, seed)) return "--seed needs a number from 0 to 4294967295";
            out.seed = seed;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir) || out.dataDir.empty()) return "--data-dir needs a folder";
        } else if (a == "--assets") {
            if (!value(out.assetsDir) || out.assetsDir.empty()) return "--assets needs a folder";
        } else if (a == "--input") {
            if (!value(out.inputScript)) return "--input needs a file";
        } else if (a == "--scene") {
            if (!value(out.scene) || out.scene.empty()) return "--scene needs the name of a scene of the build list";
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return "--screenshot needs a file";
        } else if (a == "--size") {
            auto x = value(v) ? v.find('x') : std::string::npos;
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w <= 0 ||
                h <= 0 || w > 16384 || h > 16384)
                return "--size needs WIDTHxHEIGHT, for example 1366x768";
            out.size = {w, h};
        } else {
            return "unknown argument: " + a;
        }
    }
    return std::nullopt;
}

}  // namespace kestrava
