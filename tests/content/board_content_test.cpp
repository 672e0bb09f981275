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

using BoardContentTest = contenttest::ComponentContentTest;
using contenttest::Component;
using contenttest::RefPath;
using contenttest::Resolve;
using contenttest::SpriteInfo;
using contenttest::SpriteOf;

// Faults are gathered in problems instead of stopping at the first, so one run reports every
// faulty tile, each with its file and object path. The callback runs once for each FieldTile
// found.
TEST_F(BoardContentTest, EveryTileCanShowEveryAccentBorderAndMarker) {
    const int tiles = ForEach("FieldTile", [&](const json& file, const contenttest::FoundObject& at, const json& tile) {
        const std::string where = at.file + " " + at.path;
        const SpriteInfo own = SpriteOf(at.object);
        std::vector<std::string> looks;
        // Accents are suffixes added to the tile's own start animation: a start of "grass" and a
        // suffix of "_lit" would ask the bundle for "grass_lit".
        for (std::string_view suffix : Kestrava::FieldTile::accentMap) looks.push_back(own.start + std::string(suffix));
        Check(where, own, looks);
        // Unlike the accents, the border and marker maps hold whole animation names. They are
        // passed on as they stand and checked against the sprite that the tile's reference
        // resolves to.
        Check(where + " border", SpriteOf(Resolve(file, RefPath(tile, "borderSprite"))),
              {Kestrava::FieldTile::borderMap.begin(), Kestrava::FieldTile::borderMap.end()});
        Check(where + " marker", SpriteOf(Resolve(file, RefPath(tile, "indicatorSprite"))),
              {Kestrava::FieldTile::indicatorMap.begin(), Kestrava::FieldTile::indicatorMap.end()});
        const json* particles = Resolve(file, RefPath(tile, "selected"));
        const json* reference = particles ? Component(*particles, "ParticleReference") : nullptr;
        // One message covers both a reference that does not resolve and an object without a
        // ParticleReference. The effect itself is loaded only when "reference" is present and is a
        // string.
        if (!reference) problems.push_back(where + ": the selection particles are missing");
        else if (auto r = reference->find("reference");
                 r != reference->end() && r->is_string() && !engine::Resources::LoadJson(r->get<std::string>()))
            problems.push_back(where + ": the selection effect \"" + r->get<std::string>() + "\" does not load");
    });
    EXPECT_TRUE(problems.empty()) << AllProblems();
    // With no tile found, problems would be empty and the check above would pass without having
    // tested anything.
    EXPECT_GT(tiles, 0) << "no tile template";
    EXPECT_GT(checked, 0);
}

TEST_F(BoardContentTest, EveryBoardsTileTemplateLoadsWithAFieldTile) {
    const int boards = ForEach("Field", [&](const json&, const contenttest::FoundObject& at, const json& field) {
        const std::string where = at.file + " " + at.path;
        // This leaves only the callback, so the walk goes on to the next board. A board without
        // the key counts as not pregenerated and is checked.
        if (field.value("pregenerated", false)) return;
        const std::string prototype = field.value("tilePrototype", std::string());
        auto tile = engine::Resources::LoadJson(prototype);
        // The two cases are kept apart so the message tells a wrong path from a template of the
        // wrong kind.
        if (!tile) problems.push_back(where + ": the tile template \"" + prototype + "\" does not load");
        else if (!Component(*tile, "FieldTile")) problems.push_back(where + ": \"" + prototype + "\" has no FieldTile");
        // A missing size reads as 0 and fails. A board of 1 row and 2 columns is the smallest that
        // passes.
        EXPECT_GT(field.value("rows", 0), 0) << where;
        EXPECT_GT(field.value("columns", 0), 1) << where;
    });
    EXPECT_TRUE(problems.empty()) << AllProblems();
    EXPECT_GT(boards, 0) << "no battle board";
}

}  // namespace
