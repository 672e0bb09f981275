// The sprite manager's registry and passes.
#include "render/sprites/sprite_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace VoTech {

// Keeps the sprites that want per-frame calls in a blockwise registry and runs an early and a late
// pass over it. The behaviour's callbacks start the passes; registering appends or revives an
// entry, while unregistering only marks it. Positions therefore hold still during a pass, and
// Compact closes the gaps once the walk is over.
void VoSpriteManagerBehaviour::Update() {
    if (VoSpriteManager* manager = singleton()) manager->UpdatePass();
}

void VoSpriteManagerBehaviour::LateUpdate() {
    if (VoSpriteManager* manager = singleton()) manager->LatePass();
}

VoSpriteManager::VoSpriteManager() { blocks_.push_back(std::make_unique<Block>()); }

int VoSpriteManager::Find(const VoSprite* sprite) const {
    for (int p = 0; p < count_; ++p)
        if (Slot(p).sprite.get() == sprite) return p;
    return -1;
}

bool VoSpriteManager::IsRegistered(const VoSprite* sprite) const {
    // Null is kept away from Find, where it would match an entry whose sprite reference has become
    // empty.
    const int p = sprite ? Find(sprite) : -1;
    return p >= 0 && !Slot(p).remove;
}

void VoSpriteManager::RegisterForUpdate(VoSprite* sprite) {
    if (!sprite) return;
    if (const int p = Find(sprite); p >= 0) {
        Slot(p).remove = false;
        return;
    }
    // With 100 entries in one block, the next needs room for 101, so a second block raises the
    // limit to 200.
    if (count_ + 1 > maxCount_) {
        blocks_.push_back(std::make_unique<Block>());
        maxCount_ += SpritesPerBlock;
    }
    Slot(count_) = {sprite, false};
    ++count_;
}

void VoSpriteManager::UnregisterForUpdate(VoSprite* sprite) {
    if (!sprite) return;
    if (const int p = Find(sprite); p >= 0) {
        Slot(p).remove = true;
        compact_ = true;
    }
}

void VoSpriteManager::Pass(bool late) {
    const int inUse = count_;
    if (inUse == 0) return;
    // Fixed at the start: with 100 entries only block 0 is walked, and a sprite added as number
    // 101 waits for the next pass.
    const int lastBlock = (inUse - 1) / SpritesPerBlock;
    for (int b = 0; b <= lastBlock; ++b) {
        const int first = b * SpritesPerBlock;
        // Read when the block's walk begins: entries appended into this block meanwhile are visited too.
        const int end = std::min(first + SpritesPerBlock, count_);
        for (int p = first; p < end; ++p) {
            SpriteOperation& entry = Slot(p);
            if (entry.remove) continue;
            VoSprite* sprite = entry.sprite.get();
            if (!sprite) {
                compact_ = true;
                continue;
            }
            try {
                sprite->StartStep();
                if (late) sprite->DoLateUpdate();
                else sprite->DoUpdate();
            } catch (const std::exception& e) { engine::Log::Exception(e); } catch (...) {
                engine::Log::Error("unknown exception in the update of sprite " + sprite->object()->name());
            }
        }
    }
    if (compact_) Compact();
}

void VoSpriteManager::Compact() {
    int dropped = 0;
    for (int p = 0; p < count_; ++p) {
        SpriteOperation& entry = Slot(p);
        if (entry.remove || !entry.sprite) {
            entry = {};
            ++dropped;
            continue;
        }
        // Before the first gap, source and target are the same slot, and clearing it would lose
        // the sprite. With A, a marked B and C, C moves from position 2 to 1 and the count becomes
        // 2.
        if (dropped > 0) {
            Slot(p - dropped) = entry;
            entry = {};
        }
    }
    count_ -= dropped;
    compact_ = false;
}

}  // namespace VoTech
