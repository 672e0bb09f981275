// A tiny HTTP/1.1 server on 127.0.0.1 for the HTTP tests: it answers each connection through a handler and
// closes it. It stops when destroyed, and by itself after a minute at the latest.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platformtest {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // The first header of that name, any case; empty when absent.
        std::string Header(std::string_view name) const;
    };
    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // Waits this long before answering (a slow server).
        int delayMs = 0;
        // Sends only this much of the body, announcing all of it, then closes (an answer cut off).
        std::optional<std::size_t> cutAfter;
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return listener_ >= 0; }
    int port() const { return port_; }
    std::string Url(std::string_view path = "/") const;
    std::vector<Request> requests() const;

    // A port on which nothing listens (bound, then closed at once).
    static int ClosedPort();

private:
    void Serve();
    void Answer(int connection);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace platformtest
