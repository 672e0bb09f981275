// The summons mission: both armies bring kinds that call wolves, raise the fallen, dig up chests, steady,
// drum for and heal their own, and the hero brings the spells of her slots. Every ability finds something to
// act on for the side that has it, and each ability and each spell, used through the battle's own turns,
// changes what it should: a new stack of the right size, a chest or a flask on the board, an effect on a stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "content/tome1/battle/battle_player.h"
#include "engine/core/object.h"
#include "model/actions/actions.h"
#include "model/animation/animation_sequence.h"
#include "model/board/activatables/activatable.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/spell_template.h"
#include "model/creatures/creature.h"
#include "model/creatures/spell.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::BattleScenePlayerAction;
using Kestrava::CreatureAction;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using Kestrava::Spell;

constexpr const char* Mission = "b1_mission_summons";
using Attributes = Kestrava::GameData::CreatureAttributes;

std::string KindOf(const CreatureStack* stack) {
    const Kestrava::Creature* c = stack ? stack->creature() : nullptr;
    return c && c->metadata() ? c->metadata()->className : std::string();
}

CreatureAction* SpecialOf(const CreatureStack* stack) {
    Kestrava::Creature* c = stack ? stack->creature() : nullptr;
    return c && !c->specialActions.empty() ? c->specialActions.front().get() : nullptr;
}

// The first tile the action can act on from where its owner stands, that `wanted` (when given) accepts.
FieldTile* TileToActOn(BattleScene* battle, Kestrava::ActionBase* action,
                       const std::function<bool(FieldTile*)>& wanted = nullptr) {
    for (FieldTile* tile : battle->field()->tiles()) {
        FieldTile* from = nullptr;
        if (!action->CanTarget(tile) || action->GetDistanceToAct(tile, from) != 0) continue;
        if (!wanted || wanted(tile)) return tile;
    }
    return nullptr;
}

bool NextTo(FieldTile* a, FieldTile* b) {
    if (!a || !b) return false;
    for (FieldTile* n : a->neighbours())
        if (n == b) return true;
    return false;
}

// What a use or a cast changed, checked once it has played: by name, in the order they ran.
struct Checks {
    std::vector<std::pair<std::string, std::function<void()>>> pending;
    std::vector<std::string> done;
    void RunPending() {
        auto now = std::move(pending);
        pending.clear();
        for (auto& [name, check] : now) {
            SCOPED_TRACE(name);
            check();
            done.push_back(name);
        }
    }
};

// The decisions of one side: each action of `uses` is used once, as soon as it is available and has a tile
// to act on from where its owner stands; the hero casts each spell of `casts` in turn, one a round; the stack
// `victim` answers is struck down by the battle (so that a corpse lies on the board); in every other turn
// the stack defends. Before each use, `before` looks at the board and leaves the check of what the use should change;
// the checks run at the next decision of either side, once the use has played.
class OrdersState final : public Kestrava::BattleStateBase {
public:
    using Before = std::function<std::function<void()>(FieldTile*)>;
    struct Order {
        Kestrava::ActionBase* action = nullptr;
        std::string name;
        Before before;
        std::function<bool(FieldTile*)> wanted;
        bool done = false;
    };

    engine::Routine Logic() override {
        co_yield engine::NextFrame{};
        checks->RunPending();
        Decide();
    }
    bool AllDone() const {
        return std::all_of(uses.begin(), uses.end(), [](const Order& u) { return u.done; }) &&
               std::all_of(casts.begin(), casts.end(), [](const Order& c) { return c.done; });
    }

    std::vector<Order> uses;
    std::vector<Order> casts;
    Kestrava::Tome1::BattlePlayer* hero = nullptr;
    std::function<CreatureStack*()> victim;
    Checks* checks = nullptr;

private:
    bool Take(Order& order, FieldTile* tile) {
        if (order.before) checks->pending.emplace_back(order.name, order.before(tile));
        scene->turns().currentAction = order.action;
        scene->decision().Aim(tile);
        scene->decision().Choose(BattleScenePlayerAction::Action);
        order.done = true;
        return true;
    }
    void Decide() {
        CreatureStack* stack = scene->roster().currentStack.get();
        scene->decision().Choose(BattleScenePlayerAction::Defend);
        if (!stack) return;
        if (CreatureStack* dead = victim ? victim() : nullptr) {
            scene->decision().Choose(BattleScenePlayerAction::Kill);
            scene->decision().Aim(dead->tile());
            return;
        }
        if (hero && stack->player() == static_cast<Kestrava::IBattlePlayer*>(hero))
            for (Order& cast : casts) {
                if (cast.done) continue;
                auto* spell = static_cast<Spell*>(cast.action);
                hero->rage = hero->maxRage;
                if (!spell->IsAvailable()) break;
                FieldTile* tile = spell->RequiresTargeting() ? TileToActOn(scene, spell, cast.wanted) : nullptr;
                if (spell->RequiresTargeting() && !tile) break;
                Take(cast, tile);
                return;
            }
        for (Order& use : uses) {
            if (use.done || use.action->owner() != stack) continue;
            use.action->UpdateState();
            if (!use.action->IsAvailable()) continue;
            if (FieldTile* tile = TileToActOn(scene, use.action, use.wanted)) {
                Take(use, tile);
                return;
            }
        }
    }
};

class SummonsMissionTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (const char* kind :
             {"Denmother", "Gravecaller", "Digger", "Houndmaster", "Warden", "Alchemist", "Drummer", "Shaman"})
            Kestrava::GameData::Save::Current()->Progress().encounteredCreatures.Add(kind);
    }
    // The spells in the hero's slots before the mission loads: the hero record keeps what she has learnt.
    static void HeroKnows(std::initializer_list<const char*> spells) {
        auto& hero = Kestrava::GameData::Save::Current()->Player();
        for (const char* name : spells)
            ASSERT_TRUE(hero.AddSpell(Kestrava::GameData::SpellTemplate::Find(name))) << name;
    }
    BattleScene* Load() {
        battle = LoadMission(Mission);
        if (!battle) return nullptr;
        hero = dynamic_cast<Kestrava::Tome1::BattlePlayer*>(battle->userPlayer());
        EXPECT_NE(hero, nullptr) << "the hero fights with rage";
        return battle;
    }
    bool OnHeroSide(const CreatureStack* stack) const {
        return stack->player() == static_cast<Kestrava::IBattlePlayer*>(hero);
    }
    CreatureStack* Find(const std::string& kind, bool heroSide) const {
        for (CreatureStack* s : battle->aliveCreatures())
            if (KindOf(s) == kind && OnHeroSide(s) == heroSide) return s;
        return nullptr;
    }
    static std::string Named(const std::string& kind, bool heroSide) {
        return kind + (heroSide ? " (hero)" : " (enemy)");
    }
    Spell* SpellNamed(const std::string& name) const {
        for (const auto& spell : hero->availableSpells)
            if (spell && spell->className == name) return spell.get();
        ADD_FAILURE() << "the hero has no spell " << name;
        return nullptr;
    }
    // The one stack that is in the battle now and was not in `before`.
    CreatureStack* NewStack(const std::vector<CreatureStack*>& before) const {
        CreatureStack* made = nullptr;
        for (CreatureStack* s : battle->totalCreatures())
            if (std::find(before.begin(), before.end(), s) == before.end()) {
                EXPECT_EQ(made, nullptr) << "more than one new stack";
                made = s;
            }
        return made;
    }
    // The stack a summons or a raise made since `before`: of the kind, as many as the ability said (at least
    // one) and of its caller's side; null (and a failure) when none came.
    CreatureStack* Called(const std::vector<CreatureStack*>& before, const std::string& kind, std::int32_t count,
                          const CreatureStack* caller) const {
        CreatureStack* made = NewStack(before);
        if (!made) {
            ADD_FAILURE() << "no " << kind << " came";
            return nullptr;
        }
        EXPECT_EQ(KindOf(made), kind);
        EXPECT_GT(count, 0);
        EXPECT_EQ(made->count, count);
        EXPECT_EQ(made->player(), caller->player());
        return made;
    }
    // Plays the battle's own turns, both sides deciding by their orders, until both are done and the last
    // use has played (or the round limit).
    void PlayUntilDone(OrdersState& heroOrders, OrdersState& enemyOrders, int rounds = 8) {
        heroOrders.hero = hero;
        heroOrders.checks = enemyOrders.checks = &checks;
        battle->turns().humanState = &heroOrders;
        battle->turns().computerState = &enemyOrders;
        FramesUntil([&] { return (heroOrders.AllDone() && enemyOrders.AllDone()) || battle->currentRound() > rounds; },
                    60 * 60 * 5);
        EXPECT_LE(battle->currentRound(), rounds) << "not everything was used within " << rounds << " rounds";
        const int round = battle->currentRound();
        FramesUntil([&] { return battle->currentRound() > round || battle->turns().battleEnded(); }, 60 * 60);
        checks.RunPending();
    }
    static int ChestsAround(FieldTile* centre) {
        int n = 0;
        for (FieldTile* tile : centre->neighbours())
            for (const auto& placed : tile->placeables())
                if (placed && dynamic_cast<Kestrava::Chest*>(placed.get())) ++n;
        return n;
    }
    // Strikes the stack down outside any turn and lets its death play.
    void StrikeDown(CreatureStack* stack) {
        Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
        stack->TakeRawDamage(nullptr, nullptr, stack->totalHitPoints(), false, false, sequence);
        FramesUntil([&] { return sequence->CheckFinished(); });
        sequence->Release();
    }

    BattleScene* battle = nullptr;
    Kestrava::Tome1::BattlePlayer* hero = nullptr;
    Checks checks;
};

TEST_F(SummonsMissionTest, EveryAbilityOfBothArmiesAndEverySpellFindsSomethingToActOn) {
    HeroKnows({"FireArrow", "FireRain", "Inspiration", "StoneSkin", "Haste"});
    ASSERT_NE(Load(), nullptr);
    ASSERT_NE(hero, nullptr);
    const std::map<std::string, std::string> abilities = {{"Denmother", "CallOfThePack"},
                                                          {"Gravecaller", "SkeletonHardRaise"},
                                                          {"Digger", "Dig"},
                                                          {"Houndmaster", "Unleash"},
                                                          {"Warden", "Steady"},
                                                          {"Alchemist", "Flask"},
                                                          {"Drummer", "WarDrum"},
                                                          {"Shaman", "OrcShamanSummon"}};
    ASSERT_EQ(battle->totalCreatures().size(), 14u);
    std::map<std::string, std::set<bool>> sides;
    const auto check = [&](CreatureStack* stack) {
        const std::string kind = KindOf(stack);
        SCOPED_TRACE(Named(kind, OnHeroSide(stack)));
        const auto wanted = abilities.find(kind);
        ASSERT_NE(wanted, abilities.end()) << "a kind the mission was not made for";
        CreatureAction* special = SpecialOf(stack);
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(special->className, wanted->second);
        EXPECT_EQ(special->owner(), stack);
        // Out of its first turn's cooldown, it has a target on this board.
        for (int turn = 0; turn < 4; ++turn) special->NewTurn();
        special->UpdateState();
        EXPECT_TRUE(special->IsAvailable());
        int targets = 0;
        for (FieldTile* tile : battle->field()->tiles()) {
            FieldTile* from = nullptr;
            if (special->CanTarget(tile) || special->GetDistanceToAct(tile, from) > 0) ++targets;
        }
        EXPECT_GT(targets, 0);
        sides[kind].insert(OnHeroSide(stack));
    };
    for (CreatureStack* stack : battle->totalCreatures())
        if (KindOf(stack) != "Gravecaller") check(stack);
    // The gravecallers need a corpse: a drummer falls on each side.
    for (const bool heroSide : {true, false}) {
        CreatureStack* gravecaller = Find("Gravecaller", heroSide);
        ASSERT_NE(gravecaller, nullptr);
        EXPECT_EQ(TileToActOn(battle, SpecialOf(gravecaller)), nullptr) << "no corpse yet";
        CreatureStack* fallen = Find("Drummer", heroSide);
        ASSERT_NE(fallen, nullptr);
        StrikeDown(fallen);
        ASSERT_TRUE(fallen->isDead);
        check(gravecaller);
    }
    // Each kind fights on both sides but the shaman (the computer player's) and the alchemist (the hero's).
    EXPECT_EQ(sides.size(), abilities.size());
    for (const auto& [kind, on] : sides)
        EXPECT_EQ(on.size(), kind == "Shaman" || kind == "Alchemist" ? 1u : 2u) << kind;
    // The shaman's wolves come up on the battle's infernal points: five free tiles.
    auto* summon = dynamic_cast<Kestrava::ActionTargetedSpawn*>(SpecialOf(Find("Shaman", false)));
    ASSERT_NE(summon, nullptr);
    auto* points = dynamic_cast<Kestrava::ActionTargetingInfernalPoints*>(summon->GetTargeting());
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->currentTargets().size(), 5u);
    // Every spell in the hero's slots can be cast now, at a tile where it needs one.
    hero->rage = hero->maxRage;
    for (const auto& spell : hero->availableSpells) {
        ASSERT_NE(spell.get(), nullptr);
        SCOPED_TRACE(spell->className);
        EXPECT_TRUE(spell->IsAvailable());
        if (spell->RequiresTargeting()) { EXPECT_NE(TileToActOn(battle, spell.get()), nullptr); }
    }
}

TEST_F(SummonsMissionTest, EachAbilityUsedThroughTheBattleChangesWhatItShould) {
    ASSERT_NE(Load(), nullptr);
    ASSERT_NE(hero, nullptr);
    OrdersState heroOrders, enemyOrders;
    const auto ordersOf = [&](bool heroSide) -> OrdersState& { return heroSide ? heroOrders : enemyOrders; };
    const auto order = [&](const std::string& kind, bool heroSide, OrdersState::Before before,
                           std::function<bool(FieldTile*)> wanted = nullptr) {
        CreatureStack* owner = Find(kind, heroSide);
        ASSERT_NE(owner, nullptr) << Named(kind, heroSide);
        ordersOf(heroSide).uses.push_back(
            {SpecialOf(owner), Named(kind, heroSide), std::move(before), std::move(wanted)});
    };

    // Wolves called by the denmothers, the houndmasters and the shaman: one new stack, as many as the
    // ability says, of its caller's side, on the chosen tile or next to it; the shaman's on an infernal point.
    const auto calls = [&](const std::string& kind, bool heroSide) {
        CreatureStack* owner = Find(kind, heroSide);
        ASSERT_NE(owner, nullptr);
        CreatureAction* action = SpecialOf(owner);
        order(kind, heroSide, [this, owner, action](FieldTile* tile) -> std::function<void()> {
            std::int32_t count = 0;
            std::vector<FieldTile*> infernal;
            if (auto* spawn = dynamic_cast<Kestrava::ActionSpawn*>(action)) count = spawn->GetCount();
            if (auto* targeted = dynamic_cast<Kestrava::ActionTargetedSpawn*>(action)) {
                count = targeted->GetCount();
                if (auto* p = dynamic_cast<Kestrava::ActionTargetingInfernalPoints*>(targeted->GetTargeting()))
                    infernal = p->currentTargets();
            }
            return [this, before = battle->totalCreatures(), count, tile, owner, infernal] {
                CreatureStack* made = Called(before, "Wolf", count, owner);
                if (!made) return;
                EXPECT_TRUE(made->tile() == tile || NextTo(made->tile(), tile));
                if (!infernal.empty()) {
                    EXPECT_NE(std::find(infernal.begin(), infernal.end(), made->tile()), infernal.end());
                }
            };
        });
    };
    for (const bool heroSide : {true, false}) {
        calls("Denmother", heroSide);
        calls("Houndmaster", heroSide);
    }
    calls("Shaman", false);

    for (const bool heroSide : {true, false}) {
        // The diggers unearth a chest next to them.
        CreatureStack* digger = Find("Digger", heroSide);
        ASSERT_NE(digger, nullptr);
        order("Digger", heroSide, [digger](FieldTile*) -> std::function<void()> {
            return [digger, before = ChestsAround(digger->tile())] {
                EXPECT_EQ(ChestsAround(digger->tile()), before + 1);
            };
        });
        // The gravecallers raise bandits of their side over a corpse, which stays dead.
        CreatureStack* gravecaller = Find("Gravecaller", heroSide);
        ASSERT_NE(gravecaller, nullptr);
        auto* raise = dynamic_cast<Kestrava::ActionTargetedSpawn*>(SpecialOf(gravecaller));
        ASSERT_NE(raise, nullptr);
        order("Gravecaller", heroSide, [this, raise, gravecaller](FieldTile* tile) -> std::function<void()> {
            CreatureStack* corpse = tile->GetTopDeadCreature();
            EXPECT_NE(corpse, nullptr);
            return [this, before = battle->totalCreatures(), count = raise->GetCount(), tile, gravecaller, corpse] {
                CreatureStack* made = Called(before, "Bandit", count, gravecaller);
                if (!made) return;
                EXPECT_EQ(made->tile(), tile);
                EXPECT_TRUE(corpse && corpse->isDead) << "the fallen stay dead";
            };
        });
        // The wardens steady an ally, the drummers drum for one: it gets one effect more, and its numbers.
        const auto buff = [&](const std::string& kind,
                              std::function<void(const Attributes&, const Attributes&)> expect) {
            CreatureStack* owner = Find(kind, heroSide);
            ASSERT_NE(owner, nullptr);
            order(
                kind, heroSide,
                [expect](FieldTile* tile) -> std::function<void()> {
                    CreatureStack* target = tile->creature.get();
                    EXPECT_NE(target, nullptr);
                    if (!target) return [] {};
                    return [target, expect, attributes = target->GetEffectiveAttributes(),
                            effects = target->effects.size()] {
                        EXPECT_EQ(target->effects.size(), effects + 1);
                        expect(attributes, target->GetEffectiveAttributes());
                    };
                },
                [owner](FieldTile* t) { return t->creature.get() != owner; });
        };
        buff("Warden", [](const Attributes& before, const Attributes& after) {
            EXPECT_EQ(after.physicalDefense, before.physicalDefense + 6);
            EXPECT_EQ(after.magicalDefense, before.magicalDefense + 6);
        });
        buff("Drummer", [](const Attributes& before, const Attributes& after) {
            EXPECT_GT(after.damageFactor, before.damageFactor);
        });
    }
    // The alchemist sets a flask beside a stack of its side; it heals four for each alchemist.
    CreatureStack* alchemist = Find("Alchemist", true);
    ASSERT_NE(alchemist, nullptr);
    order("Alchemist", true, [this, alchemist](FieldTile* tile) -> std::function<void()> {
        bool besideOwnSide = false;
        for (FieldTile* n : tile->neighbours())
            if (CreatureStack* s = n->creature.get(); s && OnHeroSide(s)) besideOwnSide = true;
        EXPECT_TRUE(besideOwnSide);
        return [tile, alchemist] {
            const Kestrava::HealingApplicator* flask = nullptr;
            for (const auto& placed : tile->placeables())
                if (placed)
                    if (auto* h = placed->object()->GetComponent<Kestrava::HealingApplicator>()) flask = h;
            ASSERT_NE(flask, nullptr) << "no flask on the chosen tile";
            EXPECT_EQ(flask->value, 4 * alchemist->count);
        };
    });
    // Each side strikes down the first wolves it called, once they were counted, so that a corpse lies near
    // its gravecaller.
    for (const bool heroSide : {true, false}) {
        auto struck = std::make_shared<bool>(false);
        ordersOf(heroSide).victim = [this, heroSide, struck, start = battle->totalCreatures()]() -> CreatureStack* {
            if (*struck) return nullptr;
            for (CreatureStack* s : battle->aliveCreatures())
                if (KindOf(s) == "Wolf" && OnHeroSide(s) == heroSide &&
                    std::find(start.begin(), start.end(), s) == start.end()) {
                    *struck = true;
                    return s;
                }
            return nullptr;
        };
    }

    const int errorsAtStart = CountLogged("error");
    PlayUntilDone(heroOrders, enemyOrders);
    for (const OrdersState* orders : {&heroOrders, &enemyOrders})
        for (const auto& use : orders->uses)
            EXPECT_TRUE(use.done) << use.name << " never used " << use.action->className;
    EXPECT_EQ(checks.done.size(), 14u) << ::testing::PrintToString(checks.done);
    EXPECT_EQ(CountLogged("error"), errorsAtStart);
}

// The hero casts the spells of her slots through the battle, one a round, and each changes what it should.
class SummonsMissionSpellsTest : public SummonsMissionTest {
protected:
    struct Seen {
        CreatureStack* stack;
        bool ownSide;
        std::int32_t hitPoints;
        std::size_t effects;
        Attributes attributes;
    };
    // What a spell cast at `target` (none for the spells that choose their own) did to the stacks seen before.
    static void Expect(const std::string& spell, const std::vector<Seen>& seen, const CreatureStack* target) {
        int hurt = 0, affected = 0, own = 0;
        for (const Seen& s : seen) {
            SCOPED_TRACE(KindOf(s.stack));
            const Attributes& now = s.stack->GetEffectiveAttributes();
            const bool more = s.stack->effects.size() > s.effects;
            if (s.stack->totalHitPoints() < s.hitPoints) {
                ++hurt;
                EXPECT_FALSE(s.ownSide) << "it hurt the hero's own";
            }
            if (more) {
                ++affected;
                EXPECT_EQ(s.ownSide, spell != "Curse") << "a blessing for the hero's side, a curse for the enemy's";
            }
            own += s.ownSide;
            if (spell == "StoneSkin" && s.stack == target) {
                EXPECT_EQ(now.physicalDefense, s.attributes.physicalDefense + 10);
            }
            if (spell == "Haste" && s.stack == target) {
                EXPECT_EQ(now.effectiveSpeed(), s.attributes.effectiveSpeed() + 2);
            }
            if (spell == "Inspiration" && s.ownSide) { EXPECT_EQ(now.initiative, s.attributes.initiative + 3); }
            if (spell == "Blessing" && s.ownSide) { EXPECT_EQ(now.physicalDefense, s.attributes.physicalDefense + 4); }
        }
        const std::map<std::string, std::pair<int, int>> wanted = {
            // {hurt, affected}
            {"FireArrow", {1, 0}},     {"FireRain", {2, 0}},   {"StoneSkin", {0, 1}}, {"Haste", {0, 1}},
            {"Inspiration", {0, own}}, {"Blessing", {0, own}}, {"Curse", {0, 2}}};
        ASSERT_TRUE(wanted.count(spell)) << spell;
        EXPECT_EQ(hurt, wanted.at(spell).first) << "stacks hurt";
        EXPECT_EQ(affected, wanted.at(spell).second) << "stacks with a new effect";
    }
    void CastAll(std::initializer_list<const char*> names) {
        HeroKnows(names);
        ASSERT_NE(Load(), nullptr);
        ASSERT_NE(hero, nullptr);
        OrdersState heroOrders, enemyOrders;
        for (const char* name : names) {
            Spell* spell = SpellNamed(name);
            ASSERT_NE(spell, nullptr);
            // The curse's chance to take is the spell tests' to check; here, in the battle's own copy, every
            // curse takes, so that the count of cursed stacks does not hang on a roll.
            if (auto* mass = dynamic_cast<Kestrava::MultiTargetSpell*>(spell))
                for (Kestrava::ActionEffect& effect : mass->effects) effect.failurePercent = 0;
            heroOrders.casts.push_back({spell, name, [this, spell](FieldTile* tile) -> std::function<void()> {
                                            std::vector<Seen> seen;
                                            for (CreatureStack* s : battle->aliveCreatures())
                                                seen.push_back({s, OnHeroSide(s), s->totalHitPoints(),
                                                                s->effects.size(), s->GetEffectiveAttributes()});
                                            const CreatureStack* target = tile ? tile->creature.get() : nullptr;
                                            return
                                                [name = spell->className, seen, target] { Expect(name, seen, target); };
                                        }});
        }
        const int errorsAtStart = CountLogged("error");
        PlayUntilDone(heroOrders, enemyOrders);
        for (const auto& cast : heroOrders.casts) EXPECT_TRUE(cast.done) << cast.name << " was never cast";
        EXPECT_EQ(checks.done, std::vector<std::string>(names.begin(), names.end()));
        EXPECT_EQ(CountLogged("error"), errorsAtStart);
    }
};

TEST_F(SummonsMissionSpellsTest, FireArrowFireRainInspirationStoneSkinAndHasteEachDoWhatTheyShould) {
    CastAll({"FireArrow", "FireRain", "Inspiration", "StoneSkin", "Haste"});
}

TEST_F(SummonsMissionSpellsTest, BlessingAndCurseEachDoWhatTheyShould) { CastAll({"Blessing", "Curse"}); }

}  // namespace
