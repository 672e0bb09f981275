// FieldTile: one hex of the battle board. It knows the living stack on it, the stacks that died on it and
// the placeables that cover it, answers whether it is free, passable or forces a stop, enumerates its
// neighbours, and keeps the tile's accent (highlight), hover border, pulsing target marker, selection
// particles, a stack of small indicators above it and a queue of rising floating texts.
//
// The board's looks (`IBoardLooks`) draw the accent, the border and the hiding: the tile's own picture on its
// object plays its start animation name with the accent's suffix ("_move_middle", "_move_end"), and the
// border, marker and particle objects named here play theirs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "framework/int_vector2.h"
#include "model/board/field_object.h"
#include "model/model_types.h"

namespace Kestrava {

using VoTech::IntVector2;

enum class FieldTileAccent : std::int32_t {
    None = 0,
    Selected = 1,
    Move = 2,
    MoveLast = 3,
    Enemy = 4,
    EnemyHalf = 5,
    Ally = 6,
    Neutral = 7,
    Obstacle = 8,
    TargetTile = 9,
    InfernalPoint = 10,
    Selected2 = 11,
    SelectedPlayer2 = 12,
};

enum class FieldTileBorder : std::int32_t { None = 0, Hover = 1 };

// A rising, fading floating text (a component) as a tile queues it: how far it has risen, and its opacity
// and running switch while it waits for its turn.
class IFieldFlyOut {
public:
    virtual ~IFieldFlyOut() = default;
    virtual float travelled() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual void SetRunning(bool running) = 0;
    virtual engine::Object* flyOutObject() = 0;
};

// An indicator stacked above a tile (a damage number, a miss, an attribute arrow), as the tile keeps it: whether
// its slot may be taken by the next one, and its object.
class ITileIndicator {
public:
    virtual ~ITileIndicator() = default;
    virtual bool released() const = 0;
    virtual engine::Object* indicatorObject() = 0;
};

class FieldTile final : public engine::Component {
public:
    // Suffix of the tile sprite's start animation and animation of the target marker ("" shows none and
    // stops the pulse), by accent.
    static constexpr std::array<std::string_view, 13> accentMap{
        "",              // None
        "_move_end",     // Selected
        "_move_middle",  // Move
        "_move_end",     // MoveLast
        "_move_middle",  // Enemy
        "_move_middle",  // EnemyHalf
        "_move_middle",  // Ally
        "_move_middle",  // Neutral
        "_move_middle",  // Obstacle
        "_move_middle",  // TargetTile
        "_move_middle",  // InfernalPoint
        "_move_end",     // Selected2
        "_move_end",     // SelectedPlayer2
    };
    static constexpr std::array<std::string_view, 13> indicatorMap{
        "",                   // None
        "",                   // Selected
        "",                   // Move
        "",                   // MoveLast
        "target_enemy",       // Enemy
        "target_enemy_half",  // EnemyHalf
        "target_ally",        // Ally
        "target_any",         // Neutral
        "target_ally",        // Obstacle
        "",                   // TargetTile
        "target_infernal",    // InfernalPoint
        "",                   // Selected2
        "",                   // SelectedPlayer2
    };
    static constexpr std::array<std::string_view, 2> borderMap{"", "plah_hover"};

    // The neighbours of a tile that exist, in the order of the six directions, without allocating.
    struct Enumerator {
        const FieldTile* center = nullptr;
        FieldTile* tile = nullptr;
        int i = -1;
        bool MoveNext();
        FieldTile* current() const { return tile; }
        void Reset() {
            i = -1;
            tile = nullptr;
        }
    };
    class NeighbourIterator {
    public:
        explicit NeighbourIterator(Enumerator e) : e_(e) { e_.MoveNext(); }
        NeighbourIterator() = default;
        FieldTile* operator*() const { return e_.tile; }
        NeighbourIterator& operator++() {
            e_.MoveNext();
            return *this;
        }
        bool operator==(const NeighbourIterator& o) const { return e_.tile == o.e_.tile; }

    private:
        Enumerator e_;
    };
    struct Neighbours {
        const FieldTile* center;
        NeighbourIterator begin() const { return NeighbourIterator(Enumerator{center}); }
        NeighbourIterator end() const { return {}; }
    };

    void Fields(engine::FieldSet& f) override;
    // The target marker's pulse and the floating-text queue.
    void Update() override;

    // Queries.
    IntVector2 index() const { return {tileX, tileY}; }
    const std::vector<engine::Ref<Placeable>>& placeables() const { return placeables_; }
    // No living stack here, and every placeable passable or passable through.
    bool isPassableThrough() const;
    // Some placeable stops a walk here.
    bool shouldStop() const;
    // Whether `object` (or, for null, any stack) may stand here: its own tile always; never with another
    // stack here or an impassable placeable; and a placeable never shares a tile with another placeable.
    bool IsFreeForObject(const FieldObject* object) const;
    bool IsFreeFor(const FieldObject* object) const { return IsFreeForObject(object); }
    // The test made for no particular object; the creature is not consulted.
    bool IsFreeForCreature(const Creature* /*creature*/) const { return IsFreeForObject(nullptr); }
    Enumerator GetEnumerator() const { return Enumerator{this}; }
    Neighbours neighbours() const { return Neighbours{this}; }
    // The latest body on the tile, when it still exists, is dead and shows; else null.
    CreatureStack* GetTopDeadCreature() const;
    const std::vector<engine::Ref<CreatureStack>>& deadCreatures() const { return deadCreatures_; }
    bool isHidden() const { return isHidden_; }

    FieldTileAccent accent() const { return accent_; }
    // Throws std::out_of_range for a value outside the accent table.
    void SetAccent(FieldTileAccent value);
    FieldTileBorder border() const { return border_; }
    // Throws std::out_of_range for a value outside the border table.
    void SetBorder(FieldTileBorder value);
    bool pulsing() const { return pulsing_; }

    // Changes.
    // Moves the stack here: its previous tile, when it still holds the stack, is cleared.
    void AttachStack(CreatureStack* stack);
    void AttachPlaceable(Placeable* placeable);
    void DetachPlaceable(Placeable* placeable);
    // Only the latest body on a tile shows; the earlier ones are hidden.
    void AddDeadCreature(CreatureStack* stack);
    void RemoveDeadCreature(CreatureStack* stack);
    // Stacks the indicator above the tile in the first free slot (a released or destroyed one) and returns
    // the slot.
    int AddIndicator(ITileIndicator* indicator, float offset);
    // Shows the floating text above the tile at once, or holds it hidden until the one before it has
    // risen the board's `newFlyoutDistance`.
    void AddFlyOut(IFieldFlyOut* flyOut);
    std::size_t waitingFlyOuts() const { return flyOuts_.size(); }

    int tileX = 0;
    int tileY = 0;
    engine::Ref<Field> field;
    engine::Ref<CreatureStack> creature;
    // The objects of the hover border's and the target marker's pictures and of the two selection particles.
    engine::Ref<engine::Object> borderSprite;
    engine::Ref<engine::Object> indicatorSprite;
    engine::Ref<engine::Object> selected;
    engine::Ref<engine::Object> selected2;

private:
    void RunHideRule();
    void RunVisibilityRule();
    void SetPulsing(bool on);
    void UpdatePulse(float deltaTime);
    void UpdateFlyOuts();
    bool FlyOutHasRisen(const engine::Ref<IFieldFlyOut>& flyOut) const;
    float flyOutDistance() const;

    FieldTileAccent accent_ = FieldTileAccent::None;
    FieldTileBorder border_ = FieldTileBorder::None;
    std::vector<engine::Ref<IFieldFlyOut>> flyOuts_;
    engine::Ref<IFieldFlyOut> lastFlyOut_;
    std::vector<engine::Ref<ITileIndicator>> indicators_;
    std::vector<engine::Ref<Placeable>> placeables_;
    std::vector<engine::Ref<CreatureStack>> deadCreatures_;
    bool pulsing_ = false;
    float pulsingPhase_ = 0;
    bool isHidden_ = false;
};

}  // namespace Kestrava
