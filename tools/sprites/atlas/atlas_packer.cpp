// Packing frames into an atlas: trimming, sharing identical pictures, shelf layout and the atlas file.
#include "tools/sprites/atlas/atlas_packer.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include <nlohmann/json.hpp>

namespace Kestrava::Tools {
namespace {

using Json = nlohmann::ordered_json;

// Packing runs in a fixed order: the sheet is checked, frames are trimmed and equal pictures
// folded into one, the pictures are placed on shelves, copied into the texture and described as
// JSON. Boxes carry the positions from step to step, first inside a frame's own picture and then
// inside the texture, and are turned to a bottom origin when the JSON is written. Frames keep the
// order of the animations throughout, because an animation names its sprites by a start index and
// a count.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, from the top left
};

// The smallest box holding every pixel that is not fully transparent; empty for an invisible picture.
Box VisibleBox(const engine::Image& image) {
    // The bounds start inside out, so the first visible pixel sets all four; right still at -1
    // afterwards means there was none.
    int left = image.width, top = image.height, right = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y).a != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    // Both bounds are inclusive, hence the + 1: a single visible pixel at (3, 5) gives {3, 5, 1,
    // 1}.
    return {left, top, right - left + 1, bottom - top + 1};
}

// The box must lie inside the image, as boxes from VisibleBox do.
engine::Image Cut(const engine::Image& image, const Box& b) {
    engine::Image out(b.w, b.h);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) out.Set(x, y, image.At(b.x + x, b.y + y));
    return out;
}

bool Same(const engine::Image& a, const engine::Image& b) {
    // The sizes have to be compared too, since a 2x8 and a 4x4 picture of one colour hold the same
    // bytes.
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

// Whole numbers are written as integers.
Json Number(double v) {
    // 12.0 is written as 12 and 0.25 stays as it is; whole values from a billion up are left as
    // floating point.
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e9 && v < 1e9) return static_cast<long long>(v);
    return v;
}

Json RectJson(double x, double y, double w, double h) {
    return Json::array({Number(x), Number(y), Number(w), Number(h)});
}

Json PaddingJson(const Borders& b) {
    return {{"top", Number(b.top)}, {"right", Number(b.right)}, {"bottom", Number(b.bottom)}, {"left", Number(b.left)}};
}

// One key a line; lists of objects one element a line.
std::string Layout(const Json& atlas) {
    // The outer object is written by hand to control the line breaks, while dump() writes the
    // values compactly.
    std::string out = "{\n";
    std::size_t k = 0;
    for (auto it = atlas.begin(); it != atlas.end(); ++it, ++k) {
        // Passing the key through Json adds the quotes and any escapes.
        out += "  " + Json(it.key()).dump() + ": ";
        const Json& v = it.value();
        // The first element decides for the whole list. Empty lists and lists of plain values stay
        // on the key's line.
        if (v.is_array() && !v.empty() && v[0].is_object()) {
            out += "[\n";
            for (std::size_t i = 0; i < v.size(); ++i) out += "    " + v[i].dump() + (i + 1 < v.size() ? ",\n" : "\n");
            out += "  ]";
        } else {
            out += v.dump();
        }
        out += k + 1 < atlas.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

// 300 gives 512, 64 stays 64, and 0 gives 1, so a texture side is never zero.
int PowerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

// out is written at the very end, so a failed call leaves it as it was.
bool PackSheet(const Sheet& sheet, PackedAtlas& out, std::string* error) {
    if (sheet.name.empty()) return Fail(error, "the sheet has no name");
    if (sheet.animations.empty()) return Fail(error, sheet.name + ": no animations");
    for (const SheetAnimation& a : sheet.animations) {
        if (a.name.empty()) return Fail(error, sheet.name + ": an animation has no name");
        if (a.frames.empty()) return Fail(error, sheet.name + ": " + a.name + " has no frames");
        const int count = static_cast<int>(a.frames.size());
        // loopReturn is checked for looping animations alone; others have it written to the file
        // as given.
        if (a.loop && (a.loopReturn < 0 || a.loopReturn >= count))
            return Fail(error, a.name + ": loopReturn is not one of its frames");
        for (const SheetEvent& e : a.events)
            if (e.frame < 0 || e.frame >= count)
                return Fail(error, a.name + ": event " + e.name + " lies outside its frames");
    }

    // Frames in animation order, each pointing at one stored picture.
    struct Frame {
        // Points into the caller's sheet, which must stay unchanged during the call.
        const SheetFrame* source;
        Box box;
        // Index into pictures; -1 marks a frame with nothing visible.
        int picture = -1;
    };
    std::vector<Frame> frames;
    std::vector<engine::Image> pictures;
    for (const SheetAnimation& a : sheet.animations)
        for (const SheetFrame& f : a.frames) {
            // A nine-slice keeps its full box because its borders are measured from the picture's
            // edges, which trimming would shift.
            Frame frame{&f, f.nineSlice ? Box{0, 0, f.image.width, f.image.height} : VisibleBox(f.image)};
            if (frame.box.w > 0) {
                engine::Image cut = Cut(f.image, frame.box);
                auto same = std::find_if(pictures.begin(), pictures.end(),
                                         [&cut](const engine::Image& p) { return Same(p, cut); });
                // Taken before the push: when nothing matched, the distance to the end equals the
                // list's size, which is the index the new picture is about to get. After the push
                // the iterator may be invalid.
                frame.picture = static_cast<int>(same - pictures.begin());
                if (same == pictures.end()) pictures.push_back(std::move(cut));
            }
            frames.push_back(frame);
        }

    // Shelves, tallest pictures first, in the smallest power-of-two square that holds them.
    std::vector<int> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps pictures of equal size in the order they were found, so the same sheet
    // gives the same layout on each run.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (pictures[a].height != pictures[b].height) return pictures[a].height > pictures[b].height;
        return pictures[a].width > pictures[b].width;
    });
    int widest = 0;
    for (const engine::Image& p : pictures) widest = std::max(widest, p.width);
    const int pad = std::max(0, sheet.padding);
    std::vector<Box> places(pictures.size());
    int width = 0, height = 0;
    // Tries widths of 64, 128 and so on up to 4096; width stays 0 until one succeeds.
    for (int w = 64; w <= 4096 && width == 0; w *= 2) {
        // The widest picture needs padding on both sides: with a padding of 2, 60 pixels fit a
        // width of 64 and 61 do not. This also means a picture at the start of a shelf never has
        // to wrap.
        if (widest + 2 * pad > w) continue;
        int x = pad, y = pad, shelf = 0;
        for (int i : order) {
            const engine::Image& p = pictures[static_cast<std::size_t>(i)];
            // The shelf is full, so the next begins below its tallest picture. Tallest-first order
            // keeps the gaps above later pictures small.
            if (x + p.width + pad > w) {
                y += shelf + pad;
                x = pad;
                shelf = 0;
            }
            // Overwritten by each new attempt, so the places of the width that succeeds remain.
            places[static_cast<std::size_t>(i)] = {x, y, p.width, p.height};
            x += p.width + pad;
            shelf = std::max(shelf, p.height);
        }
        const int used = y + shelf + pad;
        // A width is accepted when the shelves fit its square; at 4096 there is no larger one to
        // try, so the height decides between success and failure. A sheet with no visible picture
        // ends here too, at 64 wide.
        if (used <= w || w == 4096) {
            if (used > 4096) return Fail(error, sheet.name + ": the pictures do not fit a 4096-pixel texture");
            width = w;
            // The height may be less than the width: 60 used rows at a width of 128 give a 128x64
            // texture.
            height = PowerOfTwoAtLeast(used);
        }
    }
    if (width == 0) return Fail(error, sheet.name + ": a picture is wider than 4096 pixels");

    engine::Image texture(width, height);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const engine::Image& p = pictures[i];
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) texture.Set(places[i].x + x, places[i].y + y, p.At(x, y));
    }

    Json sprites = Json::array(), nineSlices = Json::array();
    // One sprite for each frame, even when frames share a picture, as their pivots and trimmed
    // positions can differ.
    for (const Frame& f : frames) {
        Json sprite;
        // An invisible frame still gets an entry with empty areas; leaving it out would shift the
        // indices of the frames after it.
        if (f.picture < 0) {
            sprite["spriteArea"] = RectJson(0, 0, 0, 0);
            sprite["uvArea"] = RectJson(0, 0, 0, 0);
        } else {
            const Box& at = places[static_cast<std::size_t>(f.picture)];
            const SheetFrame& s = *f.source;
            // Image rows count from the top but sprite space counts from the bottom, so this is
            // the number of rows trimmed below the box. In a 64-high picture, a box at y 10 with
            // height 40 leaves 14; with a pivot height of 6 the sprite starts at 8, where it was
            // before trimming.
            const double bottom = static_cast<double>(s.image.height - f.box.y - f.box.h);
            sprite["spriteArea"] = RectJson(f.box.x - s.pivot.x, bottom - s.pivot.y, f.box.w, f.box.h);
            // Fractions of the texture, also from the bottom: at a height of 128, a picture at y 2
            // with height 30 starts at (128 - 2 - 30) / 128 = 0.75.
            sprite["uvArea"] =
                RectJson(static_cast<double>(at.x) / width, static_cast<double>(height - at.y - at.h) / height,
                         static_cast<double>(at.w) / width, static_cast<double>(at.h) / height);
        }
        sprite["scale"] = 1;
        if (f.source->nineSlice) {
            nineSlices.push_back({{"padding", PaddingJson(*f.source->nineSlice)}, {"trim", PaddingJson({})}});
            // Read after the push, so the reference counts from 1; sprites without borders have no
            // such key.
            sprite["nineSlice"] = nineSlices.size();
        }
        sprites.push_back(std::move(sprite));
    }

    Json animations = Json::array();
    // Running count of the frames so far: animations of 1, 4 and 2 frames start at 0, 1 and 5. It
    // holds because the sprites were written in the same order.
    int start = 0;
    for (const SheetAnimation& a : sheet.animations) {
        Json events = Json::array();
        for (const SheetEvent& e : a.events) events.push_back({{"name", e.name}, {"frame", e.frame}});
        animations.push_back({{"name", a.name},
                              {"startIndex", start},
                              {"frameCount", a.frames.size()},
                              {"fps", Number(a.fps)},
                              {"loop", a.loop},
                              {"loopReturn", a.loopReturn},
                              {"events", std::move(events)}});
        start += static_cast<int>(a.frames.size());
    }

    Json atlas;
    // Both keys get the padding really used, with negative values already raised to 0.
    atlas["importPadding"] = pad;
    atlas["importPaddingNon2"] = pad;
    atlas["atlasPath"] = sheet.source;
    // The JSON type keeps keys in the order they are set, so the order of these assignments is the
    // order in the file.
    atlas["sprites"] = std::move(sprites);
    atlas["animations"] = std::move(animations);
    atlas["spriteAreas"] = Json::array();
    atlas["spriteNineSlice"] = std::move(nineSlices);
    atlas["platformTags"] = sheet.platformTags;
    atlas["slotData"] = Json::array();
    atlas["slotValuesFloat"] = Json::array();
    atlas["format"] = 0;
    atlas["loadingMode"] = 0;
    atlas["folder"] = sheet.folder;

    out.texture = std::move(texture);
    out.description = Layout(atlas);
    return true;
}

// The paths are plain strings, so Layout puts the whole list on one line, in the order given.
std::string BundleDescription(const std::vector<std::string>& atlasPaths) {
    Json bundle;
    bundle["atlases"] = atlasPaths;
    bundle["atlasNames"] = Json::array();
    return Layout(bundle);
}

}  // namespace Kestrava::Tools
