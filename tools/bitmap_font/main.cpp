// kestrava_make_bitmap_fonts <folder>: writes the demo's bitmap fonts (page PNGs, BMFont text descriptors and
// the VoBitmapFont asset) into a folder, normally assets/Fonts/Bitmap.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/image.h"
#include "tools/bitmap_font/bitmap_font_generator.h"

namespace {

// Generates each demo font, writes its page and descriptor into the folder given on the command
// line, and finishes with the asset that refers to them. The first failure prints its reason and
// ends the run with status 1, leaving files already written in place; a wrong argument count gives
// 2.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(folder, ec);
    for (const Kestrava::Tools::BitmapFontSettings& settings : Kestrava::Tools::DemoBitmapFonts()) {
        std::string error;
        auto font = Kestrava::Tools::GenerateBitmapFont(settings, &error);
        if (!font) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // The descriptor is written only once its page has been.
        if (!engine::WritePng(font->page, (folder / (settings.name + "_0.png")).string(), &error) ||
            !WriteText(folder / (settings.name + ".fnt"), font->descriptor)) {
            std::fprintf(stderr, "%s: cannot write into %s %s\n", settings.name.c_str(), folder.string().c_str(),
                         error.c_str());
            return 1;
        }
    }
    if (!WriteText(folder / "BattleNumbers.json", Kestrava::Tools::DemoBitmapFontAsset("Fonts/Bitmap"))) {
        std::fprintf(stderr, "cannot write the font asset into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
