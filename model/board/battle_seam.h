// What the board needs of the running battle, as interfaces the battle implements: the battle's board and
// the sides that own stacks. The battle controller binds itself when its scene starts; outside a battle
// nothing is bound and `BattleSeam::current()` is null.
#pragma once

#include "engine/core/connection.h"

namespace Kestrava {

class Field;

// One side of a battle.
class IBattlePlayer {
public:
    virtual ~IBattlePlayer() = default;
    // 0 for the first player.
    virtual int side() const = 0;
    // The side of the board its stacks start on.
    virtual bool onRightSide() const = 0;
};

// The running battle, as the board and its tiles see it.
class IBattleScene {
public:
    virtual ~IBattleScene() = default;
    // The battle scene's board; null while it has none.
    virtual Field* field() const = 0;
    // The side whose turn it is; null between turns.
    virtual IBattlePlayer* currentPlayer() const { return nullptr; }
};

// The battle that is running now. Binding returns a connection that unbinds when it ends, so a battle
// controller that keeps it as a member unbinds whether or not it ever started. The latest binding wins;
// ending an older one leaves the newer in place.
class BattleSeam {
public:
    static IBattleScene* current() { return current_; }
    [[nodiscard]] static engine::Connection Bind(IBattleScene& scene) {
        current_ = &scene;
        return engine::Connection([bound = &scene] {
            if (current_ == bound) current_ = nullptr;
        });
    }

private:
    static inline IBattleScene* current_ = nullptr;
};

}  // namespace Kestrava
