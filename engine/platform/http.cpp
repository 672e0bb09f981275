// The HTTP worker: one thread runs a libcurl multi handle; requests arrive through a queue and leave their
// outcome in a shared state that the main thread reads once its done flag is set.
#include "engine/platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>

#include "engine/core/log.h"
#include "engine/platform/web_address.h"

namespace engine {

// Runs HTTP requests on one background thread while callers get a handle at once.
// HttpClient::Start checks the address and the headers, wraps the request in a Transfer and gives
// it to Worker::Submit; Loop takes it from the queue, starts it with Begin, drives it through curl
// and closes it in End. The handle and the worker share one State per request, and the handle's
// result getters give empty values until that state is done. Cancelling only raises a flag, which
// the worker acts on in its next rounds.
struct HttpRequest::State {
    std::string url;
    std::atomic<bool> done{false};
    // Raising this does not finish the request: `done` follows when the worker notices the flag in
    // Begin, DropCancelled or OnProgress.
    std::atomic<bool> cancelled{false};
    // Written by the worker before `done` is set, read-only afterwards.
    std::string error;
    long status = 0;
    std::string body;
    HttpHeaders headers;
};

namespace {

// The getters return references, so their empty results need objects that outlive the call.
const std::string kEmpty;
const HttpHeaders kNoHeaders;

// The release store pairs with the acquire loads in done() and finished(): a thread that sees true
// also sees the error, status, body and headers written before it. Nothing may write to those
// fields after this call.
void Finish(HttpRequest::State& state, std::string error) {
    state.error = std::move(error);
    state.done.store(true, std::memory_order_release);
}

struct RequestWaitState final : WaitHandle::State {
    // Shares ownership, so a wait stays valid after the handle it came from is gone.
    std::shared_ptr<const HttpRequest::State> request;
    explicit RequestWaitState(std::shared_ptr<const HttpRequest::State> r) : request(std::move(r)) {}
    bool finished() const override { return request->done.load(std::memory_order_acquire); }
};

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool SameNameNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    // The casts are needed since std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void InitCurlOnce() {
    // The static runs the initialisation once per process, even with several threads; a failure is
    // not retried.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) Log::Error("libcurl could not be initialised");
}

// One transfer in the multi handle.
struct Transfer {
    std::shared_ptr<HttpRequest::State> state;
    std::string method;
    std::string requestBody;
    HttpOptions options;
    // Curl keeps raw pointers into this object (error buffer, callback data, POST body), so once
    // configured it must stay at one address; it is passed around by unique_ptr for that.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string response;
    HttpHeaders responseHeaders;
    bool tooLarge = false;

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list. It must already
        // be out of the multi handle by then.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // With a limit of 10 bytes and 8 held, a piece of 4 is refused and the 8 stay; a total of
    // exactly 10 passes. The part already held still reaches the request's body.
    if (t->response.size() + n > t->options.maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->response.append(data, n);
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // Curl does not end the line with a zero, so its length has to come from the arguments.
    // "Content-Type: text/plain" is split at its first colon; the blank line that closes the
    // headers has none and is skipped.
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        t->responseHeaders.clear();  // a new answer (after a redirect or a 100 Continue)
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        // Repeated headers stay separate entries, in the order they arrived.
        t->responseHeaders.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, which End reports as
    // "cancelled". Relaxed order is enough, as no other data is read on the strength of this flag.
    return t->state->cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

}  // namespace

struct HttpClient::Worker {
    // Guards `incoming` and `stopping`. `running` needs no lock because only the worker thread
    // uses it while that thread lives.
    std::mutex mutex;
    std::deque<std::unique_ptr<Transfer>> incoming;
    bool stopping = false;
    // Counts transfers from Submit to Complete, those still queued included.
    std::atomic<std::size_t> active{0};
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::thread thread;

    Worker() {
        InitCurlOnce();
        multi = curl_multi_init();
        // Started last, since Loop reads `multi` straight away.
        thread = std::thread([this] { Loop(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts the poll short so that the join does not wait for its timeout. The multi handle is
        // freed only after the join, because the thread uses it to the end.
        if (multi) curl_multi_wakeup(multi);
        if (thread.joinable()) thread.join();
        if (multi) curl_multi_cleanup(multi);
    }

    void Submit(std::unique_ptr<Transfer> transfer) {
        // Counted before the first way out, because every path ends in Complete, which subtracts
        // one.
        active.fetch_add(1);
        if (!multi) {
            Complete(*transfer, "libcurl is not available");
            return;
        }
        {
            std::lock_guard lock(mutex);
            if (!stopping) {
                incoming.push_back(std::move(transfer));
                transfer = nullptr;
            }
        }
        // Still set only when the worker was stopping. Completing it here, outside the lock, keeps
        // a late request from waiting forever.
        if (transfer) {
            Complete(*transfer, "the HTTP client stopped");
            return;
        }
        curl_multi_wakeup(multi);
    }

    void Complete(Transfer& t, std::string error) {
        // The results go in before Finish publishes them. The count drops last, so a request can
        // be done for a moment while activeCount still includes it.
        t.state->body = std::move(t.response);
        t.state->headers = std::move(t.responseHeaders);
        Finish(*t.state, std::move(error));
        active.fetch_sub(1);
    }

    bool Configure(Transfer& t) {
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.state->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Start checks only the first address; this holds redirects to the same two protocols.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(t.options.maxRedirects));
        // Keeps curl from using signals for its timeouts, which do not suit a program with several
        // threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, t.options.connectTimeoutSeconds);
        curl_easy_setopt(e, CURLOPT_TIMEOUT, t.options.timeoutSeconds);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        // Curl leaves the progress callback off by default; without this OnProgress would not be
        // called.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Kestrava/" KESTRAVA_VERSION);
        for (const auto& h : t.options.headers)
            t.headerList = curl_slist_append(t.headerList, (h.name + ": " + h.value).c_str());
        if (t.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Curl does not copy the body, so it has to live in the Transfer. The explicit size
            // lets it contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
            // No wait for a "100 Continue" that many servers never send.
            t.headerList = curl_slist_append(t.headerList, "Expect:");
        }
        // Set after the POST branch, which may add to the list or create it.
        if (t.headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
        return true;
    }

    void Begin(std::unique_ptr<Transfer> t) {
        // Catches a request cancelled while it was queued, before any connection is made.
        if (t->state->cancelled.load()) {
            Complete(*t, "cancelled");
            return;
        }
        if (!Configure(*t) || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
            Complete(*t, "the request could not be started");
            return;
        }
        CURL* key = t->easy;
        running.emplace(key, std::move(t));
    }

    void End(CURL* easy, CURLcode code) {
        auto it = running.find(easy);
        if (it == running.end()) return;
        // Ownership leaves the map first, so the transfer lives until the end of this function,
        // after its handle has left the multi handle.
        std::unique_ptr<Transfer> t = std::move(it->second);
        running.erase(it);
        curl_multi_remove_handle(multi, easy);
        // Stays 0 when no HTTP answer arrived, as after a failed connection.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        t->state->status = status;
        std::string error;
        // The size limit is tested before the general case because curl reports it as a plain
        // write error. A 404 gives the error "HTTP 404", yet its status, headers and body are kept
        // for the caller.
        if (code == CURLE_ABORTED_BY_CALLBACK) error = "cancelled";
        else if (t->tooLarge) error = "the answer is longer than allowed";
        else if (code != CURLE_OK) error = t->errorText[0] ? std::string(t->errorText) : curl_easy_strerror(code);
        else if (status >= 400) error = "HTTP " + std::to_string(status);
        Complete(*t, std::move(error));
    }

    // Transfers cancelled while waiting on the network end here without waiting for curl to call back.
    void DropCancelled() {
        for (auto it = running.begin(); it != running.end();) {
            if (!it->second->state->cancelled.load()) {
                ++it;
                continue;
            }
            // Must come before the erase, which destroys the transfer and with it the easy handle.
            curl_multi_remove_handle(multi, it->first);
            Complete(*it->second, "cancelled");
            it = running.erase(it);
        }
    }

    void Loop() {
        // Without a multi handle the thread ends at once, and Submit fails each request itself.
        if (!multi) return;
        for (;;) {
            std::deque<std::unique_ptr<Transfer>> arrived;
            bool stop;
            {
                std::lock_guard lock(mutex);
                // Taking the whole queue in one swap keeps the lock short, so Submit is not held
                // up while transfers are set up.
                arrived.swap(incoming);
                stop = stopping;
            }
            // Every queued and running transfer is completed, so nobody waits on one forever. None
            // can arrive later, since Submit checks `stopping` under the same mutex.
            if (stop) {
                for (auto& t : arrived) Complete(*t, "the HTTP client stopped");
                for (auto& [easy, t] : running) {
                    curl_multi_remove_handle(multi, easy);
                    Complete(*t, "the HTTP client stopped");
                }
                running.clear();
                return;
            }
            for (auto& t : arrived) Begin(std::move(t));
            DropCancelled();
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            // The result is passed by value because the message does not survive the removal of
            // its handle in End.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) End(msg->easy_handle, msg->data.result);
            // Sleeps until a socket is ready, a request arrives (wakeup) or a short time passed, so that
            // cancellations of idle transfers are noticed by the progress callback soon.
            curl_multi_poll(multi, nullptr, 0, 50, nullptr);
        }
    }
};

// A handle without a request counts as done, so a loop waiting on it ends; error() then says "no
// request".
bool HttpRequest::done() const { return !state_ || state_->done.load(std::memory_order_acquire); }

const std::string& HttpRequest::error() const {
    static const std::string kNoRequest = "no request";
    if (!state_) return kNoRequest;
    // Empty both while the request runs and after it succeeded, so done() has to be checked first.
    return done() ? state_->error : kEmpty;
}

long HttpRequest::status() const { return state_ && done() ? state_->status : 0; }

const std::string& HttpRequest::text() const { return state_ && done() ? state_->body : kEmpty; }

std::span<const std::uint8_t> HttpRequest::bytes() const {
    const std::string& body = text();
    // Views the shared body without copying, so it must not be used after the request's state is
    // gone.
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

const HttpHeaders& HttpRequest::responseHeaders() const { return state_ && done() ? state_->headers : kNoHeaders; }

const std::string& HttpRequest::url() const { return state_ ? state_->url : kEmpty; }

void HttpRequest::Cancel() const {
    // Has no effect on a request that is already done, and one that is just finishing may still
    // succeed.
    if (state_) state_->cancelled.store(true);
}

WaitHandle HttpRequest::wait() const {
    if (!state_) return {};
    return WaitHandle(std::make_shared<RequestWaitState>(state_));
}

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::shared() {
    // Created on first use and destroyed at program exit, where the worker stops and its open
    // requests end with an error.
    static HttpClient client;
    return client;
}

HttpRequest HttpClient::Get(std::string url, HttpOptions options) {
    return Start("GET", std::move(url), {}, std::move(options));
}

HttpRequest HttpClient::Post(std::string url, std::string body, HttpOptions options) {
    return Start("POST", std::move(url), std::move(body), std::move(options));
}

HttpRequest HttpClient::PostForm(std::string url, const HttpForm& form, HttpOptions options) {
    // A Content-Type given by the caller wins, in any letter case, so that two are not sent.
    bool typed = std::any_of(options.headers.begin(), options.headers.end(),
                             [](const HttpHeader& h) { return SameNameNoCase(h.name, "Content-Type"); });
    if (!typed) options.headers.push_back({"Content-Type", std::string(HttpForm::kContentType)});
    return Start("POST", std::move(url), form.Encode(), std::move(options));
}

std::size_t HttpClient::activeCount() const { return worker_->active.load(); }

HttpRequest HttpClient::Start(std::string method, std::string url, std::string body, HttpOptions options) {
    auto state = std::make_shared<HttpRequest::State>();
    state->url = std::move(url);
    HttpRequest handle(state);
    // A refused request is finished here, so the returned handle is already done and the worker
    // never counts it.
    if (!IsWebAddress(state->url)) {
        Log::Warning("refused to fetch an address that is not http or https: " + state->url);
        Finish(*state, "only http and https addresses can be fetched");
        return handle;
    }
    for (const auto& h : options.headers) {
        // Headers are sent as "name: value" lines. A line break would start another header, and a
        // colon in the name would move the split: "A:B" with "c" would read as "A" with "B: c".
        if (h.name.empty() || HasLineBreak(h.name) || HasLineBreak(h.value) || h.name.find(':') != std::string::npos) {
            Finish(*state, "a request header is malformed: " + h.name);
            return handle;
        }
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->method = std::move(method);
    transfer->requestBody = std::move(body);
    transfer->options = std::move(options);
    worker_->Submit(std::move(transfer));
    return handle;
}

}  // namespace engine
