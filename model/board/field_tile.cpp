// One hex of the battle board: occupancy, neighbours, accents, the hover border, indicators and floating texts.
#include "model/board/field_tile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "model/board/board_looks.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/hex.h"

namespace Kestrava {
namespace {

// Tile indicators stand at this depth.
constexpr float IndicatorZ = 40;
// The target marker shrinks to 0.92 and back over this many seconds.
constexpr float PulsePeriod = 2.8f;
constexpr float PulseDepth = 0.08f;

// Turns an enum's number into its table text, with the table size deduced from the argument. The
// sign is tested before the cast to size_t; with 13 entries, 12 is the last value accepted and 13
// throws.
template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, std::int32_t value, const char* what) {
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is outside its table");
    return table[static_cast<std::size_t>(value)];
}

}  // namespace

// Advances to the next direction whose neighbour exists, skipping those off the board. The index
// starts at -1 and is incremented before use, so the first call tests direction 0. At the end tile
// is null, which makes the iterator equal to the default-constructed end().
bool FieldTile::Enumerator::MoveNext() {
    tile = nullptr;
    const Field* board = center ? center->field.get() : nullptr;
    // A tile without a live field has no neighbours to look up, so the walk ends at once.
    if (!board) {
        i = Hex::DirectionCount;
        return false;
    }
    while (++i < Hex::DirectionCount) {
        if (FieldTile* t = board->GetTileAtIndex(Hex::Neighbour(center->index(), i))) {
            tile = t;
            return true;
        }
    }
    // Parking the index at the end makes further calls return false again until Reset.
    i = Hex::DirectionCount;
    return false;
}

void FieldTile::Fields(engine::FieldSet& f) {
    f("tileX", tileX)("tileY", tileY)("borderSprite", borderSprite)("indicatorSprite", indicatorSprite);
    f("selected", selected)("selected2", selected2);
}

void FieldTile::Update() {
    if (pulsing_) UpdatePulse(engine::Engine::current().time().deltaTime);
    if (!flyOuts_.empty()) UpdateFlyOuts();
}

// Any living stack blocks the way here, even the one that asks; placeables that no longer exist
// are ignored.
bool FieldTile::isPassableThrough() const {
    if (creature) return false;
    for (const auto& p : placeables_)
        if (const Placeable* placeable = p.get(); placeable && !placeable->isPassableThrough()) return false;
    return true;
}

bool FieldTile::shouldStop() const {
    for (const auto& p : placeables_)
        if (const Placeable* placeable = p.get(); placeable && placeable->stopMovement()) return true;
    return false;
}

// The order of the tests matters: the object's own anchor tile is accepted before the creature and
// placeables are looked at, so a stack never blocks itself.
bool FieldTile::IsFreeForObject(const FieldObject* object) const {
    if (object && object->tile() == this) return true;
    if (creature) return false;
    bool any = false;
    for (const auto& p : placeables_) {
        const Placeable* placeable = p.get();
        if (!placeable) continue;
        // Counts only placeables that still exist, so a tile whose entries are all gone is treated
        // as empty.
        any = true;
        if (!placeable->isPassable()) return false;
    }
    if (!any) return true;
    // Only passable placeables are left at this point: a creature stack or a null object may share
    // the tile with them, another placeable may not.
    return !(object && object->type() == FieldObjectType::Placeable);
}

// Looks at the last body only; when that one is gone, alive or not visible, the earlier bodies are
// not tried.
CreatureStack* FieldTile::GetTopDeadCreature() const {
    if (deadCreatures_.empty()) return nullptr;
    CreatureStack* top = deadCreatures_.back().get();
    return top && top->isDead && top->isCreatureVisible() ? top : nullptr;
}

void FieldTile::SetAccent(FieldTileAccent value) {
    if (value == accent_) return;
    const auto v = static_cast<std::int32_t>(value);
    // Looked up before anything changes, so a value outside the table throws with the old accent
    // still in place.
    const std::string_view marker = Entry(indicatorMap, v, "tile accent");
    const FieldTileAccent old = accent_;
    accent_ = value;
    if (IBoardLooks* looks = BoardLooks::current()) looks->ShowAccent(*this, old, value);
    // Going from Enemy to Ally keeps the pulse running in phase, because both have a marker and
    // SetPulsing ignores an unchanged state.
    SetPulsing(!marker.empty());
}

// The table lookup serves only as a range check and runs before the store, so a throw leaves the
// border as it was. Setting the current value again does not reach the looks.
void FieldTile::SetBorder(FieldTileBorder value) {
    if (value == border_) return;
    Entry(borderMap, static_cast<std::int32_t>(value), "tile border");  // throws outside the table
    border_ = value;
    if (IBoardLooks* looks = BoardLooks::current()) looks->ShowBorder(*this, value);
}

// A new pulse starts at phase 0, which is full size. Stopping must restore the scale here, since
// Update no longer calls UpdatePulse and the marker would stay at whatever size it had reached.
void FieldTile::SetPulsing(bool on) {
    if (on == pulsing_) return;
    pulsing_ = on;
    if (on) pulsingPhase_ = 0;
    else if (engine::Object* marker = indicatorSprite.get()) marker->transform().SetLocalScale({1, 1, 1});
}

void FieldTile::UpdatePulse(float deltaTime) {
    pulsingPhase_ += deltaTime;
    const float half = PulsePeriod / 2;
    // A triangle wave running from 0 up to half and back. With a period of 2.8, phase 0 gives p =
    // 0 and scale 1, phase 1.4 gives p = 1.4 and scale 0.92, and phase 2.1 gives p = 0.7 and scale
    // 0.96.
    const float p = half - std::abs(std::fmod(pulsingPhase_, PulsePeriod) - half);
    const float s = 1 - PulseDepth * p / half;
    if (engine::Object* marker = indicatorSprite.get()) marker->transform().SetLocalScale({s, s, 1});
}

void FieldTile::AttachStack(CreatureStack* stack) {
    if (!stack || stack->tile() == this) return;
    // The previous tile is cleared only while it still names this stack; otherwise another stack
    // that has since taken that tile would be wiped from it.
    if (FieldTile* previous = stack->tile(); previous && previous->creature == stack) previous->creature = nullptr;
    // Replaces the whole list, so a stack holds exactly one tile.
    stack->tiles().assign(1, engine::Ref<FieldTile>(this));
    creature = stack;
}

// Links both sides: the placeable lists the tile and the tile lists the placeable. The first tile
// attached becomes the placeable's anchor, because FieldObject::tile() returns the front entry, so
// callers must attach the anchor before the further tiles. Attaching twice has no effect.
void FieldTile::AttachPlaceable(Placeable* placeable) {
    if (!placeable) return;
    auto& held = placeable->tiles();
    if (std::find(held.begin(), held.end(), engine::Ref<FieldTile>(this)) != held.end()) return;
    held.emplace_back(this);
    placeables_.emplace_back(placeable);
    RunHideRule();
}

// Removes the link from both sides, then recomputes hiding, as another placeable may still hide
// the tile.
void FieldTile::DetachPlaceable(Placeable* placeable) {
    if (!placeable) return;
    auto& held = placeable->tiles();
    held.erase(std::remove(held.begin(), held.end(), engine::Ref<FieldTile>(this)), held.end());
    placeables_.erase(std::remove(placeables_.begin(), placeables_.end(), engine::Ref<Placeable>(placeable)),
                      placeables_.end());
    RunHideRule();
}

// Recomputed from all placeables instead of toggled, so with two hiding ones the tile stays hidden
// until both are detached.
void FieldTile::RunHideRule() {
    bool hide = false;
    for (const auto& p : placeables_)
        if (const Placeable* placeable = p.get(); placeable && placeable->hideTile()) hide = true;
    isHidden_ = hide;
    if (IBoardLooks* looks = BoardLooks::current()) looks->ShowHidden(*this, hide);
}

void FieldTile::AddDeadCreature(CreatureStack* stack) {
    if (!stack) return;
    deadCreatures_.emplace_back(stack);
    RunVisibilityRule();
}

// Taking away the latest body makes the one before it visible through RunVisibilityRule; an
// unknown stack changes nothing.
void FieldTile::RemoveDeadCreature(CreatureStack* stack) {
    auto it = std::find(deadCreatures_.begin(), deadCreatures_.end(), engine::Ref<CreatureStack>(stack));
    if (it == deadCreatures_.end()) return;
    deadCreatures_.erase(it);
    RunVisibilityRule();
}

void FieldTile::RunVisibilityRule() {
    // With three bodies, indexes 0 and 1 are hidden and index 2 is shown.
    for (std::size_t i = 0; i < deadCreatures_.size(); ++i)
        if (CreatureStack* body = deadCreatures_[i].get()) body->SetCreatureVisible(i + 1 == deadCreatures_.size());
}

// Returns -1 when there is no indicator or it has no object. Finished entries at the end are
// trimmed first, then the lowest finished slot is reused, so live indicators keep their slots and
// heights.
int FieldTile::AddIndicator(ITileIndicator* indicator, float offset) {
    engine::Object* held = indicator ? indicator->indicatorObject() : nullptr;
    if (!held) return -1;
    auto gone = [](const engine::Ref<ITileIndicator>& entry) {
        const ITileIndicator* i = entry.get();
        return !i || i->released();
    };
    while (!indicators_.empty() && gone(indicators_.back())) indicators_.pop_back();
    auto free = std::find_if(indicators_.begin(), indicators_.end(), gone);
    int slot;
    if (free != indicators_.end()) {
        *free = indicator;
        slot = static_cast<int>(free - indicators_.begin());
    } else {
        indicators_.emplace_back(indicator);
        slot = static_cast<int>(indicators_.size()) - 1;
    }
    const engine::Vec3 p = transform().position();
    const float step = field ? field->indicatorYStep : 0;
    held->SetParent(object(), true);
    // Slot 2 with a step of 10 and an offset of 5 stands 25 above the tile's position.
    held->transform().SetPosition({p.x, p.y + step * static_cast<float>(slot) + offset, IndicatorZ});
    return slot;
}

float FieldTile::flyOutDistance() const { return field ? field->newFlyoutDistance : 0; }

// An unset or destroyed text counts as risen; otherwise it would block the queue for good.
bool FieldTile::FlyOutHasRisen(const engine::Ref<IFieldFlyOut>& flyOut) const {
    const IFieldFlyOut* f = flyOut.get();
    return !f || f->travelled() >= flyOutDistance();
}

void FieldTile::AddFlyOut(IFieldFlyOut* flyOut) {
    if (!flyOut || !flyOut->flyOutObject()) return;
    const engine::Vec3 p = transform().position();
    const float height = field ? field->newFlyoutHeight : 0;
    const float rowZ = field ? field->GetZForY(p.y) : p.z;
    engine::Object* o = flyOut->flyOutObject();
    o->SetParent(object(), true);
    o->transform().SetPosition({p.x, p.y + height, rowZ - 5});
    engine::Ref<IFieldFlyOut> entry(flyOut);
    // The first text on a tile starts at once, since lastFlyOut_ is still unset.
    if (FlyOutHasRisen(lastFlyOut_)) {
        lastFlyOut_ = entry;
        return;
    }
    // A waiting text is made transparent and halted, so it covers no distance before UpdateFlyOuts
    // starts it.
    flyOut->SetOpacity(0);
    flyOut->SetRunning(false);
    flyOuts_.push_back(entry);
}

// Starts at most one waiting text per call; that text becomes the one the next must wait for.
void FieldTile::UpdateFlyOuts() {
    if (!FlyOutHasRisen(lastFlyOut_)) return;
    // Texts destroyed while they waited are dropped.
    while (!flyOuts_.empty() && !flyOuts_.front().get()) flyOuts_.erase(flyOuts_.begin());
    if (flyOuts_.empty()) return;
    lastFlyOut_ = flyOuts_.front();
    flyOuts_.erase(flyOuts_.begin());
    IFieldFlyOut* next = lastFlyOut_.get();
    next->SetOpacity(1);
    next->SetRunning(true);
}

}  // namespace Kestrava
