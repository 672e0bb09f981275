// Reading frame folders for the atlas packer.
#include "tools/sprites/atlas/frame_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Kestrava::Tools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fills a Sheet from a folder of PNG frames. ReadFrameFolder sets the fallback name and the
// source, then takes one of two paths: ReadDescribed when atlas.json is a regular file, ReadByName
// otherwise. Both load their images through ReadFrame, and Fail turns a problem into a message and
// a false result. Nothing is rolled back on failure, so the sheet may then hold only some of its
// animations and should be used only after true.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// A frame file inside the folder: a plain file name, nothing that climbs out.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

bool ReadFrame(const fs::path& file, SheetFrame& frame, std::string* error) {
    std::string why;
    auto image = engine::ReadImageFile(file.string(), engine::ImageLimits::Content(), &why);
    if (!image) return Fail(error, file.string() + ": " + why);
    frame.image = std::move(*image);
    // Whole-number division keeps the default pivot on a full pixel: a width of 97 gives x = 48.
    frame.pivot = {static_cast<float>(frame.image.width / 2), 0};
    return true;
}

bool ReadDescribed(const fs::path& folder, const json& d, Sheet& sheet, std::string* error) {
    try {
        // The name already in the sheet is the fallback, so a name in atlas.json wins over the
        // caller's default.
        sheet.name = d.value("name", sheet.name);
        sheet.padding = d.value("padding", sheet.padding);
        sheet.folder = d.value("folder", std::string());
        sheet.platformTags = d.value("platformTags", std::vector<std::string>{});
        // A missing key throws from at(), while value() accepts a missing key but still throws on
        // a wrong type, so "fps": "6" fails the whole read through the catch below.
        for (const json& a : d.at("animations")) {
            SheetAnimation animation;
            animation.name = a.at("name").get<std::string>();
            animation.fps = a.value("fps", 0.0f);
            animation.loop = a.value("loop", false);
            animation.loopReturn = a.value("loopReturn", 0);
            for (const json& e : a.value("events", json::array()))
                animation.events.push_back({e.at("name"), e.at("frame")});
            // Stays empty without a "nineSlice" key. An empty object still makes nine-slice
            // frames, with all four borders 0.
            std::optional<Borders> nine;
            if (a.contains("nineSlice")) {
                const json& n = a["nineSlice"];
                nine = Borders{n.value("top", 0.0f), n.value("right", 0.0f), n.value("bottom", 0.0f),
                               n.value("left", 0.0f)};
            }
            for (const json& f : a.at("frames")) {
                const std::string name = f.get<std::string>();
                if (!PlainFileName(name)) return Fail(error, "frame " + name + " is not a file of the folder");
                SheetFrame frame;
                if (!ReadFrame(folder / name, frame, error)) return false;
                // Must follow ReadFrame, which writes its own bottom-centre pivot. An array with
                // fewer than two entries throws.
                if (a.contains("pivot")) frame.pivot = {a["pivot"].at(0).get<float>(), a["pivot"].at(1).get<float>()};
                frame.nineSlice = nine;
                animation.frames.push_back(std::move(frame));
            }
            sheet.animations.push_back(std::move(animation));
        }
    } catch (const json::exception& e) { return Fail(error, (folder / "atlas.json").string() + ": " + e.what()); }
    return true;
}

bool ReadByName(const fs::path& folder, Sheet& sheet, std::string* error) {
    // animation name → frame number → file
    std::map<std::string, std::map<int, fs::path>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        std::string stem = entry.path().stem().string();
        int number = 0;
        const std::size_t underscore = stem.rfind('_');
        // "knight_idle_12" splits into "knight_idle" and 12, while "knight_idle" stays whole as
        // frame 0. The size test is needed because all_of accepts an empty range, and "idle_"
        // would otherwise hand stoi an empty string.
        if (underscore != std::string::npos && underscore + 1 < stem.size() &&
            std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, stem.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; })) {
            number = std::stoi(stem.substr(underscore + 1));
            stem.resize(underscore);
        }
        found[stem][number] = entry.path();
    }
    // A folder that cannot be opened sets ec and yields no entries, so this check tells it from
    // one without PNG files, which succeeds with no animations.
    if (ec) return Fail(error, folder.string() + ": " + ec.message());
    for (const auto& [name, files] : found) {
        SheetAnimation animation;
        animation.name = name;
        for (const auto& [number, file] : files) {
            SheetFrame frame;
            if (!ReadFrame(file, frame, error)) return false;
            animation.frames.push_back(std::move(frame));
        }
        sheet.animations.push_back(std::move(animation));
    }
    return true;
}

}  // namespace

bool ReadFrameFolder(const std::string& folderName, const std::string& defaultName, Sheet& sheet, std::string* error) {
    const fs::path folder(folderName);
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail(error, folderName + " is not a folder");
    sheet.name = defaultName;
    sheet.source = folderName;
    const fs::path description = folder / "atlas.json";
    if (fs::is_regular_file(description, ec)) {
        std::ifstream in(description);
        std::stringstream text;
        text << in.rdbuf();
        // The false turns parse exceptions off; malformed text comes back as a discarded value and
        // is refused below, with no fallback to reading by name.
        json d = json::parse(text.str(), nullptr, false);
        if (d.is_discarded() || !d.is_object()) return Fail(error, description.string() + " is not a JSON object");
        return ReadDescribed(folder, d, sheet, error);
    }
    return ReadByName(folder, sheet, error);
}

}  // namespace Kestrava::Tools
