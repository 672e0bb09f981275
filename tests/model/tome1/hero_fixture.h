// A fresh engine over the real assets (the first campaign's creatures and items), a fixed clock for
// "dateSaved", a recorder of the achievements the hero reports, and a first campaign hero after NewGame.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/catalogue/book_resources.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/tome1/tome1_player.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"

namespace herotest {

using namespace Kestrava::GameData;
using Hero = Kestrava::Tome1::GameData::Player;

class RecordedAchievements final : public HeroAchievements {
public:
    // Only the name is kept, so the list can be compared with plain strings, in the order of the
    // calls.
    void LearnSpell(const SpellTemplate& spell) override { learned.push_back(spell.className); }
    void Report(std::string_view id, float progress) override { reports.emplace_back(std::string(id), progress); }
    std::vector<std::string> learned;
    std::vector<std::pair<std::string, float>> reports;
};

// 2026-12-26 14:05 UTC.
inline std::chrono::system_clock::time_point FixedMoment() {
    using namespace std::chrono;
    // Whole minutes only, so the moment survives being written as text without seconds and read
    // back.
    return sys_days{year{2026} / December / 26} + hours{14} + minutes{5};
}

class HeroTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        // Done after the root is changed, so that entries loaded from another root are not found
        // again.
        Kestrava::Testing::UnloadCatalogues();
        Player::SetClock([] { return FixedMoment(); });
        // The recorder is a member of the fixture and is installed by address, so TearDown() must
        // take it out before the fixture goes.
        HeroAchievements::Install(&achievements);
        hero = std::make_unique<Hero>();
        hero->NewGame();
        // Looks at `hero` on each call, so a test that replaces the hero also changes the current
        // player.
        Player::SetCurrentSource([this]() -> Player* { return hero.get(); });
    }
    void TearDown() override {
        // The source captures this fixture, so it is removed while the fixture still exists.
        Player::SetCurrentSource(nullptr);
        HeroAchievements::Install(nullptr);
        Player::SetClock(nullptr);
        Kestrava::Testing::UnloadCatalogues();
        engine::Resources::SetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    static const CreatureMetadata* Kind(const char* name) {
        const CreatureMetadata* kind = CreatureMetadata::Find(name);
        // An unknown name fails the test but does not stop it: the caller gets null and goes on.
        EXPECT_NE(kind, nullptr) << name;
        return kind;
    }
    static const Item* ItemNamed(const char* name) {
        const Item* item = Item::Find(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // Spell templates belong to the battle; the hero record needs only that they exist.
    static const SpellTemplate* Spell(const std::string& name) {
        // The override must come before Find(), which looks the template up. The name is pasted
        // into the JSON as it is, so it may hold no quotes or backslashes.
        engine::Resources::Override("Tome 1/Spells/" + name, R"({"name": ")" + name + R"(", "components": []})");
        return SpellTemplate::Find(name);
    }

    RecordedAchievements achievements;
    std::unique_ptr<Hero> hero;

private:
    std::string previousRoot_;
};

}  // namespace herotest
