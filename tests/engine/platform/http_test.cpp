// HTTP against a small server on 127.0.0.1 that the test starts itself; nothing leaves the machine.
#include "engine/platform/http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/platform/web_address.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using platformtest::LoopbackServer;

// Polls as the main loop does, one short frame at a time, for at most ten seconds.
bool WaitDone(const HttpRequest& request) {
    // The request is asked before the first sleep, so one that was refused at once costs no
    // waiting.
    for (int frame = 0; frame < 10000 && !request.done(); ++frame)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop also ends when its rounds run out, so the answer is asked for again. Tests assert
    // on it before they read a result.
    return request.done();
}

// Holds the server's answer until the test lets it go (at most ten seconds).
struct Gate {
    // The test thread writes this while the server thread reads it, hence the atomic.
    std::atomic<bool> open{false};
    void Wait() const {
        // The limit matters when a test stops early without opening the gate: the server's
        // destructor joins the thread that sleeps here, and without an end to the loop that join
        // would hang.
        for (int i = 0; i < 10000 && !open; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(HttpTest, GetsText) {
    LoopbackServer server([](const LoopbackServer::Request& r) {
        // The reply repeats the target, so the text check also proves that the query string
        // reached the server whole.
        return LoopbackServer::Reply{200, {{"Content-Type", "application/json"}}, "{\"target\":\"" + r.target + "\"}"};
    });
    ASSERT_TRUE(server.ok());
    HttpClient client;
    HttpRequest request = client.Get(server.Url("/manifest.json?v=2"), {.headers = {{"Accept", "application/json"}}});
    ASSERT_TRUE(WaitDone(request));
    EXPECT_TRUE(request.succeeded()) << request.error();
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.text(), "{\"target\":\"/manifest.json?v=2\"}");
    bool typed = false;
    // The server adds headers of its own, such as Content-Length, so the wanted one is searched
    // for and not expected at a fixed place.
    for (const auto& h : request.responseHeaders()) typed |= h.name == "Content-Type" && h.value == "application/json";
    EXPECT_TRUE(typed);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].Header("Accept"), "application/json");
    // Only the start is compared, which leaves the part after the slash free to change.
    EXPECT_TRUE(seen[0].Header("User-Agent").starts_with("Kestrava/"));
}

TEST(HttpTest, GetsBytesUnchanged) {
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. It counts 8 bytes of signature, 4 of length, 4 of type and 2 that are not valid UTF-8.
    std::string image("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
    LoopbackServer server([&](const LoopbackServer::Request&) {
        return LoopbackServer::Reply{200, {{"Content-Type", "image/png"}}, image};
    });
    ASSERT_TRUE(server.ok());
    HttpRequest request = HttpClient::shared().Get(server.Url("/banner.png"));
    ASSERT_TRUE(WaitDone(request));
    ASSERT_TRUE(request.succeeded()) << request.error();
    // The sizes must agree before the comparison below, which would otherwise read past the end of
    // the shorter image.
    ASSERT_EQ(request.bytes().size(), image.size());
    EXPECT_TRUE(std::equal(request.bytes().begin(), request.bytes().end(),
                           reinterpret_cast<const std::uint8_t*>(image.data())));
}

TEST(HttpTest, PostsAFormWithHeadersInFieldOrder) {
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::Reply{200, {}, ""}; });
    ASSERT_TRUE(server.ok());
    engine::HttpForm form;
    // As text this is ["{\"id\":1}"], an array holding a string that is itself JSON, so brackets,
    // quotes, backslashes and a colon all need escaping.
    form.Add("Logs", "[\"{\\\"id\\\":1}\"]");
    form.Add("projectId", "demo project");
    form.Add("signature", "4f73c2d202273f48ca12b241740001b4");
    HttpClient client;
    HttpRequest request = client.PostForm(server.Url("/stats"), form, {.headers = {{"X-Client", "test"}}});
    ASSERT_TRUE(WaitDone(request));
    EXPECT_TRUE(request.succeeded()) << request.error();
    EXPECT_TRUE(request.text().empty());
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].Header("X-Client"), "test");
    // Fields come in the order they were added. The space in "demo project" becomes a plus sign,
    // and the backslash before each inner quote becomes %5C.
    EXPECT_EQ(seen[0].body,
              "Logs=%5B%22%7B%5C%22id%5C%22%3A1%7D%22%5D&projectId=demo+project&signature="
              "4f73c2d202273f48ca12b241740001b4");
}

TEST(HttpTest, PostsARawBodyWithItsOwnType) {
    LoopbackServer server([](const LoopbackServer::Request& r) { return LoopbackServer::Reply{200, {}, r.body}; });
    ASSERT_TRUE(server.ok());
    // The length keeps the leading zero byte: four raw bytes and the four characters of " raw"
    // make 8.
    std::string body("\x00\x01\xfe\xff raw", 8);
    HttpClient client;
    // The caller's type is sent as given, with no check against the body. The spelling
    // "Content-type" is found below because the server compares header names without regard to
    // case.
    HttpRequest request = client.Post(server.Url("/stats"), body,
                                      {.headers = {{"Content-type", "application/x-www-form-urlencoded-gzip"}}});
    ASSERT_TRUE(WaitDone(request));
    EXPECT_TRUE(request.succeeded()) << request.error();
    EXPECT_EQ(request.text(), body);
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded-gzip");
    // Header returns an empty string for a name that was not sent, so this checks for absence.
    EXPECT_EQ(seen[0].Header("Expect"), "");  // no wait for a 100 Continue
}

TEST(HttpTest, AnErrorStatusIsAnErrorThatKeepsTheBody) {
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::Reply{404, {}, "missing"}; });
    ASSERT_TRUE(server.ok());
    HttpClient client;
    HttpRequest request = client.Get(server.Url("/nothing"));
    ASSERT_TRUE(WaitDone(request));
    // A 404 is a finished exchange but not a success. Status and body stay readable, so a caller
    // can still show or log what the server said.
    EXPECT_FALSE(request.succeeded());
    EXPECT_EQ(request.error(), "HTTP 404");
    EXPECT_EQ(request.status(), 404);
    EXPECT_EQ(request.text(), "missing");
}

TEST(HttpTest, ARefusedConnectionIsAnError) {
    // The port was bound a moment ago and closed again, so it is a real number with nobody
    // listening. Zero would mean that no port could be had.
    const int port = LoopbackServer::ClosedPort();
    ASSERT_GT(port, 0);
    HttpClient client;
    HttpRequest request = client.Get("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(WaitDone(request));
    EXPECT_FALSE(request.succeeded());
    EXPECT_FALSE(request.error().empty());
    // Status zero means no HTTP answer came at all, which separates this case from an error status
    // such as 404.
    EXPECT_EQ(request.status(), 0);
    EXPECT_TRUE(request.text().empty());
}

TEST(HttpTest, OnlyHttpAndHttpsAddressesAreFetched) {
    platformtest::LogCapture log;
    HttpClient client;
    // The list covers other schemes, a missing scheme, a missing host and a space inside the host.
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x", "javascript:alert(1)", "", "127.0.0.1:80/",
                                "http://", "https:///path", "gopher://127.0.0.1/", "http://exa mple.com/"}) {
        HttpRequest request = client.Get(address);
        EXPECT_TRUE(request.done()) << address;  // refused at once, without a round to the worker
        EXPECT_EQ(request.error(), "only http and https addresses can be fetched") << address;
    }
    EXPECT_TRUE(log.Has("refused to fetch"));
}

TEST(HttpTest, RedirectsAreFollowedOnlyToHttpAddresses) {
    LoopbackServer server([](const LoopbackServer::Request& r) {
        // The first address passes the check on its own, so the target of the redirect has to be
        // checked again.
        if (r.target == "/to-file") return LoopbackServer::Reply{302, {{"Location", "file:///etc/hostname"}}, ""};
        if (r.target == "/to-final") return LoopbackServer::Reply{302, {{"Location", "/final"}}, ""};
        return LoopbackServer::Reply{200, {}, "arrived at " + r.target};
    });
    ASSERT_TRUE(server.ok());
    HttpClient client;
    HttpRequest followed = client.Get(server.Url("/to-final"));
    // Both requests are under way before either is waited for. The server takes one connection at
    // a time, and the test does not depend on which finishes first.
    HttpRequest refused = client.Get(server.Url("/to-file"));
    ASSERT_TRUE(WaitDone(followed));
    ASSERT_TRUE(WaitDone(refused));
    EXPECT_TRUE(followed.succeeded()) << followed.error();
    EXPECT_EQ(followed.text(), "arrived at /final");
    EXPECT_FALSE(refused.succeeded());
    EXPECT_FALSE(refused.error().empty());
}

TEST(HttpTest, StartingARequestNeverWaitsForTheAnswer) {
    // The gate is declared before the server, so it is destroyed after the server has joined the
    // thread that uses it.
    Gate gate;
    LoopbackServer server([&](const LoopbackServer::Request&) {
        gate.Wait();
        return LoopbackServer::Reply{200, {}, "late"};
    });
    ASSERT_TRUE(server.ok());
    HttpClient client;
    HttpRequest request = client.Get(server.Url("/slow"));
    // The handle is taken while the request is still running and must turn finished together with
    // it.
    engine::WaitHandle wait = request.wait();
    // Frames go on while the server holds its answer.
    for (int frame = 0; frame < 20; ++frame) {
        // Twenty rounds of at least 2 ms give a wrongly finished request some 40 ms to show
        // itself, while the closed gate keeps the server silent.
        EXPECT_FALSE(request.done());
        EXPECT_TRUE(request.text().empty());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(wait.finished());
    // A request counts as active until it is done, so the number falls back to zero after the
    // answer.
    EXPECT_EQ(client.activeCount(), 1u);
    gate.open = true;
    ASSERT_TRUE(WaitDone(request));
    EXPECT_TRUE(wait.finished());
    EXPECT_EQ(request.text(), "late");
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST(HttpTest, ACancelledRequestEndsSoon) {
    Gate gate;
    LoopbackServer server([&](const LoopbackServer::Request&) {
        gate.Wait();
        return LoopbackServer::Reply{200, {}, "too late"};
    });
    ASSERT_TRUE(server.ok());
    HttpClient client;
    HttpRequest request = client.Get(server.Url("/slow"));
    while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop above waits until the server has recorded the request, which happens before its
    // handler blocks. The cancel therefore meets a transfer under way and not one that has yet to
    // start.
    request.Cancel();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request.error(), "cancelled");
    EXPECT_TRUE(request.text().empty());
    // This frees the server thread; without it the server's destructor would wait for the gate to
    // run out its limit.
    gate.open = true;
}

TEST(HttpTest, AnAnswerLongerThanAllowedIsAnError) {
    LoopbackServer server([](const LoopbackServer::Request&) {
        return LoopbackServer::Reply{200, {}, std::string(5000, 'x')};
    });
    ASSERT_TRUE(server.ok());
    HttpClient client;
    // The reply has 5000 bytes against a limit of 100, and the outcome is an error rather than a
    // shortened text.
    HttpRequest request = client.Get(server.Url("/big"), {.maxResponseBytes = 100});
    ASSERT_TRUE(WaitDone(request));
    EXPECT_EQ(request.error(), "the answer is longer than allowed");
}

TEST(HttpTest, HeadersWithLineBreaksAreRefused) {
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::Reply{200, {}, ""}; });
    ASSERT_TRUE(server.ok());
    HttpClient client;
    // Sent as it is, the line break would end this header and turn the rest of the value into a
    // second one. The request is refused before it reaches the network, so it is done at once.
    HttpRequest request = client.Get(server.Url("/"), {.headers = {{"X-Id", "1\r\nX-Injected: yes"}}});
    EXPECT_TRUE(request.done());
    EXPECT_FALSE(request.error().empty());
    // Nothing signals that a request did not come, so the server gets a short time in which one
    // would have appeared.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(server.requests().empty());
}

TEST(HttpTest, ADefaultHandleIsDoneWithAnError) {
    HttpRequest none;
    // A handle that was never started counts as done, so a loop that polls it ends instead of
    // waiting forever.
    EXPECT_TRUE(none.done());
    EXPECT_FALSE(none.succeeded());
    EXPECT_TRUE(none.wait().finished());
}

TEST(HttpFormTest, EncodesAsFormsDo) {
    // A space becomes a plus, so a real plus must become %2B to stay distinct. The accented letter
    // is escaped byte by byte as %C3%A9, and star, minus, dot and underscore stay as they are
    // while the tilde does not.
    EXPECT_EQ(engine::HttpForm::EncodeComponent("a b&c=d/\xC3\xA9*-._~+%"), "a+b%26c%3Dd%2F%C3%A9*-._%7E%2B%25");
    engine::HttpForm form;
    EXPECT_EQ(form.Encode(), "");
    // An empty value still writes its name and the equals sign.
    form.Add("k", "");
    form.Add("x y", "1");
    EXPECT_EQ(form.Encode(), "k=&x+y=1");
}

TEST(WebAddressTest, OnlyHttpAndHttpsWithAHost) {
    // Upper case in the scheme and a port after the host are accepted.
    for (const char* good :
         {"http://example.com", "https://example.com/path?q=1#top", "HTTPS://EXAMPLE.COM/", "http://127.0.0.1:8080/x"})
        EXPECT_TRUE(engine::IsWebAddress(good)) << good;
    for (const char* bad : {"", "http://", "https://", "http:///x", "https://?q", "file:///etc/passwd", "fb://page/1",
                            "market://details?id=x", "javascript:alert(1)", "mailto:a@b.c", " http://x.com",
                            "http://x.com/a b", "http://x.com/\n", "httpx://x.com", "//x.com"})
        EXPECT_FALSE(engine::IsWebAddress(bad)) << bad;
}

}  // namespace
