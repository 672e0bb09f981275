// The player's input on the forest mission, by scripted touches and the mouse: the board shows the walk
// tiles and the targets, the hover marks the tile under the mouse and the damage over an enemy, a tap on a
// walk tile walks there, a tap on an enemy shoots or strikes it (walking next to it first when it has to),
// a finger held on a stack's information button opens its card and taps nothing, and a finger held through
// the end of a battle leaves nothing behind for the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/hud/help_button.h"
#include "battle/input/move_to_tile_state.h"
#include "battle/input/waiting_for_player_action_state.h"
#include "engine/core/random.h"
#include "engine/graphics/camera.h"
#include "model/actions/targeting.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "render/buttons/vo_button_base.h"
#include "render/buttons/vo_sprite_button.h"
#include "tests/battle/battle_fixture.h"
#include "ui/unit_info_full_popup.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::BattleTileType;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using Kestrava::FieldTileAccent;
using Kestrava::FieldTileBorder;
using Kestrava::WaitingForPlayerActionState;

class PlayerInputTest : public battletest::BattleTest {
protected:
    BattleScene* Open() {
        // The same draws however many tests ran before in this process.
        engine::Random::Seed(1);
        Equip(0, "Footman", 10);
        Equip(1, "Archer", 40);
        battle = LoadMission();
        return battle;
    }
    WaitingForPlayerActionState& state() { return WaitingForPlayerActionState::instance(); }

    static std::string KindOf(const CreatureStack* stack) {
        const Kestrava::Creature* c = stack ? stack->creature() : nullptr;
        return c && c->metadata() ? c->metadata()->className : std::string();
    }
    CreatureStack* Find(const std::string& kind) const {
        for (CreatureStack* s : battle->aliveCreatures())
            if (KindOf(s) == kind) return s;
        return nullptr;
    }
    // Runs until the stack of this kind is choosing (its tile shows as the acting one).
    bool UntilChoosing(const std::string& kind, int limit = 1200) {
        return FramesUntil(
                   [&] {
                       CreatureStack* acting = battle->roster().currentStack.get();
                       return KindOf(acting) == kind && acting->tile() &&
                              acting->tile()->accent() == FieldTileAccent::Selected;
                   },
                   limit) >= 0;
    }
    // The screen pixel (from the bottom left) of a world point through the board's camera.
    engine::Vec2 Pixel(engine::Vec3 world) const {
        const engine::Vec3 p = battle->hud().worldCamera()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    engine::Vec2 Pixel(const FieldTile* tile) const { return Pixel(tile->transform().position()); }
    void TapAt(engine::Vec2 pixel, int finger = 1) {
        input->PointerDown(finger, pixel);
        Frames(1);
        input->PointerUp(finger, pixel);
        Frames(1);
    }
    // A walk tile of the acting stack's map with this many steps, in board order.
    FieldTile* WalkTile(std::int32_t steps) const {
        for (FieldTile* tile : battle->field()->tiles()) {
            const Kestrava::BattleTile& entry = battle->search().map().at(tile->index());
            if ((entry.type == BattleTileType::Move || entry.type == BattleTileType::MoveLast) && entry.value == steps)
                return tile;
        }
        return nullptr;
    }

    BattleScene* battle = nullptr;
};

TEST_F(PlayerInputTest, TheBattleRunsThePlayersOwnStates) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(battle->turns().humanState, &state());
    EXPECT_EQ(battle->turns().moveState, &Kestrava::MoveToTileState::instance());
    EXPECT_NE(battle->turns().helpState, nullptr);
}

TEST_F(PlayerInputTest, TheBoardShowsTheWalkTilesAndTheTargetsAndTheMouseHoverMarksTheDamage) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    CreatureStack* archers = Find("Archer");
    // The walk: tiles with points to spare, and those reached with the last point.
    const std::int32_t speed = archers->GetActionPoints();
    ASSERT_GE(speed, 2);
    FieldTile* near = WalkTile(1);
    FieldTile* last = WalkTile(speed);
    ASSERT_TRUE(near && last);
    EXPECT_EQ(near->accent(), FieldTileAccent::Move);
    EXPECT_EQ(last->accent(), FieldTileAccent::MoveLast);
    // Every enemy is a target of the archers' arrows across the board.
    for (const char* kind : {"Orc", "Wolf", "Bandit", "ArcherBandit"}) {
        CreatureStack* enemy = Find(kind);
        ASSERT_NE(enemy, nullptr) << kind;
        const FieldTileAccent accent = enemy->tile()->accent();
        EXPECT_TRUE(accent == FieldTileAccent::Enemy || accent == FieldTileAccent::EnemyHalf) << kind;
        EXPECT_EQ(battle->search().map().at(enemy->tile()->index()).type, BattleTileType::Action) << kind;
    }
    // The mouse over the orcs: the hover border, and the damage the arrows would do.
    CreatureStack* orcs = Find("Orc");
    input->MouseMoved(Pixel(orcs->tile()));
    Frames(2);
    EXPECT_EQ(state().hoverTile(), orcs->tile());
    EXPECT_EQ(orcs->tile()->border(), FieldTileBorder::Hover);
    const Kestrava::CreatureDamageIndicator* hint = BadgeOf(orcs)->damageIndicator.get();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isSet());
    // Over a walk tile, the border moves there.
    input->MouseMoved(Pixel(near));
    Frames(2);
    EXPECT_EQ(state().hoverTile(), near);
    EXPECT_EQ(near->border(), FieldTileBorder::Hover);
    EXPECT_EQ(orcs->tile()->border(), FieldTileBorder::None);
}

TEST_F(PlayerInputTest, ATapOnAWalkTileWalksThereAndATapEndingElsewhereDoesNothing) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    CreatureStack* archers = Find("Archer");
    FieldTile* start = archers->tile();
    FieldTile* two = WalkTile(2);
    FieldTile* one = WalkTile(1);
    ASSERT_TRUE(two && one);
    // Down on one tile, up on another: no decision.
    input->PointerDown(1, Pixel(two));
    Frames(1);
    input->PointerMove(1, Pixel(one));
    Frames(1);
    input->PointerUp(1, Pixel(one));
    Frames(3);
    EXPECT_EQ(archers->tile(), start);
    EXPECT_EQ(battle->roster().currentStack.get(), archers);

    TapAt(Pixel(two));
    ASSERT_GE(FramesUntil([&] { return archers->tile() == two; }, 300), 0);
    EXPECT_EQ(archers->actionPointsSpent, 2);
    const engine::Vec3 at = archers->transform().position();
    EXPECT_EQ(at.x, std::nearbyint(two->transform().position().x));
    EXPECT_EQ(at.z, 45);
}

TEST_F(PlayerInputTest, ATapOnAnEnemyShootsIt) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    CreatureStack* wolves = Find("Wolf");
    const std::int32_t before = wolves->totalHitPoints();
    TapAt(Pixel(wolves->tile()));
    ASSERT_GE(FramesUntil([&] { return wolves->totalHitPoints() < before || wolves->isDead; }, 600), 0);
    // The arrow ends the archers' turn.
    EXPECT_GE(FramesUntil([&] { return KindOf(battle->roster().currentStack.get()) != "Archer"; }, 600), 0);
}

TEST_F(PlayerInputTest, ATapOnAMeleeEnemyBeyondTheWalkDecidesNothing) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    TapAt(Pixel(Find("Wolf")->tile()));
    ASSERT_TRUE(UntilChoosing("Footman"));
    CreatureStack* footmen = Find("Footman");
    CreatureStack* orcs = Find("Orc");
    FieldTile* start = footmen->tile();
    // The orcs stand across the board, beyond the footmen's walk.
    EXPECT_EQ(orcs->tile()->accent(), FieldTileAccent::None);
    TapAt(Pixel(orcs->tile()));
    Frames(3);
    EXPECT_EQ(footmen->tile(), start);
    EXPECT_EQ(battle->roster().currentStack.get(), footmen);
    EXPECT_EQ(state().storedTarget(), nullptr);
}

TEST_F(PlayerInputTest, ATapOnAMeleeEnemyWithinAWalkWalksNextToItAndStrikesWithoutAnotherTap) {
    ASSERT_NE(Open(), nullptr);
    CreatureStack* footmen = Find("Footman");
    CreatureStack* orcs = Find("Orc");
    // Before the first round the orcs come to where the footmen reach them after a walk of two steps.
    FieldTile* within = nullptr;
    for (FieldTile* tile : battle->field()->tiles())
        if (!within && tile->IsFreeFor(orcs) &&
            battle->search().GetDistance(footmen->tile()->index(), tile->index(), false) == 3)
            within = tile;
    ASSERT_NE(within, nullptr);
    battle->field()->AssignStackToTile(orcs, within);
    ASSERT_TRUE(UntilChoosing("Archer"));
    TapAt(Pixel(Find("Wolf")->tile()));
    ASSERT_TRUE(UntilChoosing("Footman"));
    FieldTile* start = footmen->tile();
    EXPECT_EQ(orcs->tile()->accent(), FieldTileAccent::Enemy);
    const std::int32_t before = orcs->totalHitPoints();
    TapAt(Pixel(orcs->tile()));
    ASSERT_GE(FramesUntil([&] { return orcs->totalHitPoints() < before; }, 600), 0);
    EXPECT_NE(footmen->tile(), start) << "the footmen walked first";
    EXPECT_EQ(battle->search().GetDistance(footmen->tile()->index(), orcs->tile()->index(), true), 1);
    EXPECT_EQ(state().storedTarget(), nullptr);
}

TEST_F(PlayerInputTest, AFingerHeldOnAStacksInformationButtonOpensItsCardAndTapsNothing) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    CreatureStack* archers = Find("Archer");
    FieldTile* start = archers->tile();
    const VoTech::VoButtonBase* help = BadgeOf(archers)->helpButton.get();
    ASSERT_NE(help, nullptr);
    const engine::Vec2 pixel = Pixel(help->transform().position());
    input->PointerDown(1, pixel);
    Frames(2);
    EXPECT_TRUE(state().isTimingLongPress());
    // Half a second at the fixed frame time, and a little more.
    ASSERT_GE(FramesUntil([&] { return eng().FindComponent<VoTech::UnitInfoFullPopup>() != nullptr; }, 120), 0);
    input->PointerUp(1, pixel);
    Frames(3);
    // The card closes; the long press took the touch for itself, so it was no tap.
    auto* card = eng().FindComponent<VoTech::UnitInfoFullPopup>();
    ASSERT_NE(card, nullptr);
    engine::Destroy(card->object());
    Frames(3);
    EXPECT_FALSE(state().isFollowingTouch());
    EXPECT_EQ(archers->tile(), start) << "no tap came of it";
    EXPECT_EQ(battle->roster().currentStack.get(), archers);
}

TEST_F(PlayerInputTest, AFingerHeldOnAPlainTileOnlyCancelsTheTap) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    CreatureStack* archers = Find("Archer");
    FieldTile* start = archers->tile();
    FieldTile* one = WalkTile(1);
    ASSERT_NE(one, nullptr);
    input->PointerDown(1, Pixel(one));
    Frames(45);
    input->PointerUp(1, Pixel(one));
    Frames(3);
    EXPECT_EQ(archers->tile(), start);
    EXPECT_EQ(eng().FindComponent<VoTech::UnitInfoFullPopup>(), nullptr);
    EXPECT_FALSE(state().isTimingLongPress());
}

TEST_F(PlayerInputTest, AFingerHeldBesideTheBoardShowsTheBarsUntilItLifts) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    const engine::Vec2 beside{683, 760};
    ASSERT_EQ(battle->field()->GetTileAtPosition({0, 380}), nullptr);
    input->PointerDown(1, beside);
    Frames(2);
    EXPECT_TRUE(state().showsBars());
    input->PointerUp(1, beside);
    Frames(2);
    EXPECT_FALSE(state().showsBars());
}

TEST_F(PlayerInputTest, AFingerHeldThroughTheEndOfABattleIsLetGoAndTheNextBattleStartsClean) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    FieldTile* one = WalkTile(1);
    ASSERT_NE(one, nullptr);
    input->PointerDown(1, Pixel(one));
    Frames(2);
    ASSERT_TRUE(state().isFollowingTouch());
    // The defence button decides while the finger is still down, and while the enemy acts it falls.
    CreatureStack* archers = Find("Archer");
    auto* defend = dynamic_cast<VoTech::VoSpriteButton*>(battle->hud().defenseButton.get());
    ASSERT_TRUE(defend);
    // Every hero stack that chooses before the enemy acts defends too.
    const auto enemyActs = [&] {
        const CreatureStack* acting = battle->roster().currentStack.get();
        return acting && acting->player() == battle->cpuPlayer();
    };
    for (int i = 0; i < 4 && !enemyActs(); ++i) {
        engine::Object::Create("Tap")->AddComponent<shelltest::TapInFrame>()->button = defend;
        FramesUntil([&] { return enemyActs() || (battle->roster().currentStack.get() != archers && i == 0); }, 120);
        FramesUntil(
            [&] {
                const CreatureStack* acting = battle->roster().currentStack.get();
                return enemyActs() ||
                       (acting && acting->tile() && acting->tile()->accent() == FieldTileAccent::Selected);
            },
            300);
    }
    ASSERT_TRUE(enemyActs());
    EXPECT_TRUE(state().isFollowingTouch()) << "the finger is kept while the enemy acts";
    for (CreatureStack* stack : std::vector<CreatureStack*>(battle->aliveCreatures()))
        if (stack->player() == battle->cpuPlayer()) stack->Die(nullptr, nullptr, nullptr);
    ASSERT_GE(FramesUntil([&] { return battle->turns().battleEnded(); }, 300), 0);
    EXPECT_FALSE(state().isFollowingTouch());
    EXPECT_FALSE(state().isTimingLongPress());
    EXPECT_EQ(state().hoverTile(), nullptr);
    EXPECT_EQ(state().storedTarget(), nullptr);
    input->PointerUp(1, Pixel(one));
    Frames(2);

    // The next battle: its first choice follows a new finger and decides by it.
    LoadPlainScene();
    Frames(2);
    battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    EXPECT_FALSE(state().isFollowingTouch());
    archers = Find("Archer");
    FieldTile* walk = WalkTile(1);
    ASSERT_NE(walk, nullptr);
    TapAt(Pixel(walk));
    EXPECT_GE(FramesUntil([&] { return archers->tile() == walk; }, 300), 0);
}

}  // namespace

namespace {

TEST_F(PlayerInputTest, TheHelpButtonStartsHintModeAndASecondTapEndsItAndTheSameStackChoosesAgain) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(UntilChoosing("Archer"));
    CreatureStack* archers = Find("Archer");
    auto* help = dynamic_cast<VoTech::VoSpriteButton*>(battle->hud().helpButton.get());
    ASSERT_NE(help, nullptr);
    auto tap = [&] { engine::Object::Create("Tap")->AddComponent<shelltest::TapInFrame>()->button = help; };
    tap();
    ASSERT_GE(FramesUntil([&] { return battle->hud().helpButton->isSelected(); }, 60), 0);
    Frames(2);
    // Hint mode: every stack offers its information, and the board shows no choice.
    const VoTech::VoButtonBase* info = BadgeOf(archers)->helpButton.get();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsEnabled);
    EXPECT_EQ(archers->tile()->accent(), FieldTileAccent::None);
    tap();
    ASSERT_GE(FramesUntil([&] { return !battle->hud().helpButton->isSelected(); }, 60), 0);
    EXPECT_TRUE(UntilChoosing("Archer", 60));
    EXPECT_EQ(battle->roster().currentStack.get(), archers);
    EXPECT_FALSE(info->IsEnabled);
}

}  // namespace

namespace {

// A targeting component that offers the free tiles next to its owner and marks them as infernal points.
class MarkNeighbours final : public Kestrava::ActionTargetingBase {
public:
    Kestrava::ActionTargetType GetTargetType() override { return Kestrava::ActionTargetType::FreeTile; }
    Kestrava::ActionTargetCheckInfo CheckTarget(FieldTile* tile) override {
        CreatureStack* stack = owner();
        const bool beside =
            stack && stack->tile() && tile && !tile->creature &&
            BattleScene::current()->search().GetDistance(stack->tile()->index(), tile->index(), true) == 1;
        return beside ? Kestrava::ActionTargetCheckInfo::Action : Kestrava::ActionTargetCheckInfo::None;
    }
    std::int32_t GetDistanceToAct(FieldTile*, FieldTile*& from) override {
        from = nullptr;
        return 0;
    }
    void ModifyTileAccent(FieldTile*, Kestrava::ActionTargetCheckInfo check, FieldTileAccent& accent) override {
        if (check == Kestrava::ActionTargetCheckInfo::Action) accent = FieldTileAccent::InfernalPoint;
    }
};

// An action whose targets its targeting component decides.
class MarkAction final : public Kestrava::CreatureAction, public Kestrava::ITargetedAction {
public:
    Kestrava::ActionTargetingBase* GetTargeting() override { return targeting; }
    Kestrava::ActionTargetType GetTargetType() override { return targeting->GetTargetType(); }
    Kestrava::ActionTargetCheckInfo CheckTarget(FieldTile* tile) override {
        targeting->SetOwner(owner());
        return targeting->CheckTarget(tile);
    }
    MarkNeighbours* targeting = nullptr;
};

TEST_F(PlayerInputTest, AnActionsTargetingComponentChangesTheHighlightOfTheTilesItOffers) {
    ASSERT_NE(Open(), nullptr);
    CreatureStack* archers = Find("Archer");
    Kestrava::Creature* creature = archers->creature();
    auto* action = creature->object()->AddComponent<MarkAction>();
    action->targeting = creature->object()->AddComponent<MarkNeighbours>();
    action->SetOwner(archers);
    creature->defaultAction = action;
    ASSERT_TRUE(UntilChoosing("Archer"));
    ASSERT_EQ(battle->turns().currentAction.get(), action);
    int marked = 0;
    for (FieldTile* next : archers->tile()->neighbours())
        if (!next->creature) {
            EXPECT_EQ(next->accent(), FieldTileAccent::InfernalPoint) << next->index().ToString();
            EXPECT_EQ(battle->search().map().at(next->index()).type, BattleTileType::Action);
            ++marked;
        }
    EXPECT_GT(marked, 0);
    // Farther tiles keep their walk accents.
    EXPECT_NE(WalkTile(2)->accent(), FieldTileAccent::InfernalPoint);
}

}  // namespace
