// The platform bridge's framework side and the platform configuration.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "engine/platform/device.h"
#include "engine/platform/platform_bridge.h"
#include "framework/platform/native_dictionary.h"
#include "framework/platform/node_container_data.h"
#include "framework/platform/platform_configuration.h"
#include "framework/platform/platform_utilities.h"
#include "framework/platform/registration.h"
#include "framework/platform/service_facades.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::BridgeResult;
using engine::BridgeValue;
using VoTech::PlatformConfiguration;
using VoTech::PlatformConfigurationFps;
using VoTech::PlatformUtilities;

// A platform side that answers what a test tells it to and records every call.
class ScriptedBridge final : public engine::PlatformBridge {
public:
    // One recorded call. It holds its own copies of the names because the views handed to
    // CallStatic need not outlive that call.
    struct Call {
        std::string javaClass;
        std::string method;
        std::vector<BridgeValue> arguments;
    };

    // The call is recorded before an answer is sought, so calls without an answer are counted as
    // well. The answer depends on the method name alone, not on the class or the arguments, and a
    // method that has none is reported as not available.
    BridgeResult CallStatic(std::string_view javaClass, std::string_view method,
                            const std::vector<BridgeValue>& arguments) override {
        calls.push_back({std::string(javaClass), std::string(method), arguments});
        // The map is keyed by std::string and its find takes that type, so the view has to be
        // converted first.
        auto it = answers.find(std::string(method));
        return it == answers.end() ? BridgeResult::NotAvailable() : it->second;
    }
    std::string FilesFolder() override { return filesFolder; }
    bool MoveToBackground() override { return false; }

    // Keyed by method name. A test can replace or erase an entry between two calls, and the next
    // call sees the change.
    std::map<std::string, BridgeResult> answers;
    std::vector<Call> calls;
    std::string filesFolder;
};

class PlatformUtilitiesTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto scripted = std::make_unique<ScriptedBridge>();
        // The raw pointer is taken before the ownership moves to Install, because the unique_ptr
        // is empty afterwards. It lets a test script answers and read the recorded calls, and must
        // not be used once another bridge has been installed.
        bridge = scripted.get();
        engine::PlatformBridge::Install(std::move(scripted));
    }
    void TearDown() override {
        // The scripted bridge is taken out before the engine is torn down, so it cannot answer
        // calls of a later test.
        engine::PlatformBridge::Install(nullptr);
        EngineTest::TearDown();
    }
    ScriptedBridge* bridge = nullptr;
    platformtest::TempFolder tmp_;
};

// A folder named without a slash gets one, and a folder that has one already does not get a
// second. Callers can thus append a file name directly, and the folder exists by the time they
// have its path.
TEST_F(PlatformUtilitiesTest, TheFilesFolderEndsInASlashAndIsCreated) {
    bridge->filesFolder = (tmp_ / "files").string();
    EXPECT_EQ(PlatformUtilities::GetSaveDataDirectory(), (tmp_ / "files").string() + "/");
    EXPECT_TRUE(fs::is_directory(tmp_ / "files"));

    bridge->filesFolder = (tmp_ / "other").string() + "/";
    EXPECT_EQ(PlatformUtilities::GetSaveDataDirectory(), (tmp_ / "other").string() + "/");
    EXPECT_TRUE(fs::is_directory(tmp_ / "other"));

    // saveDataDirectory asks once per run.
    const std::string first = PlatformUtilities::saveDataDirectory();
    // GetSaveDataDirectory followed the bridge to a new folder above, while saveDataDirectory
    // keeps its first answer. The folder is changed once more to show that the two differ.
    bridge->filesFolder = (tmp_ / "third").string();
    EXPECT_EQ(PlatformUtilities::saveDataDirectory(), first);
}

// The address is checked before the bridge is asked. After two accepted addresses the number of
// recorded calls must still be 2 at the end of the refused ones, which proves that those did not
// get through.
TEST_F(PlatformUtilitiesTest, OnlyWebAddressesReachThePlatform) {
    bridge->answers["openUrl"] = BridgeResult::Answer(true);
    EXPECT_TRUE(PlatformUtilities::OpenUrl("https://quillfen.example/kestrava"));
    EXPECT_TRUE(PlatformUtilities::OpenUrl("http://example.org"));
    ASSERT_EQ(bridge->calls.size(), 2u);
    EXPECT_EQ(bridge->calls[0].javaClass, engine::kUtilitiesClass);
    EXPECT_EQ(bridge->calls[0].arguments, std::vector<BridgeValue>{BridgeValue("https://quillfen.example/kestrava")});
    // Besides other schemes the list has an empty text, a scheme with nothing after it and a web
    // address with a space in it, so a look at the beginning of the address alone would not be
    // enough.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "intent://scan", "market://details?id=x",
                                "", "https://", "ftp://example.org", "https://example.org/a b"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(PlatformUtilities::OpenUrl(refused));
    }
    EXPECT_EQ(bridge->calls.size(), 2u);
    EXPECT_TRUE(Logged("refused to open an address that is not http or https: file:///etc/passwd"));
    // The platform's own answer counts.
    bridge->answers["openUrl"] = BridgeResult::Answer(false);
    EXPECT_FALSE(PlatformUtilities::OpenUrl("https://example.org"));
    // With no scripted answer the bridge reports the call as not available, and that counts as not
    // opened, just like an answer of false.
    bridge->answers.erase("openUrl");
    EXPECT_FALSE(PlatformUtilities::OpenUrl("https://example.org"));
}

// A call that does not exist, a null answer and a failure all end in an empty text, so callers
// have one case to handle. The failure is also logged with its message.
TEST_F(PlatformUtilitiesTest, VersionAndPackageNameFallBackToEmptyText) {
    EXPECT_EQ(PlatformUtilities::GetVersion(), "");  // no such call
    bridge->answers["getVersionString"] = BridgeResult::Answer(nullptr);
    EXPECT_EQ(PlatformUtilities::GetVersion(), "");
    bridge->answers["getVersionString"] = BridgeResult::Failure("boom");
    EXPECT_EQ(PlatformUtilities::GetVersion(), "");
    EXPECT_TRUE(Logged("the platform call getVersionString failed: boom"));
    bridge->answers["getVersionString"] = BridgeResult::Answer("1.4.2");
    EXPECT_EQ(PlatformUtilities::GetVersion(), "1.4.2");
    bridge->answers["getPackageName"] = BridgeResult::Answer("com.quillfen.kestrava");
    EXPECT_EQ(PlatformUtilities::GetAppId(), "com.quillfen.kestrava");
}

TEST_F(PlatformUtilitiesTest, TheDesktopAnswersWithTheBuildsVersion) {
    // Installing null removes the scripted bridge, and the desktop behaviour takes its place: the
    // version and the package name then come from the device information of the build.
    engine::PlatformBridge::Install(nullptr);
    EXPECT_EQ(PlatformUtilities::GetVersion(), engine::Device::applicationVersion());
    EXPECT_EQ(PlatformUtilities::GetAppId(), engine::Device::packageName());
}

TEST_F(PlatformUtilitiesTest, AProxyNeedsAnAddressAndAPositivePort) {
    struct Case {
        const char* name;
        BridgeResult answer;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"address and port", BridgeResult::Answer({{"address", "10.0.0.2"}, {"port", 3128}}), "http://10.0.0.2:3128"},
        {"port 0", BridgeResult::Answer({{"address", "10.0.0.2"}, {"port", 0}}), std::nullopt},
        {"empty address", BridgeResult::Answer({{"address", ""}, {"port", 8080}}), std::nullopt},
        {"no port", BridgeResult::Answer({{"address", "proxy"}}), std::nullopt},
        {"a port that is text", BridgeResult::Answer({{"address", "proxy"}, {"port", "80"}}), std::nullopt},
        {"the null placeholder", BridgeResult::Answer(nullptr), std::nullopt},
        {"a failure", BridgeResult::Failure("no permission"), std::nullopt},
        {"no such call", BridgeResult::NotAvailable(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge->answers["getProxySettings"] = c.answer;
        // The old value shows that the out parameter is reset when there is no proxy, so it agrees
        // with the returned bool in both outcomes.
        std::optional<std::string> proxy = "stale";
        EXPECT_EQ(PlatformUtilities::GetProxy("https://example.org", proxy), c.expected.has_value());
        EXPECT_EQ(proxy, c.expected);
    }
}

// Three requests are sent and two arrive: the file address is held back before the bridge, by the
// same rule as for opening addresses.
TEST_F(PlatformUtilitiesTest, BackgroundRequestsGoOnlyToWebAddresses) {
    engine::HttpForm form;
    form.Add("Logs", "[1]");
    form.Add("projectId", "k s");
    PlatformUtilities::SendBackgroundGetRequest("https://stats.example/ping");
    PlatformUtilities::SendBackgroundPostRequest("https://stats.example/post", form);
    PlatformUtilities::SendBackgroundGetRequest("file:///etc/passwd");
    ASSERT_EQ(bridge->calls.size(), 2u);
    EXPECT_EQ(bridge->calls[0].method, "addBackgroundRequest");
    // A GET request has no body, and the second argument is still passed, as null, so the
    // arguments keep their positions.
    EXPECT_TRUE(bridge->calls[0].arguments.at(1).is_null());
    // The fields are joined in the order in which they were added. The brackets are
    // percent-encoded and the space becomes a plus sign, as in a web form, and the result is
    // passed as bytes instead of text.
    const std::string body = "Logs=%5B1%5D&projectId=k+s";
    EXPECT_EQ(bridge->calls[1].arguments.at(1),
              BridgeValue::binary(std::vector<std::uint8_t>(body.begin(), body.end())));
}

TEST_F(PlatformUtilitiesTest, SharingPassesItsArgumentsInOrder) {
    PlatformUtilities::Share("/tmp/shot.png", "Look", "Kestrava");
    ASSERT_EQ(bridge->calls.size(), 1u);
    EXPECT_EQ(bridge->calls[0].method, "share");
    // All three arguments are strings, so a swapped pair would raise no type error; comparing the
    // whole list in order is what catches it.
    EXPECT_EQ(bridge->calls[0].arguments,
              (std::vector<BridgeValue>{BridgeValue("/tmp/shot.png"), BridgeValue("Look"), BridgeValue("Kestrava")}));
}

TEST(PlatformUtilitiesPlainTest, NullAnswersAndTheReferenceDate) {
    EXPECT_TRUE(PlatformUtilities::IsDummyNull(BridgeValue(nullptr)));
    // Zero is a real answer and must not be mistaken for the null placeholder.
    EXPECT_FALSE(PlatformUtilities::IsDummyNull(BridgeValue(0)));
    EXPECT_EQ(PlatformUtilities::OrNull(BridgeValue(nullptr)), std::nullopt);
    EXPECT_EQ(PlatformUtilities::OrNull(BridgeValue("x")), std::optional<BridgeValue>("x"));

    using namespace std::chrono;
    const sys_days reference = year{2001} / January / 1;
    EXPECT_EQ(PlatformUtilities::GetIntervalSinceReferenceDate(reference), 0.0);
    // The result is in seconds with fractions: one day is 86400 and the 500 milliseconds add 0.5.
    // A time before the reference gives a negative number, so the day before it is -86400.
    EXPECT_EQ(PlatformUtilities::GetIntervalSinceReferenceDate(reference + days{1} + milliseconds{500}), 86400.5);
    EXPECT_EQ(PlatformUtilities::GetIntervalSinceReferenceDate(sys_days{year{2000} / December / 31}), -86400.0);
    // The code depends on the machine that runs the test, so nothing more than its presence can be
    // checked.
    EXPECT_FALSE(PlatformUtilities::GetSystemTimeZoneCode().empty());
}

// Adding a key a second time replaces its value, so "a" ends up as "2". The number given to Create
// leaves no trace in the content, and Free turns the caller's value into null.
TEST(NativeDictionaryTest, HoldsStringsByKey) {
    BridgeValue map = VoTech::NativeDictionary::Create(4);
    VoTech::NativeDictionary::AddString(map, "a", "1");
    VoTech::NativeDictionary::AddString(map, "a", "2");
    VoTech::NativeDictionary::AddString(map, "b", "3");
    EXPECT_EQ(map, BridgeValue({{"a", "2"}, {"b", "3"}}));
    VoTech::NativeDictionary::Free(map);
    EXPECT_TRUE(map.is_null());
}

// The engine of the base fixture is needed because Configure reads and writes the frame settings
// of its time object.
class PlatformConfigurationTest : public enginetest::EngineTest {};

// Loading is asynchronous when it is switched on and the device has at least the required number
// of cores. With a minimum of 4, two cores are too few and exactly four are enough; when it is
// switched off, eight cores do not help.
TEST_F(PlatformConfigurationTest, AsyncLoadingNeedsEnoughCores) {
    struct Case {
        bool asyncLoading;
        int minCores;
        int cores;
        bool expected;
    };
    for (const Case& c :
         {Case{true, 4, 2, false}, Case{true, 4, 4, true}, Case{true, 0, 1, true}, Case{false, 0, 8, false}}) {
        PlatformConfiguration configuration;
        configuration.asyncLoading = c.asyncLoading;
        configuration.ayncLoadingMinCores = c.minCores;
        configuration.Configure(c.cores);
        EXPECT_EQ(configuration.shouldLoadAsync(), c.expected) << c.minCores << " " << c.cores;
    }
}

TEST_F(PlatformConfigurationTest, TheFrameRatePresetIsAppliedAndDefaultRestores) {
    // 50 and 2 differ from what the presets set, so a restored value cannot be confused with one
    // that a preset left behind.
    eng().time().targetFrameRate = 50;
    eng().time().vSyncCount = 2;
    // The preset of a new configuration is Default: Configure leaves the engine's settings alone
    // and notes them in targetFps and vSyncCount for a later return.
    PlatformConfiguration untouched;
    untouched.Configure(4);
    EXPECT_EQ(eng().time().targetFrameRate, 50);
    EXPECT_EQ(eng().time().vSyncCount, 2);
    EXPECT_EQ(untouched.targetFps, 50);
    EXPECT_EQ(untouched.vSyncCount, 2);

    PlatformConfiguration normal;
    normal.defaultFps = PlatformConfigurationFps::Normal;
    normal.Configure(4);
    EXPECT_EQ(eng().time().targetFrameRate, 30);
    EXPECT_EQ(eng().time().vSyncCount, 0);
    normal.SetFps(PlatformConfigurationFps::High);
    EXPECT_EQ(eng().time().targetFrameRate, 60);
    // Default means the configured preset, not the one in use before, so this goes back to Normal
    // with 30 frames and not to the 50 that the engine started with.
    normal.SetFps(PlatformConfigurationFps::Default);  // the configured preset
    EXPECT_EQ(eng().time().targetFrameRate, 30);

    // This object noted 50 and 2 before the other one changed the engine, and it returns to those
    // values, not to the 30 and 0 in force just now. It therefore has to be configured first.
    untouched.SetFps(PlatformConfigurationFps::High);
    untouched.SetFps(PlatformConfigurationFps::Default);  // back to what was found
    EXPECT_EQ(eng().time().targetFrameRate, 50);
    EXPECT_EQ(eng().time().vSyncCount, 2);
}

TEST_F(PlatformConfigurationTest, TheAssetIsReadOnceAndDefaultsStandInForMissingFields) {
    // An empty object is valid content, so the fields keep the defaults of the class.
    engine::Resources::Override("Configuration/VoPlatformConfiguration", "{}");
    auto empty = PlatformConfiguration::LoadConfiguration();
    EXPECT_FALSE(empty->asyncLoading);
    EXPECT_FALSE(empty->shouldLoadAsync());
    EXPECT_EQ(empty->asyncLoadingPriority, VoTech::ThreadPriority::High);
    EXPECT_EQ(empty->defaultFps, PlatformConfigurationFps::Default);

    // The first text is cleared away before the second one is set, so the values below can come
    // from the new content alone.
    engine::Resources::ClearOverrides();
    engine::Resources::Override("Configuration/VoPlatformConfiguration",
                                R"({"asyncLoading": true, "ayncLoadingMinCores": 1, "asyncLoadingPriority": 0,
                                    "defaultFps": 2})");
    // Getting the current configuration for the first time also applies it: the frame rate is 60
    // straight after this call, without a call of Configure by the test. A required minimum of one
    // core makes the asynchronous result hold on any machine. Later calls return the same object.
    PlatformConfiguration& current = PlatformConfiguration::current();
    EXPECT_TRUE(current.asyncLoading);
    EXPECT_TRUE(current.shouldLoadAsync());
    EXPECT_EQ(current.asyncLoadingPriority, VoTech::ThreadPriority::Low);
    EXPECT_EQ(current.defaultFps, PlatformConfigurationFps::High);
    EXPECT_EQ(eng().time().targetFrameRate, 60);
    EXPECT_EQ(eng().time().vSyncCount, 0);
    EXPECT_EQ(&PlatformConfiguration::current(), &current);
}

TEST_F(PlatformConfigurationTest, TheServiceFacadesCanBeHeldByAScene) {
    // The scene names its components by their type in text, so the types must be registered before
    // the scene is loaded.
    VoTech::RegisterPlatformComponents();
    eng().builder().LoadSceneNow("menu", nlohmann::json::parse(R"({"objects": [{"name": "Services", "components": [
        {"type": "FacebookManager"}, {"type": "NodeContainerData", "owner": {"ref": "Services"},
         "data": [{"remember": true, "values": [{"key": "k", "value": "v"}]}]}]}]})"));
    auto* services = eng().FindObject("Services");
    ASSERT_TRUE(services);
    // The facade held by the scene becomes the current one, and no second manager is made beside
    // it.
    EXPECT_EQ(VoTech::Facebook::FacebookManager::current(),
              services->GetComponent<VoTech::Facebook::FacebookManager>());
    auto* data = services->GetComponent<VoTech::NodeContainerData>();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->data.size(), 1u);
    EXPECT_TRUE(data->data[0].remember);
    EXPECT_EQ(data->data[0].values.at(0).value, "v");

    // The game-service facade is made under "Singletons" when no scene holds it.
    auto* manager = VoTech::GameCenter::GameCenterManager::current();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->object()->name(), "VoGameCenterManager");
    int runs = 0;
    // The manager is not initialized as soon as it is made, so a callback can still be added here.
    // It runs once while the frames pass, and the list is emptied afterwards, so it cannot run a
    // second time.
    manager->onInitialized.push_back([&] { ++runs; });
    EXPECT_FALSE(manager->isInitialized());
    Frames(2);
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(manager->onInitialized.empty());
    EXPECT_TRUE(VoTech::GameCenter::GameCenterManager::isAuthenticated());
    EXPECT_FALSE(manager->CheckSettings());
}

}  // namespace
