// Field tiles: the free, passable and stop rules, accents with their particles and pulsing marker, the
// hover border, stacked indicators, queued floating texts, corpses and the hide rule; field objects; tile
// indicators; infernal points.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"
#include "model/board/field_object.h"
#include "model/board/field_tile_indicator.h"
#include "model/board/infernal_points.h"
#include "render/particles/particle_reference.h"
#include "render/sprites/sprite.h"
#include "tests/model/board/board_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::Field;
using Kestrava::FieldTile;
using Kestrava::FieldTileAccent;
using Kestrava::FieldTileBorder;
using Kestrava::FieldTileIndicator;
using Kestrava::Obstacle;
using Kestrava::Placeable;
using VoTech::IntVector2;

// A trap: stops a walk, may be walked through, never stood on.
class Trap final : public Placeable {
public:
    // Not passable, yet it can be passed through: a walk may cross the tile but not end on it by
    // choice. stopMovement then adds that a walk entering the tile halts there.
    bool isPassable() const override { return false; }
    bool canBePassedThrough() const override { return true; }
    bool stopMovement() const override { return true; }
};

// A floating text that rises when told.
class FakeFlyOut final : public engine::Component, public Kestrava::IFieldFlyOut {
public:
    // The test sets risen by hand, so the distance at which the next text starts can be checked
    // exactly, with no real animation running.
    float travelled() const override { return risen; }
    void SetOpacity(float value) override { opacity = value; }
    void SetRunning(bool value) override { running = value; }
    engine::Object* flyOutObject() override { return object(); }
    float risen = 0;
    float opacity = 1;
    bool running = true;
};

// Each test gets a freshly loaded board and works mostly on the tile at (1, 1). Objects are built
// by the helpers below and owned by the engine, so the raw pointers here are only borrowed.
class FieldTileTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        field = LoadBoard();
        tile = field->GetTileAtIndex(1, 1);
        Frames(1);
    }
    // Creates an object of its own for the placeable and assigns it through the field rather than
    // through the tile. The returned pointer is valid as long as that object lives.
    template <class T>
    T* Put(const char* name, FieldTile* on) {
        engine::Object* o = engine::Object::Create(name);
        auto* p = o->AddComponent<T>();
        field->AssignPlaceable(p, on);
        return p;
    }
    // Whether the sprite shows that animation of its bundle (nothing for "").
    static bool Plays(VoTech::VoSprite* sprite, std::string_view name) {
        // Applying first brings the sprite up to date, so a test can check a look right after
        // setting it, without running a frame.
        sprite->Apply();
        auto shown = sprite->currentAnimation();
        if (name.empty()) return !shown;
        // The test for a current animation comes first: if the bundle has no animation of that
        // name, a sprite showing nothing must not count as a match.
        return shown && shown == sprite->spriteBundle()->FindAnimation(name);
    }
    // The same, of the sprite on an object the tile names.
    static bool Plays(engine::Object* holder, std::string_view name) {
        VoTech::VoSprite* sprite = holder ? holder->GetComponent<VoTech::VoSprite>() : nullptr;
        // A missing object or sprite gives false even for the empty name, so a check that a marker
        // shows nothing also proves that the marker exists.
        return sprite && Plays(sprite, name);
    }
    Field* field = nullptr;
    FieldTile* tile = nullptr;
};

// Covers what a field object says about itself before the board is involved: its tile, the offsets
// it covers and whether it blocks. An object that was never placed has a null tile and an empty
// tile list.
TEST_F(FieldTileTest, FieldObjectsAnswerForTheirTiles) {
    engine::Object* o = engine::Object::Create("Loose");
    auto* plain = o->AddComponent<Placeable>();
    EXPECT_EQ(plain->tile(), nullptr);
    EXPECT_TRUE(plain->tiles().empty());
    std::vector<IntVector2> offsets;
    plain->FillOccupiedTiles(offsets);
    EXPECT_EQ(offsets, std::vector<IntVector2>{IntVector2(0, 0)});
    // Additional tiles are offsets from the object's own tile. The own offset (0, 0) comes first
    // and the extra ones follow in the order they were given, so this object covers three tiles.
    plain->additionalTiles = {{1, 0}, {0, 1}};
    // Emptied so that the second result is compared by itself and not together with the offset
    // from the first call.
    offsets.clear();
    plain->FillOccupiedTiles(offsets);
    EXPECT_EQ(offsets, (std::vector<IntVector2>{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_TRUE(plain->isPassableThrough());
    EXPECT_EQ(plain->type(), Kestrava::FieldObjectType::Placeable);
    auto* rock = o->AddComponent<Obstacle>();
    EXPECT_FALSE(rock->isPassableThrough());
    EXPECT_TRUE(rock->hideTile());
    CreatureStack* stack = MakeStack("Body", {}, hero);
    EXPECT_EQ(stack->type(), Kestrava::FieldObjectType::Creature);
    EXPECT_FALSE(stack->isPassable());
    // Only the flag is changed, with no other call, so passability has to be worked out from
    // isDead at the moment it is asked for.
    stack->isDead = true;
    EXPECT_TRUE(stack->isPassable());  // a dead stack does not block its tile
}

// Goes through each kind of occupant and asks three separate questions: may this object stand
// here, may a walk cross, and must a walk stop. The answers differ by kind, so none of them can
// stand in for another.
TEST_F(FieldTileTest, WhoMayStandOnATile) {
    CreatureStack* knight = MakeStack("Knight", {}, hero);
    CreatureStack* archer = MakeStack("Archer", {}, enemy);
    engine::Object* spare = engine::Object::Create("Spare");
    auto* otherPlaceable = spare->AddComponent<Placeable>();

    // An empty tile is free for anything.
    EXPECT_TRUE(tile->IsFreeForObject(knight));
    EXPECT_TRUE(tile->IsFreeForObject(otherPlaceable));
    // With no creature given, an empty tile still counts as free. The occupied tile further down
    // answers false for null, since null is not the stack standing there.
    EXPECT_TRUE(tile->IsFreeForCreature(nullptr));
    EXPECT_TRUE(tile->isPassableThrough());
    // A stack's own tile is free for it, for nobody else.
    tile->AttachStack(knight);
    // Without this exception a stack could not choose to stay where it is, because its own
    // presence would block the tile.
    EXPECT_TRUE(tile->IsFreeForObject(knight));
    EXPECT_FALSE(tile->IsFreeForObject(archer));
    EXPECT_FALSE(tile->IsFreeForObject(nullptr));
    EXPECT_FALSE(tile->isPassableThrough());
    // A passable placeable: free for a stack, not for another placeable.
    FieldTile* well = field->GetTileAtIndex(2, 1);
    Put<Placeable>("Well", well);
    EXPECT_TRUE(well->IsFreeForObject(archer));
    // Two placeables may not share a tile even when the first is passable; passability helps only
    // stacks.
    EXPECT_FALSE(well->IsFreeForObject(otherPlaceable));
    EXPECT_TRUE(well->isPassableThrough());
    EXPECT_FALSE(well->shouldStop());
    // An obstacle: free for neither.
    FieldTile* rock = field->GetTileAtIndex(0, 0);
    Put<Obstacle>("Rock", rock);
    EXPECT_FALSE(rock->IsFreeForObject(archer));
    EXPECT_FALSE(rock->IsFreeForObject(otherPlaceable));
    EXPECT_FALSE(rock->isPassableThrough());
    // A trap stops a walk and may be crossed, but not stood on.
    FieldTile* trapped = field->GetTileAtIndex(1, 0);
    Put<Trap>("Trap", trapped);
    EXPECT_TRUE(trapped->shouldStop());
    EXPECT_TRUE(trapped->isPassableThrough());
    EXPECT_FALSE(trapped->IsFreeForObject(archer));
    // Moving a stack on clears the tile it left.
    well->AttachStack(knight);
    EXPECT_EQ(tile->creature.get(), nullptr);
    EXPECT_EQ(well->creature.get(), knight);
    EXPECT_EQ(knight->tile(), well);
}

// An accent drives up to three things at once: the tile's own sprite, the marker sprite with its
// pulse, and the particles of the selection. Each step checks that the parts the new accent does
// not use are switched off again.
TEST_F(FieldTileTest, AccentsPlayTheirLooksAndTintTheSelection) {
    auto* sprite = tile->object()->GetComponent<VoTech::VoSprite>();
    // The particles sit on the separate selected object, not on the tile, and either may be
    // absent. The assertion below ends the test before a null pointer is used.
    VoTech::ParticleReference* particles =
        tile->selected ? tile->selected->GetComponent<VoTech::ParticleReference>() : nullptr;
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(Plays(sprite, "tile"));

    tile->SetAccent(FieldTileAccent::Move);
    EXPECT_TRUE(Plays(sprite, "tile_move_middle"));
    EXPECT_TRUE(Plays(tile->indicatorSprite.get(), ""));
    EXPECT_FALSE(tile->pulsing());
    EXPECT_FALSE(particles->playing());

    tile->SetAccent(FieldTileAccent::SelectedPlayer2);
    EXPECT_TRUE(Plays(sprite, "tile_move_end"));
    EXPECT_TRUE(particles->playing());
    // Must hold before the first particle system is indexed, otherwise the colour check would read
    // past an empty list.
    ASSERT_FALSE(particles->particles().empty());
    // Colour channels run from 0 to 1, so the byte values are divided by 255; 86 becomes about
    // 0.337.
    const engine::Color second{86 / 255.0f, 221 / 255.0f, 254 / 255.0f, 1};
    EXPECT_EQ(particles->particles()[0]->startColor, second);
    // Straight to Selected: still playing, now in the first player's colour.
    tile->SetAccent(FieldTileAccent::Selected);
    EXPECT_TRUE(particles->playing());
    const engine::Color first{252 / 255.0f, 241 / 255.0f, 5 / 255.0f, 1};
    EXPECT_EQ(particles->particles()[0]->startColor, first);
    tile->SetAccent(FieldTileAccent::Move);
    EXPECT_FALSE(particles->playing());

    tile->SetAccent(FieldTileAccent::Enemy);
    EXPECT_TRUE(Plays(tile->indicatorSprite.get(), "target_enemy"));
    EXPECT_TRUE(tile->pulsing());
    tile->SetAccent(FieldTileAccent::None);
    EXPECT_TRUE(Plays(sprite, "tile"));
    EXPECT_FALSE(tile->pulsing());
    // 13 is not an accent. The call throws, and the accent read afterwards is still None, so a
    // refused value leaves the earlier state in place.
    EXPECT_THROW(tile->SetAccent(static_cast<FieldTileAccent>(13)), std::out_of_range);
    EXPECT_EQ(tile->accent(), FieldTileAccent::None);
}

// The marker shrinks evenly from 1 to 0.92 in the first 1.4 s and grows back in the next 1.4 s. At
// 0.7 s the scale is 1 - 0.08 * 0.7 / 1.4 = 0.96. Summing steps of 0.1 s leaves small rounding
// errors, hence the tolerance.
TEST_F(FieldTileTest, TheTargetMarkerPulsesOverTwoPointEightSeconds) {
    engine::Object* marker = tile->indicatorSprite.get();
    ASSERT_NE(marker, nullptr);
    tile->SetAccent(FieldTileAccent::Ally);
    Frames(7, 0.1f);  // 0.7 s: a quarter of the way, p = 0.7
    EXPECT_NEAR(marker->transform().localScale().x, 1 - 0.08f * 0.7f / 1.4f, 1e-4);
    // Only the width and height pulse; depth keeps its scale of 1.
    EXPECT_FLOAT_EQ(marker->transform().localScale().z, 1);
    Frames(7, 0.1f);  // 1.4 s: the smallest
    EXPECT_NEAR(marker->transform().localScale().y, 0.92f, 1e-4);
    Frames(14, 0.1f);  // 2.8 s: back to full size
    EXPECT_NEAR(marker->transform().localScale().x, 1, 1e-4);
    // Moves 0.3 s into the next cycle, where the scale is about 0.983. Without these frames the
    // marker would already be at full size and the reset below would prove nothing.
    Frames(3, 0.1f);
    tile->SetAccent(FieldTileAccent::Move);  // no marker: the pulse stops and the scale is reset
    EXPECT_EQ(marker->transform().localScale(), (engine::Vec3{1, 1, 1}));
    // Further frames show that the pulse has really ended and does not write a new scale after the
    // reset.
    Frames(3, 0.1f);
    EXPECT_EQ(marker->transform().localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(FieldTileTest, TheHoverBorder) {
    tile->SetBorder(FieldTileBorder::Hover);
    EXPECT_TRUE(Plays(tile->borderSprite.get(), "plah_hover"));
    tile->SetBorder(FieldTileBorder::None);
    EXPECT_TRUE(Plays(tile->borderSprite.get(), ""));
    // A value outside the enumeration throws, as it does for accents, instead of leaving the
    // border with an undefined look.
    EXPECT_THROW(tile->SetBorder(static_cast<FieldTileBorder>(2)), std::out_of_range);
}

// AddIndicator returns the slot it used. Slots are 12 units apart in height, counted from the
// tile's centre at y = -500, and the second argument is added on top.
TEST_F(FieldTileTest, IndicatorsTakeTheFirstFreeSlot) {
    auto make = [&]() { return engine::Object::Create("Indicator")->AddComponent<FieldTileIndicator>(); };
    FieldTileIndicator* a = make();
    FieldTileIndicator* b = make();
    FieldTileIndicator* c = make();
    EXPECT_EQ(tile->AddIndicator(a, 0), 0);
    EXPECT_EQ(tile->AddIndicator(b, 0), 1);
    // Slot 2 gives 2 * 12 = 24 and the extra height 5, so y is -500 + 24 + 5 = -471.
    EXPECT_EQ(tile->AddIndicator(c, 5), 2);
    EXPECT_EQ(c->transform().position(), (engine::Vec3{960, -500 + 24 + 5, 40}));
    EXPECT_EQ(c->object()->parent(), tile->object());
    // The message reaches ReleaseAnimation by name. It only marks the indicator as released: the
    // object still exists, but its slot may be taken by the next one.
    b->object()->SendMessage("ReleaseAnimation");  // as its animation does
    EXPECT_TRUE(b->isReleased);
    FieldTileIndicator* d = make();
    // The lowest free slot wins over the end of the stack: slot 1 is taken at y = -500 + 12 = -488
    // while slot 2 is still in use.
    EXPECT_EQ(tile->AddIndicator(d, 0), 1);
    EXPECT_EQ(d->transform().position(), (engine::Vec3{960, -488, 40}));
    // The last two released: the trailing entries go, and the next one takes slot 1.
    c->ReleaseAnimation();
    d->ReleaseAnimation();
    EXPECT_EQ(tile->AddIndicator(make(), 0), 1);
    // A finished indicator is destroyed, and its slot is free again.
    a->object()->SendMessage("Finish");
    // Lets the destruction take effect before the slots are looked at again. Slot 1 is still held
    // by the indicator added just above, so slot 0 is the one that frees up.
    Frames(1);
    EXPECT_EQ(tile->AddIndicator(make(), 0), 0);
}

TEST_F(FieldTileTest, EffectIndicatorsShowTheArrowAndTheAttribute) {
    engine::Object* o = engine::Object::Create("Effect");
    auto* arrow = engine::Object::Create("Arrow", o)->AddComponent<VoTech::VoSprite>();
    auto* icon = engine::Object::Create("Icon", o)->AddComponent<VoTech::VoSprite>();
    // Both sprites need a bundle before Configure is called, because the animations are looked up
    // in it by name.
    arrow->spriteBundlePath = icon->spriteBundlePath = "SpriteBundles/BattleTiles";
    auto* indicator = o->AddComponent<Kestrava::EffectFieldTileIndicator>();
    indicator->arrowSprite = arrow;
    indicator->iconSprite = icon;
    using Type = Kestrava::EffectFieldTileIndicatorType;
    // The last two rows are the edge cases: None and a value outside the enumeration both leave
    // the icon empty, and neither throws, unlike the tile's accents and borders.
    const std::pair<Type, const char*> icons[] = {{Type::Damage, "attr_damage"},
                                                  {Type::Defense, "attr_defense"},
                                                  {Type::Speed, "attr_speed"},
                                                  {Type::Initiative, "attr_initiative"},
                                                  {Type::None, ""},
                                                  {static_cast<Type>(9), ""}};
    for (auto [type, name] : icons) {
        // Only Speed is passed as a rise, so the loop sees both arrows, and the arrow is shown to
        // depend on the flag even when the icon is empty.
        indicator->Configure(type == Type::Speed, type);
        EXPECT_TRUE(Plays(icon, name));
        EXPECT_TRUE(Plays(arrow, type == Type::Speed ? "arrow_up" : "arrow_down"));
    }
}

// Keeps texts on one tile from overlapping: the first runs at once, and each later one waits,
// stopped and invisible, until the text before it has risen 30 units.
TEST_F(FieldTileTest, FloatingTextsRiseOneAfterAnother) {
    auto make = [&]() { return engine::Object::Create("Text")->AddComponent<FakeFlyOut>(); };
    FakeFlyOut* first = make();
    FakeFlyOut* second = make();
    FakeFlyOut* third = make();
    tile->AddFlyOut(first);
    tile->AddFlyOut(second);
    tile->AddFlyOut(third);
    EXPECT_TRUE(first->running);
    EXPECT_EQ(first->transform().position(), (engine::Vec3{960, -450, 105}));  // 50 above, 5 nearer than row 1
    EXPECT_FALSE(second->running);
    EXPECT_FLOAT_EQ(second->opacity, 0);
    // The running text is not counted, so three added texts leave two waiting.
    EXPECT_EQ(tile->waitingFlyOuts(), 2u);
    // One unit short of the distance: the second text must still wait. At exactly 30 it starts.
    first->risen = 29;
    Frames(1);
    EXPECT_FALSE(second->running);
    first->risen = 30;
    Frames(1);
    EXPECT_TRUE(second->running);
    EXPECT_FLOAT_EQ(second->opacity, 1);
    // The first text has risen far enough, but the third waits for the second, which has not risen
    // at all.
    EXPECT_FALSE(third->running);
    // The one before it is gone: the next runs at once.
    engine::Destroy(second->object());
    Frames(2);
    EXPECT_TRUE(third->running);
    EXPECT_EQ(tile->waitingFlyOuts(), 0u);
}

// Dead stacks on a tile form a pile in the order they were added, and only the top one is drawn.
// Adding one hides the one below, and removing the top one shows the next.
TEST_F(FieldTileTest, OnlyTheLatestCorpseShows) {
    CreatureStack* a = MakeStack("A", {}, hero);
    CreatureStack* b = MakeStack("B", {}, hero);
    CreatureStack* c = MakeStack("C", {}, enemy);
    for (CreatureStack* s : {a, b, c}) {
        s->isDead = true;
        tile->AddDeadCreature(s);
    }
    EXPECT_FALSE(a->isCreatureVisible());
    EXPECT_FALSE(b->isCreatureVisible());
    EXPECT_TRUE(c->isCreatureVisible());
    EXPECT_EQ(tile->GetTopDeadCreature(), c);
    tile->RemoveDeadCreature(c);
    EXPECT_TRUE(b->isCreatureVisible());
    EXPECT_EQ(tile->GetTopDeadCreature(), b);
    b->isDead = false;  // raised again
    // The stack below is still dead, yet the answer is null: only the top entry is looked at, and
    // a living one there is not skipped in favour of a lower corpse.
    EXPECT_EQ(tile->GetTopDeadCreature(), nullptr);
    // A raised stack stays in the pile until it is removed, and the removal works although it is
    // no longer dead.
    tile->RemoveDeadCreature(b);
    tile->RemoveDeadCreature(a);
    EXPECT_EQ(tile->GetTopDeadCreature(), nullptr);
}

TEST_F(FieldTileTest, AnObstacleHidesTheTileUntilItLeaves) {
    auto* sprite = tile->object()->GetComponent<VoTech::VoSprite>();
    // A value other than 1 shows that leaving brings back the tile's own starting opacity and not
    // simply full opacity.
    sprite->startOpacity = 0.8f;
    sprite->SetOpacity(0.8f);
    auto* rock = Put<Obstacle>("Rock", tile);
    EXPECT_TRUE(tile->isHidden());
    EXPECT_FLOAT_EQ(sprite->opacity(), 0);
    // Attaching twice must not add a second entry on either side, or a single detach would leave
    // the tile hidden.
    tile->AttachPlaceable(rock);  // already there: nothing changes
    EXPECT_EQ(tile->placeables().size(), 1u);
    EXPECT_EQ(rock->tiles().size(), 1u);
    tile->DetachPlaceable(rock);
    EXPECT_FALSE(tile->isHidden());
    EXPECT_FLOAT_EQ(sprite->opacity(), 0.8f);
    EXPECT_TRUE(rock->tiles().empty());
    EXPECT_TRUE(tile->placeables().empty());
    // Detaching null is accepted and does nothing.
    tile->DetachPlaceable(nullptr);
}

class InfernalPointsTest : public FieldTileTest {
protected:
    // Locations are points in the board's own space, not tile indices. An owner may carry several
    // sets, which the test of the single pick relies on.
    Kestrava::InfernalPointsSet* AddSet(engine::Object* owner, std::vector<engine::Vec2> locations) {
        auto* set = owner->AddComponent<Kestrava::InfernalPointsSet>();
        set->locations = std::move(locations);
        return set;
    }
};

TEST_F(InfernalPointsTest, FreeTilesUnderTheLocationsUpToTheCount) {
    // Board-local points: (-40, 0) is (1, 1), (40, 0) is (2, 1), (0, -60) is (1, 0), (-500, 0) is off the board.
    engine::Object* controller = engine::Object::Create("Battle");
    // The five points cover every case: the first and third fall on the same tile, the second
    // misses the board, the fourth hits the tile the blocker takes, and the last is free.
    auto* set = AddSet(controller, {{-40, 0}, {-500, 0}, {-40, 2}, {40, 0}, {0, -60}});
    MakeStack("Blocker", {}, enemy);
    field->GetTileAtIndex(2, 1)->AttachStack(engine_->FindObject("Blocker")->GetComponent<CreatureStack>());

    std::vector<FieldTile*> target;
    // The count limits the tiles found, not the points tried, and the result follows the order of
    // the locations.
    set->FillTilesFor(nullptr, 2, target);
    // Off the board, a repeated tile and a taken tile use up nothing: two distinct free tiles come back.
    EXPECT_EQ(target, (std::vector<FieldTile*>{field->GetTileAtIndex(1, 1), field->GetTileAtIndex(1, 0)}));
    target.clear();
    set->FillTilesFor(nullptr, 5, target);
    EXPECT_EQ(target.size(), 2u);  // fewer free tiles than asked for
    target.clear();
    set->FillTilesFor(nullptr, 0, target);
    EXPECT_TRUE(target.empty());
}

TEST_F(InfernalPointsTest, TheBoardsWholeTransformApplies) {
    engine::Object* controller = engine::Object::Create("Battle");
    auto* set = AddSet(controller, {{-40, 0}});
    // The points move with the board: after the shift (-40, 0) must still find (1, 1), which fails
    // if it is read as a world position.
    field->transform().SetPosition({200, 100, 0});
    std::vector<FieldTile*> target;
    set->FillTilesFor(nullptr, 1, target);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0], field->GetTileAtIndex(1, 1));
    // Without a running battle there is no board to look at.
    battle.SetField(nullptr);
    target.clear();
    set->FillTilesFor(nullptr, 1, target);
    EXPECT_TRUE(target.empty());
}

TEST_F(InfernalPointsTest, ASetIsPickedOnceForTheWholeBattle) {
    engine::Object* controller = engine::Object::Create("Battle");
    auto* points = controller->AddComponent<Kestrava::InfernalPoints>();
    std::vector<FieldTile*> target;
    points->FillTilesFor(nullptr, 3, target);  // no sets yet: nothing, and the next call looks again
    EXPECT_TRUE(target.empty());
    // An empty search is not remembered as the choice, so sets added later can still be picked.
    EXPECT_EQ(points->chosenSet(), nullptr);
    auto* left = AddSet(controller, {{-40, 0}});
    auto* right = AddSet(controller, {{40, 0}});
    // The largest 32-bit value picks the last of the two sets, while 0 would pick the first. A
    // second draw would therefore switch to the left set and be noticed.
    engine::ScopedRandomSource scripted(
        std::make_unique<engine::ScriptedRandom>(std::vector<std::uint32_t>{0xffffffffu}));
    points->FillTilesFor(nullptr, 3, target);
    EXPECT_EQ(points->chosenSet(), right);
    // Three tiles were asked for, but the chosen set has one location and the other set does not
    // fill the gap.
    EXPECT_EQ(target, std::vector<FieldTile*>{field->GetTileAtIndex(2, 1)});
    target.clear();
    points->FillTilesFor(nullptr, 3, target);  // the scripted source now gives 0; the set stays
    EXPECT_EQ(points->chosenSet(), right);
    EXPECT_NE(points->chosenSet(), left);
}

}  // namespace
