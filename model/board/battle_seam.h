// What the board needs of the running battle, as interfaces the battle implements: the battle's board and
// the sides that own stacks. The battle controller binds itself when its scene starts; outside a battle
// nothing is bound and `BattleSeam::current()` is null.
#pragma once

#include <utility>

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
};

// The battle that is running now. Binding returns a move-only binding that unbinds when it ends, so a
// battle controller that keeps it as a member unbinds whether or not it ever started.
class BattleSeam {
public:
    class Binding {
    public:
        Binding() = default;
        Binding(Binding&& other) noexcept : scene_(std::exchange(other.scene_, nullptr)) {}
        Binding& operator=(Binding&& other) noexcept {
            if (this != &other) {
                Release();
                scene_ = std::exchange(other.scene_, nullptr);
            }
            return *this;
        }
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;
        ~Binding() { Release(); }
        bool bound() const { return scene_ != nullptr; }
        void Release();

    private:
        friend class BattleSeam;
        explicit Binding(IBattleScene* scene) : scene_(scene) {}
        IBattleScene* scene_ = nullptr;
    };

    static IBattleScene* current() { return current_; }
    // The latest binding wins; ending an older one leaves the newer in place.
    [[nodiscard]] static Binding Bind(IBattleScene& scene);

private:
    static inline IBattleScene* current_ = nullptr;
};

inline void BattleSeam::Binding::Release() {
    if (scene_ && BattleSeam::current_ == scene_) BattleSeam::current_ = nullptr;
    scene_ = nullptr;
}

inline BattleSeam::Binding BattleSeam::Bind(IBattleScene& scene) {
    current_ = &scene;
    return Binding(&scene);
}

}  // namespace Kestrava
