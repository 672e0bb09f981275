// The log file and the seeds of the separate random streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace {

namespace fs = std::filesystem;

// Tests the log file and the seeding of random streams, both of which act on state shared by the
// whole process. The log test reads the files back through this helper, in binary so that line
// ends and sizes stay as written, while it fills a small log, lets it roll over and opens it
// again. The stream tests note the run's seed first and put it back last, so that the draws of
// other tests do not depend on them.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogFileTest, LinesCarryTheirTimeAndAFullFileIsKeptOnceAsTheOlderLog) {
    const fs::path folder = fs::temp_directory_path() / "kestrava-log-file-test";
    // Removes what an interrupted earlier run may have left; otherwise the log would be appended
    // to old text and the checks on its first line would fail.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "kestrava.log";
    engine::Log::SetConsole(false);
    ASSERT_TRUE(engine::Log::OpenFile(file.string(), 400));
    engine::Log::Info("first line");
    // Read while the log is still open, so a line must have reached the file by the time Info
    // returns.
    std::string text = ReadAll(file);
    // "2026-12-27 01:02:03.456 [info] first line"
    ASSERT_GE(text.size(), 24u);
    // The time stamp takes 23 characters: 10 for the date, a space and 12 for the time with
    // milliseconds. The level therefore begins at index 23, and the size check above keeps substr
    // and the indexing below in range.
    EXPECT_EQ(text.substr(23), " [info] first line\n");
    EXPECT_TRUE(text[4] == '-' && text[10] == ' ' && text[13] == ':' && text[19] == '.') << text;

    // With its stamp a line has at least 43 characters, so 40 lines come to more than 1,700 bytes,
    // over four times the limit. The file rolls over several times, and "first line" must have
    // dropped out of the older log as well.
    for (int i = 0; i < 40; ++i) engine::Log::Warning("line " + std::to_string(i) + " of a long run");
    engine::Log::CloseFile();
    engine::Log::SetConsole(true);
    ASSERT_TRUE(fs::exists(folder / "kestrava.log.1"));
    EXPECT_FALSE(fs::exists(folder / "kestrava.log.2"));
    // The extra 80 bytes leave room for one line that crosses the limit.
    EXPECT_LE(fs::file_size(file), 400u + 80u);
    EXPECT_LE(fs::file_size(folder / "kestrava.log.1"), 400u + 80u);
    EXPECT_NE(ReadAll(file).find("line 39 of a long run"), std::string::npos);
    EXPECT_EQ(ReadAll(folder / "kestrava.log.1").find("first line"), std::string::npos) << "kept more than once";

    // A new run appends to a file below the limit, and keeps a full one as the older log.
    const auto before = fs::file_size(file);
    engine::Log::SetConsole(false);
    ASSERT_TRUE(engine::Log::OpenFile(file.string(), 400));
    engine::Log::Info("next run");
    engine::Log::CloseFile();
    engine::Log::SetConsole(true);
    EXPECT_TRUE(fs::file_size(file) > before ||
                ReadAll(folder / "kestrava.log.1").find("line 39") != std::string::npos);
    EXPECT_NE(ReadAll(file).find("next run"), std::string::npos);
    fs::remove_all(folder);
}

TEST(RandomStreamTest, EveryStreamTakesItsOwnSeedFromTheRunSeed) {
    const std::uint32_t kept = engine::Random::runSeed();
    engine::Random::Seed(17);
    const std::uint32_t particles = engine::Random::StreamSeed("particles", 7);
    EXPECT_EQ(engine::Random::StreamSeed("particles", 7), particles);
    std::set<std::uint32_t> seeds{particles, engine::Random::StreamSeed("particles", 8),
                                  engine::Random::StreamSeed("effects", 7), engine::Random::StreamSeed("particles", 0)};
    // A set drops duplicates, so four entries mean that no two of the combinations share a seed.
    EXPECT_EQ(seeds.size(), 4u) << "names and indices must give different seeds";
    engine::Random::Seed(18);
    EXPECT_NE(engine::Random::StreamSeed("particles", 7), particles);
    engine::Random::Seed(17);
    EXPECT_EQ(engine::Random::StreamSeed("particles", 7), particles);
    // Zero must not come out as a seed for any of these thousand indices.
    for (std::uint64_t i = 0; i < 1000; ++i) EXPECT_NE(engine::Random::StreamSeed("s", i), 0u);
    engine::Random::Seed(kept);
}

TEST(RandomStreamTest, ANamedStreamLeavesTheGlobalDrawsAloneAndStartsAgainWithEachSeeding) {
    const std::uint32_t kept = engine::Random::runSeed();
    // Made before any of the seedings below, so this same object has to notice each new seed and
    // start over.
    engine::RandomStream stream("idle");

    engine::Random::Seed(17);
    // Draws the reference value. After seeding again and taking five values from the stream, the
    // global source must still give this one first.
    const std::uint32_t firstGlobal = engine::Random::source().NextU32();
    engine::Random::Seed(17);
    std::vector<std::uint32_t> drawn;
    for (int i = 0; i < 5; ++i) drawn.push_back(stream.NextU32());
    EXPECT_EQ(engine::Random::source().NextU32(), firstGlobal) << "the stream must not draw from the global source";

    engine::Random::Seed(17);  // the same seed again: the same values from the start
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stream.NextU32(), drawn[static_cast<std::size_t>(i)]) << i;

    engine::Random::Seed(18);
    std::vector<std::uint32_t> other;
    for (int i = 0; i < 5; ++i) other.push_back(stream.NextU32());
    // Another run seed must change the named stream too, not only the global source.
    EXPECT_NE(other, drawn);

    engine::Random::Seed(17);
    engine::RandomStream sibling("idle", 1);
    EXPECT_NE(sibling.NextU32(), drawn[0]) << "another index is another stream";
    const float value = stream.Value();
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 1.0f);
    engine::Random::Seed(kept);
}

}  // namespace
