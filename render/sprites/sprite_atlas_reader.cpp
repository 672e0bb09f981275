// Reading atlas files: the JSON form of docs/sprite-format.md, checked so that nothing an atlas holds can
// point outside its own arrays. A malformed atlas is logged and not used.
#include <map>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/singleton_containers.h"
#include "render/sprites/sprite_atlas.h"

namespace VoTech {
namespace {

using nlohmann::json;

// Turns atlas JSON into a VoSpriteAtlas and keeps the result by resource path. Load chooses the
// path, LoadPath looks in the cache and reads the JSON on a miss, and FromJson fills a new atlas
// field by field. The small typed readers throw Malformed on a wrong type and Check throws on an
// index out of range; FromJson catches both, logs the message and returns null, so a half-filled
// atlas is not handed out. The transparent comparator lets the map be searched with a string_view.
struct AtlasCache {
    std::map<std::string, std::shared_ptr<VoSpriteAtlas>, std::less<>> byPath;
};
RunScoped<AtlasCache>& atlasCache() {
    static RunScoped<AtlasCache> cache;
    return cache;
}

// Thrown inside the reader with a message that names the field; caught once at the top.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An explicit null counts as absent, so "fps": null gives the fallback just as leaving it out
// does. The result points into the parsed document and is good only while that lives.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

int Int(const json& object, const char* key, int fallback = 0) {
    const json* v = Member(object, key);
    if (!v) return fallback;
    // The JSON library reads 1.0 as a floating-point number, so it is refused here; integers have
    // to be written without a decimal point.
    if (!v->is_number_integer()) throw Malformed(std::string(key) + " is not an integer");
    return v->get<int>();
}

float Float(const json& object, const char* key, float fallback = 0) {
    const json* v = Member(object, key);
    if (!v) return fallback;
    // Whole numbers pass too, so 12 and 12.0 are both accepted.
    if (!v->is_number()) throw Malformed(std::string(key) + " is not a number");
    return v->get<float>();
}

bool Bool(const json& object, const char* key, bool fallback = false) {
    const json* v = Member(object, key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw Malformed(std::string(key) + " is not true or false");
    return v->get<bool>();
}

std::string String(const json& object, const char* key) {
    const json* v = Member(object, key);
    if (!v) return {};
    if (!v->is_string()) throw Malformed(std::string(key) + " is not a string");
    return v->get<std::string>();
}

const json& Array(const json& object, const char* key) {
    // Static because a reference to it is returned; a local array would be gone before the
    // caller's loop began.
    static const json empty = json::array();
    const json* v = Member(object, key);
    if (!v) return empty;
    if (!v->is_array()) throw Malformed(std::string(key) + " is not an array");
    return *v;
}

// Without this check a number or string in a list would read as an entry full of defaults, because
// find on a non-object reports nothing found. The item is returned so that the call can wrap it in
// place.
const json& Object(const json& item, const std::string& what) {
    if (!item.is_object()) throw Malformed(what + " is not an object");
    return item;
}

engine::Rect RectOf(const json& object, const char* key) {
    const json* v = Member(object, key);
    if (!v) return {};
    // A rectangle that is present must be complete: [0, 0, 32] throws, while a missing key gives
    // the default Rect.
    if (!v->is_array() || v->size() != 4) throw Malformed(std::string(key) + " is not [x, y, width, height]");
    for (const json& n : *v)
        if (!n.is_number()) throw Malformed(std::string(key) + " is not [x, y, width, height]");
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
}

Padding PaddingOf(const json& object, const char* key) {
    const json* v = Member(object, key);
    if (!v) return {};
    const json& p = Object(*v, key);
    // The values are passed by position, so this order has to follow Padding's own. A side left
    // out is 0.
    return {Float(p, "top"), Float(p, "right"), Float(p, "bottom"), Float(p, "left")};
}

std::string Where(const std::string& what, std::size_t index) { return what + " " + std::to_string(index); }

// Frames refer to spriteAreas and spriteNineSlice, which are read after them, so the indices are
// stored as they come and tested later in Check.
void ReadSprites(const json& d, VoSpriteAtlas& atlas) {
    const json& list = Array(d, "sprites");
    atlas.sprites.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& s = Object(list[i], Where("sprite", i));
        VoSpriteInfo info;
        info.spriteArea = RectOf(s, "spriteArea");
        info.uvArea = RectOf(s, "uvArea");
        info.scale = Float(s, "scale", 1);
        info.splitStart = Int(s, "splitStart");
        info.splitCount = Int(s, "splitCount");
        info.nineSlice = Int(s, "nineSlice");
        atlas.sprites.push_back(info);
    }
    for (const json& a : Array(d, "spriteAreas")) {
        const json& area = Object(a, "a sprite area");
        atlas.spriteAreas.push_back({RectOf(area, "meshArea"), RectOf(area, "uvArea")});
    }
    for (const json& n : Array(d, "spriteNineSlice")) {
        const json& entry = Object(n, "a nine-slice entry");
        atlas.spriteNineSlice.push_back({PaddingOf(entry, "padding"), PaddingOf(entry, "trim")});
    }
}

void ReadAnimations(const json& d, VoSpriteAtlas& atlas) {
    const json& list = Array(d, "animations");
    atlas.animations.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& a = Object(list[i], Where("animation", i));
        VoSpriteAnimationInfo info;
        // Read first because the messages for bad events and slots quote it.
        info.name = String(a, "name");
        info.startIndex = Int(a, "startIndex");
        info.frameCount = Int(a, "frameCount");
        info.fps = Float(a, "fps");
        info.loop = Bool(a, "loop");
        info.loopReturn = Int(a, "loopReturn");
        for (const json& e : Array(a, "events")) {
            const json& event = Object(e, "an event of " + info.name);
            info.events.push_back({String(event, "name"), Int(event, "frame")});
        }
        for (const json& s : Array(a, "slots")) {
            const json& slot = Object(s, "a slot of " + info.name);
            info.slots.push_back({String(slot, "name"), Int(slot, "dataStart"), Int(slot, "floatStart")});
        }
        atlas.animations.push_back(std::move(info));
    }
}

void ReadSlotTracks(const json& d, VoSpriteAtlas& atlas) {
    for (const json& flags : Array(d, "slotData")) {
        // The type is tested before get, and the range before the cast, so narrowing to eight bits
        // loses nothing.
        if (!flags.is_number_integer() || flags.get<int>() < 0 || flags.get<int>() > 63)
            throw Malformed("slotData holds something other than flags 0 to 63");
        atlas.slotData.push_back(static_cast<std::uint8_t>(flags.get<int>()));
    }
    for (const json& value : Array(d, "slotValuesFloat")) {
        if (!value.is_number()) throw Malformed("slotValuesFloat holds something other than numbers");
        atlas.slotValuesFloat.push_back(value.get<float>());
    }
}

// Every index the atlas holds must stay inside its arrays; the sprite code relies on it.
void Check(const VoSpriteAtlas& atlas) {
    const auto spriteCount = static_cast<long long>(atlas.sprites.size());
    for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
        const VoSpriteInfo& s = atlas.sprites[i];
        // splitStart 3 with splitCount 2 uses areas 3 and 4 and so needs at least 5 of them. The
        // sum is made in long long because two large ints could overflow.
        if (s.splitCount < 0 || s.splitStart < 0 ||
            static_cast<long long>(s.splitStart) + s.splitCount > static_cast<long long>(atlas.spriteAreas.size()))
            throw Malformed(Where("sprite", i) + ": its split rectangles lie outside spriteAreas");
        // The index is 1-based, so a value equal to the array size is valid: with 2 entries 0, 1
        // and 2 pass and 3 throws.
        if (s.nineSlice < 0 || s.nineSlice > static_cast<long long>(atlas.spriteNineSlice.size()))
            throw Malformed(Where("sprite", i) + ": nineSlice " + std::to_string(s.nineSlice) +
                            " is not an entry of spriteNineSlice");
    }
    for (const VoSpriteAnimationInfo& a : atlas.animations) {
        const std::string what = "animation \"" + a.name + "\"";
        if (a.name.empty()) throw Malformed("an animation has no name");
        if (a.frameCount < 1) throw Malformed(what + " has no frames");
        // startIndex 4 with frameCount 3 covers sprites 4 to 6 and needs at least 7 sprites.
        if (a.startIndex < 0 || static_cast<long long>(a.startIndex) + a.frameCount > spriteCount)
            throw Malformed(what + ": its frames lie outside the " + std::to_string(spriteCount) + " sprites");
        // loopReturn counts from the animation's own first frame, not from the atlas's: 3 frames
        // allow 0 to 2. It is tested only for looping animations.
        if (a.loop && (a.loopReturn < 0 || a.loopReturn >= a.frameCount))
            throw Malformed(what + ": loopReturn " + std::to_string(a.loopReturn) + " is not one of its frames");
        for (const VoSpriteAnimationSlotInfo& slot : a.slots) {
            const std::string slotWhat = what + " slot \"" + slot.name + "\"";
            // A track has one slotData entry per frame. This test must come before the sum below,
            // which indexes slotData with the same range.
            if (slot.dataStart < 0 ||
                static_cast<long long>(slot.dataStart) + a.frameCount > static_cast<long long>(atlas.slotData.size()))
                throw Malformed(slotWhat + ": its frames lie outside slotData");
            // The flags of each frame decide how many floats it takes, so a track's length is
            // known only by adding them up. Frames taking 2, 0 and 1 values from floatStart 5 use
            // entries 5 to 7 and need at least 8.
            long long values = 0;
            for (int k = 0; k < a.frameCount; ++k)
                values += VoSpriteSlotData::ValueCount(atlas.slotData[static_cast<std::size_t>(slot.dataStart + k)]);
            if (slot.floatStart < 0 ||
                static_cast<long long>(slot.floatStart) + values > static_cast<long long>(atlas.slotValuesFloat.size()))
                throw Malformed(slotWhat + ": its values lie outside slotValuesFloat");
        }
    }
}

}  // namespace

std::shared_ptr<VoSpriteAtlas> VoSpriteAtlas::FromJson(const nlohmann::json& d, std::string name,
                                                       std::string_view origin) {
    // Copied here because name is moved into the atlas below, while the messages still need it.
    const std::string where = origin.empty() ? name : std::string(origin);
    if (!d.is_object()) {
        engine::Log::Error("sprite atlas " + where + " is not a JSON object");
        return nullptr;
    }
    // Held by a shared_ptr from the start, which self() needs to give materials a pointer back to
    // their factory.
    auto atlas = std::make_shared<VoSpriteAtlas>(std::move(name));
    try {
        atlas->importPadding = Int(d, "importPadding");
        atlas->importPaddingNon2 = Int(d, "importPaddingNon2");
        atlas->atlasPath = String(d, "atlasPath");
        atlas->oldStreamingAsset = Bool(d, "_oldStreamingAsset");
        atlas->shader = String(d, "shader");
        if (const json* m = Member(d, "material")) {
            if (m->is_string()) {
                // A material named by path is only referenced; one described in place is owned by
                // the atlas.
                atlas->material = engine::LoadMaterial(m->get<std::string>());
                if (!atlas->material) throw Malformed("material " + m->get<std::string>() + " not found");
            } else if (m->is_object()) {
                engine::Material* owned = engine::MaterialFromDescription(*m, where + " material");
                if (!owned) throw Malformed("its material cannot be made");
                // Handed over at once, so that if a later field throws, the atlas's destructor
                // deals with the material too.
                atlas->SetOwnedMaterial(owned);
            } else {
                throw Malformed("material is neither a path nor a description");
            }
        }
        ReadSprites(d, *atlas);
        ReadAnimations(d, *atlas);
        for (const json& tag : Array(d, "platformTags")) {
            if (!tag.is_string()) throw Malformed("platformTags holds something other than strings");
            atlas->platformTags.push_back(tag.get<std::string>());
        }
        ReadSlotTracks(d, *atlas);
        const int format = Int(d, "format");
        // Tested before the cast, which would turn any number into an enum value without
        // complaint.
        if (format < 0 || format > 2) throw Malformed("format " + std::to_string(format) + " is unknown");
        atlas->format = static_cast<VoSpriteAtlasStorageFormat>(format);
        const int mode = Int(d, "loadingMode");
        if (mode < 0 || mode > 2) throw Malformed("loadingMode " + std::to_string(mode) + " is unknown");
        atlas->loadingMode = static_cast<VoTextureLoadingMode>(mode);
        atlas->folder = String(d, "folder");
        // The folder becomes part of the texture paths, so it must pass the resource path check.
        // An empty one is allowed and selects the standard atlas directory.
        if (!atlas->folder.empty() && !engine::Resources::IsSafePath(atlas->folder))
            throw Malformed("folder " + atlas->folder + " is not a plain resource folder");
        // Runs after all the arrays are filled, since it compares them with each other.
        Check(*atlas);
    } catch (const Malformed& e) {
        engine::Log::Error("sprite atlas " + where + ": " + e.what());
        return nullptr;
    }
    // Has to follow the reading of format, which the legacy flag overrides: format 0 with
    // _oldStreamingAsset true ends as StreamingAsset.
    atlas->ConvertLegacyFields();
    return atlas;
}

std::shared_ptr<VoSpriteAtlas> VoSpriteAtlas::LoadPath(std::string_view resourcePath) {
    auto& byPath = atlasCache().get().byPath;
    if (auto it = byPath.find(resourcePath); it != byPath.end()) return it->second;
    auto description = engine::Resources::LoadJson(resourcePath);
    if (!description) {
        engine::Log::Error("sprite atlas not found: " + std::string(resourcePath));
        return nullptr;
    }
    const std::size_t slash = resourcePath.rfind('/');
    // "SpriteBundles/Atlases/hero" gives "hero"; a path without a slash is the name itself.
    std::string name(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
    auto atlas = FromJson(*description, std::move(name), resourcePath);
    // Failures are not cached, so the next request for this path reads and logs again.
    if (!atlas) return nullptr;
    atlas->path_ = std::string(resourcePath);
    // The cache shares ownership, so the atlas stays loaded even when no sprite uses it.
    byPath.emplace(std::string(resourcePath), atlas);
    return atlas;
}

std::shared_ptr<VoSpriteAtlas> VoSpriteAtlas::Load(std::string_view name) {
    if (name.empty()) return nullptr;
    std::string path = name.find('/') != std::string_view::npos ? std::string(ResourceRoot) + std::string(name)
                                                                : std::string(AtlasesResourceDir) + std::string(name);
    // A missing resource ends quietly here, whereas LoadPath would log an error for it.
    if (!engine::Resources::Exists(path)) return nullptr;
    return LoadPath(path);
}

}  // namespace VoTech
