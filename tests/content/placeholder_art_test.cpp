// The placeholder art is up to date: the generator, run into an empty folder, writes exactly the committed
// bytes, and two runs agree.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/sprites/art/placeholder_art.h"

namespace fs = std::filesystem;

namespace {

// The generator is used in two ways, writing to a folder and filling a list in memory. The first
// test takes the paths from the list and compares the written file with the committed one at each
// path, byte for byte; the second compares two lists made in one process. ReadAll opens files in
// binary mode so that no line ending is translated, and returns an empty vector for a file it
// cannot open.
std::vector<unsigned char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlaceholderArtTest, RegeneratingIntoAnEmptyFolderGivesTheCommittedFiles) {
    const fs::path folder = fs::temp_directory_path() / ("kestrava-placeholder-art-" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart, but ids are reused, so leftovers of an earlier run
    // are cleared first.
    fs::remove_all(folder);
    std::string error;
    ASSERT_TRUE(Kestrava::Tools::WritePlaceholderArt(folder.string(), &error)) << error;
    std::vector<Kestrava::Tools::GeneratedFile> files;
    ASSERT_TRUE(Kestrava::Tools::GeneratePlaceholderArt(files, &error)) << error;
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        const fs::path written = folder / f.path;
        const fs::path committed = fs::path(KESTRAVA_ASSETS_DIR) / f.path;
        ASSERT_TRUE(fs::exists(committed)) << f.path << " is generated but not committed";
        EXPECT_EQ(ReadAll(written), ReadAll(committed))
            << f.path << " differs from the committed file: run kestrava_placeholder_art and commit its output";
    }
    fs::remove_all(folder);
}

TEST(PlaceholderArtTest, TwoRunsGiveTheSameBytes) {
    std::vector<Kestrava::Tools::GeneratedFile> first, second;
    ASSERT_TRUE(Kestrava::Tools::GeneratePlaceholderArt(first));
    ASSERT_TRUE(Kestrava::Tools::GeneratePlaceholderArt(second));
    // Equal sizes keep second[i] in range below.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_EQ(first[i].bytes, second[i].bytes) << first[i].path;
    }
}

}  // namespace
