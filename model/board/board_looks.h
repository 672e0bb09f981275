// IBoardLooks: what the board's pieces show of themselves, drawn by the model's presentation. A tile's accent,
// hover border and hiding; a chest opening, paying out its coins and fading; a jungle trap's cover, its trap and
// its dust. The pieces keep their state and decide when; the looks play it on the objects the pieces name.
// The presentation installs its looks when it registers the board's components; with none installed the board
// shows nothing and plays the same.
#pragma once

#include <cstdint>

#include "model/board/field_tile.h"
#include "model/model_looks.h"

namespace Kestrava {

class Chest;
class JungleTrap;

class IBoardLooks {
public:
    virtual ~IBoardLooks() = default;

    // The tile's own picture, its target marker and its selection particles for an accent that replaces `old`.
    virtual void ShowAccent(FieldTile& tile, FieldTileAccent old, FieldTileAccent accent) = 0;
    virtual void ShowBorder(FieldTile& tile, FieldTileBorder border) = 0;
    // The tile's own picture hidden under a placeable, or shown at its start opacity.
    virtual void ShowHidden(FieldTile& tile, bool hidden) = 0;

    // The chest's picture plays its opened animation; whether its picture starts opened already.
    virtual void ShowOpened(Chest& chest) = 0;
    virtual bool startsOpened(const Chest& chest) const = 0;
    virtual void SetOpacity(Chest& chest, float opacity) = 0;
    // The coin indicator with the gold over the tile, at the chest's height.
    virtual void ShowCoins(Chest& chest, FieldTile& where, std::int32_t gold) = 0;

    // The jungle trap's dust starts; its cover and its trap fade; the cover goes; the trap shuts.
    virtual void StartDust(JungleTrap& trap) = 0;
    virtual bool dustAlive(const JungleTrap& trap) const = 0;
    virtual void SetCoverOpacity(JungleTrap& trap, float opacity) = 0;
    virtual void RemoveCover(JungleTrap& trap) = 0;
    virtual void SetTrapOpacity(JungleTrap& trap, float opacity) = 0;
    virtual void ShutTrap(JungleTrap& trap) = 0;
};

// The board's looks, installed by the presentation's registration.
using BoardLooks = ModelLooks<IBoardLooks>;

}  // namespace Kestrava
