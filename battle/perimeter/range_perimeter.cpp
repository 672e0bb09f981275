/*
 * Draws a dotted outline around the tiles within an action's range on the hex board. A
 * breadth-first search from the centre finds the rim and records its sides that face board tiles
 * beyond it. Sides that meet are linked through prev and next into chains, which stay open where
 * the board's edge cuts the disc. Each chain is then walked once to space its dots, which become
 * sprites under one drawing object. The steps share sides_, of which only the first count_ entries
 * are current.
 */
#include "battle/perimeter/range_perimeter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/battle_scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "model/board/board_utilities.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "model/creatures/creature_action.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

namespace {

// Away from the board's edge a disc of range r has 12r + 6 sides: the 18 of range 1 fit at once,
// the 30 of range 2 take one growth.
constexpr std::size_t InitialSides = 20;
constexpr std::size_t GrowSides = 10;

// The bounds test comes first and also guards the at() calls that follow a successful check; the
// tile test rejects gaps within the bounds.
bool OnBoard(const Field& field, const UtilityMap& utilityMap, IntVector2 tile) {
    return utilityMap.Contains(tile) && field.GetTileAtIndex(tile) != nullptr;
}

// Keys and types are checked before use, because operator[] on a const json object needs the key
// to exist and get throws on a wrong type.
std::string BundleOf(const nlohmann::json& object) {
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) return {};
    for (const nlohmann::json& component : object["components"])
        if (component.is_object() && component.contains("type") && component["type"] == "VoSprite" &&
            component.contains("spriteBundle") && component["spriteBundle"].is_string())
            return component["spriteBundle"].get<std::string>();
    return {};
}

// The bundle of the sprite on the board's tile template, else of a tile's own sprite.
std::string TileBundle(const Field& field) {
    const engine::Template& prototype = field.tilePrototype;
    std::shared_ptr<const nlohmann::json> description = prototype.data;
    if (!description && !prototype.path.empty()) description = engine::Resources::LoadJson(prototype.path);
    if (description)
        if (std::string bundle = BundleOf(*description); !bundle.empty()) return bundle;
    for (const FieldTile* tile : field.tiles())
        if (const auto* sprite = tile->object()->GetComponent<VoTech::VoSprite>())
            if (!sprite->spriteBundlePath.empty()) return sprite->spriteBundlePath;
    return {};
}

}  // namespace

RangePerimeter::~RangePerimeter() { Clear(); }

engine::Object* RangePerimeter::drawing() const { return drawing_.get(); }

void RangePerimeter::Clear() {
    if (engine::Object* old = drawing_.get()) engine::Destroy(old);
    drawing_ = {};
}

bool RangePerimeter::ShowFor(BattleScene& scene, ActionBase* action) {
    if (!action || !action->NeedsRangeOutline()) return false;
    const CreatureStack* owner = action->owner();
    const FieldTile* at = owner ? owner->tile() : nullptr;
    if (!at) return false;
    BuildPerimeter(scene, at->index(), action->outlineRange());
    return drawing() != nullptr;
}

void RangePerimeter::BuildPerimeter(BattleScene& scene, IntVector2 center, std::int32_t range) {
    Field* field = scene.field();
    if (!field) return;
    std::unique_ptr<UtilityMap> utilityMap = scene.search().AcquireUtilityMap();
    // Hands the map back on every way out, exceptions included. It is declared after utilityMap so
    // that it is destroyed first, while that pointer still exists.
    struct GiveBack {
        BattleScene& scene;
        std::unique_ptr<UtilityMap>& map;
        ~GiveBack() { scene.search().ReleaseUtilityMap(std::move(map)); }
    } giveBack{scene, utilityMap};
    BuildPerimeter(*field, *utilityMap, center, range);
}

void RangePerimeter::BuildPerimeter(Field& field, UtilityMap& utilityMap, IntVector2 center, std::int32_t range) {
    // A new outline replaces the one still standing.
    Clear();
    dots_.clear();
    chains_.clear();
    if (sides_.empty()) sides_.resize(InitialSides);
    count_ = 0;
    FindSides(field, utilityMap, center, range);
    utilityMap.Clear();
    if (count_ > 0) PlaceDots(field);
    count_ = 0;
}

// The queue is first in, first out, so when the first tile at distance range is popped the whole
// disc is already marked, and an unmarked neighbour must lie outside. Range 0 gives the centre's
// own sides; a disc covering the whole board gives none, and so no drawing.
void RangePerimeter::FindSides(const Field& field, UtilityMap& utilityMap, IntVector2 center, std::int32_t range) {
    if (!OnBoard(field, utilityMap, center)) return;
    std::queue<IntVector2>& queue = utilityMap.queue();
    utilityMap.at(center).marked = true;
    utilityMap.at(center).value = 0;
    queue.push(center);
    while (!queue.empty()) {
        const IntVector2 p = queue.front();
        queue.pop();
        const std::int32_t value = utilityMap.at(p).value;
        if (value != range) {
            // The disc is geometric: every tile of the board counts, passable or not.
            for (const IntVector2 step : Hex::Directions) {
                const IntVector2 q = p + step;
                if (!OnBoard(field, utilityMap, q) || utilityMap.at(q).marked) continue;
                utilityMap.at(q).marked = true;
                utilityMap.at(q).value = value + 1;
                queue.push(q);
            }
            continue;
        }
        // A rim tile: each side facing a board tile outside the disc is part of the outline.
        const std::int32_t first = count_;
        for (std::int32_t i = 0; i < Hex::DirectionCount; ++i) {
            const IntVector2 q = p + Hex::Directions[static_cast<std::size_t>(i)];
            if (OnBoard(field, utilityMap, q) && !utilityMap.at(q).marked) AddSide(p, i);
        }
        const std::int32_t n = count_ - first;
        if (n == 0) continue;
        // Stored one higher so that 0 can mean "no sides": a tile whose sides begin at index 0
        // stores 1, and SideOf takes the 1 off again.
        utilityMap.at(p).flags = static_cast<std::uint32_t>(first + 1);
        if (n >= 2)
            for (std::int32_t k = 0; k < n; ++k) {
                const std::int32_t a = first + k;
                // The modulo pairs the last side with the first. With directions 0, 1 and 5 the
                // links are 0 to 1 and 5 to 0; sides 1 and 5 do not touch, so those ends are left
                // to LinkAcross.
                const std::int32_t b = first + (k + 1) % n;
                if (sides_[static_cast<std::size_t>(b)].direction !=
                    Hex::WrapDirection(sides_[static_cast<std::size_t>(a)].direction + 1))
                    continue;
                sides_[static_cast<std::size_t>(a)].next = b;
                sides_[static_cast<std::size_t>(b)].prev = a;
            }
        for (std::int32_t s = first; s < count_; ++s) LinkAcross(field, utilityMap, s);
    }
}

// The resize can move the sides in memory, so hold no reference into sides_ across this call.
void RangePerimeter::AddSide(IntVector2 tile, std::int32_t direction) {
    if (static_cast<std::size_t>(count_) == sides_.size()) sides_.resize(static_cast<std::size_t>(count_) + GrowSides);
    sides_[static_cast<std::size_t>(count_++)] = PerimeterSegment{tile, direction, -1, -1};
}

std::int32_t RangePerimeter::SideOf(const UtilityMap& utilityMap, IntVector2 tile, std::int32_t direction) const {
    const std::uint32_t flags = utilityMap.at(tile).flags;
    if (flags == 0) return -1;
    for (std::int32_t k = static_cast<std::int32_t>(flags) - 1;
         k < count_ && sides_[static_cast<std::size_t>(k)].tile == tile; ++k)
        if (sides_[static_cast<std::size_t>(k)].direction == direction) return k;
    return -1;
}

// For direction 0, the previous side is side 1 of the neighbour in direction 5, and the next is
// side 5 of the neighbour in direction 1. If that neighbour has no sides recorded yet, nothing is
// linked now; the link is made from its end when its turn in the queue comes.
void RangePerimeter::LinkAcross(const Field& field, const UtilityMap& utilityMap, std::int32_t side) {
    PerimeterSegment& s = sides_[static_cast<std::size_t>(side)];
    const std::int32_t d = s.direction;
    // The outline goes on around the same outside tile, on the rim tile before or after this one.
    if (s.prev < 0) {
        const IntVector2 q = Hex::Neighbour(s.tile, d + 5);
        if (OnBoard(field, utilityMap, q) && utilityMap.at(q).marked) {
            const std::int32_t j = SideOf(utilityMap, q, Hex::WrapDirection(d + 1));
            if (j >= 0 && sides_[static_cast<std::size_t>(j)].next < 0) {
                sides_[static_cast<std::size_t>(j)].next = side;
                s.prev = j;
            } else if (j >= 0) {
                engine::Log::Warning("algorithm bug");
            }
        }
    }
    if (s.next < 0) {
        const IntVector2 q = Hex::Neighbour(s.tile, d + 1);
        if (OnBoard(field, utilityMap, q) && utilityMap.at(q).marked) {
            const std::int32_t j = SideOf(utilityMap, q, Hex::WrapDirection(d + 5));
            if (j >= 0 && sides_[static_cast<std::size_t>(j)].prev < 0) {
                sides_[static_cast<std::size_t>(j)].prev = side;
                s.next = j;
            } else if (j >= 0) {
                engine::Log::Warning("algorithm bug");
            }
        }
    }
}

void RangePerimeter::PlaceDots(const Field& field) {
    engine::Object* drawing = engine::Object::Create("Perimeter", field.object());
    drawing->transform().SetLocalPosition(DrawingPosition);
    drawing_ = drawing;
    // TraceChain sets the direction of each side it draws to -1, so the later sides of a drawn
    // chain are skipped here.
    for (std::int32_t i = 0; i < count_; ++i)
        if (sides_[static_cast<std::size_t>(i)].direction >= 0) TraceChain(field, i);
    const std::string bundle = TileBundle(field);
    if (bundle.empty())
        engine::Log::Error("range outline: the board's tile template has no sprite bundle for its dots");
    const engine::Vec3 origin = drawing->transform().position();
    for (const engine::Vec3& point : dots_) {
        engine::Object* dot = engine::Object::Create("Dot", drawing);
        dot->transform().SetLocalPosition({point.x - origin.x, point.y - origin.y, 0});
        auto* sprite = dot->AddComponent<VoTech::VoSprite>();
        sprite->spriteBundlePath = bundle;
        sprite->startSprite = DotSprite;
        sprite->startColor = DotColor;
        sprite->startOpacity = DotOpacity;
    }
}

void RangePerimeter::TraceChain(const Field& field, std::int32_t from) {
    // The chain's start: its first side when it is open; when it is closed, the side after `from`.
    std::int32_t start = from;
    bool closed = false;
    // The step limit ends the walk even if the links formed a loop that never came back to `from`.
    for (std::int32_t steps = 0; steps <= count_; ++steps) {
        const std::int32_t prev = sides_[static_cast<std::size_t>(start)].prev;
        if (prev < 0) break;
        if (prev == from) {
            closed = true;
            break;
        }
        start = prev;
    }
    // Every side of the chain counts as drawn at once, so that no chain is drawn twice.
    chain_.clear();
    float length = 0;
    for (std::int32_t k = start, steps = 0; k >= 0 && steps <= count_; ++steps) {
        PerimeterSegment& side = sides_[static_cast<std::size_t>(k)];
        // The copy is taken before the original's direction becomes -1, since placing the dots
        // still needs the direction.
        chain_.push_back(side);
        length += field.GetBorderLength(side.direction);
        side.direction = -1;
        k = side.next;
        if (k == start) break;
    }
    // The gaps are stretched so that a whole number fits. If DotSpacing were 3, a length of 10
    // would give three gaps of 3.33: an open chain gets four dots, at 0, 3.33, 6.67 and 10, and a
    // closed one three, as a dot at 10 would land on the first.
    const auto whole = static_cast<std::int32_t>(std::floor(length / DotSpacing));
    // A chain shorter than the spacing: an open one still gets the dot at its start, a closed one none.
    const std::int32_t count = closed ? whole : whole + 1;
    const float spacing = whole > 0 ? length / static_cast<float>(whole) : 0;
    chains_.push_back(Chain{closed, static_cast<std::int32_t>(chain_.size()), length, count});
    std::size_t at = 0;
    float x = 0;
    for (std::int32_t dot = 0; dot < count; ++dot) {
        // x is measured from the start of side `at`, and both carry over from dot to dot. With
        // sides of length 2 and gaps of 3, the second dot leaves side 0 and sits at 1 on side 1.
        // Rounding can push an open chain's last dot past its last side; it is then held at that
        // side's end.
        while (x > field.GetBorderLength(chain_[at].direction)) {
            if (at + 1 >= chain_.size()) {
                x = field.GetBorderLength(chain_[at].direction);
                break;
            }
            x -= field.GetBorderLength(chain_[at].direction);
            ++at;
        }
        const PerimeterSegment& side = chain_[at];
        const float sideLength = field.GetBorderLength(side.direction);
        const float t = sideLength > 0 ? std::clamp(x / sideLength, 0.0f, 1.0f) : 0.0f;
        // The dots run evenly only if a is the end shared with the previous side and b the end
        // shared with the next.
        const auto [a, b] = field.GetBorderLine(side.direction);
        const engine::Vec3 centre = field.GetPositionAtIndex(side.tile.x, side.tile.y);
        const engine::Vec2 offset = a + (b - a) * t;
        dots_.push_back({centre.x + offset.x, centre.y + offset.y, centre.z});
        x += spacing;
    }
}

}  // namespace Kestrava
