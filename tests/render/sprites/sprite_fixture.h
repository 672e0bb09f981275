// A rendering test with sprite content served from memory: atlases of numbered frames (frame i's texture
// area starts at u = i / 100, so a test can read which frame is shown), bundles over them, platform tags of
// the test's choosing, and a texture loader that has every atlas texture.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "render/core/vo_graphics_configuration.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/sprites/sprite_manager.h"
#include "tests/render/render_fixture.h"

namespace spritetest {

using nlohmann::json;

// A configuration whose platform tags the test sets.
class TaggedConfiguration final : public VoTech::VoGraphicsConfiguration {
public:
    static std::vector<std::string>& tags() {
        static std::vector<std::string> t;
        return t;
    }
    static std::vector<std::string>& excluded() {
        static std::vector<std::string> t;
        return t;
    }
    void FillPlatformTags(std::vector<std::string>& out) const override {
        out.insert(out.end(), tags().begin(), tags().end());
    }
    int CountPlatformTags() const override { return static_cast<int>(tags().size()); }
    void FillExcludedPlatformTags(std::vector<std::string>& out) const override {
        out.insert(out.end(), excluded().begin(), excluded().end());
    }
    int CountExcludedPlatformTags() const override { return static_cast<int>(excluded().size()); }
};

// An animation entry of an atlas file.
inline json Animation(const std::string& name, int start, int frames, float fps, bool loop = false, int loopReturn = 0,
                      json events = json::array()) {
    return {{"name", name}, {"startIndex", start},      {"frameCount", frames},       {"fps", fps},
            {"loop", loop}, {"loopReturn", loopReturn}, {"events", std::move(events)}};
}

// An atlas file of `frames` plain frames of 20 × 10 units centred on the pivot.
inline json Atlas(int frames, json animations, json extra = json::object()) {
    json sprites = json::array();
    for (int i = 0; i < frames; ++i)
        sprites.push_back({{"spriteArea", {-10, -5, 20, 10}}, {"uvArea", {i / 100.0, 0, 0.01, 0.5}}, {"scale", 1}});
    json atlas = {{"sprites", sprites}, {"animations", std::move(animations)}};
    for (auto& [key, value] : extra.items()) atlas[key] = value;
    return atlas;
}

class SpriteTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        TaggedConfiguration::tags().clear();
        TaggedConfiguration::excluded().clear();
        VoTech::VoGraphicsConfiguration::RegisterType("TaggedConfiguration",
                                                      [] { return std::make_shared<TaggedConfiguration>(); });
        ServeConfiguration(R"({"type": "TaggedConfiguration", "adaptCameraSize": false})");
        loader = &UseFakeLoader();
        engine_->time().maximumDeltaTime = 1;  // long frames step several sprite frames at once
    }

    // Serves an atlas at "SpriteBundles/Atlases/<name>" with its texture.
    void ServeAtlas(const std::string& name, const json& atlas) {
        engine::Resources::Override("SpriteBundles/Atlases/" + name, atlas.dump());
        loader->resources["SpriteBundles/Atlases/" + name] = 1;
    }
    // Serves a bundle at "SpriteBundles/<name>" over atlases served before, and loads it.
    std::shared_ptr<VoTech::VoSpriteBundle> ServeBundle(const std::string& name,
                                                        const std::vector<std::string>& atlases) {
        json paths = json::array();
        for (const auto& a : atlases) paths.push_back("SpriteBundles/Atlases/" + a);
        engine::Resources::Override("SpriteBundles/" + name, json{{"atlases", paths}}.dump());
        return VoTech::VoSpriteBundle::Load(name);
    }

    // A sprite on a new object; `bundle` is a bundle's resource path.
    VoTech::VoSprite* MakeSprite(const std::string& bundle, const std::string& startSprite = {},
                                 const std::string& name = "Sprite") {
        engine::Object* o = engine::Object::Create(name);
        auto* sprite = o->AddComponent<VoTech::VoSprite>();
        sprite->spriteBundlePath = bundle;
        sprite->startSprite = startSprite;
        return sprite;
    }

    // The index of the frame a sprite shows (from its texture area), -1 when none.
    static int ShownFrame(const VoTech::VoSprite* sprite) {
        if (!sprite->shownFrame()) return -1;
        return static_cast<int>(std::lround(sprite->shownFrame()->uvArea.x * 100));
    }
    // The frame the sprite's mesh draws (from its first texture coordinate), -1 without a mesh.
    static int DrawnFrame(const VoTech::VoSprite* sprite) {
        if (!sprite->mesh() || !sprite->mesh()->mesh() || sprite->mesh()->mesh()->uv().empty()) return -1;
        return static_cast<int>(std::lround(sprite->mesh()->mesh()->uv()[0].x * 100));
    }

    rendertest::FakeTextureLoader* loader = nullptr;
};

}  // namespace spritetest
