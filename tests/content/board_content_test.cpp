// The battle board content under assets/: every board's tile template loads and carries a FieldTile, and
// every tile (in a template or a scene) can play every look the tile asks of its sprites: its start
// animation with each accent's suffix, the hover border and each target marker.
#include <set>

#include "model/board/field_tile.h"
#include "render/sprites/sprite_bundle.h"
#include "tests/content/content_fixture.h"

using contenttest::json;
namespace fs = std::filesystem;

namespace {

// An array member of an object, or an empty array.
const json& Members(const json& object, const char* key) {
    static const json none = json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : none;
}

// The object a reference path names inside the file ("Root/Child/..."), or null.
const json* Resolve(const json& file, const std::string& path) {
    const json* roots = file.contains("objects") ? &file["objects"] : nullptr;
    const json* at = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(start, end - start);
        const json* next = nullptr;
        if (!at && !roots) {
            if (file.value("name", std::string()) == name) next = &file;
        } else {
            const json& list = at ? Members(*at, "children") : *roots;
            for (const json& o : list)
                if (o.is_object() && o.value("name", std::string()) == name) next = &o;
        }
        if (!next) return nullptr;
        at = next;
        start = end + 1;
    }
    return at;
}

const json* Component(const json& object, const std::string& type) {
    for (const json& c : Members(object, "components"))
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// The sprite of a referenced object: its bundle and start animation.
struct SpriteInfo {
    std::string bundle, start;
    bool found = false;
};
SpriteInfo SpriteOf(const json* object) {
    if (!object) return {};
    const json* sprite = Component(*object, "VoSprite");
    if (!sprite) return {};
    return {sprite->value("spriteBundle", std::string()), sprite->value("startSprite", std::string()), true};
}

std::string RefPath(const json& component, const char* field) {
    auto it = component.find(field);
    if (it == component.end() || !it->is_object()) return {};
    return it->value("ref", std::string());
}

class BoardContentTest : public contenttest::ContentTest {
protected:
    void Check(const std::string& where, const SpriteInfo& sprite, const std::vector<std::string>& names) {
        if (!sprite.found) {
            problems.push_back(where + ": no VoSprite");
            return;
        }
        auto bundle = VoTech::VoSpriteBundle::LoadPath(sprite.bundle);
        if (!bundle) {
            problems.push_back(where + ": the bundle \"" + sprite.bundle + "\" does not load");
            return;
        }
        for (const std::string& name : names) {
            ++checked;
            if (!name.empty() && !bundle->FindAnimation(name))
                problems.push_back(where + ": no animation \"" + name + "\"");
        }
    }

    // Calls `visit(file, where, component)` for every component of this type in every scene and template;
    // the number of them.
    template <class Visit>
    int ForEach(const std::string& type, Visit visit) {
        int count = 0;
        for (const fs::path& path : SceneAndTemplateFiles()) {
            auto file = engine::Resources::LoadJson(contenttest::ResourcePath(path));
            if (!file) continue;
            contenttest::WalkObjects(*file, contenttest::ResourcePath(path), "",
                                     [&](const contenttest::FoundObject& at) {
                                         if (const json* component = Component(*at.object, type)) {
                                             ++count;
                                             visit(*file, at, *component);
                                         }
                                     });
        }
        return count;
    }
    std::string AllProblems() const {
        std::string all;
        for (const std::string& p : problems)
            all += "\n  " + p;
        return all;
    }

    std::vector<std::string> problems;
    int checked = 0;
};

TEST_F(BoardContentTest, EveryTileCanShowEveryAccentBorderAndMarker) {
    const int tiles = ForEach("FieldTile", [&](const json& file, const contenttest::FoundObject& at,
                                               const json& tile) {
        const std::string where = at.file + " " + at.path;
        const SpriteInfo own = SpriteOf(at.object);
        std::vector<std::string> looks;
        for (std::string_view suffix : Kestrava::FieldTile::accentMap)
            looks.push_back(own.start + std::string(suffix));
        Check(where, own, looks);
        Check(where + " border", SpriteOf(Resolve(file, RefPath(tile, "borderSprite"))),
              {Kestrava::FieldTile::borderMap.begin(), Kestrava::FieldTile::borderMap.end()});
        Check(where + " marker", SpriteOf(Resolve(file, RefPath(tile, "indicatorSprite"))),
              {Kestrava::FieldTile::indicatorMap.begin(), Kestrava::FieldTile::indicatorMap.end()});
        const json* particles = Resolve(file, RefPath(tile, "selected"));
        const json* reference = particles ? Component(*particles, "ParticleReference") : nullptr;
        if (!reference)
            problems.push_back(where + ": the selection particles are missing");
        else if (auto r = reference->find("reference"); r != reference->end() && r->is_string() &&
                                                        !engine::Resources::LoadJson(r->get<std::string>()))
            problems.push_back(where + ": the selection effect \"" + r->get<std::string>() +
                               "\" does not load");
    });
    EXPECT_TRUE(problems.empty()) << AllProblems();
    EXPECT_GT(tiles, 0) << "no tile template";
    EXPECT_GT(checked, 0);
}

TEST_F(BoardContentTest, EveryBoardsTileTemplateLoadsWithAFieldTile) {
    const int boards =
        ForEach("Field", [&](const json&, const contenttest::FoundObject& at, const json& field) {
            const std::string where = at.file + " " + at.path;
            if (field.value("pregenerated", false)) return;
            const std::string prototype = field.value("tilePrototype", std::string());
            auto tile = engine::Resources::LoadJson(prototype);
            if (!tile)
                problems.push_back(where + ": the tile template \"" + prototype + "\" does not load");
            else if (!Component(*tile, "FieldTile"))
                problems.push_back(where + ": \"" + prototype + "\" has no FieldTile");
            EXPECT_GT(field.value("rows", 0), 0) << where;
            EXPECT_GT(field.value("columns", 0), 1) << where;
        });
    EXPECT_TRUE(problems.empty()) << AllProblems();
    EXPECT_GT(boards, 0) << "no battle board";
}

}  // namespace
