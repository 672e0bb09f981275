// kestrava_hero_spells: writes the spells the hero of a save slot knows, for trying the hero's spells in a
// battle before the campaign teaches them (for example in the summons mission).
//
//   kestrava_hero_spells --data-dir DIR [--slot N] [--assets DIR] [SPELL ...]
//
// The slot's save (DIR/<N>-Save.dat, written by the game when a new game starts in the slot) keeps every
// other value; its hero gets the named spells in her five spell slots, in order, and no spell in the others
// (no name empties them all). Each name must be a spell of the first book ("FireArrow", "FireRain",
// "Inspiration", "StoneSkin", "Haste", "Curse", "Blessing"). Exit status 0 when the save was written, 1 when
// it could not be read or written, 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"
#include "framework/storage/default_storage.h"
#include "model/books/products_manager.h"
#include "model/catalogue/spell_template.h"
#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"

namespace {

int Usage(const std::string& problem) {
    std::fprintf(
        stderr,
        "kestrava_hero_spells: %s\nusage: kestrava_hero_spells --data-dir DIR [--slot N] [--assets DIR] [SPELL ...]\n",
        problem.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir, assets = KESTRAVA_ASSETS_DIR;
    int slot = 0;
    std::vector<std::string> spells;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data-dir" && hasValue) dataDir = argv[++i];
        else if (arg == "--assets" && hasValue) assets = argv[++i];
        else if (arg == "--slot" && hasValue) {
            const std::string value = argv[++i];
            if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos)
                return Usage("--slot takes a slot number, not \"" + value + "\"");
            slot = std::atoi(value.c_str());
        } else if (arg.starts_with("--")) return Usage("unknown or incomplete option " + std::string(arg));
        else spells.emplace_back(arg);
    }
    if (dataDir.empty()) return Usage("--data-dir is missing");
    if (spells.size() > static_cast<std::size_t>(Kestrava::Tome1::GameData::Player::SpellCount))
        return Usage("the hero has " + std::to_string(Kestrava::Tome1::GameData::Player::SpellCount) + " spell slots");

    engine::Resources::SetRoot(assets);
    Kestrava::GameData::ProductsManager::Initialize();
    engine::OrderedJson names = engine::OrderedJson::array();
    std::set<std::string> seen;
    for (const std::string& name : spells) {
        const Kestrava::GameData::SpellTemplate* spell = Kestrava::GameData::SpellTemplate::Find(name);
        if (!spell) return Usage("no spell \"" + name + "\" in the first book");
        if (!seen.insert(spell->className).second) return Usage("\"" + name + "\" is named twice");
        names.push_back(spell->className);
    }
    while (names.size() < static_cast<std::size_t>(Kestrava::Tome1::GameData::Player::SpellCount))
        names.push_back(nullptr);

    VoTech::DefaultStorage storage(dataDir);
    const std::string document = std::to_string(slot) + "-" + std::string(Kestrava::GameData::Save::BaseId);
    std::optional<VoTech::SaveData> record = storage.Read(document);
    if (!record || !record->is_object() || !(*record)["player"].is_object()) {
        std::fprintf(stderr, "kestrava_hero_spells: %s holds no hero (start a new game in slot %d first)\n",
                     storage.PathOf(document).c_str(), slot);
        return 1;
    }
    (*record)["player"]["spells"] = names;
    if (!storage.Write(document, record)) {
        std::fprintf(stderr, "kestrava_hero_spells: cannot write %s\n", storage.PathOf(document).c_str());
        return 1;
    }
    std::printf("%s: the hero knows %zu spell(s)\n", storage.PathOf(document).c_str(), spells.size());
    return 0;
}
