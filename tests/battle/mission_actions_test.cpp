// The forest mission with scripted decisions: the hero's footmen strike the orcs and take their blow back,
// and the archers shoot an arrow across the board at the wolves, through the battle's own round and turn
// loop, with the creatures' authored actions; each hit shows its damage as a number over the stack's tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_state.h"
#include "model/animation/projectile.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/field_tile_indicator.h"
#include "model/creatures/creature_action.h"
#include "render/text/text_label.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::BattleScenePlayerAction;
using Kestrava::CreatureStack;

// Decides for every stack: the kind named strikes or shoots at the stack of the target kind with its default
// action; everyone else defends.
class AttackState final : public Kestrava::BattleStateBase {
public:
    struct Order {
        std::string attacker;
        std::string target;
    };
    engine::Routine Logic() override {
        co_yield engine::NextFrame{};
        CreatureStack* stack = scene->roster().currentStack.get();
        scene->decision().Choose(BattleScenePlayerAction::Defend);
        for (const Order& order : orders) {
            if (!stack || KindOf(stack) != order.attacker) continue;
            CreatureStack* target = Find(order.target);
            if (!target || target->isDead) break;
            scene->decision().Choose(BattleScenePlayerAction::Action);
            scene->decision().Aim(target->tile());
            scene->turns().currentAction = static_cast<Kestrava::ActionBase*>(stack->creature()->GetDefaultAction());
            decided.push_back(order.attacker + " at " + order.target);
            break;
        }
    }
    static std::string KindOf(const CreatureStack* stack) {
        const Kestrava::Creature* c = stack ? stack->creature() : nullptr;
        return c && c->metadata() ? c->metadata()->className : std::string();
    }
    CreatureStack* Find(const std::string& kind) const {
        for (CreatureStack* s : scene->aliveCreatures())
            if (KindOf(s) == kind) return s;
        return nullptr;
    }
    std::vector<Order> orders;
    std::vector<std::string> decided;
};

class MissionActionsTest : public battletest::BattleTest {};

TEST_F(MissionActionsTest, AFootmanStrikesAndIsStruckBackAndAnArcherShootsAcrossTheBoard) {
    Equip(0, "Footman", 10);
    Equip(1, "Archer", 10);
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    AttackState hero;
    hero.orders = {{"Footman", "Orc"}, {"Archer", "Wolf"}};
    AttackState enemy;
    battle->turns().humanState = &hero;
    battle->turns().computerState = &enemy;
    const auto find = [&](const std::string& kind) {
        hero.scene = battle;
        return hero.Find(kind);
    };
    CreatureStack* footmen = find("Footman");
    CreatureStack* archers = find("Archer");
    CreatureStack* orcs = find("Orc");
    CreatureStack* wolves = find("Wolf");
    ASSERT_TRUE(footmen && archers && orcs && wolves);
    // The footmen stand next to the orcs before the first turn.
    Kestrava::FieldTile* beside = nullptr;
    for (Kestrava::FieldTile* next : orcs->tile()->neighbours())
        if (next->IsFreeFor(footmen)) {
            beside = next;
            break;
        }
    ASSERT_NE(beside, nullptr);
    battle->field()->AssignStackToTile(footmen, beside);
    const engine::Vec3 at = beside->transform().position();
    footmen->SetPosition({at.x, at.y});

    const int errorsAtStart = CountLogged("error");
    const int warningsAtStart = CountLogged("warning");
    const std::int32_t orcHitPoints = orcs->totalHitPoints();
    const std::int32_t footmanHitPoints = footmen->totalHitPoints();
    const std::int32_t wolfHitPoints = wolves->totalHitPoints();
    bool arrowFlew = false;
    // Every number that came up over a tile, with the tile it stood over, as it first showed.
    std::vector<engine::Ref<Kestrava::FieldTileIndicator>> seen;
    std::vector<std::pair<engine::Object*, std::string>> numbers;
    const auto recordNumbers = [&] {
        for (Kestrava::FieldTileIndicator* indicator : eng().FindComponents<Kestrava::FieldTileIndicator>()) {
            if (std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return s.get() == indicator; })) continue;
            seen.emplace_back(indicator);
            const VoTech::VoTextLabel* label = indicator->value.get();
            numbers.emplace_back(indicator->object()->parent(), label ? label->text() : std::string("(no label)"));
        }
    };
    ASSERT_GE(FramesUntil([&] {
                  recordNumbers();
                  for (auto* projectile : eng().FindComponents<Kestrava::SpriteProjectile>())
                      if (projectile->object()->activeInHierarchy()) arrowFlew = true;
                  return hero.decided.size() >= 2 && battle->roster().currentStack.get() != archers &&
                         battle->roster().currentStack.get() != footmen;
              }),
              0);
    const std::int32_t retaliations = orcs->retaliated();
    EXPECT_EQ(hero.decided, (std::vector<std::string>{"Archer at Wolf", "Footman at Orc"}));
    EXPECT_LT(orcs->totalHitPoints(), orcHitPoints) << "the footmen's blow landed";
    EXPECT_LT(footmen->totalHitPoints(), footmanHitPoints) << "the orcs struck back";
    EXPECT_EQ(retaliations, 1) << "once";
    EXPECT_LT(wolves->totalHitPoints(), wolfHitPoints) << "the arrow landed";
    EXPECT_TRUE(arrowFlew) << "an arrow flew across the board";
    // One damage number per hit, over the struck stack's tile, showing the hit points it lost.
    using Number = std::pair<engine::Object*, std::string>;
    EXPECT_EQ(numbers, (std::vector<Number>{
                           {wolves->tile()->object(), std::to_string(wolfHitPoints - wolves->totalHitPoints())},
                           {orcs->tile()->object(), std::to_string(orcHitPoints - orcs->totalHitPoints())},
                           {footmen->tile()->object(), std::to_string(footmanHitPoints - footmen->totalHitPoints())},
                       }));
    EXPECT_EQ(CountLogged("error"), errorsAtStart) << "the turns log no error";
    EXPECT_EQ(CountLogged("warning"), warningsAtStart) << "nor a warning";
}

}  // namespace
