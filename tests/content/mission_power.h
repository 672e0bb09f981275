// How the content checks weigh a mission against the hero: the power of a mission's enemy army and of a
// kind's stack as the danger table weighs them (coolness x count x leadership), the power of an army the hero
// leads at a level, and the power every map battle event that loads a mission carries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/catalogue/creature_metadata.h"
#include "model/tome1/tome1_player.h"
#include "tests/content/content_fixture.h"

namespace contenttest {

struct Stack {
    const char* kind;
    int count;
};

// The power of a kind's stack of `count`, from the kind's template path.
inline std::optional<float> StackPower(const std::string& templatePath, int count) {
    auto file = engine::Resources::LoadJson(templatePath);
    if (!file) return std::nullopt;
    const json* metadata = Component(*file, "CreatureMetadata");
    if (!metadata) return std::nullopt;
    const auto* kind = Kestrava::GameData::CreatureMetadata::Find(metadata->value("className", ""));
    if (!kind) return std::nullopt;
    return kind->coolness * static_cast<float>(count) * static_cast<float>(kind->leadership);
}

// The enemy army of a mission scene: every stack its builders place; none when a stack names no kind.
inline std::optional<float> EnemyPower(const std::string& scene, int& stacks) {
    auto file = engine::Resources::LoadJson("scenes/" + scene);
    if (!file) return std::nullopt;
    float power = 0;
    bool ok = true;
    WalkObjects(*file, scene, "", [&](const FoundObject& found) {
        const json* builder = Component(*found.object, "CreatureStackBuilder");
        if (!builder) return;
        ++stacks;
        const auto stack = StackPower(builder->value("creature", ""), builder->value("count", 1));
        if (!stack) ok = false;
        power += stack.value_or(0);
    });
    if (!ok) return std::nullopt;
    return power;
}

// The power of the army the hero leads at `level`, each stack in a slot of its own.
inline float HeroPower(const std::vector<Stack>& army, int level) {
    json record = {
        {"level", level}, {"availableArmy", json::array()}, {"selectedArmy", json::array({-1, -1, -1, -1, -1})}};
    for (std::size_t i = 0; i < army.size(); ++i) {
        record["availableArmy"].push_back({{"creature", army[i].kind}, {"count", army[i].count}});
        record["selectedArmy"][i] = static_cast<int>(i);
    }
    Kestrava::Tome1::GameData::Player hero;
    hero.FromElementary(record);
    return hero.ArmyPower();
}

// The power of every battle event of the map that loads the mission (its scene without the "b1_" in front).
inline std::vector<float> MapBattlePowers(const std::string& scene) {
    std::vector<float> powers;
    auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map");
    if (!map) return powers;
    const std::string level = scene.substr(scene.find('_') + 1);
    WalkObjects(*map, "Map", "", [&](const FoundObject& found) {
        const json* event = Component(*found.object, "BattleEvent");
        if (event && event->value("levelName", "") == level) powers.push_back(event->value("battlePower", 0.0f));
    });
    return powers;
}

}  // namespace contenttest
