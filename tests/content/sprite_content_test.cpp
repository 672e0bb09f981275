// The sprite content under assets/: every atlas loads with its texture, every bundle loads over atlases that
// load, and every animation a scene or template names exists in the bundle it names (also the animations
// that buttons and cards play on sprites of other objects they refer to).
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>

#include "engine/graphics/image.h"
#include "render/sprites/sprite_atlas.h"
#include "render/sprites/sprite_bundle.h"
#include "tests/content/content_fixture.h"

using contenttest::json;
using VoTech::VoSpriteAtlas;
using VoTech::VoSpriteBundle;
namespace fs = std::filesystem;

namespace {

// Components that name a sprite bundle and animations of it in their own fields.
struct BundleFields {
    // Compared as a whole with the component's "type" text, so a prefix such as "VoTech." is part
    // of the name and has to be written out in the rule.
    std::string type;
    // The key of the field that holds the bundle's path, not the path itself.
    std::string bundle;
    // The keys of the fields that hold animation names. A field that is missing, empty or not a
    // string is left out of the check.
    std::vector<std::string> names;
};
// A component whose type is in none of the three rule tables is passed over without a word, so a
// new kind of component that names animations needs a row in one of them to be checked at all.
const std::vector<BundleFields>& BundleFieldRules() {
    static const std::vector<BundleFields> rules{
        {"VoSprite", "spriteBundle", {"startSprite"}},
        {"VoCroppedSprite", "spriteBundle", {"startSprite"}},
        {"VoTech.CroppedSprite", "spriteBundle", {"startSprite"}},
        {"CreatureMetadata", "iconSpriteBundle", {"iconSprite"}},
        {"Item", "iconBundle", {"iconSprite"}},
    };
    return rules;
}

// Components that play animations on the VoSprite of their own object, by names built from their fields.
struct SpriteUser {
    std::string type;
    // A function and not a list of keys, because some components build names from a field and
    // others play fixed names whatever their fields say.
    std::function<std::vector<std::string>(const json& component)> names;
};
// A missing key or a value that is no array gives an empty list, and elements that are not strings
// are dropped. Empty strings are kept, unlike in NonEmpty, and go on to the lookup.
std::vector<std::string> Strings(const json& component, const char* key) {
    std::vector<std::string> out;
    if (auto it = component.find(key); it != component.end() && it->is_array())
        for (const json& s : *it)
            if (s.is_string()) out.push_back(s.get<std::string>());
    return out;
}
// Leaves out keys that are missing, empty or not strings, so an optional sprite that is not set
// asks for nothing. With "disabledSprite" set to "" the result is an empty list, and Missing then
// does not even ask for a bundle.
std::vector<std::string> NonEmpty(const json& component, std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* key : keys)
        if (auto it = component.find(key); it != component.end() && it->is_string() && !it->get<std::string>().empty())
            out.push_back(it->get<std::string>());
    return out;
}
const std::vector<SpriteUser>& SpriteUserRules() {
    static const std::vector<SpriteUser> rules{
        {"DemoCreature",
         [](const json& c) {
             // A kind of "wolf" asks for "wolf_idle", "wolf_attack" and "wolf_damaged". With no
             // kind the names become "_idle" and so on, which are still looked up and not skipped.
             const std::string kind = c.value("kind", std::string());
             return std::vector<std::string>{kind + "_idle", kind + "_attack", kind + "_damaged"};
         }},
        {"DemoSpriteCycle", [](const json& c) { return Strings(c, "animations"); }},
        {"HelpButton",
         [](const json&) {
             // These six names depend on no field, so each HelpButton needs all of them in the
             // bundle of the VoSprite beside it.
             return std::vector<std::string>{"button_little",          "button_little_tap",
                                             "button_little_hover",    "button_little_help",
                                             "button_little_help_tap", "button_little_help_hover"};
         }},
        {"ActionButton", [](const json& c) { return NonEmpty(c, {"disabledSprite"}); }},
    };
    return rules;
}

// Components that play animations on the VoSprite of another object of the file, named by a reference field.
struct ReferencedSpriteUser {
    std::string type;
    // The key of a field whose value is an object with a "ref" text, the path of the other object
    // within the same file.
    std::string field;
    std::function<std::vector<std::string>(const json& component)> names;
};
// A type may stand in more than one table: ActionButton is here for its frame and in
// SpriteUserRules for the sprite on its own object, and both rules are applied to the same
// component.
const std::vector<ReferencedSpriteUser>& ReferencedSpriteUserRules() {
    static const std::vector<ReferencedSpriteUser> rules{
        {"ActionButton", "frame",
         [](const json& c) {
             return NonEmpty(c, {"frameSelectedSprite", "frameLockedSprite"});
         }},
        {"RageButton", "frame",
         [](const json&) {
             // Fixed names again: each frame that a RageButton refers to needs both of them,
             // whatever the component's fields hold.
             return std::vector<std::string>{"frame_big", "frame_big_choose"};
         }},
        {"UnitInfoShortPopup", "_abilityBackground",
         [](const json& c) { return NonEmpty(c, {"_unlockedAbilityBackground"}); }},
        {"UnitInfoFullPopup", "_abilityBackground",
         [](const json& c) { return NonEmpty(c, {"_unlockedAbilityBackground"}); }},
    };
    return rules;
}

// Tells atlases from bundles by where a file lies, and looks up animation names in a bundle. The
// first two tests split the same list of files between them with IsAtlasFile, so each JSON file
// under SpriteBundles/ is examined by exactly one of the two.
class SpriteContentTest : public contenttest::ContentTest {
protected:
    // Atlas files lie in folders under SpriteBundles/; bundle files directly in it.
    static bool IsAtlasFile(const fs::path& file) {
        // The relative path from SpriteBundles/ to the file's folder is "." only when the file
        // lies directly in it. SpriteBundles/A.json gives "." and is a bundle;
        // SpriteBundles/Sub/A.json gives "Sub" and is an atlas.
        return fs::relative(file.parent_path(), fs::path(KESTRAVA_ASSETS_DIR) / "SpriteBundles") != ".";
    }

    // What names the bundle lacks, or why the bundle cannot be used.
    std::vector<std::string> Missing(const std::string& bundlePath, const std::vector<std::string>& names) {
        std::vector<std::string> missing;
        // This has to come before the bundle is looked at: a component that names no animation is
        // in order even when it has no bundle.
        if (names.empty()) return missing;
        // A bundle that is absent or does not load gives a single message, not one for each name;
        // the first name is enough to find the place.
        if (bundlePath.empty()) return {"no sprite bundle for " + names.front()};
        std::shared_ptr<VoSpriteBundle> bundle = VoSpriteBundle::LoadPath(bundlePath);
        if (!bundle) return {"the bundle " + bundlePath + " does not load"};
        for (const std::string& name : names)
            if (!bundle->FindAnimation(name)) missing.push_back(bundlePath + " has no animation \"" + name + "\"");
        return missing;
    }
};

// Goes from the atlas description to its texture and then to each frame. A missing atlas or
// texture ends the test, because the steps after it read from them; a wrong frame is only
// recorded.
TEST_F(SpriteContentTest, EveryAtlasLoadsWithATextureThatHoldsItsFrames) {
    int atlases = 0;
    for (const fs::path& file : contenttest::JsonFiles("SpriteBundles")) {
        if (!IsAtlasFile(file)) continue;
        ++atlases;
        const std::string path = contenttest::ResourcePath(file);
        std::shared_ptr<VoSpriteAtlas> atlas = VoSpriteAtlas::LoadPath(path);
        ASSERT_TRUE(atlas) << path;
        EXPECT_FALSE(atlas->animations.empty()) << path;
        // For atlases stored this way the check ends here: their texture is not opened, and their
        // frames are not measured.
        if (atlas->format == VoTech::VoSpriteAtlasStorageFormat::StreamingAsset) continue;
        // The storage path is looked up with each of these endings, so the atlas does not say
        // which picture format it uses.
        auto bytes = engine::Resources::LoadBytes(atlas->MakeStoragePath(), {".png", ".jpg", ".jpeg"});
        ASSERT_TRUE(bytes) << path << ": no texture at " << atlas->MakeStoragePath();
        std::string why;
        // A failed decode leaves its reason in why, which becomes the failure message below.
        auto image = engine::DecodeImage(*bytes, engine::ImageLimits::Content(), &why);
        ASSERT_TRUE(image) << path << ": " << why;
        for (std::size_t i = 0; i < atlas->sprites.size(); ++i) {
            // The area is in fractions of the texture, from 0 to 1, and not in pixels.
            const engine::Rect uv = atlas->sprites[i].uvArea;
            // The upper limit allows for float rounding when a position and a size are added; on a
            // texture 1024 pixels wide 0.0001 is about a tenth of a pixel. The lower limit needs
            // no allowance, as nothing is added there.
            EXPECT_TRUE(uv.x >= 0 && uv.y >= 0 && uv.xMax() <= 1.0001f && uv.yMax() <= 1.0001f)
                << path << " sprite " << i;
            // A frame shows whole texture pixels at one unit a pixel.
            const float w = uv.width * static_cast<float>(image->width),
                        h = uv.height * static_cast<float>(image->height);
            // On a texture 512 pixels wide, a width of 0.125 is 64 pixels and passes, while 0.126
            // is 64.512 pixels, almost half a pixel from 65, and fails. Only the size is held to
            // whole pixels here, not the position.
            EXPECT_NEAR(w, std::round(w), 0.01f) << path << " sprite " << i;
            EXPECT_NEAR(h, std::round(h), 0.01f) << path << " sprite " << i;
        }
    }
    // Without this count the test would pass on an empty or moved folder, since the loop would
    // have nothing to check.
    EXPECT_GT(atlases, 0) << "no atlas under SpriteBundles/";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Looks at a bundle's atlases twice: once as the bundle itself holds them after loading, and once
// by loading each listed name afresh.
TEST_F(SpriteContentTest, EveryBundleLoadsOverAtlasesThatLoad) {
    int bundles = 0;
    for (const fs::path& file : contenttest::JsonFiles("SpriteBundles")) {
        if (IsAtlasFile(file)) continue;
        ++bundles;
        const std::string path = contenttest::ResourcePath(file);
        std::shared_ptr<VoSpriteBundle> bundle = VoSpriteBundle::LoadPath(path);
        ASSERT_TRUE(bundle) << path;
        // A null entry can only be reported by its index; the loop over atlasNames that follows
        // gives the name of an atlas that does not load.
        for (std::size_t i = 0; i < bundle->atlases.size(); ++i)
            EXPECT_TRUE(bundle->atlases[i]) << path << " atlas " << i;
        for (const std::string& name : bundle->atlasNames)
            EXPECT_TRUE(VoSpriteAtlas::Load(name)) << path << ": " << name;
        EXPECT_GT(bundle->GetAnimationCount(), 0) << path;
    }
    EXPECT_GT(bundles, 0) << "no bundle under SpriteBundles/";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Walks each file twice, first to note the bundle of each object with a VoSprite, then to apply
// the three rule tables. Problems are gathered over all files and shown together at the end, so
// one run lists each of them with its file and object.
TEST_F(SpriteContentTest, EveryAnimationASceneOrTemplateNamesExists) {
    std::vector<std::string> problems;
    // Counts the names looked up, not components or files. It stays 0 when no rule matches
    // anything, which the last line of the test turns into a failure.
    int checked = 0;
    auto report = [&](const contenttest::FoundObject& at, const std::vector<std::string>& missing) {
        for (const std::string& m : missing) problems.push_back(at.file + " " + at.path + ": " + m);
    };
    for (const fs::path& file : SceneAndTemplateFiles()) {
        auto description = contenttest::LoadFile(file);
        if (!description) continue;
        // The bundle of each object's VoSprite, by the object's path in the file.
        std::map<std::string, std::string> bundles;
        // This pass has to be complete before the next one starts, because a component may refer
        // to an object that the walk reaches later than the component itself.
        contenttest::WalkObjects(*description, contenttest::ResourcePath(file), "",
                                 [&](const contenttest::FoundObject& at) {
                                     for (const json& c : (*at.object)["components"])
                                         if (c.is_object() && c.value("type", std::string()) == "VoSprite")
                                             bundles[at.path] = c.value("spriteBundle", std::string());
                                 });
        contenttest::WalkObjects(*description, contenttest::ResourcePath(file), "",
                                 [&](const contenttest::FoundObject& at) {
                                     const json& components = (*at.object)["components"];
                                     // The bundle of the object's own VoSprite, for the components that play on it.
                                     std::string spriteBundle;
                                     // Found before the components are checked, since a component
                                     // may be listed ahead of the VoSprite it plays on. If an
                                     // object had several, the last would count, the same as in
                                     // the map above.
                                     for (const json& c : components)
                                         if (c.is_object() && c.value("type", std::string()) == "VoSprite")
                                             spriteBundle = c.value("spriteBundle", std::string());
                                     for (const json& c : components) {
                                         if (!c.is_object()) continue;
                                         const std::string type = c.value("type", std::string());
                                         for (const BundleFields& rule : BundleFieldRules()) {
                                             if (rule.type != type) continue;
                                             std::vector<std::string> names;
                                             for (const std::string& field : rule.names)
                                                 if (auto v = c.find(field);
                                                     v != c.end() && v->is_string() && !v->get<std::string>().empty())
                                                     names.push_back(v->get<std::string>());
                                             // A missing bundle field is passed on as an empty
                                             // path, which Missing reports only if the component
                                             // does name an animation.
                                             report(at, Missing(c.value(rule.bundle, std::string()), names));
                                             checked += static_cast<int>(names.size());
                                         }
                                         for (const SpriteUser& rule : SpriteUserRules()) {
                                             if (rule.type != type) continue;
                                             const std::vector<std::string> names = rule.names(c);
                                             // With no VoSprite on the object spriteBundle is
                                             // still empty, so a component that needs one is
                                             // reported as having no sprite bundle.
                                             report(at, Missing(spriteBundle, names));
                                             checked += static_cast<int>(names.size());
                                         }
                                         for (const ReferencedSpriteUser& rule : ReferencedSpriteUserRules()) {
                                             if (rule.type != type) continue;
                                             const json* ref = c.contains(rule.field) ? &c[rule.field] : nullptr;
                                             // A reference that is absent, or is not an object
                                             // with a "ref" text, is taken as not set and is no
                                             // problem. Only one that names a path is followed.
                                             if (!ref || !ref->is_object() || !(*ref)["ref"].is_string()) continue;
                                             // The map's keys are walk paths, which begin with a
                                             // slash, while a reference is written without one:
                                             // "Panel/Frame" is looked up as "/Panel/Frame".
                                             const std::string target = "/" + (*ref)["ref"].get<std::string>();
                                             const auto bundle = bundles.find(target);
                                             // An object that does not exist and one that exists
                                             // but has no VoSprite end up here alike, because the
                                             // map holds only objects with a VoSprite. There is no
                                             // bundle to look in, so the names of this rule are
                                             // not checked.
                                             if (bundle == bundles.end()) {
                                                 problems.push_back(at.file + " " + at.path + ": " + rule.field +
                                                                    " names no sprite at " + target);
                                                 continue;
                                             }
                                             const std::vector<std::string> names = rule.names(c);
                                             report(at, Missing(bundle->second, names));
                                             checked += static_cast<int>(names.size());
                                         }
                                     }
                                 });
    }
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    // One failure carries the whole list, each problem on a line of its own.
    EXPECT_TRUE(problems.empty()) << all;
    EXPECT_GT(checked, 0) << "no scene or template names a sprite animation";
}

}  // namespace
