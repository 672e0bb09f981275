// The files folder: where it is, atomic replacement, leftover temporaries, checked names, the other
// operations.
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <map>

#include "engine/core/resources.h"
#include "engine/platform/json.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using platformtest::FilesIn;
using platformtest::LogCapture;
using platformtest::TempFolder;

// Exercises the files folder on a real disk, inside a temporary folder made for each test. The
// fixture points the process-wide folder at it and puts the old one back afterwards. Tests plant
// files with this raw helper, which goes around the code under test, then act through the engine
// and compare the complete folder listing, so that a stray temporary or copy shows up as well.
// Limits and settings that reach beyond one test are restored before the checks that could end it
// early.
void WriteRaw(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
}

// Stands in for getenv: null for a variable that is not set, and an empty string for one that is
// set to nothing. The returned pointers lead into the map held by the function object, so they are
// good only as long as that object is.
engine::EnvironmentLookup Env(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}

TEST(AppFoldersTest, FollowTheXdgRulesUnlessADataFolderIsGiven) {
    // A folder given outright is used as it is for both purposes, with no application name added,
    // even though HOME is set.
    auto both = engine::ResolveAppFolders("/tmp/run", Env({{"HOME", "/home/p"}}));
    EXPECT_EQ(both.files, fs::path("/tmp/run"));
    EXPECT_EQ(both.config, fs::path("/tmp/run"));

    auto xdg =
        engine::ResolveAppFolders("", Env({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}}));
    EXPECT_EQ(xdg.files, fs::path("/d/kestrava"));
    EXPECT_EQ(xdg.config, fs::path("/c/kestrava"));

    // Without the XDG variables, the standard's default places under HOME are used.
    auto home = engine::ResolveAppFolders("", Env({{"HOME", "/home/p"}}));
    EXPECT_EQ(home.files, fs::path("/home/p/.local/share/kestrava"));
    EXPECT_EQ(home.config, fs::path("/home/p/.config/kestrava"));

    // Relative XDG values do not count.
    auto relative =
        engine::ResolveAppFolders("", Env({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}}));
    // Both ways of not counting end at the HOME defaults: "rel" is a relative path and
    // XDG_CONFIG_HOME is set but empty.
    EXPECT_EQ(relative.files, fs::path("/home/p/.local/share/kestrava"));
    EXPECT_EQ(relative.config, fs::path("/home/p/.config/kestrava"));
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before anything can fail: TearDown runs even when the assertion below stops SetUp,
        // and it needs this value.
        previous_ = engine::Files::folder();
        root_ = tmp_ / "files";
        ASSERT_TRUE(engine::Files::SetFolder(root_));
    }
    // Runs before the members are destroyed, so the engine has left the temporary folder by the
    // time that goes away.
    void TearDown() override { engine::Files::SetFolder(previous_); }

    TempFolder tmp_;
    fs::path root_;
    LogCapture log_;

private:
    fs::path previous_;
};

TEST_F(FilesTest, TheFolderIsCreatedAndItsTextEndsInASlash) {
    EXPECT_TRUE(fs::is_directory(root_));
    EXPECT_EQ(engine::Files::folderText(), root_.string() + "/");
}

TEST_F(FilesTest, WriteReplacesAtomicallyAndLeavesNoTemporary) {
    ASSERT_TRUE(engine::Files::Write("0-Save.dat", std::string("first")));
    ASSERT_TRUE(engine::Files::Write("0-Save.dat", std::string("second, longer")));
    EXPECT_EQ(engine::Files::ReadText("0-Save.dat"), "second, longer");
    // The listing names everything in the folder, so a temporary left by either write would fail
    // here.
    EXPECT_EQ(FilesIn(root_), std::vector<std::string>{"0-Save.dat"});
    // Into a subfolder that does not exist yet.
    ASSERT_TRUE(engine::Files::Write("telemetry/config.json", std::string("{}")));
    EXPECT_TRUE(engine::Files::Exists("telemetry/config.json"));
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldContent) {
    ASSERT_TRUE(engine::Files::Write("doc.dat", std::string("kept")));
    // A file size limit makes the write of the temporary file fail, as a full disk would (root included).
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write past the
    // limit returns an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The text has 30 bytes against a limit of 8. The result is only stored here, because the
    // limit holds for the whole process and the checks should run after it is lifted.
    bool wrote = engine::Files::Write("doc.dat", std::string("a longer text than eight bytes"));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(wrote);
    EXPECT_EQ(engine::Files::ReadText("doc.dat"), "kept");
    EXPECT_TRUE(log_.Has("cannot write"));
    EXPECT_EQ(FilesIn(root_), std::vector<std::string>{"doc.dat"});  // the temporary is gone too

    // Writing over a folder fails without touching it.
    fs::create_directories(root_ / "folder");
    // A file cannot be renamed over a folder, so the write must fail, and the listing below shows
    // that it cleans up its temporary.
    EXPECT_FALSE(engine::WriteFileAtomically(root_ / "folder", std::string_view("x")));
    EXPECT_TRUE(fs::is_directory(root_ / "folder"));
    EXPECT_EQ(FilesIn(root_), (std::vector<std::string>{"doc.dat", "folder"}));
}

TEST_F(FilesTest, OnlyOurOwnLeftoverTemporariesInTheFolderItselfAreRemovedAtStart) {
    fs::create_directories(root_ / "telemetry");
    fs::create_directories(root_ / "photos");
    // The form that counts as ours is the target name, then two numbers joined by a hyphen, then
    // the suffix. The two drafts further down lack the numbers or have a letter in place of the
    // first.
    WriteRaw(root_ / "0-Save.dat.123-0.kestrava-tmp", "half");
    WriteRaw(root_ / "telemetry" / "config.json.9-4.kestrava-tmp", "half, in a subfolder");
    WriteRaw(root_ / "photos" / "holiday.7-1.kestrava-tmp", "the user's, in a subfolder");
    WriteRaw(root_ / "0-Save.dat", "whole");
    WriteRaw(root_ / "notes.tmp", "not ours");
    WriteRaw(root_ / "draft.kestrava-tmp", "named like ours, not made by us");
    WriteRaw(root_ / "draft.x-1.kestrava-tmp", "named like ours, not made by us");
    // SetUp has already set this folder while it was empty. Setting it again is what meets the
    // planted files and cleans up.
    ASSERT_TRUE(engine::Files::SetFolder(root_));
    EXPECT_EQ(FilesIn(root_), (std::vector<std::string>{"0-Save.dat", "draft.kestrava-tmp", "draft.x-1.kestrava-tmp",
                                                        "notes.tmp", "photos", "telemetry"}));
    // Both subfolders hold a file with a fully matching name, and both files must survive: the
    // cleaning does not go down a level.
    EXPECT_EQ(FilesIn(root_ / "telemetry").size(), 1u);
    EXPECT_EQ(FilesIn(root_ / "photos").size(), 1u);
}

TEST_F(FilesTest, AFolderWhereAFileShouldBeReadsAsMissingAndNeverThrows) {
    fs::create_directories(root_ / "prefs.json" / "inside");
    fs::create_directories(root_ / "Save.dat");
    EXPECT_FALSE(engine::ReadFileBytes(root_ / "Save.dat"));
    EXPECT_FALSE(engine::ReadFileString(root_ / "Save.dat"));
    EXPECT_FALSE(engine::Files::ReadText("Save.dat"));
    EXPECT_TRUE(log_.Has("is not a file"));
    // Something that cannot be read as a file gives an empty object, so the caller can go on with
    // defaults.
    const engine::OrderedJson doc = engine::LoadJsonObjectFile(root_ / "prefs.json", "preferences file");
    EXPECT_TRUE(doc.is_object() && doc.empty());
    // The folder is left where it is: nothing is kept aside.
    EXPECT_TRUE(fs::is_directory(root_ / "prefs.json" / "inside"));
    // The names compare byte by byte, so the capital S sorts before the small p.
    EXPECT_EQ(FilesIn(root_), (std::vector<std::string>{"Save.dat", "prefs.json"}));
}

TEST_F(FilesTest, NamesThatLeaveTheFolderAreRefused) {
    // Besides names that climb out or start at the root, untidy ones are refused too: a leading
    // dot, an empty name, a doubled slash and a closing slash. Resolve, Write and ReadBytes must
    // agree on each of them.
    for (const char* name : {"../escape.dat", "/etc/passwd", "a/../../b", "./x", "", "a//b", "dir/"}) {
        EXPECT_FALSE(engine::Files::Resolve(name)) << name;
        EXPECT_FALSE(engine::Files::Write(name, std::string("x"))) << name;
        EXPECT_FALSE(engine::Files::ReadBytes(name)) << name;
    }
    EXPECT_FALSE(fs::exists(tmp_ / "escape.dat"));
    EXPECT_TRUE(engine::Files::Resolve("telemetry/3.log"));
}

TEST_F(FilesTest, AppendDeleteExistsAndList) {
    // The first append creates both the subfolder and the file, and the second adds to what is
    // there.
    EXPECT_TRUE(engine::Files::Append("telemetry/1.log", "a\n"));
    EXPECT_TRUE(engine::Files::Append("telemetry/1.log", "b\n"));
    EXPECT_EQ(engine::Files::ReadText("telemetry/1.log"), "a\nb\n");
    EXPECT_TRUE(engine::Files::Write("telemetry/7.log", std::string("c\n")));
    // List gives bare file names, without the folder that was asked for.
    EXPECT_EQ(engine::Files::List("telemetry"), (std::vector<std::string>{"1.log", "7.log"}));
    EXPECT_TRUE(engine::Files::Delete("telemetry/1.log"));
    EXPECT_FALSE(engine::Files::Exists("telemetry/1.log"));
    EXPECT_TRUE(engine::Files::Delete("telemetry/1.log"));  // nothing there counts as deleted
    EXPECT_EQ(engine::Files::List("telemetry"), std::vector<std::string>{"7.log"});
    // A folder that does not exist lists as empty rather than as an error.
    EXPECT_TRUE(engine::Files::List("missing").empty());
    EXPECT_FALSE(engine::Files::ReadBytes("missing.dat"));
}

TEST_F(FilesTest, ReadTextDropsAByteOrderMarkAndReadBytesKeepsIt) {
    WriteRaw(root_ / "bom.json", "\xEF\xBB\xBF{}");
    EXPECT_EQ(engine::Files::ReadText("bom.json"), "{}");
    // Three bytes of mark and two of text make five, while ReadText above returns only the two.
    EXPECT_EQ(engine::Files::ReadBytes("bom.json")->size(), 5u);
}

TEST_F(FilesTest, MoveAsideNeverOverwritesAnEarlierCopy) {
    // With hard links, and on a file system that has none (the file is renamed aside).
    for (auto means : {engine::KeepAsideMeans::Any, engine::KeepAsideMeans::RenameOnly}) {
        engine::SetKeepAsideMeansForTests(means);
        WriteRaw(root_ / "prefs.json", "one");
        auto first = engine::MoveAside(root_ / "prefs.json");
        // The same name is used again straight away, so the two copies need different names even
        // when made in quick succession.
        WriteRaw(root_ / "prefs.json", "two");
        auto second = engine::MoveAside(root_ / "prefs.json");
        // Reset before the assertion, which leaves the test at once when it fails and would
        // otherwise pass the setting on to later tests.
        engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Any);
        ASSERT_TRUE(first && second);
        EXPECT_NE(*first, *second);
        EXPECT_FALSE(fs::exists(root_ / "prefs.json"));
        EXPECT_EQ(engine::ReadFileString(*first), "one");
        EXPECT_EQ(engine::ReadFileString(*second), "two");
        EXPECT_TRUE(first->filename().string().starts_with("prefs.json.corrupt-"));
        // The copies are removed so that the second round starts from the same empty folder as the
        // first.
        fs::remove(*first);
        fs::remove(*second);
    }
}

TEST_F(FilesTest, AFileThatCannotBeKeptAsideStaysAndSaysSo) {
    WriteRaw(root_ / "prefs.json", "damaged");
    // With no means left to keep a copy, MoveAside must give up and log it, and the only copy of
    // the content has to stay under its own name.
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Nothing);
    auto kept = engine::MoveAside(root_ / "prefs.json");
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Any);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(log_.Has("cannot keep the unreadable file"));
    EXPECT_EQ(engine::ReadFileString(root_ / "prefs.json"), "damaged");
    EXPECT_EQ(FilesIn(root_), std::vector<std::string>{"prefs.json"});
}

TEST_F(FilesTest, TheDataFolderIsTheAssetsFolder) {
    // The resource root is shared by the whole process, like the files folder, but the fixture
    // does not look after it, so this test restores it itself.
    const std::string previous = engine::Resources::root();
    fs::create_directories(tmp_ / "assets" / "Splash");
    WriteRaw(tmp_ / "assets" / "Splash" / "config.json", "{\"delay\":1}");
    engine::Resources::SetRoot((tmp_ / "assets").string());
    EXPECT_TRUE(engine::Files::DataExists("Splash/config.json"));
    EXPECT_EQ(engine::Files::ReadDataText("Splash/config.json"), "{\"delay\":1}");
    EXPECT_EQ(engine::Files::ListData("Splash"), std::vector<std::string>{"config.json"});
    // From the assets folder this path would lead into the files folder next to it. Data names may
    // not climb out either.
    EXPECT_FALSE(engine::Files::ReadDataText("../files/x"));
    engine::Resources::SetRoot(previous);
}

}  // namespace
