// Play states: creation, clean-up, listeners and the cookie.
#include "render/sprites/sprite_play_state.h"

#include "framework/vo_utilities.h"

namespace VoTech {
namespace {

// Builds play states, keeps their listeners and tears them down. Listeners stay sorted by this
// comparison, which AddListener and Raise share, so both can find a name by binary search and an
// empty name sorts to the front. The cookie is acquired on demand by GetCookie and handed back by
// Cleanup.
int CompareNames(const std::string& a, const std::string& b) { return a.compare(b); }

}  // namespace

VoSpritePlayState VoSpritePlayState::ForAnimation(std::shared_ptr<VoSpriteAnimation> animation,
                                                  std::shared_ptr<VoSpriteBundle> bundle, float frameTime) {
    VoSpritePlayState s;
    s.IsReady = true;
    // Read before the move on the next line, which leaves the parameter null.
    s.Loop = animation && animation->loop;
    s.Animation = std::move(animation);
    s.Bundle = std::move(bundle);
    s.IsPlaying = true;
    s.FrameTime = frameTime;
    return s;
}

VoSpritePlayState VoSpritePlayState::Clearing() {
    VoSpritePlayState s;
    s.IsReady = true;
    return s;
}

void VoSpritePlayState::Cleanup() {
    if (cookie) {
        // The cookie is marked finished and emptied while the state still owns it; reset then
        // releases it through CookieRelease.
        cookie->isFinished = true;
        cookie->currentEvents.clear();
        cookie.reset();
    }
    events.clear();
    slotHandlers.clear();
    slotStates.clear();
    Animation.reset();
    Bundle.reset();
    IsReady = false;
}

void VoSpritePlayState::AddListener(std::string name, VoSpriteEventCallback callback) {
    if (events.empty()) {
        events.reserve(1);
        events.emplace_back(std::move(name), std::move(callback));
        return;
    }
    const std::int32_t found = VoUtilities::BinarySearchFirst(
        events, name, [](const auto& entry) -> const std::string& { return entry.first; }, CompareNames);
    std::size_t at;
    // A miss comes back as the complement of the insertion point. With names a, b, b, d, adding b
    // finds 1 and walks on to 3, while adding c gets ~3 and also inserts at 3.
    if (found >= 0) {
        at = static_cast<std::size_t>(found);
        while (at < events.size() && events[at].first == name) ++at;
    } else {
        at = static_cast<std::size_t>(~found);
    }
    events.insert(events.begin() + static_cast<std::ptrdiff_t>(at), {std::move(name), std::move(callback)});
}

void VoSpritePlayState::Raise(std::string event, VoSprite* sprite) const {
    // The callbacks are taken first: a listener may add listeners to this very state.
    std::vector<VoSpriteEventCallback> due;
    std::size_t i = 0;
    for (; i < events.size() && events[i].first.empty(); ++i) due.push_back(events[i].second);
    const std::int32_t found = VoUtilities::BinarySearchFirst(
        events, event, [](const auto& entry) -> const std::string& { return entry.first; }, CompareNames);
    // For an empty event the loop above has already taken the matching listeners, so searching
    // again would call them twice.
    if (found >= 0 && !event.empty())
        for (auto at = static_cast<std::size_t>(found); at < events.size() && events[at].first == event; ++at)
            due.push_back(events[at].second);
    // Liveness is tested just before each call, so a listener destroyed by an earlier one in this
    // round is skipped.
    for (const VoSpriteEventCallback& callback : due)
        if (!callback.empty() && !callback.dead()) callback(event, sprite);
}

VoSpriteAnimationCookie* VoSpritePlayState::GetCookie() {
    // The state keeps ownership of the returned pointer, which is good only until Cleanup releases
    // the cookie.
    if (!cookie) {
        cookie.reset(VoSpriteAnimationCookie::Acquire());
        cookie->isFinished = !IsPlaying;
    }
    return cookie.get();
}

}  // namespace VoTech
