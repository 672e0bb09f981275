// The atlas packer: frames trimmed around their pivot, identical pictures stored once, nine-slice frames kept
// whole, sheets it refuses, and frame folders read by file name or by their atlas.json. What it writes is read
// back by the game's own atlas reader.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "render/sprites/sprite_atlas.h"
#include "tools/sprites/atlas/atlas_packer.h"
#include "tools/sprites/atlas/frame_folder.h"

using Kestrava::Tools::PackedAtlas;
using Kestrava::Tools::Sheet;
using Kestrava::Tools::SheetAnimation;
using Kestrava::Tools::SheetFrame;
namespace fs = std::filesystem;

namespace {

// Full alpha matters: the packer trims by visible pixels, and the tests tell this colour from the
// transparent ground.
constexpr engine::Color32 kRed{220, 40, 40, 255};

// A 20 × 10 picture, transparent but for a red box with its top left corner at (x, y).
engine::Image Boxed(int x, int y, int w, int h) {
    // Rows count from the top here. With w or h at 0 neither loop sets a pixel, which is how the
    // invisible frame below is made.
    engine::Image image(20, 10);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) image.Set(i, j, kRed);
    return image;
}

class AtlasPackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        engine::Log::SetConsole(true);
    }
    // Packs and reads the result back as the game does.
    std::shared_ptr<VoTech::VoSpriteAtlas> PackAndRead(const Sheet& sheet, PackedAtlas& packed) {
        // The packed atlas goes out through the reference for checks on its texture, while the
        // returned atlas is read from its JSON description alone. What the tests compare has thus
        // been through both writer and reader.
        std::string error;
        EXPECT_TRUE(Kestrava::Tools::PackSheet(sheet, packed, &error)) << error;
        return VoTech::VoSpriteAtlas::FromJson(nlohmann::json::parse(packed.description), sheet.name);
    }
    static Sheet OneAnimation(std::vector<SheetFrame> frames) {
        Sheet sheet;
        sheet.name = "Test";
        SheetAnimation a;
        a.name = "walk";
        a.frames = std::move(frames);
        a.fps = 12;
        a.loop = true;
        // Frame 0 is the one index that is valid for a sheet of any length but zero, so tests may
        // pass as many frames as they like.
        a.events = {{"step", 0}};
        sheet.animations.push_back(std::move(a));
        return sheet;
    }

    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(AtlasPackerTest, AFrameIsTrimmedToItsPixelsAndPlacedAroundItsPivot) {
    PackedAtlas packed;
    // A frame is its picture, its pivot and optional nine-slice borders. The pivot counts from the
    // bottom left, so (10, 0) is the bottom centre of the 20 × 10 picture.
    auto atlas = PackAndRead(OneAnimation({{Boxed(5, 2, 5, 4), {10, 0}, std::nullopt}}), packed);
    ASSERT_TRUE(atlas);
    // The expected area is the box's lower left corner less the pivot: 5 − 10 = −5 across, and 10
    // − (2 + 4) − 0 = 4 up, with the size of the box, 5 × 4.
    ASSERT_EQ(atlas->sprites.size(), 1u);
    // Rows 2 to 5 from the top of a 10-row picture are rows 4 to 7 from the bottom.
    EXPECT_EQ(atlas->sprites[0].spriteArea, (engine::Rect{-5, 4, 5, 4}));
    const engine::Rect uv = atlas->sprites[0].uvArea;
    const engine::Image& t = packed.texture;
    EXPECT_FLOAT_EQ(uv.width * static_cast<float>(t.width), 5);
    EXPECT_FLOAT_EQ(uv.height * static_cast<float>(t.height), 4);
    // The texture holds the red box where the texture area says (rows of the image run from the top).
    const int left = static_cast<int>(uv.x * static_cast<float>(t.width));
    // The texture area counts from the bottom and in fractions, so its upper edge is scaled to
    // pixels and taken from the height to get an image row.
    const int top = t.height - static_cast<int>((uv.y + uv.height) * static_cast<float>(t.height));
    EXPECT_EQ(t.At(left, top), kRed);
    // The opposite corner of the 5 × 4 box. Together with the transparent pixel to the left of the
    // box, it shows that the area neither slips nor takes in too much.
    EXPECT_EQ(t.At(left + 4, top + 3), kRed);
    EXPECT_EQ(t.At(left - 1, top).a, 0);
    ASSERT_EQ(atlas->animations.size(), 1u);
    EXPECT_EQ(atlas->animations[0].fps, 12);
    EXPECT_TRUE(atlas->animations[0].loop);
    EXPECT_EQ(atlas->animations[0].events[0].name, "step");
}

TEST_F(AtlasPackerTest, IdenticalPicturesAreStoredOnceAndAnInvisibleFrameHasNoArea) {
    PackedAtlas packed;
    // The first two boxes differ in place but not in size or colour, so they are the same picture
    // once trimmed. The third has no visible pixel at all.
    auto atlas = PackAndRead(OneAnimation({{Boxed(2, 2, 6, 6), {10, 0}, std::nullopt},
                                           {Boxed(8, 1, 6, 6), {10, 0}, std::nullopt},
                                           {Boxed(0, 0, 0, 0), {10, 0}, std::nullopt}}),
                             packed);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->sprites.size(), 3u);
    EXPECT_EQ(atlas->sprites[0].uvArea, atlas->sprites[1].uvArea);
    // With the pivot at (10, 0) the areas start at 2 − 10 = −8 and 10 − (2 + 6) = 2, and for the
    // second frame at 8 − 10 = −2 and 10 − (1 + 6) = 3. Sharing the stored picture does not merge
    // the placements.
    EXPECT_EQ(atlas->sprites[0].spriteArea, (engine::Rect{-8, 2, 6, 6}));
    EXPECT_EQ(atlas->sprites[1].spriteArea, (engine::Rect{-2, 3, 6, 6}));
    EXPECT_EQ(atlas->sprites[2].spriteArea, (engine::Rect{}));
    EXPECT_EQ(atlas->sprites[2].uvArea, (engine::Rect{}));
}

TEST_F(AtlasPackerTest, NineSliceFramesKeepTheirWholePictureAndBorders) {
    PackedAtlas packed;
    auto atlas =
        PackAndRead(OneAnimation({{Boxed(5, 2, 5, 4), {10, 5}, Kestrava::Tools::Borders{2, 3, 2, 3}}}), packed);
    ASSERT_TRUE(atlas);
    // The full 20 × 10 picture less the pivot (10, 5), although the red box alone is 5 × 4.
    // Trimming would shift the borders against the picture.
    EXPECT_EQ(atlas->sprites[0].spriteArea, (engine::Rect{-10, -5, 20, 10}));
    // The value 1 goes with entry 0 of spriteNineSlice, so the index counts from one.
    ASSERT_EQ(atlas->sprites[0].nineSlice, 1);
    EXPECT_EQ(atlas->spriteNineSlice[0].padding, VoTech::Padding(2, 3, 2, 3));
}

TEST_F(AtlasPackerTest, SheetsThatCannotBePackedAreRefusedWithAReason) {
    struct Case {
        const char* what;
        std::function<void(Sheet&)> spoil;
        const char* reason;
    };
    // The sheet has one frame, index 0, so 1 is the first index past the end for both the event
    // and loopReturn. Each reason is a fragment to be found in the message, not the whole text.
    const Case cases[] = {
        {"no frames", [](Sheet& s) { s.animations[0].frames.clear(); }, "has no frames"},
        {"no name", [](Sheet& s) { s.animations[0].name.clear(); }, "has no name"},
        {"an event past the end",
         [](Sheet& s) {
             s.animations[0].events = {{"late", 1}};
         },
         "event late"},
        {"a loop back past the end", [](Sheet& s) { s.animations[0].loopReturn = 1; }, "loopReturn"},
        {"a picture too wide", [](Sheet& s) { s.animations[0].frames[0].image = engine::Image(5000, 1, kRed); },
         "4096"},
    };
    for (const Case& c : cases) {
        Sheet sheet = OneAnimation({{Boxed(0, 0, 4, 4), {0, 0}, std::nullopt}});
        // The sample's own event goes first, so that the refusal comes from the spoiled part. This
        // must precede spoil, as one case sets an event of its own.
        sheet.animations[0].events.clear();
        c.spoil(sheet);
        PackedAtlas packed;
        std::string error;
        EXPECT_FALSE(Kestrava::Tools::PackSheet(sheet, packed, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

class FrameFolderTest : public AtlasPackerTest {
protected:
    void SetUp() override {
        AtlasPackerTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("kestrava-frames-" + std::to_string(::getpid()));
        // An earlier process may have had the same id, and pictures it left behind would be read
        // as frames.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        AtlasPackerTest::TearDown();
    }
    void Write(const std::string& name, const engine::Image& image) {
        ASSERT_TRUE(engine::WritePng(image, (folder / name).string()));
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // folder is read. Writing the same name again replaces the earlier content.
    void WriteText(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    fs::path folder;
};

TEST_F(FrameFolderTest, FramesAreGroupedByNameAndNumber) {
    // Sorted as text, walk_10 would come before walk_2. The boxes differ in size so that the
    // frames can be told apart after reading.
    Write("walk_10.png", Boxed(0, 0, 3, 3));
    Write("walk_2.png", Boxed(0, 0, 2, 2));
    Write("idle.png", Boxed(0, 0, 1, 1));
    Sheet sheet;
    std::string error;
    ASSERT_TRUE(Kestrava::Tools::ReadFrameFolder(folder.string(), "Heroes", sheet, &error)) << error;
    ASSERT_EQ(sheet.animations.size(), 2u);
    EXPECT_EQ(sheet.animations[0].name, "idle");
    EXPECT_EQ(sheet.animations[1].name, "walk");
    ASSERT_EQ(sheet.animations[1].frames.size(), 2u);
    EXPECT_EQ(sheet.animations[1].frames[0].image.At(1, 1), kRed);  // frame 2 before frame 10
    // Pixel (2, 2) lies in the 3 × 3 box of walk_10 but outside the 2 × 2 box of walk_2, so this
    // is the check that tells the order.
    EXPECT_EQ(sheet.animations[1].frames[1].image.At(2, 2), kRed);
    EXPECT_EQ(sheet.animations[1].frames[0].pivot, (engine::Vec2{10, 0}));  // the bottom centre
    EXPECT_EQ(sheet.name, "Heroes");
}

TEST_F(FrameFolderTest, AnAtlasFileSaysEverythingAndMayNotLeaveTheFolder) {
    Write("a.png", Boxed(0, 0, 3, 3));
    WriteText("atlas.json", R"({"name": "Panels", "animations": [{"name": "panel", "frames": ["a.png"], "pivot": [4, 5],
                                 "fps": 5, "nineSlice": {"top": 1, "right": 1, "bottom": 1, "left": 1}}]})");
    Sheet sheet;
    std::string error;
    // The name passed in gives way to the one in atlas.json, whereas the folder without that file
    // took the name of the call.
    ASSERT_TRUE(Kestrava::Tools::ReadFrameFolder(folder.string(), "Ignored", sheet, &error)) << error;
    EXPECT_EQ(sheet.name, "Panels");
    ASSERT_EQ(sheet.animations.size(), 1u);
    EXPECT_EQ(sheet.animations[0].frames[0].pivot, (engine::Vec2{4, 5}));
    EXPECT_TRUE(sheet.animations[0].frames[0].nineSlice.has_value());

    // Replaces the first description. The frame path now climbs out of the folder, and the whole
    // read must fail with a message that says why.
    WriteText("atlas.json", R"({"animations": [{"name": "x", "frames": ["../a.png"]}]})");
    Sheet refused;
    EXPECT_FALSE(Kestrava::Tools::ReadFrameFolder(folder.string(), "X", refused, &error));
    EXPECT_NE(error.find("not a file of the folder"), std::string::npos) << error;
}

}  // namespace
