/*
 * Picks one obstacle group when the battle is configured and switches the others off. The last
 * pick lives in run-wide state outside the script object, so it carries over from one battle to
 * the next and steers the following draw.
 */
#include "battle/activate_random_obstacles.h"

#include <string>

#include "battle/battle_scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/run_context.h"

namespace Kestrava {

std::int32_t& ActivateRandomObstacles::LastActive() {
    // -1 before the first choice of the run.
    struct Choice {
        std::int32_t index = -1;
    };
    static engine::RunScoped<Choice> choice;
    return choice.get().index;
}

std::int32_t ActivateRandomObstacles::ChooseGroup(std::int32_t groups, std::int32_t lastActive) {
    // With a single group a repeat cannot be avoided, so the plain draw is used.
    if (groups < 2 || lastActive < 0 || lastActive >= groups) return engine::Random::Range(0, groups);
    // One number fewer is drawn and the last group is stepped over. With 4 groups and group 1
    // last, the draws 0, 1, 2 become groups 0, 2, 3, all equally likely.
    std::int32_t index = engine::Random::Range(0, groups - 1);
    if (index >= lastActive) ++index;
    return index;
}

void ActivateRandomObstacles::Activate() {
    BattleScene* battle = BattleScene::current();
    engine::Object* placeables = battle ? battle->roster().placeables.get() : nullptr;
    if (!placeables) return;
    const auto count = static_cast<std::int32_t>(placeables->childCount());
    const std::int32_t chosen = ChooseGroup(count, LastActive());
    LastActive() = chosen;
    for (std::int32_t i = count - 1; i >= 0; --i)
        if (engine::Object* group = placeables->child(static_cast<std::size_t>(i))) group->SetActive(i == chosen);
    engine::Log::Info("battle: obstacle group " + std::to_string(chosen) + " of " + std::to_string(count) + " stands");
}

engine::Routine ActivateRandomObstacles::OnConfigure() {
    Activate();
    // The work is already done, so there is no routine to wait for.
    return {};
}

}  // namespace Kestrava
