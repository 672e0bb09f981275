// A notice that listeners subscribe to: raised synchronously, safe to subscribe or unsubscribe from inside a
// listener (a listener added while the notice is being raised hears it from the next time on).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Ends its subscription when destroyed or reset; it may outlive the notice.
class NoticeSubscription {
public:
    NoticeSubscription() = default;
    explicit NoticeSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    NoticeSubscription(NoticeSubscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
    NoticeSubscription& operator=(NoticeSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, {});
        }
        return *this;
    }
    NoticeSubscription(const NoticeSubscription&) = delete;
    NoticeSubscription& operator=(const NoticeSubscription&) = delete;
    ~NoticeSubscription() { Reset(); }
    void Reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class Notice {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] NoticeSubscription Subscribe(Listener listener) {
        std::uint64_t id = state_->nextId++;
        state_->listeners.push_back({id, std::move(listener)});
        std::weak_ptr<State> weak = state_;
        return NoticeSubscription([weak, id] {
            if (auto state = weak.lock()) state->Remove(id);
        });
    }

    void Raise(Args... args) {
        auto state = state_;  // a listener may destroy the notice's owner
        std::vector<std::uint64_t> ids;
        ids.reserve(state->listeners.size());
        for (auto& l : state->listeners) ids.push_back(l.id);
        for (std::uint64_t id : ids) {
            Listener call;
            for (auto& l : state->listeners)
                if (l.id == id) call = l.listener;
            if (call) call(args...);
        }
    }

    std::size_t listenerCount() const { return state_->listeners.size(); }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    struct State {
        std::vector<Entry> listeners;
        std::uint64_t nextId = 1;
        void Remove(std::uint64_t id) { std::erase_if(listeners, [id](const Entry& e) { return e.id == id; }); }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
