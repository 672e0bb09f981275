// The promotion's tests: a loopback server that serves the promotion's documents and pictures by path, a
// configuration whose documents live on that server, and an engine with an in-memory preference store. The
// address rule allows plain http to the server's port only because the test sets it in code: the
// configuration asset has no way to.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/graphics/image.h"
#include "engine/platform/prefs.h"
#include "framework/prefs/vo_player_prefs.h"
#include "shell/promo/promo_configuration.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/engine/platform/platform_fixture.h"

namespace promotest {

using platformtest::LoopbackServer;

// A one-colour picture in PNG.
inline std::string Png(int width, int height) {
    auto bytes = engine::EncodePng(engine::Image(width, height, {200, 40, 40, 255}));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

using platformtest::RecordingOpener;

// The server and what it answers for each path (404 for the others).
class PromoServer {
public:
    PromoServer()
        : server_(std::make_unique<LoopbackServer>([this](const LoopbackServer::Request& request) {
              std::lock_guard lock(mutex_);
              auto it = replies_.find(PathOf(request.target));
              if (it == replies_.end()) return LoopbackServer::Reply{404, {}, "missing"};
              return it->second;
          })) {}

    // Documents at "/promo.json", "/banner.json" and "/ads.json".
    Kestrava::PromotionConfiguration Configuration() const {
        Kestrava::PromotionConfiguration configuration;
        configuration.crossPromoManifest = Url("/promo.json");
        configuration.bannerManifest = Url("/banner.json");
        configuration.adConfiguration = Url("/ads.json");
        configuration.addressRule.allowedHosts = {"promo.example.com"};
        configuration.addressRule.loopbackHttpPort = static_cast<std::uint16_t>(server_->port());
        configuration.limits.maxDocumentBytes = 4096;
        configuration.limits.maxPictureBytes = 64 * 1024;
        configuration.limits.documentSeconds = 1;
        configuration.limits.pictureSeconds = 1;
        return configuration;
    }

    bool ok() const { return server_->ok(); }
    std::string Url(const std::string& path) const { return server_->Url(path); }
    void Serve(const std::string& path, LoopbackServer::Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void Serve(const std::string& path, std::string body) {
        Serve(path, LoopbackServer::Reply{200, {}, std::move(body)});
    }
    std::vector<LoopbackServer::Request> requests() const { return server_->requests(); }
    std::size_t RequestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server_->requests())
            if (PathOf(r.target) == path) ++n;
        return n;
    }
    void Stop() { server_.reset(); }

private:
    static std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

    std::unique_ptr<LoopbackServer> server_;
    mutable std::mutex mutex_;
    std::map<std::string, LoopbackServer::Reply> replies_;
};

// Steps frames until the condition holds, for at most a few seconds of real time (the answers come over a
// real connection).
template <class Step, class Condition>
bool StepUntil(Step step, Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class PromoTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The preferences live in a file, as a launch of the game keeps them from one run to the next.
        engine::Prefs::Open(prefsFolder_ / "prefs.json");
        server_ = std::make_unique<PromoServer>();
        ASSERT_TRUE(server_->ok());
        Kestrava::PromotionConfiguration::Use(Configuration());
    }
    void TearDown() override {
        server_.reset();
        engine::Prefs::Install(nullptr);
        EngineTest::TearDown();
    }

    Kestrava::PromotionConfiguration Configuration() const { return server_->Configuration(); }
    // A new launch of the game: this run ends (writing the preferences), and the next reads them back.
    void Restart() {
        engine_.reset();
        engine::Prefs::Open(prefsFolder_ / "prefs.json");
        engine_ = std::make_unique<engine::Engine>();
        Kestrava::PromotionConfiguration::Use(Configuration());
    }
    // The test's configuration without one of its documents.
    void UseWithout(std::string Kestrava::PromotionConfiguration::*document) {
        Kestrava::PromotionConfiguration configuration = Configuration();
        (configuration.*document).clear();
        Kestrava::PromotionConfiguration::Use(configuration);
    }
    std::string Url(const std::string& path) const { return server_->Url(path); }
    void Serve(const std::string& path, LoopbackServer::Reply reply) { server_->Serve(path, std::move(reply)); }
    void Serve(const std::string& path, std::string body) { server_->Serve(path, std::move(body)); }
    std::size_t RequestsFor(const std::string& path) const { return server_->RequestsFor(path); }
    template <class Condition>
    bool FramesUntil(Condition condition) {
        return StepUntil([this] { Frames(1); }, condition);
    }

    VoTech::VoPlayerPrefs& Prefs() { return *VoTech::VoPlayerPrefs::current(); }

    std::unique_ptr<PromoServer> server_;
    platformtest::TempFolder prefsFolder_;
};

}  // namespace promotest
