// A fresh engine for each rendering-framework test, a chosen screen size, the log kept, and a texture loader
// whose loads finish when the test says.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/texture.h"
#include "render/render.h"
#include "render/textures/texture_loader.h"
#include "render/textures/texture_manager.h"
#include "tests/engine/core/engine_fixture.h"

namespace rendertest {

// Loads whose completion the test controls. Resource paths listed in `resources` exist; the others do not.
class FakeTextureLoader final : public VoTech::VoTextureLoader {
public:
    // The state of one load, shared by the loader's lists and the request handed out. The test can
    // finish or fail the load through the list while the code under test holds the request, and
    // can still read the flags after the request is gone.
    struct Pending {
        std::string address;
        bool done = false;
        std::string error;
        bool cancelled = false;
        bool taken = false;
        int width = 4, height = 4;
    };

    class Request final : public VoTech::VoTextureRequest {
    public:
        explicit Request(std::shared_ptr<Pending> p) : pending_(std::move(p)) {}
        bool done() const override { return pending_->done; }
        std::string error() const override { return pending_->error; }
        // Creates a new texture on each call and leaves it to the caller. The size is read here,
        // so a test may change it any time before the texture is taken.
        engine::Texture* TakeTexture() override {
            pending_->taken = true;
            return engine::Texture::Create(pending_->width, pending_->height, pending_->address);
        }
        // Only records the wish: done and error stay as the test set them, so a cancelled load can
        // still be made to finish.
        void Cancel() override { pending_->cancelled = true; }

    private:
        std::shared_ptr<Pending> pending_;
    };

    engine::Texture* LoadResource(std::string_view path) override {
        // Counted before the lookup, so failed attempts count as well and repeated tries for an
        // absent path can be seen.
        ++syncLoads[std::string(path)];
        if (!resources.count(std::string(path))) return nullptr;
        return engine::Texture::Create(8, 8, std::string(path));
    }
    // Does not look at the listed resources. Whether an asynchronous load succeeds is decided by
    // the test through its pending entry.
    std::unique_ptr<VoTech::VoTextureRequest> LoadResourceAsync(std::string_view path) override {
        return Make(asyncLoads, std::string(path));
    }
    std::unique_ptr<VoTech::VoTextureRequest> FetchWeb(const std::string& address) override {
        return Make(webLoads, address);
    }
    std::unique_ptr<VoTech::VoTextureRequest> ReadStreamingAsset(const std::string& address) override {
        return Make(streamingLoads, address);
    }
    void UnloadResource(engine::Texture* texture) override {
        // Counts and then really destroys the texture, so handles to it turn false as they would
        // after a real unload.
        ++unloads;
        engine::DestroyAsset(texture);
    }

    std::map<std::string, int> resources;  // paths that exist (the value is unused)
    std::map<std::string, int> syncLoads;
    std::vector<std::shared_ptr<Pending>> asyncLoads, webLoads, streamingLoads;
    int unloads = 0;

private:
    // Entries are appended in the order of the calls and never removed, so the test finds the n-th
    // load of a kind at index n - 1.
    std::unique_ptr<VoTech::VoTextureRequest> Make(std::vector<std::shared_ptr<Pending>>& list, std::string address) {
        auto p = std::make_shared<Pending>();
        p->address = std::move(address);
        list.push_back(p);
        return std::make_unique<Request>(p);
    }
};

// Each test gets a 1024 × 768 screen and a configuration served from memory. The screen size
// outlives a single test, so the previous one is put back at the end.
class RenderTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousScreen_ = engine::Screen::size();
        engine::Screen::SetSize({1024, 768});
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        // No configuration asset unless a test serves one.
        engine::Resources::Override("Configuration/VoGraphicsConfiguration", "{\"adaptCameraSize\": false}");
        VoTech::RegisterRenderComponents();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Comes after the engine has been taken down, when its objects no longer hold on to
        // resources.
        engine::Resources::UnloadUnused();
        engine::Screen::SetSize(previousScreen_);
    }

    // Serves a graphics configuration (before the first core of the test is made).
    void ServeConfiguration(const std::string& json) {
        // Replaces the configuration that the set-up placed at the same path.
        engine::Resources::Override("Configuration/VoGraphicsConfiguration", json);
        engine::Resources::UnloadUnused();
    }
    // The texture manager with a fake loader.
    FakeTextureLoader& UseFakeLoader() {
        auto fake = std::make_unique<FakeTextureLoader>();
        // Taken before the pointer is moved away. The manager then owns the loader, so the
        // reference is good only while this loader stays installed.
        FakeTextureLoader& ref = *fake;
        VoTech::VoTextureManager::current()->SetLoader(std::move(fake));
        return ref;
    }
    engine::Camera* MakeCamera(float size, std::string name = "Camera") {
        engine::Object* o = engine::Object::Create(std::move(name));
        o->SetTag("MainCamera");
        auto* c = o->AddComponent<engine::Camera>();
        c->SetOrthographicSize(size);
        return c;
    }
    // Counts log entries and not occurrences: an entry that contains the text twice adds one.
    int CountLogged(const std::string& part) const {
        int n = 0;
        for (auto& l : logged)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }

private:
    engine::ScreenSize previousScreen_;
};

}  // namespace rendertest
