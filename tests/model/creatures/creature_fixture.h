// Creature tests: the board of the board tests, the creature components registered, the silent audio device,
// and stacks that carry a creature copied from a template (a real one from "Creatures", or one a test serves).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/platform/prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creatures.h"
#include "tests/model/board/board_fixture.h"

namespace creaturetest {

// A creature action that counts what the creature asks of it.
class TestAction final : public Kestrava::CreatureAction {
public:
    void Initialize() override { ++initialized; }
    void NewTurn() override { ++turns; }
    bool IsAvailable() override { return available; }
    void UpdateState() override { ++updates; }
    Kestrava::ActionTargetCheckInfo CheckTarget(Kestrava::FieldTile* tile) override {
        lastChecked = tile;
        return targetable ? Kestrava::ActionTargetCheckInfo::Action : Kestrava::ActionTargetCheckInfo::None;
    }
    bool Consume() override {
        ++consumed;
        return true;
    }
    engine::Routine Logic(Kestrava::FieldTile* tile) override {
        loggedTile = tile;
        return Wait(frames);
    }

    int initialized = 0;
    int turns = 0;
    int updates = 0;
    int consumed = 0;
    int frames = 2;
    bool available = true;
    bool targetable = true;
    Kestrava::FieldTile* lastChecked = nullptr;
    Kestrava::FieldTile* loggedTile = nullptr;

private:
    static engine::Routine Wait(int n) {
        for (int i = 0; i < n; ++i) co_yield engine::NextFrame{};
    }
};

class CreatureTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::Prefs::Install(nullptr);
        audio_ = std::make_unique<engine::Audio>(eng(), std::make_unique<engine::SilentAudioDevice>());
        Kestrava::RegisterCreatureComponents();
        engine::ComponentRegistry::Register<TestAction>("TestAction");
        engine::Random::Seed(11);
        Kestrava::GameData::CreatureMetadata::UnloadCatalogue();
    }
    void TearDown() override {
        Kestrava::GameData::CreatureMetadata::UnloadCatalogue();
        engine_.reset();
        audio_.reset();
        engine::Prefs::Install(nullptr);
        BoardTest::TearDown();
    }

    // A stack at a world position whose creature is a copy of the template; not yet initialized.
    Kestrava::CreatureStack* StackOf(const std::string& templatePath, engine::Vec3 at = {0, 0, 0},
                                     boardtest::FakePlayer* player = nullptr) {
        engine::Object* o = engine::Object::Create("Stack " + templatePath);
        o->transform().SetPosition(at);
        auto* stack = o->AddComponent<Kestrava::CreatureStack>();
        stack->SetPlayer(player);
        engine::Object* body = eng().Instantiate(templatePath, at, o);
        EXPECT_NE(body, nullptr) << templatePath;
        return stack;
    }
    // Serves a template at "Creatures/<name>" and returns its path; references written "$/Child" point at
    // the template's own children.
    std::string ServeCreature(const std::string& name, const nlohmann::json& description) {
        nlohmann::json t = description;
        t["name"] = name;
        std::string text = t.dump();
        for (std::size_t at = text.find("\"$/"); at != std::string::npos; at = text.find("\"$/", at))
            text.replace(at + 1, 1, name);
        engine::Resources::Override("Creatures/" + name, text);
        return "Creatures/" + name;
    }
    // A creature on the test bundle with the given extra fields of its "Creature" component and extra
    // children.
    nlohmann::json CreatureJson(const nlohmann::json& fields = nlohmann::json::object(),
                                const nlohmann::json& children = nlohmann::json::array()) {
        nlohmann::json creature = {{"type", "Creature"},
                                   {"sprite", {{"ref", "$/Sprite"}}},
                                   {"idleAnimation", "knight_idle"},
                                   {"damagedAnimation", "knight_damaged"},
                                   {"deathAnimation", "knight_death"}};
        for (auto& [k, v] : fields.items()) creature[k] = v;
        nlohmann::json kids = nlohmann::json::array({{{"name", "Sprite"},
                                                      {"components",
                                                       {{{"type", "VoSprite"},
                                                         {"spriteBundle", "SpriteBundles/Tome1Creatures"},
                                                         {"startSprite", "knight_idle"}}}}}});
        for (const auto& c : children) kids.push_back(c);
        return {{"components", {creature}}, {"children", kids}};
    }
    static Kestrava::Creature* CreatureOf(Kestrava::CreatureStack* stack) {
        return stack ? stack->creature() : nullptr;
    }

    // Steps until the animation reads finished; false when it does not within `limit` frames.
    bool RunToEnd(Kestrava::IAnimation* animation, int limit = 400, float dt = 1.0f / 30) {
        for (int i = 0; i < limit; ++i) {
            if (animation->isFinished()) return true;
            Frames(1, dt);
        }
        return animation->isFinished();
    }

    std::unique_ptr<engine::Audio> audio_;
};

}  // namespace creaturetest
