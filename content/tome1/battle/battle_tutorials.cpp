/*
 * Scripts four battle lessons as coroutines: moving and attacking, shooting, the special ability,
 * and rage with spells. Each Logic looks up its stacks and quits if the lesson cannot be taught,
 * then yields one step at a time: a scripted command, a wait for a turn, a bubble to read, or a
 * choice the player has to make. Stacks and spells are held as Refs and tested again after many of
 * the yields, because the battle goes on in between and may destroy them. Arrow bubbles stay up
 * while the player acts, so the lesson closes them itself once the step is over.
 */
#include "content/tome1/battle/battle_tutorials.h"

#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/rage_button.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/rage_popup.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/creatures/spell.h"
#include "model/tome1/tome1_player.h"

namespace Kestrava::Tome1 {

namespace {

using Phase = BattleTutorialPhase;
using Command = BattleTutorialCommand;
constexpr float LongWait = BattleTutorialLogic::LongWaitTime;

// The hero's side, when it is the first campaign's.
BattlePlayer* HeroSide(const BattleScene& scene) { return dynamic_cast<BattlePlayer*>(scene.userPlayer()); }

// The acting side is the hero's and has rage enough.
class WaitForRageState final : public BattleTutorialState {
public:
    explicit WaitForRageState(std::int32_t value) : value_(value) {}
    bool ProcessPhase(BattleScene& scene, Phase phase, bool& done) override {
        auto* side = dynamic_cast<BattlePlayer*>(scene.roster().currentPlayer.get());
        // `done` is worked out afresh in each phase, so it holds only at the start of a choice by
        // the hero's side. With a value of 5, a turn that starts at 4 rage passes by and the first
        // one that starts at 5 or more ends the wait.
        done = phase == Phase::SelectStart && side && side->playerSide() == PlayerSide::Player && side->rage >= value_;
        return false;
    }

private:
    std::int32_t value_;
};

// Refuses every choice until the rage popup has opened. A choice is refused only while the rage button can
// open the popup at all: once a spell was cast this round it cannot, and refusing every choice then would
// leave the battle with no way on.
class WaitForOpenRageState final : public BattleTutorialState {
public:
    bool ProcessPhase(BattleScene& scene, Phase phase, bool& done) override {
        // The popup's opening ends the state; the player's other choices are handled at SelectEnd
        // below.
        if (phase == Phase::SpecialPopupStart) done = true;
        if (phase == Phase::SelectEnd) {
            const BattlePlayer* side = HeroSide(scene);
            // Replacing the choice with None is the refusal. When the side is not the first
            // campaign's, the choice stands.
            if (side && side->isSpecialButtonAvailable()) scene.decision().Choose(BattleScenePlayerAction::None);
        }
        return false;
    }
};

// Keeps the rage popup open until the taught spell is picked.
class WaitForSpellSelectState final : public BattleTutorialState {
public:
    // Holds the class name and not a spell object, so a copy of the taught spell in another slot
    // is accepted too.
    explicit WaitForSpellSelectState(std::string spell) : spell_(std::move(spell)) {}
    bool ProcessPhase(BattleScene& scene, Phase phase, bool& done) override {
        // Acts only as the popup is about to close, which is when the pick is known.
        if (phase != Phase::SpecialPopupEnd) return false;
        BattlePlayer* side = HeroSide(scene);
        if (!side) return false;
        const UI::RagePopup* popup = side->currentRagePopup.get();
        const Spell* picked = popup ? popup->selectedSpell.get() : nullptr;
        // Closing the popup without a pick leaves `picked` null and is refused like a wrong spell.
        // Skipping the phase is what keeps the popup open, and the state stays in force for the
        // next attempt.
        if (!picked || picked->className != spell_) scene.tutorials().skipPhase = true;
        else done = true;
        return false;
    }

private:
    std::string spell_;
};

// A bubble's wait as the state the lesson yields.
BattleTutorialStatePtr AsState(std::shared_ptr<BattleTutorialMessage::WaitState> wait) { return wait; }

}  // namespace

// ---- What the lessons share ----

namespace {

// Finds the first living stack of a kind, in the army's own order, so with two stacks of the same
// kind the lesson is about the earlier one. Stacks with no creature or no metadata are passed
// over, and a missing side gives null, which lets callers ask without checking the scene.
CreatureStack* LivingStackOf(const Kestrava::BattlePlayer* side, const std::string& kind) {
    if (!side) return nullptr;
    for (CreatureStack* stack : side->aliveArmy()) {
        const Creature* creature = stack ? stack->creature() : nullptr;
        const auto* meta = creature ? creature->metadata() : nullptr;
        if (meta && meta->className == kind) return stack;
    }
    return nullptr;
}

}  // namespace

CreatureStack* Tome1BattleTutorial::HeroStackOf(const std::string& kind) const {
    const BattleScene* battle = scene.get();
    return LivingStackOf(battle ? battle->userPlayer() : nullptr, kind);
}

CreatureStack* Tome1BattleTutorial::EnemyStackOf(const std::string& kind) const {
    const BattleScene* battle = scene.get();
    return LivingStackOf(battle ? battle->cpuPlayer() : nullptr, kind);
}

FieldTile* Tome1BattleTutorial::TileAt(const std::vector<std::int32_t>& index) const {
    const BattleScene* battle = scene.get();
    const Field* board = battle ? battle->field() : nullptr;
    // The index comes from a template field, so its length is not certain: anything but exactly
    // two numbers gives no tile.
    if (!board || index.size() != 2) return nullptr;
    return board->GetTileAtIndex(index[0], index[1]);
}

// Shows a bubble that the player reads and dismisses, normally handed straight to WaitOn. Without
// a scene it returns null, which WaitOn accepts.
BattleTutorialMessage* Tome1BattleTutorial::Corner(FieldTile* tile, const std::string& id, bool right) const {
    BattleScene* battle = scene.get();
    BattleTutorialMessage* bubble =
        battle ? battle->tutorials().ShowTutorialMessageWaitLocalized(tile, GetMessage(id), false) : nullptr;
    // `right` can only turn the bubble to the right; false leaves the side its template has. A
    // bubble that is not of the corner kind has no side to set and is returned as it is.
    if (auto* corner = dynamic_cast<BattleTutorialMessageCorner*>(bubble); corner && right) corner->SetRight(true);
    return bubble;
}

// Shows a bubble that points at what to do next. Unlike Corner's, it is not waited on: the lesson
// keeps the pointer, waits for the player's command and then calls Close.
BattleTutorialMessage* Tome1BattleTutorial::Arrow(FieldTile* tile, const std::string& id, bool right) const {
    BattleScene* battle = scene.get();
    BattleTutorialMessage* bubble =
        battle ? battle->tutorials().ShowTutorialMessageArrowLocalized(tile, GetMessage(id), false) : nullptr;
    if (auto* corner = dynamic_cast<BattleTutorialMessageCorner*>(bubble); corner && right) corner->SetRight(true);
    return bubble;
}

// Turns a bubble into a state the lesson can yield. A null bubble gives a null state, so a bubble
// that could not be made does not hold up the lesson.
BattleTutorialStatePtr Tome1BattleTutorial::WaitOn(BattleTutorialMessage* bubble) {
    return bubble ? AsState(bubble->WaitTutorial(LongWait)) : nullptr;
}

// Accepts null, so lessons can close an arrow without checking that it was ever made.
void Tome1BattleTutorial::Close(BattleTutorialMessage* bubble) {
    if (bubble) bubble->Close();
}

// ---- Moving and attacking ----

void BattleTutorial1::Fields(engine::FieldSet& f) {
    BattleTutorialLogic::Fields(f);
    f("peasantType", peasantType)("wolf", wolf)("wolfTarget", wolfTarget)("peasantTarget", peasantTarget);
}

// The wolf's first turn is scripted: it walks to wolfTarget and ends its turn. The peasant's first
// turn then teaches the move to peasantTarget, the second teaches the attack, and the third
// comments on the wolf if it survived.
engine::Routine BattleTutorial1::Logic() {
    const engine::Ref<CreatureStack> peasant = HeroStackOf(peasantType);
    const engine::Ref<CreatureStack> wolfStack = EnemyStackOf(wolf);
    if (!peasant || !wolfStack) co_return;
    // Both tiles are looked up once and used again turns later, so they name fixed places and not
    // where a stack happens to stand.
    FieldTile* wolfTile = TileAt(wolfTarget);
    FieldTile* peasantTile = TileAt(peasantTarget);
    co_yield BattleTutorial::SkipUntil(wolfStack.get());
    co_yield BattleTutorial::Command(Command::Move, wolfTile);
    co_yield BattleTutorial::Command(Command::EndTurn);
    co_yield BattleTutorial::SkipUntil(peasant.get(), Phase::SelectStart);
    // Other turns have passed since the lookup, and the Ref is empty if the stack was destroyed
    // meanwhile; the next line would read its tile.
    if (!peasant) co_return;
    co_yield WaitOn(Corner(peasant->tile(), "Tutorial.Mission1Alt.1"));
    co_yield WaitOn(Corner(peasant->tile(), "Tutorial.Mission1Alt.2"));
    co_yield WaitOn(Corner(peasantTile, "Tutorial.Mission1Alt.3"));
    {
        BattleTutorialMessage* arrow = Arrow(peasantTile, "Tutorial.Mission1Alt.4");
        co_yield BattleTutorial::WaitForUser(Command::Move, peasantTile, true);
        Close(arrow);
    }
    co_yield BattleTutorial::SkipUntil(peasant.get(), Phase::SelectStart);
    co_yield WaitOn(Corner(wolfTile, "Tutorial.Mission1Alt.5"));
    {
        BattleTutorialMessage* arrow = Arrow(wolfTile, "Tutorial.Mission1Alt.6");
        // The attack is aimed at the tile the wolf was sent to, not at its present one, so the
        // lesson depends on the wolf still standing there at the peasant's second turn.
        co_yield BattleTutorial::WaitForUser(Command::Action, wolfTile, true);
        Close(arrow);
    }
    co_yield BattleTutorial::SkipUntil(peasant.get(), Phase::SelectStart);
    // Two tests, because a killed wolf may be gone altogether or still exist marked dead. In both
    // cases the closing bubbles have nothing to stand on.
    if (!wolfStack || wolfStack->isDead) co_return;
    co_yield WaitOn(Corner(wolfStack->tile(), "Tutorial.Mission1Alt.7"));
    co_yield WaitOn(Corner(wolfStack->tile(), "Tutorial.Mission1Alt.8"));
}

// ---- Shooting ----

void BattleTutorial2::Fields(engine::FieldSet& f) {
    BattleTutorialLogic::Fields(f);
    f("archerType", archerType)("wolf", wolf)("bandit", bandit)("wolfTarget", wolfTarget);
}

// Follows the first lesson's pattern: the wolf is moved into place by script, then the archers'
// turn explains the field and asks for a shot at it.
engine::Routine BattleTutorial2::Logic() {
    const engine::Ref<CreatureStack> archer = HeroStackOf(archerType);
    const engine::Ref<CreatureStack> wolfStack = EnemyStackOf(wolf);
    const engine::Ref<CreatureStack> banditStack = EnemyStackOf(bandit);
    // The bandit is not required here: without one the lesson runs and just leaves out its bubble.
    if (!archer || !wolfStack) co_return;
    co_yield BattleTutorial::SkipUntil(wolfStack.get());
    co_yield BattleTutorial::Command(Command::Move, TileAt(wolfTarget));
    co_yield BattleTutorial::Command(Command::EndTurn);
    co_yield BattleTutorial::SkipUntil(archer.get(), Phase::SelectStart);
    if (!archer || !wolfStack) co_return;
    co_yield WaitOn(Corner(archer->tile(), "Tutorial.Mission2Alt.1"));
    if (banditStack) co_yield WaitOn(Corner(banditStack->tile(), "Tutorial.Mission2Alt.2", true));
    co_yield WaitOn(Corner(wolfStack->tile(), "Tutorial.Mission2Alt.3"));
    co_yield WaitOn(Corner(wolfStack->tile(), "Tutorial.Mission2Alt.4"));
    BattleTutorialMessage* arrow = Arrow(wolfStack->tile(), "Tutorial.Mission2Alt.5");
    // Here the target is the wolf's present tile, where the first lesson used a fixed one.
    co_yield BattleTutorial::WaitForUser(Command::Action, wolfStack->tile(), true);
    Close(arrow);
}

// ---- The special ability ----

void BattleTutorial3::Fields(engine::FieldSet& f) {
    BattleTutorialLogic::Fields(f);
    f("archerType", archerType)("peon", peon);
}

// Teaches the archers' first special action in three parts: wait until it is ready, have the
// player select it at its button, then have it used on the peon. A last bubble follows at the
// archers' next choice.
engine::Routine BattleTutorial3::Logic() {
    const engine::Ref<CreatureStack> archer = HeroStackOf(archerType);
    const engine::Ref<CreatureStack> peonStack = EnemyStackOf(peon);
    Creature* creature = archer ? archer->creature() : nullptr;
    // Only the front entry of the list is taught. An empty list gives an empty Ref, which the next
    // test treats as nothing to teach.
    const engine::Ref<CreatureAction> special(
        creature && !creature->specialActions.empty() ? creature->specialActions.front().get() : nullptr);
    if (!archer || !special || special->isLocked || !peonStack) co_return;
    co_yield BattleTutorial::SkipUntil(archer.get(), Phase::SelectStart);
    // An ability that rests at the start of a battle cannot be readied at the archers' first choice, and the
    // lesson refuses every other: their turns (and all the others) pass until it is ready. One that will not
    // come back by resting (its uses spent) leaves nothing to teach.
    while (archer && special && !special->IsAvailable()) {
        if (special->cooldownTurnsLeft() <= 0) co_return;
        // Each pass gives up one of the archers' turns and then reads the ability again. If two
        // turns of rest are left and each turn takes one off, two turns are ended here before the
        // lesson goes on.
        co_yield BattleTutorial::Command(Command::EndTurn);
        co_yield BattleTutorial::SkipUntil(archer.get(), Phase::SelectStart);
    }
    if (!archer || !special) co_return;
    co_yield BattleTutorial::Wait(1);
    BattleScene* battle = scene.get();
    ActionButton* button = battle ? battle->hud().specialButton.get() : nullptr;
    // Bubbles standing at the special button and following it, turned down when the button stands in the
    // upper half of the screen; at a button in the lower half a bubble turned down would open off the screen,
    // so there it opens upwards.
    const auto AtButton = [&](BattleScene& b, const engine::Template& prototype,
                              const char* id) -> BattleTutorialMessage* {
        // Without a button there is no bubble, and both WaitOn and Close accept that.
        if (!button) return nullptr;
        BattleTutorialMessage* bubble = b.tutorials().ShowTutorialMessageLocalized(
            prototype, button->transform().position(), GetMessage(id), &button->transform(), 0);
        const engine::Camera* ui = b.hud().uiCamera();
        // With the camera at y 0, a button at y -4 is low and its bubble opens upwards, while one
        // at y 3 opens it downwards. Without a camera the button counts as high.
        const bool buttonLow = ui && button->transform().position().y < ui->transform().position().y;
        if (auto* corner = dynamic_cast<BattleTutorialMessageCorner*>(bubble)) corner->SetDown(!buttonLow);
        return bubble;
    };
    if (!battle) co_return;
    co_yield WaitOn(AtButton(*battle, battle->tutorials().tutorialMessageWaitPrototype, "Tutorial.Mission3Alt.1"));
    {
        BattleTutorialMessage* arrow =
            AtButton(*battle, battle->tutorials().tutorialMessageArrowPrototype, "Tutorial.Mission3Alt.2");
        // Selecting the ability has no target, so no tile is given; the next step asks for the
        // tile.
        co_yield BattleTutorial::WaitForUser(Command::SelectSpecial, nullptr, false);
        Close(arrow);
    }
    // The peon may have gone while the player was choosing, and the arrow needs its tile.
    if (!peonStack) co_return;
    {
        BattleTutorialMessage* arrow = Arrow(peonStack->tile(), "Tutorial.Mission3Alt.3", true);
        co_yield BattleTutorial::WaitForUser(Command::Action, peonStack->tile(), true);
        Close(arrow);
    }
    co_yield BattleTutorial::WaitUntil(archer.get(), Phase::SelectStart);
    // The scene is fetched again because the wait above can last until after the battle has ended,
    // and the old pointer would not show that.
    battle = scene.get();
    if (battle)
        co_yield WaitOn(AtButton(*battle, battle->tutorials().tutorialMessageWaitPrototype, "Tutorial.Mission3Alt.4"));
}

// ---- Rage and spells ----

void BattleTutorial4::Fields(engine::FieldSet& f) {
    BattleTutorialLogic::Fields(f);
    f("spell", spell);
}

// Walks the player through a first spell: a bubble introduces the rage button, the lesson waits
// until the rage covers the spell's cost, then the popup has to be opened and the taught spell
// picked. The three wait states at the top of the file enforce those last steps in that order.
engine::Routine BattleTutorial4::Logic() {
    BattleScene* battle = scene.get();
    const GameData::Player* hero = GameData::Player::Current();
    BattlePlayer* side = battle ? HeroSide(*battle) : nullptr;
    // The living army must not be empty, because its front stack is used below to find the first
    // turn. A non-null side also means that `battle` is non-null from here on.
    if (!hero || !side || !hero->KnowsSpell(spell) || side->aliveArmy().empty()) co_return;
    Spell* taught = nullptr;
    // The search runs through all the slots, so if the spell sits in two of them the last one is
    // used.
    for (const auto& s : side->availableSpells)
        if (s && s->className == spell) taught = s.get();
    RageButton* button = battle->hud().rageButton.get();
    if (!taught || !button) co_return;
    // The wait for rage can take several turns. The Ref goes empty if the spell is destroyed in
    // that time, which the raw pointer would not show.
    const engine::Ref<Spell> held(taught);
    co_yield BattleTutorial::SkipUntil(side->aliveArmy().front(), Phase::SelectStart);

    // The bubbles at the rage button open towards the middle of the screen, so that they stay on it wherever
    // the layout puts the button: the first stands beside the button on that side, and the arrow is turned
    // down only at a button in the upper half, to the right only at one in the right half.
    const engine::Vec3 at = button->transform().position();
    const engine::Camera* ui = battle->hud().uiCamera();
    const engine::Vec3 middle = ui ? ui->transform().position() : engine::Vec3{};
    // A button exactly in the middle counts as right and as upper, since both tests are strict.
    const bool buttonLeft = at.x < middle.x, buttonLow = at.y < middle.y;
    // The offset is mirrored by the button's quarter of the screen: a button at the lower right
    // gets both constants as they are, one at the upper left gets both negated. The bubble's side
    // therefore also depends on the constants' signs.
    const engine::Vec3 beside{at.x + (buttonLeft ? -RageBubbleX : RageBubbleX),
                              at.y + (buttonLow ? RageBubbleY : -RageBubbleY), at.z};
    // Held as a Ref because the bubble may be gone before the lesson comes to close it. If none
    // was made, the loop below ends at once.
    const engine::Ref<BattleTutorialMessage> first(
        battle->tutorials().ShowTutorialMessageLocalized(battle->tutorials().tutorialMessagePrototype, beside,
                                                         GetMessage("Tutorial.Mission4.1"), &button->transform(), 0));
    while (first && !first->isVisible()) co_yield nullptr;
    // The loop above has already waited for the bubble to show, so the whole time counts as
    // reading time.
    co_yield BattleTutorial::Wait(DefaultWaitTime);
    if (first) first->Close();

    if (!held) co_return;
    // The cost is read once, when the state is made. The cast gives the yield a pointer to the
    // base state, as AsState does for the bubbles.
    co_yield std::static_pointer_cast<BattleTutorialState>(std::make_shared<WaitForRageState>(held->GetCost()));
    {
        BattleTutorialMessage* arrow = battle->tutorials().ShowTutorialMessageLocalized(
            battle->tutorials().tutorialMessageArrowPrototype, button->transform().position(),
            GetMessage("Tutorial.Mission4.2"), &button->transform(), 0);
        if (auto* corner = dynamic_cast<BattleTutorialMessageCorner*>(arrow)) {
            // At a button in the upper right the arrow is turned down and to the right; at one in
            // the lower left, neither.
            corner->SetDown(!buttonLow);
            corner->SetRight(!buttonLeft);
        }
        co_yield std::static_pointer_cast<BattleTutorialState>(std::make_shared<WaitForOpenRageState>());
        Close(arrow);
    }
    engine::Vec3 place;
    // Read only now, after the state that ends when the popup opens; before that there may be no
    // popup to ask.
    const UI::RagePopup* popup = side->currentRagePopup.get();
    // `place` is filled by GetSpellPosition and used only when that call succeeds, which the order
    // of the conditions ensures. This bubble follows no transform, unlike those at the button, and
    // is given a depth 15 less than the popup's: a popup at z 20 gives 5. If the spell cannot be
    // located there is no arrow, and the lesson goes on without it.
    BattleTutorialMessage* arrow =
        popup && held && popup->GetSpellPosition(held.get(), place)
            ? battle->tutorials().ShowTutorialMessageLocalized(battle->tutorials().tutorialMessageArrowPrototype, place,
                                                               GetMessage("Tutorial.Mission4.3"), nullptr,
                                                               popup->transform().position().z - 15)
            : nullptr;
    // The place's point lies below the spell: the bubble opens downwards from it, leaving the spells free.
    if (auto* corner = dynamic_cast<BattleTutorialMessageCorner*>(arrow)) corner->SetDown(true);
    // Yielded whether or not an arrow was shown, so the player has to pick the taught spell in
    // either case.
    co_yield std::static_pointer_cast<BattleTutorialState>(std::make_shared<WaitForSpellSelectState>(spell));
    Close(arrow);
}

}  // namespace Kestrava::Tome1
