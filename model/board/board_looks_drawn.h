// DrawnBoardLooks: the board's looks as the framework's sprites, particles and texts draw them. The board's
// registration installs it.
#pragma once

#include "model/board/board_looks.h"

namespace Kestrava {

class DrawnBoardLooks final : public IBoardLooks {
public:
    static IBoardLooks& instance();

    void ShowAccent(FieldTile& tile, FieldTileAccent old, FieldTileAccent accent) override;
    void ShowBorder(FieldTile& tile, FieldTileBorder border) override;
    void ShowHidden(FieldTile& tile, bool hidden) override;

    void ShowOpened(Chest& chest) override;
    bool startsOpened(const Chest& chest) const override;
    void SetOpacity(Chest& chest, float opacity) override;
    void ShowCoins(Chest& chest, FieldTile& where, std::int32_t gold) override;

    void StartDust(JungleTrap& trap) override;
    bool dustAlive(const JungleTrap& trap) const override;
    void SetCoverOpacity(JungleTrap& trap, float opacity) override;
    void RemoveCover(JungleTrap& trap) override;
    void SetTrapOpacity(JungleTrap& trap, float opacity) override;
    void ShutTrap(JungleTrap& trap) override;
};

}  // namespace Kestrava
