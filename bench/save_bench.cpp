// Save write and read time: a campaign-sized document through the encrypted storage, with the atomic
// replace (temporary file, flush to disk, rename) that every write pays for.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "framework/storage/default_storage.h"

namespace {

// About the size of a late campaign save: a hero with an army and items, and a world map of many nodes.
VoTech::SaveData CampaignDocument() {
    VoTech::SaveData doc = VoTech::SaveData::object();
    auto& player = doc["player"];
    player["gold"] = 12345;
    for (int i = 0; i < 7; ++i)
        player["army"].push_back({{"creature", "Creature" + std::to_string(i)}, {"count", 40 + i}});
    for (int i = 0; i < 40; ++i) player["items"].push_back("Item" + std::to_string(i));
    auto& nodes = doc["worldMap"]["nodes"];
    for (int i = 0; i < 300; ++i)
        nodes["node" + std::to_string(i)] = {{"enabled", i % 3 != 0}, {"events", {{"battle", {{"state", i % 4}}}}}};
    return doc;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrava-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_SaveWrite(benchmark::State& state) {
    engine::Log::SetConsole(false);
    TempDir dir;
    VoTech::DefaultStorage storage(dir.path().string());
    const VoTech::SaveData doc = CampaignDocument();
    for (auto _ : state)
        if (!storage.Write("0-Save", doc)) state.SkipWithError("the save was not written");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(dir.path() / "0-Save.dat"));
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond);

void BM_SaveRead(benchmark::State& state) {
    engine::Log::SetConsole(false);
    TempDir dir;
    VoTech::DefaultStorage storage(dir.path().string());
    storage.Write("0-Save", CampaignDocument());
    for (auto _ : state) benchmark::DoNotOptimize(storage.Read("0-Save"));
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
