// Scoped registration: a Connection undoes one registration (a hook, a listener, an input layer, an opacity
// receiver, a log subscription) when it is destroyed, and a CallbackList is the list such registrations go in.
//
//   class Panel : public engine::Component {
//       void Awake() override { resized_ = core->resized.Connect([this](int w) { Layout(w); }); }
//       engine::Connection resized_;  // a member: the listener ends with the panel, awake or not
//   };
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Move-only. Disconnects once: on Disconnect, on destruction, or when another connection is moved in. It may
// outlive what it registered with; disconnecting then does nothing.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, {})) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            disconnect_ = std::exchange(o.disconnect_, {});
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto disconnect = std::exchange(disconnect_, {})) disconnect();
    }
    // True until Disconnect ran (whether or not what it registered with is still there).
    bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

// Callbacks in the order connected. Walking the list tolerates callbacks that connect others (they are called
// from the next walk on), disconnect others or themselves (a disconnected callback is not called again), or
// destroy the list or its owner (the walk then stops).
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList() { state_->ended = true; }

    [[nodiscard]] Connection Connect(Callback callback) {
        auto entry = std::make_shared<Entry>(Entry{std::move(callback), true});
        state_->entries.push_back(entry);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Connection([weakState, weakEntry] {
            auto state = weakState.lock();
            auto connected = weakEntry.lock();
            if (!state || !connected) return;
            connected->live = false;
            std::erase(state->entries, connected);
        });
    }

    // Calls every callback with these arguments.
    void Raise(Args... args) {
        ForEach([&](const Callback& callback) { callback(args...); });
    }
    // Hands every callback to `call` (which may guard it, or stop nothing: each is handed over once).
    template <class Call>
    void ForEach(Call&& call) {
        auto state = state_;  // a callback may destroy the list's owner
        const auto snapshot = state->entries;
        for (const auto& entry : snapshot) {
            if (state->ended) return;
            if (entry->live) call(entry->callback);
        }
    }

    std::size_t size() const { return state_->entries.size(); }
    bool empty() const { return state_->entries.empty(); }

private:
    struct Entry {
        Callback callback;
        bool live;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        bool ended = false;  // the list is gone: a walk in progress stops
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
