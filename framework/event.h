// Events: listener lists whose firing tolerates listeners that are added, removed or destroyed while it runs.
//
//   VoTech::Event<int> changed;
//   changed_ = changed.Listen({this, &Panel::OnChanged});   // a member connection: it ends with the panel
//   changed.Fire(3);
//
// Each firing keeps its own queue and its own data: a firing started from inside a handler calls the live
// listeners with its data and leaves the outer firing's remaining handlers to the outer firing.
#pragma once

#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "framework/event_handler.h"

namespace VoTech {

template <class Signature>
class EventBase;

template <class R, class... Args>
class EventBase<R(Args...)> {
public:
    using Handler = EventHandler<R(Args...)>;

    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    ~EventBase() { *alive_ = false; }

    // False for an empty handler or one that is already listening.
    bool AddListener(const Handler& handler) {
        if (handler.empty()) return false;
        for (const Handler& h : events_)
            if (h == handler) return false;
        events_.push_back(handler);
        return true;
    }
    // AddListener for a listener that keeps the returned connection as a member: the handler is removed when
    // the connection ends. An empty connection when the handler was refused.
    [[nodiscard]] engine::Connection Listen(const Handler& handler) {
        if (!AddListener(handler)) return {};
        std::weak_ptr<bool> alive = alive_;
        return engine::Connection([this, alive, handler] {
            if (auto live = alive.lock(); live && *live) RemoveListener(handler);
        });
    }
    // Also skips the handler's pending call in every firing in progress. False when it was not listening.
    bool RemoveListener(const Handler& handler) {
        if (handler.empty()) return false;
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (!(*it == handler)) continue;
            events_.erase(it);
            for (std::deque<Handler>* queue : firings_)
                for (auto q = queue->begin(); q != queue->end(); ++q)
                    if (*q == handler) {
                        queue->erase(q);
                        break;
                    }
            return true;
        }
        return false;
    }
    // Drops the handlers whose target was destroyed.
    void RemoveDeadListeners() {
        std::erase_if(events_, [](const Handler& h) { return h.dead(); });
    }
    // A firing in progress stops after the handler that is running.
    void RemoveAllListeners() {
        events_.clear();
        for (std::deque<Handler>* queue : firings_) queue->clear();
    }
    std::size_t listenerCount() const { return events_.size(); }

protected:
    // Calls `call` with each live handler, in order; handlers added meanwhile wait for the next firing, and
    // removed or destroyed ones are skipped. False when there was no live handler.
    template <class Call>
    bool Dispatch(Call&& call) {
        if (events_.empty()) return false;
        std::deque<Handler> queue;
        for (auto it = events_.begin(); it != events_.end();) {
            if (it->dead()) {
                it = events_.erase(it);
            } else {
                queue.push_back(*it);
                ++it;
            }
        }
        if (queue.empty()) return false;
        // A handler may destroy the event itself: after that nothing of it is touched.
        std::shared_ptr<bool> alive = alive_;
        firings_.push_back(&queue);
        struct Done {
            EventBase* event;
            std::deque<Handler>* queue;
            const std::shared_ptr<bool>& alive;
            ~Done() {
                if (*alive) std::erase(event->firings_, queue);
            }
        } done{this, &queue, alive};
        while (!queue.empty()) {
            Handler h = std::move(queue.front());
            queue.pop_front();
            if (h.dead()) continue;
            call(h);
            if (!*alive) break;
        }
        return true;
    }

private:
    std::vector<Handler> events_;
    // The queues of the firings in progress, innermost last; each lives on its firing's stack.
    std::vector<std::deque<Handler>*> firings_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// An event with handlers taking Args (none for Event<>).
template <class... Args>
class Event : public EventBase<void(Args...)> {
public:
    void Fire(Args... args) {
        this->Dispatch([&](const typename EventBase<void(Args...)>::Handler& h) { h(args...); });
    }
};

// An event whose handlers return a result: Fire gives the results in call order, or nothing when no live
// handler was called.
template <class T, class TResult>
class EventFunc : public EventBase<TResult(T)> {
public:
    std::optional<std::vector<TResult>> Fire(T arg) {
        std::vector<TResult> results;
        bool called =
            this->Dispatch([&](const typename EventBase<TResult(T)>::Handler& h) { results.push_back(h(arg)); });
        if (!called) return std::nullopt;
        return results;
    }
};

}  // namespace VoTech
