// The kestrava program run as a player runs it: its flags, its exit statuses, its seed and its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "tests/app/program_runner.h"

namespace {

namespace fs = std::filesystem;
using apptest::ReadAll;
using apptest::RunProgram;

// Runs made through RunContent within one test share a data folder, so a later run finds the log
// of an earlier one. Tests that need a clean start remove the folder themselves or name another.
class ProgramTest : public apptest::ScratchTest {
protected:
    fs::path Path(const std::string& name) const { return scratch_ / name; }
    std::string Data() const { return Path("data").string(); }
    // A headless run of the test content.
    apptest::RunResult RunContent(std::vector<std::string> args, const char* program = KESTRAVA_PROGRAM) {
        // The fixed flags come first, so a test's own arguments follow them.
        std::vector<std::string> all{"--headless", "--assets", KESTRAVA_TEST_CONTENT, "--data-dir", Data()};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, scratch_, program);
    }
};

// A newline at the end adds no empty line: "a\nb\n" gives two lines and an empty text gives none.
// The check for exactly one line of error output relies on this.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The log without the time at the start of each line.
std::vector<std::string> LogWithoutTimes(const fs::path& file) {
    std::vector<std::string> lines;
    for (std::string& line : Lines(ReadAll(file))) {
        // Cuts at the first " [" and keeps the bracket, so "time [info] text" becomes "[info]
        // text". A line without that mark is kept whole, so it still counts in a comparison.
        auto bracket = line.find(" [");
        lines.push_back(bracket == std::string::npos ? line : line.substr(bracket + 1));
    }
    return lines;
}

// ASSERT needs a function that returns void, so a picture that does not decode is reported with
// EXPECT and a default image goes back to the caller.
engine::Image Decode(const fs::path& file) {
    std::string bytes = ReadAll(file);
    std::string error;
    auto image = engine::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                     engine::ImageLimits::Content(), &error);
    EXPECT_TRUE(image) << file << ": " << error;
    return image ? *image : engine::Image();
}

// Status 2 stands for a command line that is wrong in itself, and status 1 for a well-formed one
// that names something the run can't use, such as a missing scene or a file where a folder is
// needed.
TEST_F(ProgramTest, WrongFlagsFailWithOneLineAndTheirStatusBeforeAnythingRuns) {
    std::ofstream(Path("a-file")) << "not a folder";
    const std::string file = Path("a-file").string();
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // 4294967296 is one more than a 32-bit unsigned seed can hold, and ".png" is an extension
    // without a file name.
    const std::vector<Case> cases{
        {{"--bogus"}, 2},
        {{"--frames"}, 2},
        {{"--frames", "0"}, 2},
        {{"--frames", "-5"}, 2},
        {{"--frames", "many"}, 2},
        {{"--seed", "-1"}, 2},
        {{"--seed", "4294967296"}, 2},
        {{"--size", "800"}, 2},
        {{"--size", "32x32"}, 2},
        {{"--size", "20000x768"}, 2},
        {{"--screenshot", "shot.jpg"}, 2},
        {{"--screenshot", ".png"}, 2},
        {{"--scene"}, 2},
        {{"--data-dir", ""}, 2},
        {{"--data-dir", file}, 1},
        {{"--data-dir", file + "/inside"}, 1},
        {{"--assets", Path("no-content").string()}, 1},
        {{"--scene", "nowhere"}, 1},
        {{"--input", Path("missing-script.txt").string()}, 1},
        {{"--input", scratch_.string()}, 1},  // a folder
        {{"--screenshot", Path("no-folder/shot.png").string()}, 1},
    };
    for (const Case& c : cases) {
        // A single frame keeps the run short if a wrong case is accepted after all.
        std::vector<std::string> args{"--headless", "--frames", "1", "--assets", KESTRAVA_TEST_CONTENT};
        // A case's own --data-dir comes last and wins; the others write to a scratch folder.
        args.insert(args.end(), {"--data-dir", Data()});
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Without this, a log left by an earlier case would look like a run started by this one.
        fs::remove_all(Data());
        auto run = RunProgram(args, scratch_);
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        EXPECT_EQ(run.status, c.status) << shown << run.err;
        auto lines = Lines(run.err);
        // ASSERT, because the next check reads lines[0].
        ASSERT_EQ(lines.size(), 1u) << shown << run.err;
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(lines[0].rfind("kestrava: ", 0), 0u) << lines[0];
        EXPECT_FALSE(fs::exists(Path("data/kestrava.log"))) << shown << "started a run";
    }
}

TEST_F(ProgramTest, HelpDescribesEveryFlagAndVersionPrintsIt) {
    // Neither run is given content, a data folder or --headless: both flags must answer without
    // them.
    auto help = RunProgram({"--help"}, scratch_);
    EXPECT_EQ(help.status, 0);
    // The two spaces before the name require the flag's indented entry; a mention after a single
    // space in another flag's text is not enough.
    for (const char* flag : {"--headless", "--frames", "--seed", "--scene", "--size", "--data-dir", "--assets",
                             "--input", "--screenshot", "--autoplay", "--version", "--help"})
        EXPECT_NE(help.out.find(std::string("  ") + flag), std::string::npos) << flag;
    auto version = RunProgram({"--version"}, scratch_);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kestrava " KESTRAVA_VERSION "\n");
}

TEST_F(ProgramTest, SceneFlagStartsTheNamedSceneAndTheLogMarksTheRun) {
    // Without --scene the content's own first scene loads, which the second run must not load on
    // its way to "plain".
    auto first = RunContent({"--frames", "2"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("scene loaded: picture"), std::string::npos);
    auto named = RunContent({"--frames", "2", "--scene", "plain"});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.err.find("scene loaded: plain"), std::string::npos);
    EXPECT_EQ(named.err.find("scene loaded: picture"), std::string::npos);

    // Both runs are in the log, each from its start line, every line with a time.
    auto lines = Lines(ReadAll(Path("data/kestrava.log")));
    int starts = 0;
    for (const std::string& line : lines) {
        // The length is tested first, so a short line fails without being indexed past its end.
        // The positions fit a time of the form YYYY-MM-DD hh:mm:ss.mmm, with its dash at 4, space
        // at 10, colon at 13 and point at 19.
        EXPECT_TRUE(line.size() > 24 && line[4] == '-' && line[10] == ' ' && line[13] == ':' && line[19] == '.')
            << line;
        if (line.find("kestrava " KESTRAVA_VERSION " starts: scene ") != std::string::npos) ++starts;
    }
    // Two starts show that the second run added to the log; had it started the file anew, there
    // would be one.
    EXPECT_EQ(starts, 2);
}

TEST_F(ProgramTest, TheSameSeedGivesTheSamePicturesAndLogAndAnotherSeedDiffers) {
    // The examples' demo scene: particles, sprites and texts all draw.
    auto run = [&](const std::string& name, const std::string& seed) {
        // Each run has a data folder of its own, emptied first, so its log holds that run alone.
        fs::remove_all(Path(name));
        // Every run writes the same file name, so that the logs can match line for line.
        auto result = RunProgram({"--headless", "--frames", "50", "--seed", seed, "--scene", "demo", "--data-dir",
                                  Path(name).string(), "--screenshot", Path("shot.png").string()},
                                 scratch_, KESTRAVA_EXAMPLES_PROGRAM);
        EXPECT_EQ(result.status, 0) << result.err;
        std::string picture = ReadAll(Path("shot.png"));
        // The picture is removed once read, or a later run that wrote none would be credited with
        // this one and compare equal.
        fs::remove(Path("shot.png"));
        return picture;
    };
    std::string a = run("a", "17"), b = run("b", "17"), c = run("c", "18");
    // A missing file reads as an empty string, and two missing pictures would pass as the same.
    ASSERT_FALSE(a.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the bytes of two
    // PNG files.
    EXPECT_TRUE(a == b) << "two runs with seed 17 drew different pictures";
    EXPECT_FALSE(a == c) << "seeds 17 and 18 drew the same picture";
    EXPECT_EQ(LogWithoutTimes(Path("a/kestrava-examples.log")), LogWithoutTimes(Path("b/kestrava-examples.log")));
}

TEST_F(ProgramTest, HeadlessPictureOfTheTestSceneMatchesTheCommittedOne) {
    // The test scene's quads are the examples' components.
    auto run = RunContent(
        {"--frames", "30", "--seed", "11", "--size", "160x120", "--screenshot", Path("picture.png").string()},
        KESTRAVA_EXAMPLES_PROGRAM);
    ASSERT_EQ(run.status, 0) << run.err;
    engine::Image shot = Decode(Path("picture.png"));
    engine::Image expected = Decode(fs::path(KESTRAVA_TEST_CONTENT) / "expected" / "picture.png");
    // The sizes must agree before the loop, which reads both pictures at the same coordinates.
    ASSERT_EQ(shot.width, expected.width);
    ASSERT_EQ(shot.height, expected.height);
    // Counts the pixels that differ at all; there is no tolerance.
    int off = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) off += !(shot.At(x, y) == expected.At(x, y));
    EXPECT_EQ(off, 0) << off << " pixels differ from tests/app/content/expected/picture.png; the new picture is "
                      << Path("picture.png");

    // The full-screen backdrop shows its own top and bottom rows at the screen's edges, never the opposite edge.
    engine::Color32 top = shot.At(80, 0), bottom = shot.At(80, 119);
    // In a picture of 160x120, x 80 is in the middle and rows 0 and 119 are the first and last.
    // The colours are written out here, so a committed picture replaced by one with its edges
    // wrong still fails.
    EXPECT_EQ(top, (engine::Color32{250, 210, 80, 255}));
    EXPECT_EQ(bottom, (engine::Color32{10, 20, 60, 255}));
}

}  // namespace
