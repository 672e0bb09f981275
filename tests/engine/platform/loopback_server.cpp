// The loopback test server: one thread, one connection at a time, bounded in time.
#include "tests/engine/platform/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace platformtest {
namespace {

// Gives the HTTP tests a real server to talk to, on a port the system picks. The constructor opens
// the listener and starts a thread in Serve, which accepts a connection, hands it to Answer and
// closes it. Answer parses the request, stores a copy under the mutex, calls the test's handler on
// the server thread and sends the reply. The destructor stops and joins that thread, so whatever
// the handler captures must outlive the server. If the listener cannot be opened, no thread
// starts.
constexpr auto kLifetime = std::chrono::seconds(60);
// This limits one wait for data and not a whole request, so a sender that trickles bytes can take
// longer.
constexpr int kReadTimeoutMs = 5000;

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

int OpenListener(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below finds out which one it took.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        // The port is left untouched on failure, so ClosedPort then returns its initial zero.
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Reads more of the connection; false on end, error or time-out.
bool ReadMore(int connection, std::string& into) {
    pollfd p{connection, POLLIN, 0};
    // Zero means the time ran out and a negative result is an error; both end the reading.
    if (::poll(&p, 1, kReadTimeoutMs) <= 0) return false;
    char buffer[4096];
    ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

std::string LoopbackServer::Request::Header(std::string_view name) const {
    // Names are compared without case and the first match wins. A missing header and an empty one
    // both give an empty string.
    for (const auto& [n, v] : headers)
        if (Lower(n) == Lower(name)) return v;
    return {};
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = OpenListener(port_);
    if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: the thread polls the listener until it is joined, so the descriptor is
    // closed last. An idle thread notices the flag within about 20 ms, a busy one after its
    // current answer.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string LoopbackServer::Url(std::string_view path) const {
    // The path is appended as it is, so it has to bring its own leading slash.
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackServer::ClosedPort() {
    int port = 0;
    int fd = OpenListener(port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LoopbackServer::Serve() {
    const auto deadline = std::chrono::steady_clock::now() + kLifetime;
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        pollfd p{listener_, POLLIN, 0};
        // The short wait lets the loop look at the stop flag and the deadline even when nobody
        // connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Answer(connection);
        ::close(connection);
    }
}

void LoopbackServer::Answer(int connection) {
    std::string data;
    std::size_t end;
    // The head may arrive in pieces. The whole text is searched again after each read, so a blank
    // line split between two reads is still found.
    while ((end = data.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(connection, data)) return;
    Request request;
    std::string_view head(data.data(), end);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view first = head.substr(0, lineEnd);
    std::size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
    request.method = std::string(first.substr(0, s1));
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target starts at 4 and has 6 - 3 - 1
    // = 2 characters.
    request.target = std::string(first.substr(s1 + 1, s2 - s1 - 1));
    while (lineEnd != std::string_view::npos) {
        std::size_t start = lineEnd + 2;
        // The last header line has no line break inside the head, so this search fails, the line
        // runs to the end and the loop stops after it.
        lineEnd = head.find("\r\n", start);
        std::string_view line =
            head.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    // Without the header the text is empty and converts to 0, so such a request is taken to have
    // no body.
    std::size_t length = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
    // The last read may already have brought part of the body, which begins after the four bytes
    // of the blank line.
    std::string body = data.substr(end + 4);
    while (body.size() < length)
        if (!ReadMore(connection, body)) return;
    request.body = body.substr(0, length);
    {
        std::lock_guard lock(mutex_);
        // Stored before the handler runs, so a test can see the request while its handler is still
        // holding the answer.
        requests_.push_back(request);
    }
    Reply reply = handler_(request);
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    // The full length is announced even if cutAfter shortens what is sent. A body of 6 bytes cut
    // after 2 promises 6, and the client sees the connection close too early.
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += reply.cutAfter ? reply.body.substr(0, *reply.cutAfter) : reply.body;
    std::size_t sent = 0;
    while (sent < out.size()) {
        // One call may send just a part, hence the loop. MSG_NOSIGNAL turns a client that has gone
        // away into an error return instead of a signal that would end the test program.
        ssize_t n = ::send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace platformtest
