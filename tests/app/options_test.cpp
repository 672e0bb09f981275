// The program's command line.
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/startup.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The flags go through one call in one list, so the parser must take each value with its own flag
// and set the switches, which have no value, without eating the flag that follows. An empty return
// means success; the results are read from the out parameter.
TEST(OptionsTest, ParsesEveryFlag) {
    Kestrava::App::Options o;
    auto error = Kestrava::App::ParseOptions(
        {"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/k", "--size", "800x600", "--input",
         "in.txt", "--screenshot", "s.png", "--autoplay", "--scene", "popups", "--language", "ru", "--version"},
        o);
    // The text after << is evaluated only when the assertion fails, so *error never reads an empty
    // optional.
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/k");
    EXPECT_EQ(o.size, (engine::ScreenSize{800, 600}));
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.scene, "popups");
    EXPECT_EQ(o.language, "ru");
    EXPECT_TRUE(o.version);
}

TEST(OptionsTest, RejectsWrongValues) {
    // Each inner list is a whole command line. 63x600 and 800x16385 are well formed and fail on
    // their range alone, while 800x600x2 fails on what follows a good size. The seed 99999999999
    // is above 4294967295, the largest 32-bit unsigned value.
    for (auto args : std::vector<std::vector<std::string>>{{"--frames"},
                                                           {"--frames", "-3"},
                                                           {"--frames", "0"},
                                                           {"--screenshot", "s.bmp"},
                                                           {"--size", "63x600"},
                                                           {"--size", "800x16385"},
                                                           {"--frames", "ten"},
                                                           {"--seed", "99999999999"},
                                                           {"--size", "800"},
                                                           {"--size", "0x600"},
                                                           {"--size", "800x600x2"},
                                                           {"--scene"},
                                                           {"--data-dir"},
                                                           {"--scene"},
                                                           {"--language"},
                                                           {"--language", ""},
                                                           {"--bogus"}}) {
        // Fresh options for each case, so that nothing a refused line may have set reaches the
        // next one.
        Kestrava::App::Options o;
        EXPECT_TRUE(Kestrava::App::ParseOptions(args, o).has_value()) << args[0];
    }
}

// Content comes from --assets, else KESTRAVA_ASSETS, else the installed copy beside the program, else the
// source tree.
TEST(StartupTest, ContentIsFoundInItsOrder) {
    namespace fs = std::filesystem;
    // The folder is laid out as an installation: the program in bin, its content in share. No
    // program file is created; only its path matters. From bin, "../share/kestrava/assets" leads
    // to share/kestrava/assets under the prefix, and the result is expected without the "bin/.."
    // part.
    const fs::path prefix = fs::temp_directory_path() / "kestrava-find-assets-test";
    fs::remove_all(prefix);
    const fs::path program = prefix / "bin" / "kestrava";
    const std::string installed = "../share/kestrava/assets";
    const char* kept = std::getenv("KESTRAVA_ASSETS");
    // The value is copied because changing the environment may invalidate the pointer from getenv.
    // After this, the pointer only tells whether the variable was set.
    const std::string keptValue = kept ? kept : "";
    // A value set in the shell that runs the tests would win over the installed copy and the
    // source tree.
    unsetenv("KESTRAVA_ASSETS");
    Kestrava::App::Options none, flag;
    flag.assetsDir = "/from/the/flag";

    // Not installed: the source tree.
    EXPECT_EQ(Kestrava::App::FindAssets(none, program, installed, "/source/assets"), "/source/assets");
    fs::create_directories(prefix / "share" / "kestrava" / "assets" / "scenes");
    EXPECT_EQ(Kestrava::App::FindAssets(none, program, installed, "/source/assets"), "/source/assets")
        << "a folder without a build list is no content";
    // The temporary stream closes at the end of this statement, so the list is on disk before the
    // next lookup.
    std::ofstream(prefix / "share" / "kestrava" / "assets" / "scenes" / "build.json") << R"({"scenes": ["demo"]})";
    EXPECT_EQ(Kestrava::App::FindAssets(none, program, installed, "/source/assets"),
              (prefix / "share" / "kestrava" / "assets").string());
    // From here on, the lower-ranked sources stay in place, so each answer shows one source
    // winning over those below it.
    setenv("KESTRAVA_ASSETS", "/from/the/setting", 1);
    EXPECT_EQ(Kestrava::App::FindAssets(none, program, installed, "/source/assets"), "/from/the/setting");
    EXPECT_EQ(Kestrava::App::FindAssets(flag, program, installed, "/source/assets"), "/from/the/flag");

    // A variable that was set but empty goes back to empty, and one that was not set is removed
    // again.
    if (kept) setenv("KESTRAVA_ASSETS", keptValue.c_str(), 1);
    else unsetenv("KESTRAVA_ASSETS");
    fs::remove_all(prefix);
}

// --language names a locale the content's localization settings offer; any other stops the run before it
// starts and names the ones there are.
TEST(StartupTest, ALanguageMustBeOneTheContentOffers) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "kestrava-language-test";
    // A failed ASSERT leaves the test before its last line and keeps the folder. A settings file
    // left that way would break the first check, which needs content without one.
    fs::remove_all(root);
    fs::create_directories(root / "content" / "scenes");
    fs::create_directories(root / "content" / "Configuration");
    std::ofstream(root / "content" / "scenes" / "build.json") << R"({"scenes": ["demo"]})";
    Kestrava::App::Options options;
    options.dataDir = (root / "data").string();
    Kestrava::App::Startup startup;
    // The same code is refused now and accepted below, so the missing settings are the reason for
    // the refusal and not the code.
    options.language = "ru";
    auto error = Kestrava::App::PrepareRun(options, (root / "content").string(), startup);
    ASSERT_TRUE(error.has_value()) << "no localization settings, no languages";
    EXPECT_NE(error->find("offers no languages"), std::string::npos) << *error;
    // The file appears between two calls on the same content folder, so the settings must be read
    // anew by each PrepareRun.
    std::ofstream(root / "content" / "Configuration" / "VoLocalizationConfiguration.json")
        << R"({"locales": [{"language": "English", "code": "en"}, {"language": "Russian", "code": "ru"}]})";
    for (const char* code : {"en", "ru"}) {
        options.language = code;
        error = Kestrava::App::PrepareRun(options, (root / "content").string(), startup);
        EXPECT_FALSE(error.has_value()) << code << ": " << error.value_or("");
    }
    options.language = "de";
    error = Kestrava::App::PrepareRun(options, (root / "content").string(), startup);
    ASSERT_TRUE(error.has_value());
    // The whole message is compared: it lists the codes of the locales, not their language names,
    // with a comma and a space between them.
    EXPECT_EQ(*error, "--language de: the content offers en, ru");
    fs::remove_all(root);
}

}  // namespace
