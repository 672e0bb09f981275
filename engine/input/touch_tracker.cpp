// The per-frame touch list.
#include "engine/input/touch_tracker.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {

// Turns queued pointer reports into one touch list per frame. Down, Move, Up and Cancel only
// append to queue_; Sync drops the touches that were already over, replays the queue in order of
// arrival and keeps back what has to wait for the next frame. Moved and Stationary come from
// comparing positions at the end, not from the reports.
bool Over(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

// The fingers are collected first because Cancel appends to queue_, which must not grow while it
// is iterated. The set keeps a finger that is both listed and queued from being canceled twice.
void TouchTracker::CancelAll() {
    std::set<int> fingers;
    for (auto& t : touches_)
        if (!Over(t.phase)) fingers.insert(t.fingerId);
    for (auto& r : queue_)
        if (r.kind == Kind::Down) fingers.insert(r.finger);
    for (int f : fingers) Cancel(f);
}

const Touch* TouchTracker::Find(int finger) const {
    for (auto& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

Touch* TouchTracker::FindMutable(int finger) {
    for (auto& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

bool TouchTracker::IsDown(int finger) const {
    const Touch* t = Find(finger);
    return t && !Over(t->phase);
}

void TouchTracker::Sync() {
    std::erase_if(touches_, [](const Touch& t) { return Over(t.phase); });

    // Kept by finger id, since the replay below overwrites positions and may add touches.
    std::vector<std::pair<int, Vec2>> before;
    before.reserve(touches_.size());
    for (auto& t : touches_) {
        before.emplace_back(t.fingerId, t.position);
        t.phase = TouchPhase::Stationary;  // until this frame's reports say otherwise
    }

    std::set<int> changed;  // fingers that began, ended or were canceled in this frame
    std::deque<Report> later;
    for (const Report& r : queue_) {
        // Once a finger has changed, its remaining reports are all put off, moves too, so their
        // order holds. Down, up, down in one frame reads Began, then Ended, then Began over three
        // frames.
        if (changed.contains(r.finger)) {
            later.push_back(r);
            continue;
        }
        Touch* t = FindMutable(r.finger);
        switch (r.kind) {
            case Kind::Down:
                if (!t) {
                    touches_.push_back({});
                    t = &touches_.back();
                    t->fingerId = r.finger;
                }
                t->phase = TouchPhase::Began;
                t->position = t->startPosition = r.position;
                changed.insert(r.finger);
                break;
            case Kind::Move:
                if (t) t->position = r.position;
                break;
            case Kind::Up:
                // An up for an unlisted finger is dropped without marking it changed, so a down
                // after it still counts in this frame.
                if (!t) break;
                t->position = r.position;
                t->phase = TouchPhase::Ended;
                changed.insert(r.finger);
                break;
            case Kind::Cancel:
                if (!t) break;
                t->phase = TouchPhase::Canceled;
                changed.insert(r.finger);
                break;
        }
    }
    queue_ = std::move(later);

    for (auto& t : touches_) {
        auto was = std::find_if(before.begin(), before.end(), [&](auto& b) { return b.first == t.fingerId; });
        bool isNew = t.phase == TouchPhase::Began;
        // Moves within a frame add up to one delta: x from 10 to 13 to 17 gives 7, and going back
        // to 10 gives zero, hence Stationary. A finger that began anew gets zero even if it has an
        // old position.
        t.deltaPosition = (isNew || was == before.end()) ? Vec2{} : t.position - was->second;
        if (!isNew && !Over(t.phase)) t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

}  // namespace engine
