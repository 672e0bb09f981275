// The game as shipped opens no network connection: a run from its first scene through the start-up screens to
// the main menu, with a probe in the program that notes every connection to an internet address, notes none.
// The same run with a promotion configuration does connect (to a listener on 127.0.0.1), which shows that the
// probe sees what the game would open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/program_runner.h"
#include "tests/engine/platform/loopback_server.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the programs this test starts, and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class NetworkProgramTest : public apptest::ScratchTest {
protected:
    // A headless run from the first scene to the main menu; what it logged. The connections it opened are in
    // Connections(). With a script, the run plays it and ends when it quits (the frame count only guards).
    std::string RunToTheMenu(const fs::path& assets, const std::optional<fs::path>& script = std::nullopt) {
        const ScopedEnvironment preload("LD_PRELOAD", KESTRAVA_CONNECT_PROBE);
        const ScopedEnvironment log("KESTRAVA_CONNECT_LOG", (scratch_ / "connections.txt").string());
        const char* asan = std::getenv("ASAN_OPTIONS");
        const ScopedEnvironment order("ASAN_OPTIONS", std::string(asan ? asan : "") + ":verify_asan_link_order=0");
        std::vector<std::string> args{
            "--headless", "--assets", assets.string(), "--data-dir", (scratch_ / "data").string(), "--seed", "1"};
        if (script) args.insert(args.end(), {"--input", script->string(), "--frames", "100000"});
        else args.insert(args.end(), {"--frames", "700"});
        const apptest::RunResult run = apptest::RunProgram(args, scratch_);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out + run.err;
    }
    std::string Connections() const {
        const fs::path file = scratch_ / "connections.txt";
        return fs::exists(file) ? apptest::ReadAll(file) : std::string();
    }
};

TEST_F(NetworkProgramTest, WithoutAPromotionConfigurationTheGameOpensNoConnection) {
    ASSERT_FALSE(fs::exists(fs::path(KESTRAVA_ASSETS_DIR) / "Configuration" / "PromotionConfiguration.json"));
    const std::string log = RunToTheMenu(KESTRAVA_ASSETS_DIR);
    ASSERT_NE(log.find("scene loaded: b1_mainmenu"), std::string::npos) << log;
    EXPECT_EQ(Connections(), "");
}

TEST_F(NetworkProgramTest, AConfiguredManifestIsFetchedAndTheProbeSeesTheConnection) {
    // The game's https request to a plain listener fails, as a broken server's would; the menu goes on.
    platformtest::LoopbackServer listener([](const platformtest::LoopbackServer::Request&) {
        return platformtest::LoopbackServer::Reply{404, {}, ""};
    });
    ASSERT_TRUE(listener.ok());
    const fs::path assets = scratch_ / "assets";
    fs::copy(KESTRAVA_ASSETS_DIR, assets, fs::copy_options::recursive);
    const std::string address = "127.0.0.1:" + std::to_string(listener.port());
    std::ofstream(assets / "Configuration" / "PromotionConfiguration.json")
        << R"({"crossPromoManifest": "https://)" << address << R"(/promo.json", "allowedHosts": ["127.0.0.1"]})";

    // The request runs beside the frames, which come as fast as they can headless: the run waits in the menu
    // until the manifest's failure is logged, and ends then.
    const fs::path script = scratch_ / "wait_for_the_manifest.txt";
    std::ofstream(script) << "700 wait 60000 the cross-promotion manifest did not arrive\n710 quit\n";
    const std::string log = RunToTheMenu(assets, script);
    ASSERT_NE(log.find("scene loaded: b1_mainmenu"), std::string::npos) << log;
    EXPECT_NE(log.find("the cross-promotion manifest did not arrive"), std::string::npos) << log;
    EXPECT_NE(Connections().find(address), std::string::npos) << Connections();
}

}  // namespace
