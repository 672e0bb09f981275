// The atlas packer: frames of named animations in, one atlas texture and its atlas file (docs/sprite-format.md)
// out. Plain frames are trimmed to their visible pixels, identical pictures are stored once, and the pictures
// are laid out on shelves in a power-of-two texture. One texture pixel is one unit of the sprite's local space.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/image.h"

namespace Kestrava::Tools {

// Nine-slice borders in pixels.
struct Borders {
    float top = 0, right = 0, bottom = 0, left = 0;
};

struct SheetFrame {
    engine::Image image;
    engine::Vec2 pivot;                // pixels from the picture's lower left corner: the sprite's origin
    std::optional<Borders> nineSlice;  // nine-slice frames are not trimmed
};

struct SheetEvent {
    std::string name;
    int frame = 0;
};

struct SheetAnimation {
    std::string name;
    std::vector<SheetFrame> frames;
    float fps = 0;
    bool loop = false;
    int loopReturn = 0;
    std::vector<SheetEvent> events;
};

struct Sheet {
    std::string name;    // the atlas's name: its texture and file are <name>.png and <name>.json
    std::string source;  // written as atlasPath
    int padding = 2;     // transparent pixels between pictures
    std::string folder;  // empty: the common atlas folder
    std::vector<std::string> platformTags;
    std::vector<SheetAnimation> animations;
};

struct PackedAtlas {
    engine::Image texture;
    std::string description;  // the atlas file's text
};

// False (with the reason) when the sheet cannot be packed: no animations, an animation without frames or a
// name, an event or loop frame outside its animation, or pictures too large for a 4096-pixel texture.
bool PackSheet(const Sheet& sheet, PackedAtlas& out, std::string* error = nullptr);

// A bundle file over atlases given by resource path.
std::string BundleDescription(const std::vector<std::string>& atlasPaths);

}  // namespace Kestrava::Tools
