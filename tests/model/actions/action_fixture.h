// Action tests: the stack fixture's board, battle and scripted random source, stacks whose creature carries
// an action (of a test kind or authored in JSON) as its default action, an animation that raises its events
// on frames a test gives, and a routine runner.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "model/actions/actions.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_sequence.h"
#include "model/creatures/creature.h"
#include "tests/model/stacks/stack_fixture.h"

namespace actiontest {

using nlohmann::json;

// A builder child of an action, named like the effect it makes.
inline json BuilderChild(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "TestBuilder"}, {"className", name}}}}};
}

// A plain melee blow of 1 damage, for a stack's default action.
inline json Strike() { return {{"type", "ActionMelee"}, {"damage", {{"type", 0}, {"minValue", 1}, {"maxValue", 1}}}}; }

// Whether the stack carries an effect of the id.
inline bool Has(const Kestrava::CreatureStack* stack, const std::string& id) {
    for (const auto& e : stack->effects)
        if (e->id() == id) return true;
    return false;
}

// The frame clock of the test animations: once played it lasts `length` frames and raises `event` on the
// frames listed (counted from 1, the first frame after Play; 0 is the frame of Play itself).
class FramedTestAnimation : public Kestrava::AnimationBase {
public:
    void Update() override {
        if (playing_) ++frame_;
    }
    bool isFinished() override { return !playing_ || frame_ >= length; }
    const std::string* currentEvent() override {
        if (!playing_) return nullptr;
        for (int f : eventFrames)
            if (f == frame_) return &event;
        return nullptr;
    }
    void Play() override {
        playing_ = true;
        frame_ = 0;
    }
    void Stop() override { playing_ = false; }

    int length = 3;
    std::vector<int> eventFrames;
    std::string event = "apply";

private:
    bool playing_ = false;
    int frame_ = 0;
};

// An animation a test sets up in code. A twin plays and joins the same sequence with it.
class ScriptedAnimation final : public FramedTestAnimation {
public:
    void SetAnimationSequence(Kestrava::AnimationSequence* sequence) override { sequence_ = sequence; }
    void Play() override {
        FramedTestAnimation::Play();
        ++plays;
        if (twin && sequence_) {
            twin->Play();
            sequence_->Monitor(twin);
        }
    }

    ScriptedAnimation* twin = nullptr;
    int plays = 0;

private:
    Kestrava::AnimationSequence* sequence_ = nullptr;
};

// A test animation that a template can carry: its length and event frames are fields, so a copy of a stored
// template plays like the original. Every play is noted with the object it played on.
class TemplateAnimation final : public FramedTestAnimation {
public:
    void Fields(engine::FieldSet& f) override { f("length", length)("eventFrames", eventFrames)("event", event); }
    void SetAnimationSequence(Kestrava::AnimationSequence*) override {}
    void Play() override {
        FramedTestAnimation::Play();
        played().push_back(object());
    }
    static std::vector<const engine::Object*>& played() {
        static std::vector<const engine::Object*> objects;
        return objects;
    }
};

// A creature action that counts its applications and the frame each came in.
class CountingAction final : public Kestrava::CreatureAction {
public:
    void Apply(Kestrava::FieldTile* tile) override {
        applied.push_back(engine::Engine::current().time().frameCount);
        lastTile = tile;
    }
    void BeforeAction(Kestrava::FieldTile*, Kestrava::ActionState& state) override {
        if (forced) state.result = *forced;
    }
    std::vector<std::int64_t> applied;
    Kestrava::FieldTile* lastTile = nullptr;
    std::optional<Kestrava::ActionResult> forced;
};

class ActionTest : public stacktest::StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        engine::ComponentRegistry::Register<CountingAction>("CountingAction");
        engine::ComponentRegistry::Register<TemplateAnimation>("TemplateAnimation");
        TemplateAnimation::played().clear();
        engine::ComponentRegistry::Register<stacktest::TestBuilder>("TestBuilder");
    }

    // A board of 5 rows of 9 and 8 tiles in place of the small one.
    void BigBoard() {
        field = LoadBoard(R"(, "rows": 5, "columns": 9)");
        recording->SetField(field);
    }
    // A stack of `count` creatures of a kind served for it (level `level` in the catalogue, 10 hit points
    // and speed 3 unless the attributes say otherwise), whose default action is the component described
    // (or the first of a list of components), on a child "Action" with the children given.
    Kestrava::CreatureStack* Fighter(VoTech::IntVector2 at, std::int32_t count, Kestrava::IBattlePlayer* side,
                                     const json& action, const json& attributes = json::object(), int level = 1,
                                     const json& actionChildren = json::array()) {
        const std::string name = "Fighter" + std::to_string(++made_);
        json numbers = {{"maxHitPoints", 10}, {"initiative", 5}, {"speed", 3}};
        for (auto& [k, v] : attributes.items()) numbers[k] = v;
        json description =
            CreatureJson({{"attributes", numbers}, {"defaultAction", {{"ref", "$/Action"}}}},
                         json::array({{{"name", "Action"},
                                       {"components", action.is_array() ? action : json::array({action})},
                                       {"children", actionChildren}}}));
        description["components"].push_back(
            {{"type", "CreatureMetadata"}, {"className", name}, {"level", level}, {"leadership", 1}});
        const std::string path = ServeCreature(name, description);
        Kestrava::GameData::CreatureMetadata::UnloadCatalogue();
        Kestrava::FieldTile* tile = field->GetTileAtIndex(at);
        Kestrava::CreatureStack* stack = StackOf(path, tile->transform().position());
        stack->SetPlayer(side);
        field->AssignStackToTile(stack, tile);
        stack->count = count;
        stack->Initialize(side);
        return stack;
    }
    template <class T = Kestrava::CreatureAction>
    static T* ActionOf(Kestrava::CreatureStack* stack) {
        return dynamic_cast<T*>(stack->creature()->GetDefaultAction());
    }
    Kestrava::FieldTile* Tile(VoTech::IntVector2 at) const { return field->GetTileAtIndex(at); }

    // Runs the action's step routine on the tile to its end; false when it does not end within the limit.
    bool Run(Kestrava::ActionBase* action, Kestrava::FieldTile* tile, int limit = 600) {
        action->UpdateState();
        const engine::WaitHandle step = action->StartRoutine(action->Logic(tile));
        for (int i = 0; i < limit && !step.finished(); ++i) Frames(1, 1.0f / 30);
        return step.finished();
    }
    // Queues draws from a list (see Draws).
    void DrawsOf(const std::vector<float>& values) {
        scopedRandom.reset();
        auto source = std::make_unique<engine::ScriptedRandom>();
        scripted = source.get();
        for (float v : values) source->PushValue(v);
        scopedRandom = std::make_unique<engine::ScopedRandomSource>(std::move(source));
    }
    // Whether the game's log has a line containing the text.
    bool InLog(const std::string& part) const {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    // The number of log entries of the battle that begin with the text.
    int Logged(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : recording->log)
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }

private:
    int made_ = 0;
};

}  // namespace actiontest
