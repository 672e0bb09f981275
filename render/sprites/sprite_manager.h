// VoSpriteManager: the one place that advances sprite animations. A sprite registers while it has something
// to do (a request to apply, an animation playing) and unregisters when it has not; the manager walks its
// registry once per frame (DoUpdate) and once late per frame (DoLateUpdate), so a Play made in any per-frame
// callback is drawn in the same frame.
//
// The registry is a list of fixed blocks of 100 entries in which removal only marks an entry, so sprites can
// register and unregister while a pass runs; it is compacted after the pass, the order kept. Each sprite's
// call is guarded: an exception is logged and the pass goes on with the next sprite.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/instance.h"
#include "framework/global_singleton.h"
#include "render/sprites/sprite.h"

namespace VoTech {

class VoSpriteManager;

// The manager's hidden component under "Singletons" (on an object named "VoSpriteManager").
class VoSpriteManagerBehaviour final : public GlobalSingletonHelper<VoSpriteManager> {
public:
    void Update() override;
    void LateUpdate() override;
};

class VoSpriteManager final : public GlobalSingletonWithBehaviour<VoSpriteManager, VoSpriteManagerBehaviour> {
public:
    static constexpr int SpritesPerBlock = 100;

    struct SpriteOperation {
        engine::Ref<VoSprite> sprite;
        bool remove = false;  // marked for removal
    };

    // Nothing for a null or destroyed sprite. A sprite already registered keeps its entry (a removal mark is
    // cleared); a new one is appended, a block of 100 added when the registry is full.
    void RegisterForUpdate(VoSprite* sprite);
    // Marks the sprite's entry for removal at the end of the pass.
    void UnregisterForUpdate(VoSprite* sprite);

    // The passes the hidden component runs; public for tests that drive the manager by hand.
    void UpdatePass() { Pass(false); }
    void LatePass() { Pass(true); }

    int count() const { return count_; }
    int maxCount() const { return maxCount_; }
    std::size_t blockCount() const { return blocks_.size(); }
    // The entry at a position, for tests.
    const SpriteOperation& at(int position) const { return Slot(position); }
    // Whether the sprite has an entry that is not marked for removal.
    bool IsRegistered(const VoSprite* sprite) const;

    // Made by current(): one block.
    VoSpriteManager();

private:
    using Block = std::array<SpriteOperation, SpritesPerBlock>;
    SpriteOperation& Slot(int position) {
        return (*blocks_[static_cast<std::size_t>(position / SpritesPerBlock)])[static_cast<std::size_t>(
            position % SpritesPerBlock)];
    }
    const SpriteOperation& Slot(int position) const {
        return (*blocks_[static_cast<std::size_t>(position / SpritesPerBlock)])[static_cast<std::size_t>(
            position % SpritesPerBlock)];
    }
    int Find(const VoSprite* sprite) const;
    void Pass(bool late);
    void Compact();

    std::vector<std::unique_ptr<Block>> blocks_;
    int count_ = 0;
    int maxCount_ = SpritesPerBlock;
    bool compact_ = false;
};

}  // namespace VoTech
