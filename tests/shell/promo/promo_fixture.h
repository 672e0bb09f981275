// The promotion's tests: an engine with an in-memory preference store, a loopback server that serves the
// promotion's documents and pictures by path, and a configuration whose documents live on that server. The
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

namespace promotest {

using platformtest::LoopbackServer;

// A one-colour picture in PNG.
inline std::string Png(int width, int height) {
    auto bytes = engine::EncodePng(engine::Image(width, height, {200, 40, 40, 255}));
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class PromoTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(nullptr);
        server_ = std::make_unique<LoopbackServer>([this](const LoopbackServer::Request& request) {
            std::lock_guard lock(mutex_);
            const std::string path = request.target.substr(0, request.target.find('?'));
            auto it = replies_.find(path);
            if (it == replies_.end()) return LoopbackServer::Reply{404, {}, "missing"};
            return it->second;
        });
        ASSERT_TRUE(server_->ok());
        Kestrava::PromotionConfiguration::Use(Configuration());
    }
    void TearDown() override {
        server_.reset();
        engine::Prefs::Install(nullptr);
        EngineTest::TearDown();
    }

    // Documents at "/promo.json", "/banner.json" and "/ads.json"; links and pictures on the server too.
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

    std::string Url(const std::string& path) const { return server_->Url(path); }
    void Serve(const std::string& path, LoopbackServer::Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void Serve(const std::string& path, std::string body) { Serve(path, LoopbackServer::Reply{200, {}, std::move(body)}); }
    std::size_t RequestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server_->requests())
            if (r.target.substr(0, r.target.find('?')) == path) ++n;
        return n;
    }

    // Steps frames until the condition holds, for at most a few seconds of real time (the answers come
    // over a real connection).
    template <class Condition>
    bool FramesUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    VoTech::VoPlayerPrefs& Prefs() { return *VoTech::VoPlayerPrefs::current(); }

    std::unique_ptr<LoopbackServer> server_;

private:
    mutable std::mutex mutex_;
    std::map<std::string, LoopbackServer::Reply> replies_;
};

}  // namespace promotest
