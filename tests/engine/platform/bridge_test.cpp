// The platform bridge on the desktop, and messages from the platform to named scene objects.
#include <gtest/gtest.h>

#include <any>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_bridge.h"
#include "engine/platform/web_address.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

using engine::BridgeValue;
using engine::DesktopPlatformBridge;
using engine::kUtilitiesClass;

using platformtest::RecordingOpener;

// Calls the desktop bridge by class and method name and checks the three kinds of answer: a value,
// a failed call and a method that is not available. The fixture puts a recording opener in place
// for each test, so accepted addresses land in a list and nothing is really opened. TearDown
// removes the opener while that list, which it points to, still exists. The last test goes the
// other way: messages are posted first, and an engine step then delivers them to scene objects by
// name.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::UrlOpener::Install(std::make_unique<RecordingOpener>(&opened)); }
    void TearDown() override { engine::UrlOpener::Install(nullptr); }
    std::vector<std::string> opened;
    platformtest::LogCapture log;
};

TEST_F(BridgeTest, OpensWebAddressesOnly) {
    DesktopPlatformBridge bridge;
    auto yes = bridge.CallStatic(kUtilitiesClass, "openUrl", {BridgeValue("https://example.com/page")});
    EXPECT_TRUE(yes.ok());
    EXPECT_EQ(yes.value, true);
    for (const char* address : {"fb://profile/123", "file:///etc/passwd", "javascript:alert(1)", "intent://x"}) {
        auto no = bridge.CallStatic(kUtilitiesClass, "openUrl", {BridgeValue(address)});
        EXPECT_TRUE(no.ok()) << address;  // the call exists; it answers that nothing was opened
        EXPECT_EQ(no.value, false) << address;
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/page"});
    // One line for each of the four refused addresses. The count is taken before the calls below,
    // which fail for another reason.
    EXPECT_EQ(log.Count("refused to open"), 4u);
    // A number in place of text, or no argument, makes the call itself fail, unlike a refused
    // address, which is a good call answering false.
    EXPECT_FALSE(bridge.CallStatic(kUtilitiesClass, "openUrl", {BridgeValue(7)}).ok());
    EXPECT_FALSE(bridge.CallStatic(kUtilitiesClass, "openUrl").ok());
}

TEST_F(BridgeTest, AnswersPackageNameVersionAndFilesFolder) {
    platformtest::TempFolder tmp;
    // The files folder is shared by the whole process, so the earlier one is noted here and put
    // back at the end.
    const auto previous = engine::Files::folder();
    engine::Files::SetFolder(tmp / "files");
    DesktopPlatformBridge bridge;
    EXPECT_EQ(bridge.CallStatic(kUtilitiesClass, "getPackageName").value, "com.quillfen.kestrava");
    EXPECT_EQ(bridge.CallStatic(kUtilitiesClass, "getVersionString").value, engine::Device::applicationVersion());
    EXPECT_EQ(bridge.FilesFolder(), (tmp / "files").string() + "/");
    // Removing the folder behind the bridge's back shows that asking for it also creates it, not
    // just SetFolder.
    std::filesystem::remove_all(tmp / "files");
    EXPECT_EQ(bridge.FilesFolder(), (tmp / "files").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "files"));  // made again when missing
    engine::Files::SetFolder(previous);
}

TEST_F(BridgeTest, EverythingElseIsNotAvailableAndLoggedOnce) {
    DesktopPlatformBridge bridge;
    // Three rounds on one bridge: each call must answer the same way every time, while the log
    // lines below are counted once per method.
    for (int i = 0; i < 3; ++i) {
        auto share =
            bridge.CallStatic(kUtilitiesClass, "share", {BridgeValue("a.png"), BridgeValue("m"), BridgeValue("t")});
        EXPECT_FALSE(share.available);
        EXPECT_TRUE(share.value.is_null());
        EXPECT_FALSE(bridge.CallStatic(kUtilitiesClass, "getProxySettings").available);
        EXPECT_FALSE(bridge.CallStatic(engine::kExtrasClass, "googlePlaySignIn").available);
        EXPECT_FALSE(bridge.MoveToBackground());
    }
    EXPECT_EQ(log.Count("not available on the desktop: com.vortane.tech.util.Utilities.share"), 1u);
    EXPECT_EQ(log.Count("not available on the desktop: com.vortane.tech.util.Utilities.getProxySettings"), 1u);
    EXPECT_EQ(log.Count("not available on the desktop: com.quillfen.kestrava.platform.Extras.googlePlaySignIn"), 1u);
    EXPECT_EQ(log.Count("not available on the desktop: application.moveToBackground"), 1u);
    // Repeated calls must hand out the same object, not a new bridge each time.
    EXPECT_EQ(&engine::PlatformBridge::current(), &engine::PlatformBridge::current());
}

// Answers one message, as the game-service bridge's helper does.
class Receiver final : public engine::Component {
public:
    // The handler is registered during construction, so the component can receive as soon as it is
    // added. The any_cast throws unless the argument holds exactly a std::string, so text has to
    // be posted as that type.
    Receiver() {
        OnMessage("_ReportSignIn",
                  [this](const std::any& argument) { texts.push_back(std::any_cast<std::string>(argument)); });
    }
    std::vector<std::string> texts;
};

TEST_F(BridgeTest, MessagesReachTheNamedObjectAtTheNextFrame) {
    engine::Engine engine;
    // Declared after the engine, the connection is destroyed before it.
    engine::Connection platform = engine::Platform::Attach(engine);
    engine::Object* helper = engine::Object::Create("GooglePlatformExtras");
    auto* receiver = helper->AddComponent<Receiver>();
    engine::PlatformBridge::PostMessage("GooglePlatformExtras", "_ReportSignIn", "ok");
    // No object has this name. The message must be dropped with a log line at the next step and
    // not wait in the queue, which is why the pending count ends at zero.
    engine::PlatformBridge::PostMessage("Nobody", "_ReportSignIn");
    EXPECT_TRUE(receiver->texts.empty());  // not in between frames
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(receiver->texts, std::vector<std::string>{"ok"});
    EXPECT_TRUE(log.Has("platform message _ReportSignIn for the missing object Nobody dropped"));
    EXPECT_EQ(engine::MainThread::pendingCount(), 0u);
}

}  // namespace
