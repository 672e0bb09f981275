// Stack tests: the creature fixture's board and creatures, a battle that records the feedback it is asked to
// show, a scripted random source, and stacks of a test kind with the numbers a test gives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/board/partial_battle.h"
#include "model/effects/effect_rules.h"
#include "tests/model/creatures/creature_fixture.h"

namespace stacktest {

using nlohmann::json;

// The running battle as a stack sees it: a round, an action number and the feedback it was asked for.
class RecordingBattle final : public Kestrava::PartialBattle {
public:
    RecordingBattle() : PartialBattle("RecordingBattle") {}
    Kestrava::Field* field() const override { return field_.get(); }
    std::int32_t currentRound() const override { return round; }
    std::int32_t actionNumber() const override { return action; }
    // Built anew from `badge` on each call, so a test can set the path after the battle has been
    // made.
    engine::Template badgeTemplate() const override { return {badge, nullptr, {}}; }
    // The Show overrides each add one line of text to `log` and drop the stack and the animation
    // sequence they are given, so a test compares strings and nothing is added to a sequence. A
    // critical 7 reads "number 7 critical".
    void ShowDamageNumber(Kestrava::CreatureStack*, std::int32_t damage, bool critical, engine::Object*,
                          Kestrava::AnimationSequence*) override {
        Note("number " + std::to_string(damage) + (critical ? " critical" : ""));
    }
    void ShowDamage(Kestrava::CreatureStack*, std::int32_t from, std::int32_t to, bool,
                    Kestrava::AnimationSequence*) override {
        Note("damage " + std::to_string(from) + "->" + std::to_string(to));
    }
    // The first pair is from and to, the second the old and new count: 30, 12, 3, 2 gives "dead
    // 30->12 3->2".
    void ShowDamageAndDead(Kestrava::CreatureStack*, std::int32_t from, std::int32_t to, std::int32_t oldCount,
                           std::int32_t newCount, bool, Kestrava::AnimationSequence*) override {
        Note("dead " + std::to_string(from) + "->" + std::to_string(to) + " " + std::to_string(oldCount) + "->" +
             std::to_string(newCount));
    }
    // The number after the plus sign is the amount healed, not the value reached: from 4, healed 3
    // gives "heal 4+3".
    void ShowHealing(Kestrava::CreatureStack*, std::int32_t from, std::int32_t healed,
                     Kestrava::AnimationSequence*) override {
        Note("heal " + std::to_string(from) + "+" + std::to_string(healed));
    }
    void ShowHealingStack(Kestrava::CreatureStack*, std::int32_t oldCount, std::int32_t newCount, std::int32_t healed,
                          Kestrava::AnimationSequence*) override {
        Note("regrow " + std::to_string(oldCount) + "->" + std::to_string(newCount) + "+" + std::to_string(healed));
    }
    void ShowMiss(Kestrava::CreatureStack*, Kestrava::AnimationSequence*) override { Note("miss"); }
    void ShowEvasion(Kestrava::CreatureStack*, Kestrava::AnimationSequence*) override { Note("evasion"); }
    // Records the request and moves nothing, so the stack is still on its old tile afterwards. The
    // tile is read without a check and must not be null.
    void AddMoveStackAction(Kestrava::CreatureStack*, Kestrava::FieldTile* tile, bool useActionPoints) override {
        Note("move to (" + std::to_string(tile->tileX) + ", " + std::to_string(tile->tileY) + ")" +
             (useActionPoints ? " spending points" : ""));
    }
    void SetCreatureDead(Kestrava::CreatureStack*) override { Note("died"); }
    void SetCreatureAlive(Kestrava::CreatureStack*) override { Note("alive"); }
    // The sides of these tests keep no score of hits.
    void OnCreatureDamage(Kestrava::CreatureStack*, Kestrava::ActionBase*, Kestrava::CreatureStack*, bool,
                          Kestrava::AnimationSequence*) override {}
    void SetField(Kestrava::Field* f) { field_ = f; }
    // Gives an empty string when nothing has been recorded, so a test can also check that no
    // feedback came.
    std::string last() const { return log.empty() ? std::string() : log.back(); }

    // Nothing in this class advances the round or the action number; a test sets them by hand to
    // let time pass.
    std::int32_t round = 1;
    std::int32_t action = 1;
    std::string badge;  // the badge template's path; none when empty
    std::vector<std::string> log;

private:
    void Note(std::string what) { log.push_back(std::move(what)); }
    engine::Ref<Kestrava::Field> field_;
    // Declared last, so it is made after the log and the field and destroyed before them: both
    // exist for as long as the connection does.
    engine::Connection binding_ = Kestrava::BattleSeam::Bind(*this);
};

// Gives each test a loaded board and a battle that holds it. Stack() puts creatures on that board,
// Draws() decides the random numbers they meet, and the battle's log tells what they asked to
// show.
class StackTest : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        field = LoadBoard();
        recording = std::make_unique<RecordingBattle>();
        recording->SetField(field);
    }
    // The script and the battle go before the base fixture is torn down, in the reverse order of
    // their making. `field` is a plain pointer that is not freed here.
    void TearDown() override {
        scopedRandom.reset();
        recording.reset();
        CreatureTest::TearDown();
    }
    // A stack of `count` creatures of a test kind with these attributes on the tile, initialized for the side.
    Kestrava::CreatureStack* Stack(VoTech::IntVector2 at, std::int32_t count, const json& attributes,
                                   Kestrava::IBattlePlayer* side, const json& fields = json::object(),
                                   const json& children = json::array()) {
        json creature = fields;
        // Defaults for what a test does not state. The loop then overwrites or adds key by key:
        // attributes of {"speed": 6} give maxHitPoints 10, initiative 5 and speed 6.
        json numbers = {{"maxHitPoints", 10}, {"initiative", 5}, {"speed", 3}};
        for (auto& [k, v] : attributes.items()) numbers[k] = v;
        // Takes the place of any "attributes" passed in `fields`, so numbers belong in the
        // `attributes` argument.
        creature["attributes"] = numbers;
        // The counter runs on through all tests of the process, so each call serves its kind under
        // a new name (Kind1, Kind2 and so on) and two stacks never share a definition by accident.
        static int made = 0;
        const std::string name = "Kind" + std::to_string(++made);
        // The tile is used unchecked here and below, so `at` must lie on the board.
        Kestrava::CreatureStack* stack = StackOf(ServeCreature(name, CreatureJson(creature, children)),
                                                 field->GetTileAtIndex(at)->transform().position());
        // Side, tile and count are set before Initialize(), so that it finds the values the test
        // asked for.
        stack->SetPlayer(side);
        field->AssignStackToTile(stack, field->GetTileAtIndex(at));
        stack->count = count;
        stack->Initialize(side);
        return stack;
    }
    // Queues draws: each value is what the next Random::Value() or ValueInclusive() reads.
    void Draws(std::initializer_list<float> values) {
        // A plain assignment would build the new scope while the old one still stood, and the old
        // one would give its place back after the new script had gone in.
        scopedRandom.reset();  // the earlier script gives its place back first
        auto source = std::make_unique<engine::ScriptedRandom>();
        // Taken before the move, since the scope owns the source from then on. The pointer is good
        // only until the next Draws() or TearDown().
        scripted = source.get();
        for (float v : values) source->PushValue(v);
        scopedRandom = std::make_unique<engine::ScopedRandomSource>(std::move(source));
    }

    Kestrava::Field* field = nullptr;
    std::unique_ptr<RecordingBattle> recording;
    engine::ScriptedRandom* scripted = nullptr;
    std::unique_ptr<engine::ScopedRandomSource> scopedRandom;
};

// A test effect kind: its cookies last `turns` ticks and add `bonus` initiative per cookie; it records its
// activation and hooks.
class TestCookie : public Kestrava::CumulativeCreatureStackEffectCookie {
public:
    explicit TestCookie(std::string name, int turns) : turnsLeft(turns), name_(std::move(name)) {}
    std::string id() const override { return name_; }
    // With 2 turns the cookie is over after the second OnNewTurn() (2, 1, 0); one made with 0
    // turns is over from the start.
    bool IsOver() override { return turnsLeft <= 0; }
    void OnNewTurn() override { --turnsLeft; }

    int turnsLeft;

private:
    std::string name_;
};

// Not derived from TestCookie, so it stands for a cookie that TestEffect, typed on TestCookie,
// cannot hold as its own.
class OtherCookie final : public Kestrava::CreatureStackEffectCookie {
public:
    std::string id() const override { return "Haste"; }
};

class TestEffect final : public Kestrava::TypedCreatureStackEffect<TestCookie> {
public:
    explicit TestEffect(std::string name) : name_(std::move(name)) {}
    std::string id() const override { return name_; }
    Kestrava::CreatureStackEffectType type() const override { return Kestrava::CreatureStackEffectType::Casted; }
    void Affect(Kestrava::GameData::CreatureAttributes& attributes) override {
        // Two cookies at the default bonus add 4. The cast keeps the product signed, so that a
        // negative bonus works too; the hit point bonus below is added once, however many cookies
        // there are.
        attributes.initiative += bonus * static_cast<int>(cookies.size());
        attributes.maxHitPoints += maxHitPointsBonus;
    }
    void Activate() override {
        ++activations;
        TypedCreatureStackEffect::Activate();
    }
    void Deactivate() override {
        ++deactivations;
        TypedCreatureStackEffect::Deactivate();
    }
    void AffectTakenDamage(Kestrava::CreatureStack*, const Kestrava::ActionBase*,
                           Kestrava::DamageInput& damage) const override {
        // Changes only the type and leaves the rest of the input as it was.
        if (cancelDamage) damage.type = Kestrava::ActionDamageType::None;
    }
    void AffectTakenDamageValue(Kestrava::CreatureStack*, const Kestrava::ActionBase*, bool,
                                std::int32_t& value) const override {
        // Added without a limit, so a negative bonus lowers the damage and may take it below zero.
        value += valueBonus;
    }

    int bonus = 2;
    int maxHitPointsBonus = 0;
    int valueBonus = 0;
    bool cancelDamage = false;
    int activations = 0;
    int deactivations = 0;

private:
    std::string name_;
};

// A builder of test effects (a component, as builders are).
class TestBuilder final : public Kestrava::CreatureStackEffectBuilder {
public:
    std::shared_ptr<Kestrava::CreatureStackEffect> CreateEffect() override {
        auto effect = std::make_shared<TestEffect>(className);
        effect->activateBeforeTurn = beforeTurn;
        // The builder shares ownership, so a test can still read the activation counts after the
        // stack has let the effect go.
        made.push_back(effect);
        return effect;
    }
    std::shared_ptr<Kestrava::CreatureStackEffectCookie> CreateEffectCookie() override {
        // Returns before the indication is set: the wrong cookie keeps its own.
        if (wrongKind) return std::make_shared<OtherCookie>();
        // Effect and cookie both take the builder's className as their id, so the two match.
        auto cookie = std::make_shared<TestCookie>(className, turns);
        cookie->indication = indication;
        return cookie;
    }

    // Read when an effect or a cookie is created; a later change touches only those made after it.
    int turns = 2;
    bool beforeTurn = false;
    bool wrongKind = false;
    Kestrava::CreatureStackEffectIndication indication = Kestrava::CreatureStackEffectIndication::Positive;
    std::vector<std::shared_ptr<TestEffect>> made;
};

}  // namespace stacktest
