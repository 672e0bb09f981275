// The program's command line.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

TEST(OptionsTest, ParsesEveryFlag) {
    kestrava::Options o;
    auto error = kestrava::ParseOptions({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "/tmp/k",
                                         "--size", "800x600", "--input", "in.txt", "--screenshot", "s.png",
                                         "--autoplay", "--scene", "popups", "--version"},
                                        o);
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
    EXPECT_TRUE(o.version);
}

TEST(OptionsTest, RejectsWrongValues) {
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
                                                           {"--bogus"}}) {
        kestrava::Options o;
        EXPECT_TRUE(kestrava::ParseOptions(args, o).has_value()) << args[0];
    }
}

}  // namespace
