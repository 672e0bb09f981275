// kestrava_atlas_packer: packs a folder of PNG frames into an atlas texture and atlas file.
//
//   kestrava_atlas_packer <frames folder> <output folder> [--name <atlas name>]
//
// Writes <output folder>/<name>.png and <name>.json; the name defaults to the frames folder's own name (or
// the one its atlas.json gives). See tools/atlas/frame_folder.h for the folder's layout.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/sprites/atlas/atlas_packer.h"
#include "tools/sprites/atlas/frame_folder.h"

namespace {

int Usage() {
    std::cerr << "usage: kestrava_atlas_packer <frames folder> <output folder> [--name <atlas name>]\n";
    return 2;
}

bool PlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) return Usage();
    const std::string input = argv[1], output = argv[2];
    std::string name = std::filesystem::path(input).lexically_normal().filename().string();
    if (name.empty()) name = std::filesystem::path(input).lexically_normal().parent_path().filename().string();
    if (argc == 5) {
        if (std::string(argv[3]) != "--name") return Usage();
        name = argv[4];
    }

    Kestrava::Tools::Sheet sheet;
    std::string error;
    if (!Kestrava::Tools::ReadFrameFolder(input, name, sheet, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    if (!PlainName(sheet.name)) {
        std::cerr << "the atlas name \"" << sheet.name << "\" is not a plain file name\n";
        return 1;
    }
    Kestrava::Tools::PackedAtlas packed;
    if (!Kestrava::Tools::PackSheet(sheet, packed, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(output, ec);
    const std::filesystem::path base = std::filesystem::path(output) / sheet.name;
    if (!engine::WritePng(packed.texture, base.string() + ".png", &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::ofstream json(base.string() + ".json", std::ios::binary);
    json << packed.description;
    if (!json) {
        std::cerr << "cannot write " << base.string() << ".json\n";
        return 1;
    }
    std::cout << "packed " << sheet.animations.size() << " animations into " << base.string() << ".png ("
              << packed.texture.width << " x " << packed.texture.height << ")\n";
    return 0;
}
