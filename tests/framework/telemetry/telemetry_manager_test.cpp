// The telemetry service: the records of a session, the log files they go to, and what switches it off.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/telemetry/cvalue_json.h"
#include "framework/telemetry/logs_stream.h"
#include "tests/framework/telemetry/telemetry_fixture.h"

using VoTech::CValue;
using VoTech::CValueJson;
using VoTech::Telemetry::TelemetryConfiguration;
using VoTech::Telemetry::TelemetryManager;

namespace {

// Runs the service with sending switched off and checks what it records by reading its log files
// back. A typical test starts the service, saves events or provokes them through engine errors and
// pauses, then forces the buffer out to disk and parses each line as one record. Later tests watch
// the step between buffer and file: the delay before a write, a write that fails, and the limit on
// the folder's size. The clock is the fixture's time point, so a test moves time by changing it,
// and files that the start must find have to exist before the service is started.
class TelemetryManagerTest : public telemetrytest::TelemetryTest {
protected:
    // Unsigned, so that nothing is read back for sending and every record stays in the files.
    static std::unique_ptr<TelemetryConfiguration> Local() {
        auto config = Configuration("http://127.0.0.1:1/stats");
        config->SignatureSalt.clear();
        return config;
    }

    // Every record written so far, oldest first, after a forced write.
    std::vector<CValue> Written(TelemetryManager& manager) {
        manager.FlushLog();
        // The write happens on a worker, so frames are stepped until the buffer is empty and no
        // forced write is pending. A timeout is not reported here; it shows up as a wrong record
        // count in the calling test.
        RunUntil([&] { return manager.localLogs().empty() && !manager.waitingForceSend(); }, 50);
        Frames(2);
        std::vector<CValue> records;
        for (const auto& name : LogFiles()) {
            std::ifstream in(folder() / name);
            for (std::string line; std::getline(in, line);) records.push_back(CValueJson::FromJson(line));
        }
        return records;
    }

    static bool IsHex16(const CValue& v) {
        // A value that is not a string gives false before anything is dereferenced. Finding no
        // character outside the list means that all 16 are lower-case hex digits.
        auto s = v.String();
        return s && s->size() == 16 && s->find_first_not_of("0123456789abcdef") == std::string::npos;
    }
};

TEST_F(TelemetryManagerTest, ASessionStartsWithTheDeviceAndNumbersItsRecords) {
    TelemetryManager& manager = Start(Local());
    manager.SaveLog("Ping");
    manager.SaveLog("Custom", VoTech::CValueDictionary{{"answer", 42}});
    auto records = Written(manager);
    ASSERT_EQ(records.size(), 3u);

    const CValue& first = records[0];
    // Compares the serialized text because a lookup by key would not show the order: the id has to
    // be the first member of the record.
    EXPECT_EQ(CValueJson::ToJson(first).substr(0, 7), R"({"id":1)");
    EXPECT_TRUE(IsHex16(first.At("clientId")));
    // The id in the record is the one kept in the preferences, not a new one for each session.
    EXPECT_EQ(first.At("clientId").String(), VoTech::VoPlayerPrefs::current()->GetString("clientId"));
    EXPECT_TRUE(IsHex16(first.At("sessionId")));
    EXPECT_EQ(first.At("progressId"), CValue("0000000000000000"));
    const CValue& data = first.At("data");
    EXPECT_EQ(data.At("type"), CValue("NewSession"));
    EXPECT_EQ(data.At("timeUtc"), CValue("2026-12-26T23:00:00"));
    EXPECT_FALSE(data.At("applicationVersion").IsEmpty());
    const CValue& device = data.At("parameters");
    EXPECT_EQ(device.At("gameId"), CValue(7));
    // The count includes gameId and fixes the size of the device description, so adding or
    // dropping a parameter means changing this number.
    EXPECT_EQ(device.Count(), 11u);
    EXPECT_TRUE(device.At("systemMemorySize").Type() == VoTech::CValueType::Integer);

    // A ping has no number and takes none.
    EXPECT_TRUE(records[1].At("id").IsNull());
    EXPECT_EQ(records[1].At("data").At("type"), CValue("Ping"));
    // The session record took 1 and the ping took nothing, so the next event is 2 although it is
    // the third line in the file.
    EXPECT_EQ(records[2].At("id"), CValue(2));
    EXPECT_EQ(records[2].At("data").At("parameters").At("answer"), CValue(42));
    EXPECT_EQ(records[2].At("sessionId"), first.At("sessionId"));
}

TEST_F(TelemetryManagerTest, ANewGameStartsASessionAndIsStored) {
    TelemetryManager& manager = Start(Local());
    // A new game first opens a session of its own and then records itself. The file therefore
    // reads NewSession 1, NewSession 1, NewGame 2, ContinueGame 3: numbering starts again with
    // each session.
    EXPECT_EQ(manager.NewProgress("progress-a"), "progress-a");
    manager.ContinueProgress();
    auto records = Written(manager);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].At("data").At("type"), CValue("NewSession"));
    EXPECT_EQ(records[1].At("id"), CValue(1));
    EXPECT_NE(records[1].At("sessionId"), records[0].At("sessionId"));
    EXPECT_EQ(records[2].At("data").At("type"), CValue("NewGame"));
    EXPECT_EQ(records[2].At("progressId"), CValue("progress-a"));
    EXPECT_EQ(records[3].At("data").At("type"), CValue("ContinueGame"));
    EXPECT_EQ(records[3].At("id"), CValue(3));

    // The progress id is also written to the state file in the same folder, apart from the log
    // records.
    std::ifstream state(folder() / "config.json");
    std::string text((std::istreambuf_iterator<char>(state)), std::istreambuf_iterator<char>());
    EXPECT_EQ(CValueJson::FromJson(text).At("progress"), CValue("progress-a"));

    // A stored id is kept unless overwriting is asked for.
    manager.SetProgressId("progress-b", false);
    EXPECT_EQ(manager.progressId(), "progress-a");
    // Blank text is refused even when overwriting is allowed, so the stored id cannot be wiped
    // this way.
    manager.SetProgressId("  ", true);
    EXPECT_EQ(manager.progressId(), "progress-a");
    manager.SetProgressId("progress-b", true);
    EXPECT_EQ(manager.progressId(), "progress-b");
}

TEST_F(TelemetryManagerTest, EngineErrorsBecomeRecordsAndWarningsDoNotByDefault) {
    TelemetryManager& manager = Start(Local());
    engine::Log::Error("the battle lost its field");
    engine::Log::Warning("a sprite is missing");
    engine::Log::Info("loaded");
    auto records = Written(manager);
    // Of the three messages only the error became a record; the other entry is the NewSession from
    // the start.
    ASSERT_EQ(records.size(), 2u);
    const CValue& error = records[1].At("data");
    EXPECT_EQ(error.At("type"), CValue("Error"));
    EXPECT_EQ(error.At("parameters").At("condition"), CValue("the battle lost its field"));
    EXPECT_EQ(error.At("parameters").At("gameId"), CValue(7));
}

TEST_F(TelemetryManagerTest, APauseLongerThanTheLimitStartsANewSession) {
    TelemetryManager& manager = Start(Local());
    const std::string firstSession = manager.sessionId();
    eng().SetApplicationPaused(true);
    // The service reads this variable through the clock installed in SetUp, so adding to it makes
    // the pause last 30 s without any waiting. The session survives that, while the 61 s pause
    // below ends it.
    now += std::chrono::seconds(30);
    eng().SetApplicationPaused(false);
    EXPECT_EQ(manager.sessionId(), firstSession);
    manager.SaveLog("Custom");

    eng().SetApplicationPaused(true);
    now += std::chrono::seconds(61);
    eng().SetApplicationPaused(false);
    EXPECT_NE(manager.sessionId(), firstSession);
    auto records = Written(manager);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].At("id"), CValue(2));
    EXPECT_EQ(records[2].At("data").At("type"), CValue("NewSession"));
    EXPECT_EQ(records[2].At("id"), CValue(1));
    // Both pauses count towards the clock: 30 + 61 = 91 s, which is 1 minute 31 seconds after the
    // starting time of 23:00.
    EXPECT_EQ(records[2].At("data").At("timeUtc"), CValue("2026-12-26T23:01:31"));
}

TEST_F(TelemetryManagerTest, WithoutAConfigurationNothingIsRecorded) {
    // Without a configuration the service still starts and becomes ready; it gets a configuration
    // that is not enabled, so callers need no null check.
    TelemetryManager& manager = Start(nullptr);
    ASSERT_NE(TelemetryManager::Config(), nullptr);
    EXPECT_FALSE(TelemetryManager::Config()->IsEnabled);
    manager.SaveLog("Custom");
    engine::Log::Error("an error nobody records");
    manager.FlushLog();
    Frames(30);
    EXPECT_TRUE(manager.localLogs().empty());
    EXPECT_TRUE(LogFiles().empty());
    // The player still gets a client id: it is made when the service is.
    EXPECT_TRUE(VoTech::VoPlayerPrefs::current()->HasKey("clientId"));
}

TEST_F(TelemetryManagerTest, StartingRemovesOnlyTheLeftoverTemporariesOfItsOwnFolder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder() / "kept");
    // The stream is a temporary and closes at the end of the statement, so each file is complete
    // on disk before the service starts.
    auto write = [](const fs::path& file) { std::ofstream(file) << "half"; };
    write(folder() / "config.json.4242-0.kestrava-tmp");
    write(folder() / "config.json.4242-1.kestrava-tmp");
    write(folder() / "notes.kestrava-tmp");  // named like ours, not made by an atomic write
    // The name fits the pattern but the file lies one level down; it must survive because the
    // cleaning does not go into subfolders.
    write(folder() / "kept" / "config.json.4242-2.kestrava-tmp");
    TelemetryManager& manager = Start(Local());
    EXPECT_TRUE(Logged("removed 2 unfinished temporary file(s)"));
    EXPECT_FALSE(fs::exists(folder() / "config.json.4242-0.kestrava-tmp"));
    EXPECT_FALSE(fs::exists(folder() / "config.json.4242-1.kestrava-tmp"));
    EXPECT_TRUE(fs::exists(folder() / "notes.kestrava-tmp"));
    EXPECT_TRUE(fs::exists(folder() / "kept" / "config.json.4242-2.kestrava-tmp"));
    // The service's own atomic replace still works in the cleaned folder.
    manager.NewProgress("progress-a");
    EXPECT_TRUE(fs::exists(folder() / "config.json"));
}

TEST_F(TelemetryManagerTest, RecordsAreWrittenAfterASecondAndTheOpenFileWaits) {
    TelemetryManager& manager = Start(Local());
    manager.SaveLog("Custom");
    EXPECT_TRUE(manager.waitingForceSend());
    Frames(5);
    // After a few frames both records, NewSession and Custom, are still in memory: saving asks for
    // a write but does not make one at once.
    EXPECT_EQ(manager.localLogs().size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return manager.localLogs().empty(); }, 20));
    ASSERT_TRUE(RunUntil([&] { return !LogFiles().empty(); }, 20));
    EXPECT_EQ(LogFiles(), std::vector<std::string>{"1.log"});
    // The number is still 1 although the file has been written, so later records would be added to
    // the same file until it is closed.
    EXPECT_EQ(manager.stream()->currentWriteFile(), 1);
    // Five seconds after its first line, the next write step closes it.
    ASSERT_TRUE(RunUntil([&] { return manager.stream()->currentWriteFile() == 2; }, 300));
}

TEST_F(TelemetryManagerTest, AFailedWriteIsReportedAndItsRecordsWait) {
    TelemetryManager& manager = Start(Local());
    // A folder where the next log file should go: appending to it fails on the worker.
    const auto blocker = folder() / "1.log";
    // Made after the start but before the first write, while the session's record is still in the
    // buffer.
    std::filesystem::create_directories(blocker);
    manager.FlushLog();
    ASSERT_TRUE(RunUntil([&] { return Logged("telemetry: writing the log files failed"); }, 50));
    // A failed write must leave the buffer as it was, or the record would be lost.
    EXPECT_EQ(manager.localLogs().size(), 1u);
    std::filesystem::remove(blocker);
    manager.FlushLog();
    // The second try uses the same name, so a failure does not use up a file number.
    ASSERT_TRUE(RunUntil([&] { return LogFiles() == std::vector<std::string>{"1.log"}; }, 50));
    EXPECT_TRUE(RunUntil([&] { return manager.localLogs().empty(); }, 50));
}

TEST_F(TelemetryManagerTest, TheFolderBoundRemovesTheOldestFilesAndSaysSo) {
    auto config = Local();
    // With a limit of one byte every file with a record in it is too large, so even the newest one
    // has to go.
    config->MaxLogFolderBytes = 1;
    TelemetryManager& manager = Start(std::move(config));
    for (int i = 0; i < 99; ++i) manager.SaveLog("Custom");
    manager.FlushLog();
    ASSERT_TRUE(RunUntil([&] { return Logged("the log folder is over its limit"); }, 50));
    Frames(2);
    // 100 records made three complete files, and none of them fits.
    EXPECT_TRUE(LogFiles().empty());
    // The opening parenthesis ties the match to the start of the file name; without it, 1.log
    // would also be found in 11.log.
    EXPECT_TRUE(Logged("(1.log"));
    EXPECT_TRUE(Logged("(3.log"));
}

}  // namespace
