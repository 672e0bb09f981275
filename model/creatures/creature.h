// Creature: the battle body of a creature kind, the component of its template that every stack copies. It
// holds the kind's base numbers and actions, plays its picture (idle with an occasional rare variation, walk,
// hurt, death and action animations, or animation templates of its own under those names), faces its side,
// fades in and out, plays its death sound and runs the creature scripts placed on it and its children.
//
// The creature decides what its picture plays and when; the creatures' looks (`ICreatureLooks`, installed by
// the presentation) play it on the objects it names, so the creature itself draws nothing.
//
// See docs/creature-format.md.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "model/animation/animation.h"
#include "model/board/creature_visual.h"
#include "model/catalogue/creature_attributes.h"

namespace VoTech {
class VoSound;
}  // namespace VoTech

namespace Kestrava {

namespace GameData {
class CreatureMetadata;
}

class ActionBase;
class AnimationBase;
class AnimationSequence;
class CreatureAction;
class CreatureScript;
class CreatureStack;
class IBattlePlayer;

// An animation template that the creature plays in place of the sprite animation of the same name.
struct CreatureCustomAnimation {
    std::string name;
    engine::Ref<AnimationBase> animation;
    void Fields(engine::FieldSet& f);
};

// The frame rate of one sprite animation of the creature.
struct CreatureSpriteAnimationProperties {
    std::string name;
    float fps = 0;
    void Fields(engine::FieldSet& f);
};

class Creature final : public engine::Component, public ICreatureVisual {
public:
    // The depth of dead bodies, behind every living creature.
    static constexpr float DeadZ = 140;
    static constexpr float DefaultRareInterval = 5;
    static constexpr float DeadOpacity = 0.5f;

    Creature();
    ~Creature() override;
    void Fields(engine::FieldSet& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The kind's catalogue entry: the entry of the template's object name, unless the kind the creature carries
    // names another class, then the entry of that class name; null outside the catalogue.
    const GameData::CreatureMetadata* metadata() const;
    CreatureStack* stack() const { return stack_.get(); }
    void SetStack(CreatureStack* stack);
    bool isLookingLeft() const override { return lookLeft_; }
    float GetVisualHeight() const override { return visualHeight; }
    bool isIdle() const { return isIdle_; }
    // Seconds until the rare animation; 0 when none is due.
    float waitForRareTime() const { return waitForRareTime_; }
    IAnimation* currentAnimation() const { return currentAnimation_.get(); }
    const std::vector<CreatureScript*>& scripts() const { return scripts_; }
    bool initialized() const { return initialized_; }

    bool isVisible() const { return visible_; }
    void SetVisible(bool visible);
    void MakeInvisible(bool animate);
    // The opacity of the creature's picture (its opacity controller's, else its sprite's); 0 without either.
    float opacity() const;
    bool hasOpacity() const;
    // Sets the picture's opacity as it stands (an appearing fade), leaving the creature's visibility alone.
    void SetPictureOpacity(float opacity);

    // Plays the action (the creature's own animation of that name, else the sprite's) and returns it, held
    // by the creature until it ends (then `finished` runs); null when there is nothing to play. A customFps
    // above 0 replaces the per-animation frame rate.
    IAnimation* SetAction(std::string_view actionName, std::function<void()> finished, float customFps);
    // The same, returning to idle when it ends.
    IAnimation* SetAction(std::string_view actionName);
    IAnimation* SetMoving();
    IAnimation* SetDamaged();
    // Plays the death sound and the death animation; the dead look follows when it ends.
    IAnimation* SetDead();
    void SetAlive();
    void SetIdle();
    void SetIdleAnimation(std::string animation);
    void Look(bool left);
    // Faces away from the stack's own side: the right-hand side looks left.
    void LookDefault();
    void ConfigureDeadVisual();
    // The depth of the creature's object (x and y kept).
    void SetZ(float z);

    // Walks the default action, then each special action in order (an entry that is the default action comes
    // again): each is refreshed (UpdateState) only when the walk reaches it and handed to `visit` when it is
    // available. The walk stops as soon as `visit` answers false, leaving the rest unrefreshed.
    void EnumerateAvailableActions(const std::function<bool(ActionBase*)>& visit);
    // Every available action, all of them refreshed.
    std::vector<ActionBase*> AvailableActions();
    CreatureAction* GetDefaultAction() const { return defaultAction.get(); }

    // Once: finds the scripts, configures them, gives the actions their owner and initializes them, then
    // tells the scripts.
    void Initialize(CreatureStack* stack);
    // The start of one of the stack's own turns: the actions count their turns, then the scripts hear it.
    void InitializeTurn();
    // The scripts' hooks. A routine a script returns runs on the creature's object; with a sequence, the
    // sequence waits for it.
    void RunTakeDamageScripts(AnimationSequence* sequence, CreatureStack* dealer, ActionBase* dealerAction,
                              IBattlePlayer* dealerPlayer, int& damage, bool& isAlive);
    void RunDeathScripts(AnimationSequence* sequence, CreatureStack* killer, IBattlePlayer* killerPlayer);
    void RunNextCreatureTurnScripts(CreatureStack* stack);

    // Authored.
    float visualHeight = 100;
    bool isShooter = false;
    GameData::CreatureAttributes attributes;
    engine::Ref<CreatureAction> defaultAction;
    std::vector<engine::Ref<CreatureAction>> specialActions;
    // The object of the creature's picture, and the object whose opacity controller fades the whole body
    // (none: the picture's own opacity).
    engine::Ref<engine::Object> sprite;
    engine::Ref<engine::Object> opacityController;
    std::string idleAnimation;
    std::string moveAnimation;
    std::string moveStartEvent;
    float moveSpeed = 150;
    float moveFps = 0;
    std::string damagedAnimation;
    std::string deathAnimation;
    std::string deathSound;
    std::string rareAnimation;
    float rareInterval = 0;
    float rareDelta = 0;
    bool fixedOrientation = false;
    bool hideWaitAndDefend = false;
    std::vector<CreatureCustomAnimation> customAnimations;
    std::vector<CreatureSpriteAnimationProperties> spriteAnimationProperties;
    std::vector<std::string> preloadSpriteBundles;
    std::vector<std::string> preloadSounds;

private:
    float AnimationFps(std::string_view name) const;
    void ReleaseCurrent(bool stop);
    void StartScriptRoutine(engine::Routine routine, AnimationSequence* sequence);
    engine::Routine AnimateInvisible();
    void PlayRare();

    bool initialized_ = false;
    std::string currentIdleAnimation_;
    bool isIdle_ = false;
    float startOpacity_ = 1;
    float waitForRareTime_ = 0;
    bool lookLeft_ = false;
    bool visible_ = true;
    bool animatingInvisible_ = false;
    float visibleOpacity_ = 1;
    std::vector<CreatureScript*> scripts_;
    AnimationRef currentAnimation_;
    bool currentIsCopy_ = false;  // the current animation is a copy of a stored template, made for this play
    std::function<void()> currentAnimationFinished_;
    std::shared_ptr<VoTech::VoSound> deathSound_;
    std::map<std::string, engine::Ref<AnimationBase>, std::less<>> customAnimations_;
    std::vector<std::shared_ptr<VoTech::VoSound>> preloadedSounds_;
    std::vector<std::shared_ptr<void>> preloadedBundles_;  // the looks' holds on the bundles loaded ahead
    engine::WaitHandle fadeOut_;
    engine::Ref<CreatureStack> stack_;
};

}  // namespace Kestrava
