// Plays arena waves as the lobby would, for the wave tests, in a process of its own over a data folder:
//   arena_waves DATA play SEED WAVES   a new run from the seed: each wave's lobby (shop and enemies drawn, the
//                                      run stored and kept as the document "ArenaWave<n>"), everything bought,
//                                      the wave won; one line per wave
//   arena_waves DATA read WAVES        each kept wave's run read back as the stored run and its lobby opened
//                                      again; the same lines
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "arena_play.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/prefs.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save_manager.h"

namespace {

using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::SaveManager;

std::string KeptName(int wave) { return "ArenaWave" + std::to_string(wave); }

int Play(SaveManager& saves, std::uint32_t seed, int waves) {
    engine::Random::Seed(seed);
    const arenaplay::Lobby lobby = arenaplay::CatalogueLobby();
    ArenaSession* run = ArenaSession::StartNew();
    for (int wave = 0; wave < waves; ++wave) {
        const arenaplay::Visit visit = arenaplay::ConfigureWave(*run, lobby, engine::Random::source());
        if (!run->Store()) return 1;
        if (!saves.Save(KeptName(wave), saves.Read(ArenaSession::SaveName))) return 1;
        std::printf("%s\n", visit.line.c_str());
        arenaplay::BuyEverything(*run, visit, lobby);
        if (arenaplay::WinWave(*run)) break;
    }
    return 0;
}

int Read(SaveManager& saves, int waves) {
    const arenaplay::Lobby lobby = arenaplay::CatalogueLobby();
    // Another seed than the one played: nothing may be drawn again.
    engine::Random::Seed(0xdecafu);
    for (int wave = 0; wave < waves; ++wave) {
        if (!saves.Save(ArenaSession::SaveName, saves.Read(KeptName(wave)))) return 1;
        ArenaSession* run = ArenaSession::Continue();
        if (!run) return 1;
        const arenaplay::Visit visit = arenaplay::ConfigureWave(*run, lobby, engine::Random::source());
        if (visit.army != Kestrava::Arena::ArmyOutcome::Restored) return 1;
        std::printf("%s\n", visit.line.c_str());
        ArenaSession::Stop(false);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[2] : "";
    if (argc < 4 || (mode == "play" && argc < 5) || (mode != "play" && mode != "read")) {
        std::fprintf(stderr, "usage: arena_waves DATA play SEED WAVES | arena_waves DATA read WAVES\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    std::filesystem::create_directories(data);
    engine::Log::SetConsole(false);
    engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
    engine::Prefs::Open(data / engine::kPreferencesFileName);
    int status = 0;
    {
        engine::Engine eng;
        SaveManager* saves = SaveManager::current();
        saves->UseStorage(std::make_unique<VoTech::DefaultStorage>(data.string()));
        status = mode == "play"
                     ? Play(*saves, static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)), std::atoi(argv[4]))
                     : Read(*saves, std::atoi(argv[3]));
        ArenaSession::Stop(false);
    }
    return status;
}
