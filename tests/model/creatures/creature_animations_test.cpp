// The animations creatures and stacks play: a creature's action with timed sounds, the walk in step with the
// sprite, an animation placed at the target stack, a branch taken only against shooters, and the colour
// pulse on a manual tick.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "model/animation/animations.h"
#include "render/sprites/sprite.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/model/creatures/creature_fixture.h"

namespace {

using Kestrava::ColorPulseAnimation;
using Kestrava::Creature;
using Kestrava::CreatureStack;
using Kestrava::HsbColor;
using nlohmann::json;

class CreatureAnimationsTest : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        field = LoadBoard();
    }
    // A knight standing on the tile, set up and idle.
    CreatureStack* Knight(VoTech::IntVector2 at, boardtest::FakePlayer* player, const json& fields = json::object()) {
        // A running number gives every knight its own template name, so one served with special
        // fields, such as a visualHeight of 90, does not change the template of another.
        static int count = 0;
        CreatureStack* stack = StackOf(ServeCreature("Knight" + std::to_string(++count), CreatureJson(fields)),
                                       field->GetTileAtIndex(at)->object()->transform().position(), player);
        field->AssignStackToTile(stack, field->GetTileAtIndex(at));
        CreatureOf(stack)->Initialize(stack);
        CreatureOf(stack)->SetIdle();
        return stack;
    }
    template <class T>
    T* Make(const std::string& name = "Animation") {
        return engine::Object::Create(name)->AddComponent<T>();
    }
    // An inactive stored delay template that ends with "apply".
    Kestrava::DelayAnimation* StoredDelay(float time) {
        engine::Object* o = engine::Object::Create("Stored");
        auto* d = o->AddComponent<Kestrava::DelayAnimation>();
        d->time = time;
        d->finishEvent = "apply";
        // The stored object is only a source for copies. Keeping it inactive stops it from running
        // by itself and keeps it out of ActiveCopies.
        o->SetActive(false);
        return d;
    }
    int PlayingSources() {
        int n = 0;
        auto* sounds = VoTech::VoSoundManager::current();
        // isPlaying counts as 1 or 0, so the sum is the number of sounds heard at this moment.
        for (std::size_t i = 0; i < sounds->sourceCount(); ++i) n += sounds->source(i)->isPlaying();
        return n;
    }
    Kestrava::FieldTile* Tile(VoTech::IntVector2 at) { return field->GetTileAtIndex(at); }
    // Only root objects are looked at, and only active ones count, so the stored original of the
    // same name is left out.
    int ActiveCopies(const std::string& name) {
        int n = 0;
        engine::Scene& scene = engine_->activeScene();
        for (std::size_t i = 0; i < scene.rootCount(); ++i)
            n += scene.root(i)->name() == name && scene.root(i)->activeSelf();
        return n;
    }

    Kestrava::Field* field = nullptr;
};

TEST_F(CreatureAnimationsTest, TheCreaturesActionPassesOnItsApplyEventOnceAndEndsWithIt) {
    CreatureStack* knight = Knight({1, 1}, hero);
    auto* blow = Make<Kestrava::CreatureAnimation>();
    blow->animationName = "knight_attack";
    auto* sequence = Kestrava::AnimationSequence::Acquire();
    sequence->Play(blow, knight, Tile({2, 1}));
    EXPECT_FALSE(blow->isFinished());
    int applied = 0;
    // The limit of 40 steps, 2.5 s in all, turns an action that never ends into a failed check and
    // not an endless loop. The end is tested before the events are scanned, so apply must be
    // reported while the sequence is still running.
    for (int i = 0; i < 40 && !sequence->CheckFinished(); ++i) {
        // ScanEvents comes first in each step and HasEvent then asks about what it gathered. The
        // sum counts the steps that saw apply, so an event reported twice would give 2.
        if (sequence->ScanEvents()) applied += sequence->HasEvent(Kestrava::ApplyEvent);
        Frames(1, 1.0f / 16);
    }
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(blow->isFinished());
    sequence->Release();
    Frames(1);
    // One frame after the action the creature is idle again without being told to.
    EXPECT_TRUE(CreatureOf(knight)->isIdle());
}

TEST_F(CreatureAnimationsTest, ACreatureAnimationWithoutAnActingCreatureIsFinishedAtOnce) {
    auto* blow = Make<Kestrava::CreatureAnimation>();
    blow->animationName = "knight_attack";
    // The sound waits 0.2 s, so it would still be pending after Play if the animation had not
    // dropped it.
    blow->sounds = {{"creature_knight_death", 0.2f, nullptr}};
    // Only a target is given. Without an owner there is no creature to act, which is what ends the
    // animation inside Play.
    blow->SetTarget(Tile({1, 1}));
    blow->Play();
    EXPECT_TRUE(blow->isFinished());
    EXPECT_EQ(blow->currentEvent(), nullptr);
    EXPECT_TRUE(Logged("no acting creature"));
    EXPECT_FALSE(blow->playingSounds()) << "delayed sounds are dropped";
}

TEST_F(CreatureAnimationsTest, SoundsPlayOnTheirDelaysUntilTheActionEnds) {
    // The prefix line makes the entry "long" known as "t_long", the name the animation asks for
    // below.
    engine::Resources::Override("Sounds/sounds", "@prefix = t_\nlong = long\n");
    // Five seconds is longer than the whole test, so no sound stops by running out and the number
    // of playing sources shows how many were started.
    engine::Resources::Override("Sounds/long", audiotest::AsText(audiotest::WavOfSeconds(5)));
    CreatureStack* knight = Knight({1, 1}, hero);
    engine::Object* o = engine::Object::Create("Blow");
    // The object is inactive while its fields are filled in, because the sound handles are taken
    // when it becomes active.
    o->SetActive(false);
    auto* blow = o->AddComponent<Kestrava::CreatureAnimation>();
    blow->animationName = "knight_attack";  // 4 frames at 8 a second: 0.5 s
    // The entries are out of order and one has no sound, so the animation has to sort them itself.
    blow->sounds = {{"t_long", 0.6f, nullptr}, {"", 0.1f, nullptr}, {"t_long", 0.3f, nullptr}, {"t_long", 0, nullptr}};
    const auto probe = VoTech::VoSoundManager::current()->RequestSound("t_long");
    // The count is read after the probe has taken its own handle, so the differences below belong
    // to the animation alone.
    const int before = probe->refCount;
    o->SetActive(true);
    EXPECT_EQ(probe->refCount, before + 3) << "one handle for each entry with a sound";
    Frames(3);  // the clip loads
    ASSERT_EQ(blow->sounds[3].sound, "") << "entries without a sound go last";
    blow->SetOwner(knight);
    blow->Play();
    EXPECT_EQ(PlayingSources(), 1) << "no delay: at once";
    EXPECT_TRUE(blow->playingSounds());
    // Two steps make 0.25 s, still short of the 0.3 s delay; the third reaches 0.375 s and starts
    // the second sound.
    Frames(2, 0.125f);
    EXPECT_EQ(PlayingSources(), 1);
    Frames(1, 0.125f);
    EXPECT_EQ(PlayingSources(), 2) << "0.3 s: the frame whose elapsed time reaches it";
    // The clock now stands at 1.125 s, well past 0.6 s, but the action ended at 0.5 s and the last
    // sound was dropped with it.
    Frames(6, 0.125f);
    EXPECT_EQ(PlayingSources(), 2) << "0.6 s lies beyond the action's end";
    EXPECT_FALSE(blow->playingSounds());
    engine::Destroy(o);
    // Destroy takes effect with the next frame, so the handles are counted only after it.
    Frames(1);
    EXPECT_EQ(probe->refCount, before) << "every handle taken is given back, and no other";
    EXPECT_FALSE(Logged("error"));
}

TEST_F(CreatureAnimationsTest, TheWalkArrivesAtTheSyncEventOrAtTheLastFrame) {
    struct Case {
        const char* event;
        int framesToArrive;  // at 8 frames a second, from frame 0
    };
    // In knight_attack the apply event is reached after two steps. An empty or unknown event falls
    // back to the last of the four frames, which is three steps from frame 0.
    for (const Case c : {Case{"apply", 2}, Case{"", 3}, Case{"nowhere", 3}}) {
        CreatureStack* knight = Knight({1, 1}, hero);
        Creature* creature = CreatureOf(knight);
        creature->SetAction("knight_attack");
        Frames(1, 0.001f);  // the play starts on frame 0
        auto* move = Make<Kestrava::CreatureMoveAnimation>();
        move->syncSpeedEvent = c.event;
        move->SetOwner(knight);
        move->SetTarget(Tile({2, 1}));
        const engine::Vec3 start = knight->object()->transform().position();
        const engine::Vec3 end = Tile({2, 1})->object()->transform().position();
        move->Play();
        EXPECT_FALSE(move->isFinished());
        // One step before arrival the stack must be strictly between the two tiles, which rules
        // out both a late start and a jump.
        Frames(c.framesToArrive - 1, 0.125f);
        EXPECT_LT(knight->object()->transform().position().x, end.x) << c.event;
        EXPECT_GT(knight->object()->transform().position().x, start.x) << c.event;
        Frames(1, 0.125f);
        // The comparison is exact, so the walk has to end on the tile's own position and not on a
        // sum of small steps.
        EXPECT_EQ(knight->object()->transform().position().x, end.x) << c.event;
        // The stack keeps its depth while the creature's own object takes the depth that belongs
        // to the new row.
        EXPECT_EQ(knight->object()->transform().position().z, start.z) << c.event;
        EXPECT_EQ(creature->object()->transform().position().z, field->GetZForY(end.y)) << c.event;
        // The next round puts a new knight on the same tile, so this one must be gone before then
        // and not a frame later.
        engine::DestroyAtOnce(knight->object());
    }
}

TEST_F(CreatureAnimationsTest, AWalkWithoutATargetTileStaysAndIsFinished) {
    CreatureStack* knight = Knight({1, 1}, hero);
    CreatureOf(knight)->SetAction("knight_attack");
    auto* move = Make<Kestrava::CreatureMoveAnimation>();
    move->SetOwner(knight);
    const engine::Vec3 start = knight->object()->transform().position();
    move->Play();
    // The walk is over within Play, and the frames that follow must not move the stack although
    // its action is still playing.
    EXPECT_TRUE(move->isFinished());
    EXPECT_TRUE(Logged("no target tile"));
    Frames(3, 0.125f);
    EXPECT_EQ(knight->object()->transform().position().x, start.x);
}

TEST_F(CreatureAnimationsTest, AStackAnimationOnTopRisesByTheTargetsHeightAndOverAnEmptyTileTakesItsDepth) {
    CreatureStack* knight = Knight({1, 1}, hero, {{"visualHeight", 90}});
    // The same settings are tried over a stack and over an empty tile, where there is no creature
    // to give a position or a height.
    for (const bool overStack : {true, false}) {
        auto* placed = Make<Kestrava::CreatureStackAnimation>();
        placed->location = Kestrava::CreatureStackAnimationLocation::Top;
        placed->zOffset = -2;
        placed->animation = StoredDelay(0.25f);
        Kestrava::FieldTile* tile = overStack ? Tile({1, 1}) : Tile({2, 2});
        auto* sequence = Kestrava::AnimationSequence::Acquire();
        sequence->Play(placed, knight, tile);
        const engine::Vec3 at = placed->loadedAnimation()->transform().position();
        const engine::Vec3 base =
            overStack ? CreatureOf(knight)->object()->transform().position() : tile->object()->transform().position();
        EXPECT_FLOAT_EQ(at.x, base.x);
        // The rise is the target's visualHeight of 90; over an empty tile nothing is added.
        EXPECT_FLOAT_EQ(at.y, base.y + (overStack ? 90 : 0));
        // Over a stack the depth starts from the creature. Over an empty tile it is worked out
        // from the tile's y and not taken from the tile's own z. The offset of -2 is added in both
        // cases.
        EXPECT_FLOAT_EQ(at.z, (overStack ? base.z : field->GetZForY(base.y)) - 2);
        EXPECT_FALSE(placed->isFinished());
        // Three steps make 0.375 s, enough for the stored delay of 0.25 s to run out.
        Frames(3, 0.125f);
        EXPECT_TRUE(placed->isFinished());
        sequence->Release();
    }
}

TEST_F(CreatureAnimationsTest, AnOwnerFacingLeftMirrorsTheAnimationAndFacingRightRestoresIt) {
    // An enemy's creature faces left by default, which gives the mirrored case without turning it
    // by hand.
    CreatureStack* knight = Knight({1, 1}, enemy);
    Creature* creature = CreatureOf(knight);
    creature->LookDefault();
    ASSERT_TRUE(creature->isLookingLeft());
    auto* placed = Make<Kestrava::CreatureStackAnimation>();
    placed->orientation = Kestrava::CreatureStackAnimationOrientation::AsOwner;
    Kestrava::DelayAnimation* stored = StoredDelay(0.1f);
    // The scale differs on each axis, so the checks can tell a flipped x from a changed size or a
    // flipped y.
    stored->transform().SetLocalScale({2, 3, 1});
    placed->animation = stored;
    placed->SetOwner(knight);
    EXPECT_FLOAT_EQ(placed->loadedAnimation()->transform().localScale().x, -2);
    EXPECT_FLOAT_EQ(placed->loadedAnimation()->transform().localScale().y, 3);
    creature->Look(false);
    // The owner is given again after each turn so that the scale is set afresh. It comes back as
    // 2, so the mirroring replaces the sign and does not flip what is already there.
    placed->SetOwner(knight);
    EXPECT_FLOAT_EQ(placed->loadedAnimation()->transform().localScale().x, 2);
    creature->Look(true);
    // With scaleWithTarget on, an owner facing left no longer mirrors the animation: x stays 2
    // where it was -2 before.
    placed->scaleWithTarget = true;
    placed->SetOwner(knight);
    EXPECT_FLOAT_EQ(placed->loadedAnimation()->transform().localScale().x, 2);
}

TEST_F(CreatureAnimationsTest, AStackAnimationWithoutItsAnimationOrATargetLogsAndFinishes) {
    CreatureStack* knight = Knight({1, 1}, hero);
    auto* empty = Make<Kestrava::CreatureStackAnimation>();
    auto* sequence = Kestrava::AnimationSequence::Acquire();
    sequence->Play(empty, knight, Tile({2, 1}));
    EXPECT_TRUE(Logged("no animation to play"));
    // A missing animation must still count as finished, or the sequence would wait for it without
    // end.
    EXPECT_TRUE(sequence->CheckFinished());
    sequence->Release();

    // This one has an animation and an owner but no target, and it is played directly, without a
    // sequence.
    auto* untargeted = Make<Kestrava::CreatureStackAnimation>();
    untargeted->animation = StoredDelay(1);
    untargeted->SetOwner(knight);
    untargeted->Play();
    EXPECT_TRUE(Logged("no target tile"));
    EXPECT_TRUE(untargeted->isFinished());
}

TEST_F(CreatureAnimationsTest, TheShooterBranchPlaysOnlyAgainstShooters) {
    CreatureStack* archer = Knight({2, 1}, enemy, {{"isShooter", true}});
    CreatureStack* knight = Knight({1, 1}, hero);
    struct Case {
        Kestrava::FieldTile* target;
        bool plays;
    };
    // The three targets are a tile with a shooter, a tile with a creature that does not shoot, and
    // an empty tile; only the first may play.
    for (const Case c : {Case{archer->tile(), true}, Case{knight->tile(), false}, Case{Tile({2, 2}), false}}) {
        auto* branch = Make<Kestrava::TargetIsShooterConditionalAnimation>();
        Kestrava::DelayAnimation* stored = StoredDelay(0.25f);
        branch->animationReference = stored;
        auto* sequence = Kestrava::AnimationSequence::Acquire();
        sequence->Play(branch, knight, c.target);
        EXPECT_EQ(branch->isFinished(), !c.plays);
        if (c.plays) {
            auto* instance = dynamic_cast<Kestrava::DelayAnimation*>(branch->loadedAnimation());
            ASSERT_NE(instance, nullptr);
            // The copy gets the owner and target that the sequence gave to the branch.
            EXPECT_EQ(instance->owner.get(), knight);
            EXPECT_EQ(instance->target.get(), c.target);
            // Two steps make exactly the 0.25 s of the delay. The copy's apply then has to pass
            // through the branch to be seen by the sequence.
            Frames(2, 0.125f);
            EXPECT_TRUE(sequence->ScanEvents());
            EXPECT_TRUE(sequence->HasEvent("apply"));
        } else {
            EXPECT_EQ(branch->currentEvent(), nullptr);
            EXPECT_EQ(ActiveCopies("Stored"), 0) << "its animation is never made";
        }
        // Only the cases that do not play must be finished here; for the one that plays this line
        // asks nothing.
        EXPECT_TRUE(sequence->CheckFinished() || c.plays);
        sequence->Release();
        engine::Destroy(branch->object());
        // The destroyed branch goes with this frame, and its copy has to go too, so that the next
        // round starts with none.
        Frames(1);
        EXPECT_EQ(ActiveCopies("Stored"), 0) << "the copy ends with the branch";
    }
}

TEST_F(CreatureAnimationsTest, AnOwnerOrTargetGivenAgainReachesTheBranchAtItsNextPlay) {
    CreatureStack* archer = Knight({2, 1}, enemy, {{"isShooter", true}});
    CreatureStack* knight = Knight({1, 1}, hero);
    CreatureStack* second = Knight({1, 2}, hero);
    auto* branch = Make<Kestrava::TargetIsShooterConditionalAnimation>();
    branch->animationReference = StoredDelay(0.25f);
    // An owner alone is not enough: the choice depends on the target, so the copy waits until both
    // are set.
    branch->SetOwner(knight);
    EXPECT_EQ(ActiveCopies("Stored"), 0) << "nothing is made before owner and target are both known";
    branch->SetTarget(archer->tile());
    auto* instance = dynamic_cast<Kestrava::DelayAnimation*>(branch->loadedAnimation());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->owner.get(), knight) << "handed over as soon as both are known";
    EXPECT_EQ(instance->target.get(), archer->tile());

    // A later owner is stored in the branch, while the copy already made keeps the old one. Play
    // hands the new one to that same copy.
    branch->SetOwner(second);
    EXPECT_EQ(instance->owner.get(), knight) << "not before the next play";
    branch->Play();
    EXPECT_EQ(instance->owner.get(), second);
    EXPECT_EQ(instance->target.get(), archer->tile());
    EXPECT_FALSE(branch->isFinished());
}

TEST_F(CreatureAnimationsTest, ABranchWithoutItsAnimationLogsAndFinishes) {
    // The target is a shooter, so the condition holds and the missing animation is the only reason
    // to finish.
    CreatureStack* archer = Knight({2, 1}, enemy, {{"isShooter", true}});
    auto* branch = Make<Kestrava::TargetIsShooterConditionalAnimation>();
    branch->SetOwner(archer);
    branch->SetTarget(archer->tile());
    branch->Play();
    EXPECT_TRUE(branch->isFinished());
    EXPECT_TRUE(Logged("no animation to play"));
}

TEST_F(CreatureAnimationsTest, APulseTintsTowardsItsColourAndBackThenRaisesApply) {
    engine::Object* o = engine::Object::Create("Pulsed");
    auto* sprite = o->AddComponent<VoTech::VoSprite>();
    sprite->SetColor({0.2f, 0.4f, 1.0f, 1.0f});
    auto* pulse = o->AddComponent<ColorPulseAnimation>();
    pulse->sprite = sprite;
    pulse->pulseColor = {1, 0, 0, 1};
    // The pulse spends half its time going to the colour and half coming back, so with 1 s the
    // turn is at 0.5 s.
    pulse->time = 1;
    pulse->Play();
    EXPECT_TRUE(pulse->isPlaying());
    EXPECT_FALSE(pulse->isFinished());
    Frames(2, 0.125f);  // a quarter: half way to red
    const HsbColor quarter = HsbColor::FromRgb(sprite->color());
    EXPECT_GT(sprite->color().r, 0.2f);
    // Both colours have a largest channel of 1, and a mix made in HSB keeps it there. Mixing the
    // RGB channels half way would give about (0.6, 0.2, 0.5) and fail this check.
    EXPECT_GT(quarter.b, 0.99f);
    Frames(2, 0.125f);  // the turn: at the pulse colour
    EXPECT_NEAR(sprite->color().r, 1.0f, 0.05f);
    EXPECT_NEAR(sprite->color().b, 0.0f, 0.3f);
    // This brings the time to 0.875 s; the next step makes it 1.0 s exactly, because 0.125 has no
    // rounding error as a float.
    Frames(3, 0.125f);
    EXPECT_FALSE(pulse->isFinished());
    Frames(1, 0.125f);
    EXPECT_TRUE(pulse->isFinished());
    ASSERT_NE(pulse->currentEvent(), nullptr);
    EXPECT_EQ(*pulse->currentEvent(), "apply");
    // The match is exact, so the remembered starting colour is put back and not one that has been
    // converted to HSB and back.
    EXPECT_EQ(sprite->color(), (engine::Color{0.2f, 0.4f, 1.0f, 1.0f}));
    Frames(2, 0.125f);
    EXPECT_NE(pulse->currentEvent(), nullptr) << "the event stays until the next play";
}

TEST_F(CreatureAnimationsTest, APulseOfNoTimeEndsInPlayAndAStoppedOneRestoresTheStartingColour) {
    engine::Object* o = engine::Object::Create("Pulsed");
    auto* sprite = o->AddComponent<VoTech::VoSprite>();
    auto* pulse = o->AddComponent<ColorPulseAnimation>();
    pulse->sprite = sprite;
    pulse->pulseColor = {0, 1, 0, 1};
    // The time is left at its default, so there is nothing to wait for: the pulse finishes in Play
    // and still raises apply for whoever waits on it.
    pulse->Play();
    EXPECT_TRUE(pulse->isFinished());
    ASSERT_NE(pulse->currentEvent(), nullptr);
    EXPECT_EQ(*pulse->currentEvent(), "apply");

    pulse->time = 1;
    pulse->Play();
    // A new play clears the event of the last one, which would otherwise be taken for the end of
    // this pulse.
    EXPECT_EQ(pulse->currentEvent(), nullptr);
    Frames(2, 0.125f);
    EXPECT_NE(sprite->color(), engine::Color::White());
    // The sprite is already tinted at this point. If Play took its present colour as the start,
    // Stop would restore the tint and not white.
    pulse->Play();  // again during the pulse: from the same starting colour
    Frames(1, 0.125f);
    pulse->Stop();
    EXPECT_EQ(sprite->color(), engine::Color::White());
    EXPECT_FALSE(pulse->isFinished()) << "a stopped pulse has not finished";

    auto* blind = o->AddComponent<ColorPulseAnimation>();
    blind->time = 1;
    blind->Play();
    EXPECT_TRUE(Logged("no sprite to tint"));
    // Without a sprite the pulse finishes at once, although its time is a full second.
    EXPECT_TRUE(blind->isFinished());
}

TEST(HsbColorTest, InterpolationTakesTheShortWayRoundAndKeepsTheHueOfGreys) {
    struct Case {
        HsbColor a, b;
        float t;
        HsbColor expected;
    };
    // Hue runs from 0 to 1 and wraps round. From 0.9 to 0.1 the short way is 0.2 across the end,
    // so half way is 1.0, which must come back as 0. In the last row 2.0 counts as 1 and gives the
    // second colour.
    const Case cases[] = {
        {{0.9f, 1, 1, 1}, {0.1f, 1, 1, 1}, 0.5f, {0.0f, 1, 1, 1}},  // across red
        {{0.2f, 1, 1, 1}, {0.4f, 0.5f, 0.5f, 0}, 0.5f, {0.3f, 0.75f, 0.75f, 0.5f}},
        {{0.2f, 0, 1, 1}, {0.6f, 1, 1, 1}, 0.25f, {0.6f, 0.25f, 1, 1}},      // a grey takes the other hue
        {{0.2f, 1, 0, 1}, {0.6f, 0.5f, 1, 1}, 0.5f, {0.6f, 0.5f, 0.5f, 1}},  // black takes hue and saturation
        {{0.2f, 1, 1, 1}, {0.6f, 0.5f, 1, 1}, 2.0f, {0.6f, 0.5f, 1, 1}},     // t is clamped
    };
    for (const Case& c : cases) {
        const HsbColor got = HsbColor::Lerp(c.a, c.b, c.t);
        EXPECT_NEAR(got.h, c.expected.h, 1e-5f);
        EXPECT_NEAR(got.s, c.expected.s, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f);
    }
    const engine::Color orange{1.0f, 0.5f, 0.0f, 1.0f};
    // Converting to HSB and back must return the same colour within rounding.
    const engine::Color back = HsbColor::FromRgb(orange).ToRgb();
    EXPECT_NEAR(back.r, orange.r, 1e-5f);
    EXPECT_NEAR(back.g, orange.g, 1e-5f);
    EXPECT_NEAR(back.b, orange.b, 1e-5f);
}

}  // namespace
