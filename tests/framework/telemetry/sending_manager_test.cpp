// Sending: the signed form, compression, and what the endpoint's answers do to the log files: success
// deletes the file, a refusal keeps it, and an unreachable endpoint is tried again with growing pauses.
#include <gtest/gtest.h>

#include "engine/platform/compression.h"
#include "engine/platform/crypto.h"
#include "framework/telemetry/cvalue_json.h"
#include "framework/telemetry/telemetry_utilities.h"
#include "tests/framework/telemetry/telemetry_fixture.h"

using telemetrytest::DecodeForm;
using telemetrytest::Endpoint;
using telemetrytest::Server;
using VoTech::CValue;
using VoTech::CValueJson;
using VoTech::Telemetry::FormFields;
using VoTech::Telemetry::SendingManager;
using VoTech::Telemetry::TelemetryManager;

// Checks sending at two levels: the first tests build a form and a body directly, the others run
// the whole service against a loopback HTTP server. There a record is saved and flushed to a file,
// engine frames are stepped until the service has posted that file, and the answer chosen in the
// endpoint decides what follows. The outcome is read from the requests the server stored, the log
// files left in the folder and the sender's state. The server answers on its own thread, so most
// outcomes are polled over frames instead of being checked right after a call.
TEST(TelemetrySignatureTest, FieldsAreSortedAndWrappedInTheSalt) {
    FormFields form = SendingManager::GetFormByEvent({"a", "b\"c"}, "p1", "s4lt");
    ASSERT_EQ(form.size(), 3u);
    EXPECT_EQ(form[0], (std::pair<std::string, std::string>{"Logs", R"(["a","b\"c"])"}));
    EXPECT_EQ(form[1], (std::pair<std::string, std::string>{"projectId", "p1"}));
    // md5("s4lt" + "Logs=[\"a\",\"b\\\"c\"]" + "projectId=p1" + "s4lt")
    EXPECT_EQ(form[2], (std::pair<std::string, std::string>{"signature", "32fab683316bc83d8dddee3317008f37"}));

    // The same two fields in reverse order must give the same signature, so the calculation does
    // its own sorting. "Logs" comes first because a capital L sorts before a small p in byte
    // order.
    FormFields unsorted{{"projectId", "p1"}, {"Logs", R"(["a","b\"c"])"}};
    EXPECT_EQ(VoTech::Telemetry::Utilities::CalculateSignature(unsorted, "s4lt"), form[2].second);
    // The caller's list keeps its order: the sorting must not show outside the calculation.
    EXPECT_EQ(unsorted[0].first, "Logs");
}

TEST(TelemetrySignatureTest, BodiesAreCompressedOnlyWhenThatMakesThemSmaller) {
    // Forty equal lines repeat so much that compression is sure to pay.
    std::vector<std::string> lines(40, R"({"id":1,"clientId":"0123456789abcdef","data":{"type":"Custom"}})");
    FormFields form = SendingManager::GetFormByEvent(lines, "p1", "s4lt");
    const SendingManager::Body plain = SendingManager::BuildBody(form, false);
    const SendingManager::Body packed = SendingManager::BuildBody(form, true);
    EXPECT_FALSE(plain.compressed);
    ASSERT_TRUE(packed.compressed);
    EXPECT_LT(packed.bytes.size(), plain.bytes.size());
    auto inflated = engine::InflateRaw(engine::AsBytes(packed.bytes));
    ASSERT_TRUE(inflated);
    EXPECT_EQ(engine::AsText(*inflated), plain.bytes);

    // A tiny body grows under DEFLATE: it goes plain.
    const SendingManager::Body tiny = SendingManager::BuildBody({{"a", "b"}}, true);
    EXPECT_FALSE(tiny.compressed);
    EXPECT_EQ(tiny.bytes, "a=b");
}

namespace {

class TelemetrySendingTest : public telemetrytest::TelemetryTest {
protected:
    // Must stay declared before the server: members are destroyed in reverse order, so the
    // endpoint is still there while the server, whose handler reads it, is being destroyed.
    Endpoint endpoint;
    Server server{[this](const Server::Request&) { return endpoint.Reply(); }};

    // Starts the service with one complete file of records waiting.
    TelemetryManager& StartWithRecords(std::unique_ptr<VoTech::Telemetry::TelemetryConfiguration> config) {
        TelemetryManager& manager = Start(std::move(config));
        // Spaces, &, = and % have a meaning in a form body, so this text arrives whole only if it
        // is escaped. With the NewSession record made at the start, the file holds two records.
        manager.SaveLog("Custom", VoTech::CValueDictionary{{"text", "a & b = c%"}});
        manager.FlushLog();
        return manager;
    }
};

TEST_F(TelemetrySendingTest, ADeliveredFileIsDeleted) {
    ASSERT_TRUE(server.ok());
    TelemetryManager& manager = StartWithRecords(Configuration(server.Url("/stats")));
    ASSERT_TRUE(RunUntil([&] { return !server.requests().empty(); }));
    // A request seen by the server may not yet be an answer seen by the sender, so the deletion
    // and the return to Ready need their own wait.
    ASSERT_TRUE(RunUntil([&] { return LogFiles().empty() && sender().status() == SendingManager::Status::Ready; }));
    EXPECT_EQ(sender().attempts(), 1);

    const Server::Request request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/stats");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    auto fields = DecodeForm(request.body);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].first, "Logs");
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"projectId", kProject}));
    EXPECT_EQ(fields[2].first, "signature");
    // The signature covers the other two fields. It is recomputed here from decoded values, so it
    // must be made before the form is percent-encoded.
    FormFields signedPart{fields[0], fields[1]};
    EXPECT_EQ(fields[2].second, VoTech::Telemetry::Utilities::CalculateSignature(signedPart, kSalt));
    EXPECT_EQ(request.body.find(kSalt), std::string::npos);

    // The records travel as strings of one JSON array, in file order.
    CValue logs = CValueJson::FromJson(fields[0].second);
    ASSERT_EQ(logs.Count(), 2u);
    // Each element is itself JSON text, so it takes a second parse to reach the record.
    EXPECT_EQ(CValueJson::FromJson(*logs.At(0).String()).At("data").At("type"), CValue("NewSession"));
    EXPECT_EQ(CValueJson::FromJson(*logs.At(1).String()).At("data").At("parameters").At("text"), CValue("a & b = c%"));
    EXPECT_FALSE(manager.isSending());
}

TEST_F(TelemetrySendingTest, ACompressedBodyIsLabelledAndInflatesToTheForm) {
    ASSERT_TRUE(server.ok());
    TelemetryManager& manager = Start(Configuration(server.Url("/stats"), true));
    // Thirty similar records make compression pay; a tiny body would go plain. The session's own
    // first record brings the count below to 31.
    for (int i = 0; i < 30; ++i) manager.SaveLog("Custom", VoTech::CValueDictionary{{"index", i}});
    manager.FlushLog();
    ASSERT_TRUE(RunUntil([&] { return !server.requests().empty(); }));
    const Server::Request request = server.requests().front();
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded-gzip");
    auto inflated = engine::InflateRaw(engine::AsBytes(request.body));
    ASSERT_TRUE(inflated);
    auto fields = DecodeForm(engine::AsText(*inflated));
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(CValueJson::FromJson(fields[0].second).Count(), 31u);
    EXPECT_TRUE(RunUntil([&] { return LogFiles().empty(); }));
}

TEST_F(TelemetrySendingTest, AnErrorAnswerKeepsTheFileForTheNextTry) {
    ASSERT_TRUE(server.ok());
    // An HTTP status of 200 is not enough for delivery: error text in the answer counts as a
    // refusal.
    endpoint.Answer(200, R"({"error":"bad signature"})");
    StartWithRecords(Configuration(server.Url("/stats")));
    ASSERT_TRUE(RunUntil([&] { return sender().retryDelay() > 0; }));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(LogFiles(), std::vector<std::string>{"1.log"});
    // The status stays Sending during the pause, so the sender does not count as free between two
    // tries.
    EXPECT_EQ(sender().status(), SendingManager::Status::Sending);
    EXPECT_NE(sender().lastError().find("refused the batch: bad signature"), std::string::npos);
    EXPECT_TRUE(Logged("warning: telemetry: the endpoint refused the batch: bad signature"));

    // A page that is not the endpoint's answer does not count as delivered either.
    endpoint.Answer(200, "<html>maintenance</html>");
    // The first pause already has a delay above zero, so the request count is needed to tell the
    // second pause from it. At 0.1 s a frame, 1000 frames give 100 engine seconds, ample for a
    // first pause of 10 s.
    ASSERT_TRUE(RunUntil([&] { return server.requests().size() == 2 && sender().retryDelay() > 0; }, 1000));
    EXPECT_EQ(sender().retryDelay(), 20);
    EXPECT_EQ(LogFiles(), std::vector<std::string>{"1.log"});

    // Accepted at the next try: the same body, then the file goes.
    endpoint.Answer(200, R"({"error":""})");
    ASSERT_TRUE(RunUntil([&] { return LogFiles().empty(); }, 1500));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    // The retry repeats the bytes of the first attempt, signature included.
    EXPECT_EQ(requests[2].body, requests[0].body);
    EXPECT_EQ(sender().attempts(), 3);
}

TEST_F(TelemetrySendingTest, AnHttpErrorStatusIsRetried) {
    ASSERT_TRUE(server.ok());
    endpoint.Answer(503, "");
    StartWithRecords(Configuration(server.Url("/stats")));
    ASSERT_TRUE(RunUntil([&] { return sender().retryDelay() > 0; }));
    EXPECT_EQ(sender().lastError(), "HTTP 503");
    EXPECT_EQ(LogFiles(), std::vector<std::string>{"1.log"});
}

TEST_F(TelemetrySendingTest, ARefusedConnectionBacksOff) {
    const std::string url = "http://127.0.0.1:" + std::to_string(Server::ClosedPort()) + "/stats";
    StartWithRecords(Configuration(url));
    // Each pause as it begins, with its start, and the start of each attempt, in engine seconds. A failed
    // request takes real time, so pauses are measured from their own start to the next attempt.
    std::vector<float> delays;
    std::vector<double> pauseStarts, attemptTimes;
    int seenAttempts = 0;
    float lastDelay = 0;
    // The condition doubles as a sampler, run once before each frame. The pauses before the sixth
    // add up to 10 + 20 + 30 + 40 + 40 = 140 s, or 280 frames of 0.5 s; the rest of the 4000
    // frames leaves room for the failing requests.
    const bool done = RunUntil(
        [&] {
            const double now = eng().time().realTime;
            if (sender().attempts() != seenAttempts) {
                seenAttempts = sender().attempts();
                attemptTimes.push_back(now);
            }
            // A pause begins where the delay rises from zero, which relies on the delay being back
            // at zero during each attempt. Two equal pauses of 40 s are therefore still counted
            // separately.
            if (sender().retryDelay() > 0 && lastDelay == 0) {
                delays.push_back(sender().retryDelay());
                pauseStarts.push_back(now);
            }
            lastDelay = sender().retryDelay();
            return delays.size() == 6;
        },
        4000, 0.5f);
    ASSERT_TRUE(done);
    EXPECT_EQ(delays, (std::vector<float>{10, 20, 30, 40, 40, 40}));
    ASSERT_GE(attemptTimes.size(), 6u);
    // Pause i ends with attempt i + 1, so six pauses give five gaps; the sixth has no attempt
    // after it yet. Pause 1, for example, must last between 20 and 21 s, where the extra second
    // covers two frames of 0.5 s.
    for (std::size_t i = 0; i + 1 < 6; ++i) {
        const double pause = attemptTimes[i + 1] - pauseStarts[i];
        EXPECT_GE(pause, delays[i]) << "pause " << i;
        EXPECT_LE(pause, delays[i] + 1.0) << "pause " << i;
    }
    EXPECT_FALSE(sender().lastError().empty());
    EXPECT_EQ(LogFiles(), std::vector<std::string>{"1.log"});
}

TEST_F(TelemetrySendingTest, AnEmptyBatchOrAMissingSaltSendsNothing) {
    ASSERT_TRUE(server.ok());
    auto config = Configuration(server.Url("/stats"));
    config->SignatureSalt.clear();
    TelemetryManager& manager = StartWithRecords(std::move(config));
    ASSERT_TRUE(RunUntil([&] { return LogFiles() == std::vector<std::string>{"1.log"}; }));
    // Time for several read steps: none hands the file over.
    RunUntil([] { return false; }, 50);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(LogFiles(), std::vector<std::string>{"1.log"});
    EXPECT_FALSE(manager.isSending());

    // The callback stands for a successful delivery, so calling it for an empty batch fails the
    // test.
    sender().Send({}, [] { FAIL() << "an empty batch is never delivered"; });
    Frames(2);
    EXPECT_EQ(sender().status(), SendingManager::Status::Ready);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
