// The per-frame touch list, built from the pointer reports (down, move, up, cancel per finger) that arrived
// since the frame before.
#pragma once

#include <deque>
#include <vector>

#include "engine/input/input_types.h"

namespace engine {

class TouchTracker {
public:
    void Down(int finger, Vec2 position) { queue_.push_back({Kind::Down, finger, position}); }
    void Move(int finger, Vec2 position) { queue_.push_back({Kind::Move, finger, position}); }
    void Up(int finger, Vec2 position) { queue_.push_back({Kind::Up, finger, position}); }
    void Cancel(int finger) { queue_.push_back({Kind::Cancel, finger, {}}); }
    // Cancels every finger that is down or about to be.
    void CancelAll();

    // Builds this frame's list. A touch reads Began in the frame it came down, then Moved or Stationary, then
    // Ended or Canceled for one frame, after which it leaves the list. A finger takes at most one of Began,
    // Ended and Canceled per frame: reports after such a change wait for the next frame, so a touch that comes
    // and goes within one frame still reads Began and then Ended. A finger that comes down again without
    // having been seen to go up begins anew.
    void Sync();

    // Sorted by finger id.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* Find(int finger) const;
    // The finger is in the list and has not ended.
    bool IsDown(int finger) const;

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Report {
        Kind kind;
        int finger;
        Vec2 position;
    };
    Touch* FindMutable(int finger);

    std::deque<Report> queue_;
    std::vector<Touch> touches_;
};

}  // namespace engine
