// Effect visuals: the factory places a copy on the creature and the stack shows the newest effect's visual;
// the simple and sprite visuals fade in and out and remove themselves.
#include <gtest/gtest.h>

#include "model/creatures/creature.h"
#include "model/effects/attribute_effects.h"
#include "model/effects/effect_visual_objects.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "tests/model/effects/effects_fixture.h"

namespace {

using namespace Kestrava;
using effectstest::EffectsTest;

// Registers two visual prefabs from inline json and makes a factory for the first. Tests either go
// through the factory and a stack or drive a prefab's copy directly.
class EffectVisualsTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        // Starts invisible and takes half a second to appear, which is 30 frames at the 1/60
        // second step used below. The ref to its own name gives the visual the opacity controller
        // on the same object.
        engine::Resources::Override("Effects/TestGlow", R"({"name": "Glow", "components": [
            {"type": "VoOpacityController", "startOpacity": 0},
            {"type": "SimpleEffectVisualObject", "opacityController": {"ref": "Glow"}, "appearTime": 0.5}]})");
        // The appear animation is deliberately one the bundle lacks, and a disappearTime of 0
        // leaves no fade-out to wait for.
        engine::Resources::Override("Effects/TestMark", R"({"name": "Mark", "components": [
            {"type": "VoOpacityController"},
            {"type": "VoSprite", "spriteBundle": "SpriteBundles/BattleBadges", "opacityController": {"ref": "Mark"}},
            {"type": "SpriteEffectVisualObject", "sprite": {"ref": "Mark"}, "appearAnimation": "no_such_animation",
             "persistentAnimation": "arrow_green", "opacityController": {"ref": "Mark"}, "disappearTime": 0}]})");
        factory = engine::Object::Create("Factory")->AddComponent<EffectVisualFactory>();
        factory->prototype = {"Effects/TestGlow", nullptr, {}};
        // Makes the visual stand at the creature's visualHeight instead of at its origin, which
        // the first test checks.
        factory->onTop = true;
    }
    // The live visual object the factory put on the stack's creature, if any.
    template <class T>
    static T* VisualOn(CreatureStack* stack) {
        return stack->creature()->object()->GetComponentInChildren<T>(true);
    }

    EffectVisualFactory* factory = nullptr;
};

TEST_F(EffectVisualsTest, TheNewestEffectsVisualShowsOnTheCreatureAndGoesWithIt) {
    CreatureStack* stack = Target();
    auto* attack = Builder<AttackEffect>();
    attack->visualization = factory;
    // One turn, so that the single tick below ends the effect and with it the visual.
    attack->turns = 1;
    EffectRules::Apply(attack, hero, stack, 1);
    auto* glow = VisualOn<SimpleEffectVisualObject>(stack);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(stack->currentVisualEffect(), stack->effects[0].get());
    const Creature* creature = stack->creature();
    EXPECT_FLOAT_EQ(glow->transform().position().y, creature->transform().position().y + creature->visualHeight);
    // The ref turns false once the object is destroyed, while the plain pointer glow would dangle.
    // It has to be taken while the object still lives.
    const engine::Ref<engine::Object> alive = glow->object();
    // 40 frames of 1/60 second are about 0.67 seconds, enough for the whole fade of 0.5.
    Frames(40, 1.0f / 60);
    EXPECT_FLOAT_EQ(glow->opacityController->opacity(), 1);
    Tick(stack, false, 1);
    EXPECT_TRUE(stack->effects.empty());
    // The stack lets go of the effect at once, while the visual's object lives on until its
    // fade-out has ended.
    EXPECT_EQ(stack->currentVisualEffect(), nullptr);
    Frames(40, 1.0f / 60);
    EXPECT_FALSE(alive) << "faded out and removed";
}

TEST_F(EffectVisualsTest, ASimpleVisualStoppedHalfwayFadesOutFromWhereItWas) {
    // Made without the factory or a stack: the visual takes a null stack when it starts and stops.
    engine::Object* copy = eng().Instantiate("Effects/TestGlow", {0, 0, 0});
    auto* glow = copy->GetComponent<SimpleEffectVisualObject>();
    const engine::Ref<engine::Object> alive = copy;
    glow->StartVisualization(nullptr);
    Frames(15, 1.0f / 60);  // a quarter of a second: about halfway up
    // 15 of the 30 frames should give about 0.5. The bounds leave room for a frame more or less.
    const float reached = glow->opacityController->opacity();
    EXPECT_GT(reached, 0.4f);
    EXPECT_LT(reached, 0.6f);
    glow->StopVisualization(nullptr);
    int frames = 0;
    // The limit of 100 frames lets a visual that never removes itself fail the test instead of
    // hanging it.
    while (alive && frames < 100) {
        Frames(1, 1.0f / 60);
        ++frames;
    }
    EXPECT_FALSE(alive);
    // From about half opacity the way down takes about 15 frames. A fade that always lasted its
    // full time would need 30 and break the limit of 20.
    EXPECT_LE(frames, 20) << "proportionally less time than a whole fade of 30 frames";
}

TEST_F(EffectVisualsTest, NoAppearTimeShowsAtOnceAndGoesAtOnce) {
    engine::Resources::Override("Effects/TestFlash", R"({"name": "Flash", "components": [
        {"type": "VoOpacityController", "startOpacity": 0},
        {"type": "SimpleEffectVisualObject", "opacityController": {"ref": "Flash"}, "appearTime": 0}]})");
    engine::Object* copy = eng().Instantiate("Effects/TestFlash", {0, 0, 0});
    auto* flash = copy->GetComponent<SimpleEffectVisualObject>();
    const engine::Ref<engine::Object> alive = copy;
    flash->StartVisualization(nullptr);
    // Read before any frame has run, so the full opacity must be set inside StartVisualization
    // itself.
    EXPECT_FLOAT_EQ(flash->opacityController->opacity(), 1);
    flash->StopVisualization(nullptr);
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(EffectVisualsTest, ASpriteVisualWithoutItsAppearAnimationLoopsThePersistentOneAtOnce) {
    engine::Object* copy = eng().Instantiate("Effects/TestMark", {0, 0, 0});
    auto* mark = copy->GetComponent<SpriteEffectVisualObject>();
    mark->StartVisualization(nullptr);
    Frames(1);
    // Without this check a missing persistent animation could pass unseen, since two null pointers
    // compare equal in the next line.
    ASSERT_NE(mark->sprite->currentAnimation(), nullptr);
    EXPECT_EQ(mark->sprite->currentAnimation(), mark->sprite->spriteBundle()->FindAnimation("arrow_green"));
    const engine::Ref<engine::Object> alive = copy;
    mark->StopVisualization(nullptr);
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(EffectVisualsTest, TheFactoryIgnoresACookieThatIsNoLiveVisual) {
    CreatureStack* stack = Target();
    // These two calls have no expectation of their own: they pass if an empty cookie and one
    // holding an int cause neither an exception nor a crash.
    factory->StopVisualization(std::any(), stack);
    factory->StopVisualization(std::any(42), stack);
    factory->prototype = {};
    // A blank prototype gives nothing to copy, so the factory returns an empty cookie, the same
    // kind that StopVisualization has just accepted.
    EXPECT_FALSE(factory->StartVisualization(stack).has_value());
}

}  // namespace
