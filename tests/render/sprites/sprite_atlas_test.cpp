// Sprite atlases: where they and their textures are found, the shared materials they hand out, and atlas
// files that are refused.
#include <gtest/gtest.h>

#include "engine/graphics/shader.h"
#include "render/sprites/sprite_atlas.h"
#include "tests/render/sprites/sprite_fixture.h"

using spritetest::json;
using VoTech::VoSpriteAtlas;
using VoTech::VoSpriteAtlasStorageFormat;

namespace {

// Checks where an atlas is looked up, which texture paths it derives, how long its materials live
// and which JSON it refuses. Some tests serve atlas JSON from memory and go through
// VoSpriteAtlas::Load, others hand JSON straight to VoSpriteAtlas::FromJson or fill in an atlas by
// hand. Every AcquireMaterial is matched by a Release, because the expectations on sharing and
// rebuilding rest on those counts.
class SpriteAtlasTest : public spritetest::SpriteTest {};

TEST_F(SpriteAtlasTest, LoadLooksUnderAtlasesForAPlainNameAndUnderSpriteBundlesForAFolder) {
    // The two atlases differ only in their number of frames, 1 against 2, so the sizes below show
    // which path each name was read from.
    engine::Resources::Override("SpriteBundles/Atlases/Buttons", spritetest::Atlas(1, json::array()).dump());
    engine::Resources::Override("SpriteBundles/ui/Buttons", spritetest::Atlas(2, json::array()).dump());
    auto plain = VoSpriteAtlas::Load("Buttons");
    auto inFolder = VoSpriteAtlas::Load("ui/Buttons");
    ASSERT_TRUE(plain && inFolder);
    EXPECT_EQ(plain->sprites.size(), 1u);
    EXPECT_EQ(inFolder->sprites.size(), 2u);
    // Only the last part of the requested path becomes the name, so both atlases are called
    // "Buttons" and the name alone cannot tell them apart.
    EXPECT_EQ(inFolder->name(), "Buttons");
    EXPECT_EQ(VoSpriteAtlas::Load("Buttons"), plain);  // shared
    EXPECT_EQ(VoSpriteAtlas::Load(""), nullptr);
    EXPECT_EQ(VoSpriteAtlas::Load("Nothing"), nullptr);
    EXPECT_FALSE(Logged("Nothing"));  // a name that loads nothing is no error
}

TEST_F(SpriteAtlasTest, TexturePathsFollowTheFolderAndTheSplitAlpha) {
    struct Case {
        std::string folder;
        VoSpriteAtlasStorageFormat format;
        std::string texture;
        std::string alpha;  // empty: none
    };
    // Only the split-alpha format has a second path, and its suffix goes on the folder, not on the
    // file: "ui" gives "SpriteBundles/ui_Alpha/Icons". An empty folder stands for "Atlases" in
    // both paths.
    const Case cases[] = {
        {"", VoSpriteAtlasStorageFormat::Resource, "SpriteBundles/Atlases/Icons", ""},
        {"", VoSpriteAtlasStorageFormat::ResourceCompressedAlphaSplit, "SpriteBundles/Atlases/Icons",
         "SpriteBundles/Atlases_Alpha/Icons"},
        {"ui", VoSpriteAtlasStorageFormat::ResourceCompressedAlphaSplit, "SpriteBundles/ui/Icons",
         "SpriteBundles/ui_Alpha/Icons"},
        {"ui", VoSpriteAtlasStorageFormat::StreamingAsset, "SpriteBundles/ui/Icons", ""},
    };
    for (const Case& c : cases) {
        // The paths depend on the name, folder and format alone, so an atlas built by hand is
        // enough and nothing has to be served.
        VoSpriteAtlas atlas("Icons");
        atlas.folder = c.folder;
        atlas.format = c.format;
        EXPECT_EQ(atlas.MakeStoragePath(), c.texture);
        EXPECT_EQ(atlas.MakeStorageAlphaPath().value_or(""), c.alpha) << c.folder;
        EXPECT_EQ(atlas.storage(), c.format == VoSpriteAtlasStorageFormat::StreamingAsset
                                       ? VoTech::VoTextureStorage::StreamingAsset
                                       : VoTech::VoTextureStorage::Resource);
    }
}

TEST_F(SpriteAtlasTest, TheDefaultMaterialIsSharedWhileHeldAndBuiltAgainAfterwards) {
    ServeAtlas("Shared", spritetest::Atlas(1, json::array()));
    auto atlas = VoSpriteAtlas::Load("Shared");
    ASSERT_TRUE(atlas);
    VoTech::VoMaterialPtr first = atlas->AcquireMaterial();
    VoTech::VoMaterialPtr second = atlas->AcquireMaterial();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    // Both callers hold the same wrapper, which counts them, so it takes two releases to let it
    // go.
    EXPECT_EQ(first->retainCount(), 2);
    EXPECT_EQ(first->texture()->name(), "SpriteBundles/Atlases/Shared");
    first->Release();
    second->Release();
    EXPECT_EQ(atlas->effectiveMaterial(), nullptr);
    VoTech::VoMaterialPtr third = atlas->AcquireMaterial();
    // Once the count has reached zero the old wrapper is not revived: the next caller gets a new
    // one whose count starts at 1.
    EXPECT_NE(third, first);
    EXPECT_EQ(third->retainCount(), 1);
    third->Release();
}

TEST_F(SpriteAtlasTest, EachBaseMaterialGetsItsOwnSharedCopy) {
    ServeAtlas("Bases", spritetest::Atlas(1, json::array()));
    auto atlas = VoSpriteAtlas::Load("Bases");
    // The base material is the key to sharing: the same base twice gives one wrapper, while no
    // base gives the atlas's default material.
    engine::Material* additive = engine::Material::Create("VoTech/Particles Additive");
    auto a = atlas->AcquireMaterial(additive);
    auto b = atlas->AcquireMaterial(additive);
    auto plain = atlas->AcquireMaterial();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, plain);
    EXPECT_EQ(a->material()->shader().kind(), engine::ShaderKind::Additive);
    EXPECT_NE(a->material(), additive);  // a copy
    a->Release();
    b->Release();
    // The additive copy goes with its second release although `plain` is still held, so the
    // default material is not counted among the custom ones.
    EXPECT_EQ(atlas->customMaterialCount(), 0u);
    plain->Release();
}

TEST_F(SpriteAtlasTest, AFixedMaterialIsLentToEveryCallerWhateverTheBase) {
    // The extra "material" key gives the atlas a material of its own, which then takes precedence
    // over any base a caller passes.
    ServeAtlas("Fixed", spritetest::Atlas(1, json::array(), {{"material", {{"shader", "VoTech/Text"}}}}));
    auto atlas = VoSpriteAtlas::Load("Fixed");
    ASSERT_TRUE(atlas && atlas->material);
    engine::Material* other = engine::Material::Create("VoTech/Sprite");
    auto a = atlas->AcquireMaterial(other);
    auto b = atlas->AcquireMaterial();
    // Both wrappers point at the atlas's own material instead of a copy, which is why they are
    // marked as borrowed.
    EXPECT_EQ(a->material(), atlas->material.get());
    EXPECT_EQ(b->material(), atlas->material.get());
    EXPECT_TRUE(a->borrowed());
    a->Release();
    b->Release();
    EXPECT_TRUE(atlas->material);  // lent, never destroyed by its wrappers
    EXPECT_TRUE(atlas->PreloadMaterial());
}

TEST_F(SpriteAtlasTest, ALegacyStreamingFlagBecomesTheFormat) {
    auto atlas = VoSpriteAtlas::FromJson(spritetest::Atlas(1, json::array(), {{"_oldStreamingAsset", true}}), "Old");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->format, VoSpriteAtlasStorageFormat::StreamingAsset);
    // The flag is cleared once it has been turned into the format, so the two fields cannot
    // disagree afterwards.
    EXPECT_FALSE(atlas->oldStreamingAsset);
}

TEST_F(SpriteAtlasTest, MalformedAtlasesAreRefusedWithAReason) {
    using spritetest::Animation;
    struct Case {
        const char* what;
        json atlas;
        const char* reason;
    };
    json nineSliced = spritetest::Atlas(1, json::array());
    // The index counts from 1, so 1 asks for the first nine-slice entry, and this atlas has none.
    nineSliced["sprites"][0]["nineSlice"] = 1;
    json split = spritetest::Atlas(1, json::array());
    split["sprites"][0]["splitCount"] = 2;
    json slotted =
        spritetest::Atlas(2, json::array({Animation("a", 0, 2, 10)}), {{"slotData", {2, 2}}, {"slotValuesFloat", {1}}});
    // Both frames carry slot data but slotValuesFloat holds a single value, so reading on from
    // floatStart 0 runs past its end.
    slotted["animations"][0]["slots"] = json::array({{{"name", "hand"}, {"dataStart", 0}, {"floatStart", 0}}});
    // The ranges are off by the smallest step: "walk" from sprite 1 over 2 frames needs sprites 1
    // and 2 where only 0 and 1 exist, and a loopReturn of 2 is one past the last frame of a
    // two-frame animation.
    const Case cases[] = {
        {"frames past the end", spritetest::Atlas(2, json::array({Animation("walk", 1, 2, 10)})),
         "outside the 2 sprites"},
        {"no frames", spritetest::Atlas(2, json::array({Animation("walk", 0, 0, 10)})), "has no frames"},
        {"a loop back past the end", spritetest::Atlas(2, json::array({Animation("walk", 0, 2, 10, true, 2)})),
         "loopReturn 2"},
        {"a missing nine-slice entry", nineSliced, "nineSlice 1"},
        {"missing split rectangles", split, "split rectangles"},
        {"slot values past the end", slotted, "slotValuesFloat"},
        {"a mistyped field", spritetest::Atlas(1, json::array({{{"name", "x"}, {"frameCount", "one"}}})),
         "frameCount is not an integer"},
        {"an unknown format", spritetest::Atlas(1, json::array(), {{"format", 7}}), "format 7"},
        {"a folder that climbs out", spritetest::Atlas(1, json::array(), {{"folder", "../secret"}}), "folder"},
    };
    for (const Case& c : cases) {
        // Without this, a reason logged by an earlier case could satisfy the check for a later
        // one.
        logged.clear();
        EXPECT_EQ(VoSpriteAtlas::FromJson(c.atlas, "Broken"), nullptr) << c.what;
        EXPECT_TRUE(Logged(c.reason)) << c.what;
    }
}

}  // namespace
