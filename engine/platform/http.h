// HTTP requests through libcurl on a worker thread. Starting a request only queues it; the returned handle
// is polled on the main thread (done, error, status, body) or waited on by a routine, so no frame ever waits
// for the network. Only http and https addresses are fetched, redirects included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

struct HttpHeader {
    std::string name;
    std::string value;
};
using HttpHeaders = std::vector<HttpHeader>;

struct HttpOptions {
    // Sent as given; a header whose name or value holds a line break makes the request fail at once.
    HttpHeaders headers;
    long connectTimeoutSeconds = 15;
    long timeoutSeconds = 60;
    // A longer answer fails the request instead of growing without end.
    std::size_t maxResponseBytes = std::size_t{64} << 20;
    int maxRedirects = 5;
};

// Fields of an application/x-www-form-urlencoded body, in the order added.
class HttpForm {
public:
    static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

    void Add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
    // name=value pairs joined by "&", each part encoded by EncodeComponent.
    std::string Encode() const;
    // Letters, digits and "*-._" stay; a blank becomes "+"; every other byte becomes "%XX" (upper case).
    static std::string EncodeComponent(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

// One request as the main thread sees it. Until done() the other accessors read empty; afterwards they hold
// the outcome for good. A default handle is done with the error "no request".
class HttpRequest {
public:
    HttpRequest() = default;

    bool done() const;
    // Done without an error.
    bool succeeded() const { return done() && error().empty(); }
    // Empty on success. A refused address, a connection failure, a time-out, an answer that is too long or a
    // cancellation give their reason; an answer with status 400 or above gives "HTTP <status>" and keeps
    // its body.
    const std::string& error() const;
    // The answer's status code; 0 when no answer came.
    long status() const;
    const std::string& text() const;
    std::span<const std::uint8_t> bytes() const;
    // The headers of the final answer (after redirects), in the order received.
    const HttpHeaders& responseHeaders() const;
    const std::string& url() const;

    // Ends the request soon (it reads done with the error "cancelled"); nothing once it is done.
    void Cancel() const;
    // A routine can yield this to wait for the request.
    WaitHandle wait() const;

    struct State;

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class HttpClient {
public:
    HttpClient();
    // Ends what is still running or queued; their handles read done with an error.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The program's client, made on first use.
    static HttpClient& shared();

    HttpRequest Get(std::string url, HttpOptions options = {});
    // A raw body; its type is whatever the headers say.
    HttpRequest Post(std::string url, std::string body, HttpOptions options = {});
    // The form's encoded body, typed as a form unless the headers give a Content-Type of their own.
    HttpRequest PostForm(std::string url, const HttpForm& form, HttpOptions options = {});

    // Requests queued or running.
    std::size_t activeCount() const;

private:
    struct Worker;
    HttpRequest Start(std::string method, std::string url, std::string body, HttpOptions options);
    std::unique_ptr<Worker> worker_;
};

}  // namespace engine
