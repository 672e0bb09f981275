// One hex of the battle board: occupancy, neighbours, accents, the hover border, indicators and floating texts.
#include "model/board/field_tile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile_indicator.h"
#include "model/board/hex.h"
#include "model/data/player_colors.h"
#include "render/particles/particle_reference.h"
#include "render/sprites/sprite.h"

namespace Kestrava {
namespace {

// Tile indicators stand at this depth.
constexpr float IndicatorZ = 40;
// The target marker shrinks to 0.92 and back over this many seconds.
constexpr float PulsePeriod = 2.8f;
constexpr float PulseDepth = 0.08f;

// The selection particles' colour of the first and the second player.
engine::Color32 PlayerColor(int player) { return GameData::PlayerColors::Of(player); }

bool IsSelection(FieldTileAccent a) { return a == FieldTileAccent::Selected || a == FieldTileAccent::SelectedPlayer2; }

template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, std::int32_t value, const char* what) {
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        throw std::out_of_range(std::string(what) + " " + std::to_string(value) + " is outside its table");
    return table[static_cast<std::size_t>(value)];
}

}  // namespace

bool FieldTile::Enumerator::MoveNext() {
    tile = nullptr;
    const Field* board = center ? center->field.get() : nullptr;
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
    i = Hex::DirectionCount;
    return false;
}

void FieldTile::Fields(engine::FieldSet& f) {
    f("tileX", tileX)("tileY", tileY)("borderSprite", borderSprite)("indicatorSprite", indicatorSprite);
    f("selected", selected)("selected2", selected2);
}

void FieldTile::Awake() {
    sprite_ = object()->GetComponent<VoTech::VoSprite>();
    if (VoTech::VoSprite* marker = indicatorSprite.get()) pulsingObject_ = marker->object();
}

void FieldTile::Update() {
    if (pulsing_) UpdatePulse(engine::Engine::current().time().deltaTime);
    if (!flyOuts_.empty()) UpdateFlyOuts();
}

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

bool FieldTile::IsFreeForObject(const FieldObject* object) const {
    if (object && object->tile() == this) return true;
    if (creature) return false;
    bool any = false;
    for (const auto& p : placeables_) {
        const Placeable* placeable = p.get();
        if (!placeable) continue;
        any = true;
        if (!placeable->isPassable()) return false;
    }
    if (!any) return true;
    return !(object && object->type() == FieldObjectType::Placeable);
}

CreatureStack* FieldTile::GetTopDeadCreature() const {
    if (deadCreatures_.empty()) return nullptr;
    CreatureStack* top = deadCreatures_.back().get();
    return top && top->isDead && top->isCreatureVisible() ? top : nullptr;
}

void FieldTile::SetAccent(FieldTileAccent value) {
    if (value == accent_) return;
    const auto v = static_cast<std::int32_t>(value);
    const std::string_view suffix = Entry(accentMap, v, "tile accent");
    const std::string_view marker = Entry(indicatorMap, v, "tile accent");
    const FieldTileAccent old = accent_;
    if (VoTech::ParticleReference* particles = selected.get()) {
        if (IsSelection(old)) {
            particles->Stop();
            particles->Clear();
        }
        if (IsSelection(value)) {
            particles->SetStartColor(PlayerColor(value == FieldTileAccent::Selected ? 0 : 1));
            particles->Play();
        }
    }
    if (VoTech::ParticleReference* second = selected2.get()) {
        if (old == FieldTileAccent::Selected2) {
            second->Stop();
            second->Clear();
        }
        if (value == FieldTileAccent::Selected2) second->Play();
    }
    accent_ = value;
    if (VoTech::VoSprite* s = sprite_.get()) s->Play(s->startSprite + std::string(suffix));
    if (VoTech::VoSprite* m = indicatorSprite.get()) m->Play(marker);
    SetPulsing(!marker.empty());
}

void FieldTile::SetBorder(FieldTileBorder value) {
    if (value == border_) return;
    const std::string_view name = Entry(borderMap, static_cast<std::int32_t>(value), "tile border");
    border_ = value;
    if (VoTech::VoSprite* b = borderSprite.get()) b->Play(name);
}

void FieldTile::SetPulsing(bool on) {
    if (on == pulsing_) return;
    pulsing_ = on;
    if (on) pulsingPhase_ = 0;
    else if (engine::Object* marker = pulsingObject_.get()) marker->transform().SetLocalScale({1, 1, 1});
}

void FieldTile::UpdatePulse(float deltaTime) {
    pulsingPhase_ += deltaTime;
    const float half = PulsePeriod / 2;
    const float p = half - std::abs(std::fmod(pulsingPhase_, PulsePeriod) - half);
    const float s = 1 - PulseDepth * p / half;
    if (engine::Object* marker = pulsingObject_.get()) marker->transform().SetLocalScale({s, s, 1});
}

void FieldTile::AttachStack(CreatureStack* stack) {
    if (!stack || stack->tile() == this) return;
    if (FieldTile* previous = stack->tile(); previous && previous->creature == stack) previous->creature = nullptr;
    stack->tiles().assign(1, engine::Ref<FieldTile>(this));
    creature = stack;
}

void FieldTile::AttachPlaceable(Placeable* placeable) {
    if (!placeable) return;
    auto& held = placeable->tiles();
    if (std::find(held.begin(), held.end(), engine::Ref<FieldTile>(this)) != held.end()) return;
    held.emplace_back(this);
    placeables_.emplace_back(placeable);
    RunHideRule();
}

void FieldTile::DetachPlaceable(Placeable* placeable) {
    if (!placeable) return;
    auto& held = placeable->tiles();
    held.erase(std::remove(held.begin(), held.end(), engine::Ref<FieldTile>(this)), held.end());
    placeables_.erase(std::remove(placeables_.begin(), placeables_.end(), engine::Ref<Placeable>(placeable)),
                      placeables_.end());
    RunHideRule();
}

void FieldTile::RunHideRule() {
    bool hide = false;
    for (const auto& p : placeables_)
        if (const Placeable* placeable = p.get(); placeable && placeable->hideTile()) hide = true;
    isHidden_ = hide;
    if (VoTech::VoSprite* s = sprite_.get()) s->SetOpacity(hide ? 0 : s->startOpacity);
}

void FieldTile::AddDeadCreature(CreatureStack* stack) {
    if (!stack) return;
    deadCreatures_.emplace_back(stack);
    RunVisibilityRule();
}

void FieldTile::RemoveDeadCreature(CreatureStack* stack) {
    auto it = std::find(deadCreatures_.begin(), deadCreatures_.end(), engine::Ref<CreatureStack>(stack));
    if (it == deadCreatures_.end()) return;
    deadCreatures_.erase(it);
    RunVisibilityRule();
}

void FieldTile::RunVisibilityRule() {
    for (std::size_t i = 0; i < deadCreatures_.size(); ++i)
        if (CreatureStack* body = deadCreatures_[i].get()) body->SetCreatureVisible(i + 1 == deadCreatures_.size());
}

int FieldTile::AddIndicator(FieldTileIndicator* indicator, float offset) {
    if (!indicator) return -1;
    auto gone = [](const engine::Ref<FieldTileIndicator>& entry) {
        const FieldTileIndicator* i = entry.get();
        return !i || i->isReleased;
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
    indicator->object()->SetParent(object(), true);
    indicator->transform().SetPosition({p.x, p.y + step * static_cast<float>(slot) + offset, IndicatorZ});
    return slot;
}

float FieldTile::flyOutDistance() const { return field ? field->newFlyoutDistance : 0; }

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
    if (FlyOutHasRisen(lastFlyOut_)) {
        lastFlyOut_ = entry;
        return;
    }
    flyOut->SetOpacity(0);
    flyOut->SetRunning(false);
    flyOuts_.push_back(entry);
}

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
