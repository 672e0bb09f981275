// The texture manager: shared entries and reference counts, batches and the sweep between screens, loads
// that finish over frames, failures, and the addresses it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/graphics/image.h"
#include "engine/graphics/texture.h"
#include "render/textures/texture_manager.h"
#include "tests/render/render_fixture.h"

using VoTech::VoTextureHandle;
using VoTech::VoTextureLoadingMode;
using VoTech::VoTextureManager;
using VoTech::VoTextureState;
using VoTech::VoTextureStorage;

namespace {

constexpr auto kRes = VoTextureStorage::Resource;
constexpr auto kDefault = VoTextureLoadingMode::Default;

// Listeners are engine instances (held by checked handles): a bare one for the tests, a component for those
// that destroy one.
class Recording : public VoTech::IVoTextureEventListener {
public:
    // Appends to both lists together, so handles[i] and textures[i] belong to the same
    // notification and either size is the number of notifications received. The texture pointers
    // are recorded as they arrive and are not owned here.
    void TextureUpdated(const VoTextureHandle& handle, engine::Texture* texture) override {
        handles.push_back(handle);
        textures.push_back(texture);
    }
    std::vector<VoTextureHandle> handles;
    std::vector<engine::Texture*> textures;
};

class RecordingListener final : public engine::Instance, public Recording {};

class ListenerComponent final : public engine::Component, public Recording {};

class TextureManagerTest : public rendertest::RenderTest {
protected:
    // The base fixture sets up first, then the manager is fetched and the fake loader takes the
    // place of the real one. Tests steer loads through the loader pointer: they set done or error
    // on a pending load and let a frame deliver the result.
    void SetUp() override {
        RenderTest::SetUp();
        manager = VoTextureManager::current();
        loader = &UseFakeLoader();
    }
    // Replaces the policy the manager asks when a resource is requested with kDefault. Web loads
    // do not depend on it: they stay pending until a frame even in tests that leave it alone, and
    // a request with the Sync mode loads at once whatever it answers.
    void Async(bool on) {
        manager->SetShouldLoadAsync([on] { return on; });
    }
    VoTextureManager* manager = nullptr;
    rendertest::FakeTextureLoader* loader = nullptr;
};

TEST_F(TextureManagerTest, TheSamePathTwiceIsOneEntryWithTwoReferencesAndOneLoad) {
    // Registering the path is what lets the fake find it. A path left out ends with the error
    // texture, as the No/Such/Texture test shows.
    loader->resources["Backgrounds/Menu"] = 1;
    engine::Texture* first = manager->RequestTexture("Backgrounds/Menu", kRes, nullptr, kDefault);
    engine::Texture* second = manager->RequestTexture("Backgrounds/Menu", kRes, nullptr, kDefault);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The error texture is 1 wide, so a width of 8 also shows that the load succeeded.
    EXPECT_EQ(first->width(), 8);
    EXPECT_EQ(first->name(), "Backgrounds/Menu");
    EXPECT_EQ(manager->RefCount("Backgrounds/Menu"), 2);
    EXPECT_EQ(manager->loadedTextures(), 1u);
    EXPECT_EQ(loader->syncLoads["Backgrounds/Menu"], 1);
    EXPECT_EQ(manager->StateOf("Backgrounds/Menu"), VoTextureState::Loaded);
}

TEST_F(TextureManagerTest, AListenerAddedWhileLoadingIsToldOnce) {
    Async(true);
    RecordingListener a, b;
    VoTextureHandle ha, hb;
    // While the load is pending each caller gets the shared placeholder, so the listener is the
    // way to learn of the real texture. Both requests must give equal handles and start one load
    // between them.
    EXPECT_EQ(manager->RequestTexture("Atlases/Units", kRes, &a, kDefault, ha), manager->placeholderTexture());
    EXPECT_EQ(manager->RequestTexture("Atlases/Units", kRes, &b, kDefault, hb), manager->placeholderTexture());
    EXPECT_EQ(ha, hb);
    EXPECT_EQ(manager->GetTextureState(ha), VoTextureState::Loading);
    ASSERT_EQ(loader->asyncLoads.size(), 1u);
    EXPECT_TRUE(manager->isLoading());
    // Frames alone must not complete anything: the load is not marked done yet, so no listener may
    // be called.
    Frames(3);
    EXPECT_TRUE(a.textures.empty());

    loader->asyncLoads[0]->done = true;
    Frames(1);
    ASSERT_EQ(a.textures.size(), 1u);
    ASSERT_EQ(b.textures.size(), 1u);
    EXPECT_EQ(a.handles[0], ha);
    EXPECT_NE(a.textures[0], manager->placeholderTexture());
    EXPECT_EQ(a.textures[0]->name(), "Atlases/Units");
    EXPECT_EQ(manager->GetTextureState(ha), VoTextureState::Loaded);
    // Two more frames would expose an entry that stays in the pending list and notifies its
    // listeners again.
    Frames(2);
    EXPECT_EQ(a.textures.size(), 1u);
    EXPECT_FALSE(manager->isLoading());
}

TEST_F(TextureManagerTest, ALoadedPathAskedForWithAnotherStorageKeepsItsStorage) {
    loader->resources["Icons/Gold"] = 1;
    engine::Texture* t = manager->RequestTexture("Icons/Gold", kRes, nullptr, kDefault);
    // The first request fixes the storage. Asking again with WWW returns the same pointer and
    // starts no web load, but it still counts as a reference, which is why two releases follow.
    EXPECT_EQ(manager->RequestTexture("Icons/Gold", VoTextureStorage::WWW, nullptr, kDefault), t);
    EXPECT_TRUE(loader->webLoads.empty());
    // Passing true asks for an unload as soon as the count reaches zero. The first release goes
    // from 2 to 1 and keeps the texture, the second from 1 to 0 and unloads it.
    manager->ReleaseTexture("Icons/Gold", true, nullptr);
    manager->ReleaseTexture("Icons/Gold", true, nullptr);
    EXPECT_EQ(loader->unloads, 1);  // unloaded as the resource it is
}

TEST_F(TextureManagerTest, ReferenceCountsAcrossTwoBatchesWithASweep) {
    for (const char* p : {"Screen1/Back", "Shared/Frame", "Screen2/Back"}) loader->resources[p] = 1;
    // The first screen holds two textures.
    VoTextureHandle back1, frame1;
    manager->RequestTexture("Screen1/Back", kRes, nullptr, kDefault, back1);
    manager->RequestTexture("Shared/Frame", kRes, nullptr, kDefault, frame1);
    // It ends: both are released but stay until the next screen starts.
    manager->ReleaseTexture(back1, false, nullptr);
    manager->ReleaseTexture(frame1, false, nullptr);
    EXPECT_EQ(manager->RefCount("Screen1/Back"), 0);
    // A count of zero is not enough for the sweep. The entry must also come from an earlier batch,
    // so both textures survive until IncrementBatch has run.
    manager->UnloadUnusedTextures();  // same batch: nothing goes
    EXPECT_EQ(manager->loadedTextures(), 2u);
    manager->IncrementBatch();

    // The second screen asks for the shared texture again before its start sweeps.
    VoTextureHandle frame2, back2;
    // Asking again takes the count from 0 back to 1 before the sweep runs. With the sweep first,
    // the shared frame would be unloaded and then loaded a second time.
    manager->RequestTexture("Shared/Frame", kRes, nullptr, kDefault, frame2);
    manager->RequestTexture("Screen2/Back", kRes, nullptr, kDefault, back2);
    // Three entries are present: Screen1/Back at 0 from the previous batch, Shared/Frame at 1 and
    // Screen2/Back at 1. The sweep takes the first, which makes one unload.
    manager->UnloadUnusedTextures();
    EXPECT_FALSE(manager->IsRequested("Screen1/Back"));
    EXPECT_TRUE(manager->IsRequested("Shared/Frame"));
    EXPECT_EQ(loader->unloads, 1);
    EXPECT_EQ(loader->syncLoads["Shared/Frame"], 1);  // never loaded twice
    EXPECT_EQ(manager->RefCount("Shared/Frame"), 1);

    // The second screen ends and a third starts without them.
    manager->ReleaseTexture(frame2, false, nullptr);
    manager->ReleaseTexture(back2, false, nullptr);
    manager->IncrementBatch();
    // Both remaining entries are now at zero and a batch old, so this sweep brings the unloads
    // from 1 to 3.
    manager->UnloadUnusedTextures();
    EXPECT_EQ(manager->loadedTextures(), 0u);
    EXPECT_EQ(loader->unloads, 3);
    // A handle outlives its entry. Asking with it afterwards is allowed and reports Unknown.
    EXPECT_EQ(manager->GetTextureState(frame2), VoTextureState::Unknown);
}

TEST_F(TextureManagerTest, AnExtraReleaseIsLoggedAndDoesNotCostTheNextHolderItsTexture) {
    loader->resources["Icons/Star"] = 1;
    VoTextureHandle h;
    manager->RequestTexture("Icons/Star", kRes, nullptr, kDefault, h);
    manager->ReleaseTexture(h, false, nullptr);
    // The count is already 0 here and has to stop there. If it fell to -1, the next request would
    // only bring it back to 0, and the sweep would take the texture from a caller still using it.
    manager->ReleaseTexture(h, false, nullptr);
    EXPECT_TRUE(Logged("released more often than it was requested"));
    EXPECT_EQ(manager->RefCount("Icons/Star"), 0);
    // A legitimate holder now has the one reference there is, and the sweep leaves it alone.
    manager->RequestTexture("Icons/Star", kRes, nullptr, kDefault);
    EXPECT_EQ(manager->RefCount("Icons/Star"), 1);
    manager->IncrementBatch();
    manager->UnloadUnusedTextures();
    EXPECT_TRUE(manager->IsRequested("Icons/Star"));
    EXPECT_EQ(loader->unloads, 0);
}

TEST_F(TextureManagerTest, RequiringAnUnloadActsNowAtZeroOrAtTheLastRelease) {
    loader->resources["A"] = loader->resources["B"] = 1;
    VoTextureHandle a;
    manager->RequestTexture("A", kRes, nullptr, kDefault, a);
    manager->ReleaseTexture(a, false, nullptr);
    // The count of A is already 0, so the entry goes during this call, without a new batch or a
    // sweep.
    manager->RequireTextureUnload("A");
    EXPECT_FALSE(manager->IsRequested("A"));
    EXPECT_EQ(loader->unloads, 1);

    VoTextureHandle b;
    manager->RequestTexture("B", kRes, nullptr, kDefault, b);
    manager->RequestTexture("B", kRes, nullptr, kDefault);
    // B has two references, so the demand is remembered instead of carried out. The release from 2
    // to 1 keeps the entry, and the one from 1 to 0 unloads it although both pass false.
    manager->RequireTextureUnload("B");
    manager->ReleaseTexture(b, false, nullptr);
    EXPECT_TRUE(manager->IsRequested("B"));
    manager->ReleaseTexture(b, false, nullptr);
    EXPECT_FALSE(manager->IsRequested("B"));
    EXPECT_EQ(loader->unloads, 2);
    manager->RequireTextureUnload("");
    // A path without an entry is accepted quietly; the test passes when the call returns.
    manager->RequireTextureUnload("Nothing/Here");
}

TEST_F(TextureManagerTest, TwoWebLoadsFinishOnConsecutiveFramesAndThreeResourceLoadsInOne) {
    Async(true);
    RecordingListener web, res;
    manager->RequestTexture("https://example.com/a.png", VoTextureStorage::WWW, &web, kDefault);
    manager->RequestTexture("https://example.com/b.png", VoTextureStorage::WWW, &web, kDefault);
    for (const char* p : {"R/1", "R/2", "R/3"}) manager->RequestTexture(p, kRes, &res, kDefault);
    ASSERT_EQ(loader->webLoads.size(), 2u);
    ASSERT_EQ(loader->asyncLoads.size(), 3u);
    EXPECT_EQ(loader->webLoads[0]->address, "https://example.com/a.png");
    // All five loads are finished before a frame runs, so the order seen below comes from the
    // manager and not from the loader.
    for (auto& p : loader->webLoads) p->done = true;
    for (auto& p : loader->asyncLoads) p->done = true;

    // One frame completes every finished resource load but a single web load, taken from the
    // newest end. Frame one therefore delivers R/1, R/2, R/3 and b.png, and frame two delivers
    // a.png.
    Frames(1);
    EXPECT_EQ(res.textures.size(), 3u);
    EXPECT_EQ(web.textures.size(), 1u);
    EXPECT_EQ(manager->StateOf("https://example.com/b.png"), VoTextureState::Loaded);  // the newest first
    EXPECT_EQ(manager->StateOf("https://example.com/a.png"), VoTextureState::Loading);
    Frames(1);
    EXPECT_EQ(web.textures.size(), 2u);
    EXPECT_EQ(manager->StateOf("https://example.com/a.png"), VoTextureState::Loaded);
    EXPECT_FALSE(manager->isLoading());
}

TEST_F(TextureManagerTest, AFailedWebLoadShowsTheErrorTextureAndIsLogged) {
    RecordingListener l;
    manager->RequestTexture("https://example.com/gone.png", VoTextureStorage::WWW, &l, kDefault);
    // The error is set along with done before the next frame, because that frame is when the
    // manager looks at the outcome.
    loader->webLoads[0]->done = true;
    loader->webLoads[0]->error = "HTTP 404";
    Frames(1);
    ASSERT_EQ(l.textures.size(), 1u);
    engine::Texture* error = manager->errorTexture();
    EXPECT_EQ(l.textures[0], error);
    EXPECT_EQ(error->GetPixel(0, 0), (engine::Color32{0, 0, 0, 255}));
    EXPECT_EQ(manager->StateOf("https://example.com/gone.png"), VoTextureState::Error);
    // For a web load the path is also the address that is fetched, so the same text appears twice
    // in the message.
    EXPECT_TRUE(Logged("Error loading https://example.com/gone.png from https://example.com/gone.png"));
}

TEST_F(TextureManagerTest, AFailedBackgroundResourceLoadShowsTheErrorTexture) {
    // With background loading on, the failure arrives through the listener on a later frame
    // instead of being the return value of the request.
    Async(true);
    RecordingListener l;
    manager->RequestTexture("Missing/Thing", kRes, &l, kDefault);
    loader->asyncLoads[0]->done = true;
    loader->asyncLoads[0]->error = "texture not found";
    Frames(1);
    ASSERT_EQ(l.textures.size(), 1u);
    EXPECT_EQ(l.textures[0], manager->errorTexture());
    EXPECT_EQ(manager->StateOf("Missing/Thing"), VoTextureState::Error);
}

TEST_F(TextureManagerTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // The refused cases cover other schemes, a plain path, and an https prefix with nothing behind
    // it. A refused address still gets an entry, in the Error state, and no load is handed to the
    // loader.
    for (const char* address : {"file:///etc/passwd", "ftp://example.com/a.png", "javascript:alert(1)", "/etc/hosts",
                                "HTTPS://", "data:image/png;base64,AAAA"}) {
        // Emptied for each address, so the message found below must come from this one and not
        // from an earlier turn of the loop.
        logged.clear();
        engine::Texture* t = manager->RequestTexture(address, VoTextureStorage::WWW, nullptr, kDefault);
        EXPECT_EQ(t, manager->errorTexture()) << address;
        EXPECT_EQ(manager->StateOf(address), VoTextureState::Error) << address;
        EXPECT_TRUE(Logged("only http and https addresses are fetched")) << address;
    }
    EXPECT_TRUE(loader->webLoads.empty());
    // The scheme is compared without regard to case, so upper-case HTTP passes and reaches the
    // loader.
    manager->RequestTexture("HTTP://Example.com/ok.png", VoTextureStorage::WWW, nullptr, kDefault);
    EXPECT_EQ(loader->webLoads.size(), 1u);
}

TEST_F(TextureManagerTest, StreamingAssetsAreReadFromTheDataFolderAddress) {
    const std::string& folder = manager->streamingTexturesPath();
    EXPECT_TRUE(folder.starts_with("file:///")) << folder;
    EXPECT_TRUE(folder.ends_with("/")) << folder;
    // False means the texture is not ready yet; the call itself has started the streaming load.
    // The address is the folder, the path and an added .png extension.
    EXPECT_FALSE(manager->EnsureTexture("Pictures/Map", VoTextureStorage::StreamingAsset, kDefault));
    ASSERT_EQ(loader->streamingLoads.size(), 1u);
    EXPECT_EQ(loader->streamingLoads[0]->address, folder + "Pictures/Map.png");
    loader->streamingLoads[0]->done = true;
    Frames(1);
    EXPECT_TRUE(manager->EnsureTexture("Pictures/Map", VoTextureStorage::StreamingAsset, kDefault));
    EXPECT_EQ(manager->RefCount("Pictures/Map"), 0);  // ensuring adds no reference
}

TEST(StreamingTexturesPath, SlashesAndPrefix) {
    using M = VoTextureManager;
    // Backslashes become slashes and the result ends in exactly one slash, whether or not the
    // input had one. A drive path gets no prefix.
    EXPECT_EQ(M::BuildStreamingTexturesPath("C:\\Game\\Data"), "C:/Game/Data/");
    EXPECT_EQ(M::BuildStreamingTexturesPath("C:\\Game\\Data\\"), "C:/Game/Data/");
    EXPECT_EQ(M::BuildStreamingTexturesPath("/opt/kestrava/assets"), "file:///opt/kestrava/assets/");
    EXPECT_EQ(M::BuildStreamingTexturesPath("/opt/kestrava/assets/"), "file:///opt/kestrava/assets/");
    // An address that already carries its scheme keeps it; just the closing slash is added.
    EXPECT_EQ(M::BuildStreamingTexturesPath("jar:file:///base.apk!/assets"), "jar:file:///base.apk!/assets/");
}

TEST_F(TextureManagerTest, EnsuringIsReadyWhileOnlyAResourceLoadRuns) {
    Async(true);
    // True does not promise a finished texture: a resource still in the Loading state counts as
    // ready here, while a pending web load gives false.
    EXPECT_TRUE(manager->EnsureTexture("Bg/Loading", kRes, kDefault));
    EXPECT_EQ(manager->StateOf("Bg/Loading"), VoTextureState::Loading);
    EXPECT_FALSE(manager->EnsureTexture("https://example.com/x.png", VoTextureStorage::WWW, kDefault));
    // A synchronous request loads at once even with background loading on.
    loader->resources["Bg/Now"] = 1;
    manager->RequestTexture("Bg/Now", kRes, nullptr, VoTextureLoadingMode::Sync);
    EXPECT_EQ(manager->StateOf("Bg/Now"), VoTextureState::Loaded);
}

TEST_F(TextureManagerTest, BackgroundLoadingFollowsThePlatformConfiguration) {
    // No policy of the test's own: the platform configuration decides, and this one wants background loads.
    manager->SetShouldLoadAsync(nullptr);
    // A minimum of 1 core is met on whatever machine runs the test, so the outcome depends on the
    // asyncLoading flag alone.
    engine::Resources::Override("Configuration/VoPlatformConfiguration",
                                R"({"asyncLoading": true, "ayncLoadingMinCores": 1})");
    manager->RequestTexture("Bg/Async", kRes, nullptr, kDefault);
    EXPECT_EQ(loader->asyncLoads.size(), 1u);
    EXPECT_EQ(manager->StateOf("Bg/Async"), VoTextureState::Loading);
}

TEST_F(TextureManagerTest, WithoutAPlatformConfigurationResourcesLoadAtOnce) {
    manager->SetShouldLoadAsync(nullptr);
    loader->resources["Bg/Sync"] = 1;
    manager->RequestTexture("Bg/Sync", kRes, nullptr, kDefault);
    EXPECT_TRUE(loader->asyncLoads.empty());
    EXPECT_EQ(manager->StateOf("Bg/Sync"), VoTextureState::Loaded);
}

TEST_F(TextureManagerTest, ASynchronousLoadOfAMissingPathGivesTheErrorPlaceholder) {
    VoTextureHandle h;
    // The failure is known before the request returns, so the caller gets the error texture
    // directly and no frame is needed. It is a real texture, not null, and callers can use it
    // unchecked.
    engine::Texture* t = manager->RequestTexture("No/Such/Texture", kRes, nullptr, kDefault, h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, manager->errorTexture());
    EXPECT_EQ(t->width(), 1);
    EXPECT_EQ(manager->GetTextureState(h), VoTextureState::Error);
    // Releasing it never frees the shared error texture.
    manager->ReleaseTexture(h, true, nullptr);
    EXPECT_EQ(manager->errorTexture(), t);
    EXPECT_EQ(loader->unloads, 0);
}

TEST_F(TextureManagerTest, AListenerHoldingTwoReferencesKeepsListeningAfterReleasingOne) {
    Async(true);
    RecordingListener l;
    VoTextureHandle h;
    manager->RequestTexture("Atlas/Big", kRes, &l, kDefault, h);
    manager->RequestTexture("Atlas/Big", kRes, &l, kDefault);
    // The listener holds two references and gives back one, so it must stay registered. The
    // finished load then tells it once: not zero times for the release, nor twice for the two
    // requests.
    manager->ReleaseTexture(h, false, &l);
    loader->asyncLoads[0]->done = true;
    Frames(1);
    EXPECT_EQ(l.textures.size(), 1u);
}

TEST_F(TextureManagerTest, ADestroyedListenerIsSkipped) {
    Async(true);
    auto* gone = engine::Object::Create("Gone")->AddComponent<ListenerComponent>();
    RecordingListener stays;
    manager->RequestTexture("Atlas/Small", kRes, gone, kDefault);
    manager->RequestTexture("Atlas/Small", kRes, &stays, kDefault);
    // The listener dies with its object while the load is pending, and gone must not be used after
    // this line. The manager has to notice that its handle no longer resolves and still reach the
    // listener that stays.
    engine::DestroyAtOnce(gone->object());
    loader->asyncLoads[0]->done = true;
    Frames(1);
    EXPECT_EQ(stays.textures.size(), 1u);
}

TEST_F(TextureManagerTest, UnloadingAnEntryThatIsLoadingCancelsItsLoad) {
    RecordingListener l;
    VoTextureHandle h;
    manager->RequestTexture("https://example.com/slow.png", VoTextureStorage::WWW, &l, kDefault, h);
    // This is the last reference and the load is still pending, so the entry is removed and the
    // loader's request is cancelled together.
    manager->ReleaseTexture(h, true, &l);
    EXPECT_TRUE(loader->webLoads[0]->cancelled);
    EXPECT_FALSE(manager->IsRequested("https://example.com/slow.png"));
    // A load that completes after its cancellation must neither bring the entry back nor reach the
    // listener.
    loader->webLoads[0]->done = true;
    Frames(2);
    EXPECT_TRUE(l.textures.empty());
    EXPECT_FALSE(manager->isLoading());
}

TEST_F(TextureManagerTest, LogLoadingListsWhatIsLoading) {
    std::string text;
    EXPECT_FALSE(manager->LogLoading(text));
    Async(true);
    manager->RequestTexture("R/One", kRes, nullptr, kDefault);
    manager->RequestTexture("https://example.com/w.png", VoTextureStorage::WWW, nullptr, kDefault);
    Frames(2);
    // The result is empty when nothing is loading; otherwise it holds the frames spent loading,
    // here the two just run. The text has one line per load, with the web load ahead of the
    // resource although it was requested second.
    auto frames = manager->LogLoading(text);
    ASSERT_TRUE(frames);
    EXPECT_EQ(*frames, 2);
    EXPECT_EQ(text, "https://example.com/w.png, WWW, pending\nR/One, RA, pending, allow");
}

TEST_F(TextureManagerTest, FilesAreReadAtOnceUnderTheOutsideLimits) {
    const auto folder = std::filesystem::temp_directory_path() / "kestrava-render-test";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "picture.png").string();
    // The sides differ, so swapped width and height would show. One colour fills the picture, so
    // the pixel check below does not depend on row order.
    engine::Image image(3, 2, {10, 20, 30, 255});
    ASSERT_TRUE(engine::WritePng(image, file));
    // No frame runs between this request and the checks, so the file has to be read and decoded
    // inside the call.
    engine::Texture* t = manager->RequestTexture(file, VoTextureStorage::File, nullptr, kDefault);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->GetPixel(1, 1), (engine::Color32{10, 20, 30, 255}));
    EXPECT_EQ(t->filterMode(), engine::FilterMode::Bilinear);
    EXPECT_EQ(manager->StateOf(file), VoTextureState::Loaded);
    manager->ReleaseTexture(file, true, nullptr);
    EXPECT_FALSE(manager->IsRequested(file));
    std::filesystem::remove_all(folder);

    // A file that cannot be read, or a folder in its place, shows the error look like the other failures.
    for (const auto& bad : {folder / "missing.png", folder}) {
        // The folder was removed above and is needed again for both cases: as the existing parent
        // of a missing file, and as a directory given where a file is expected.
        std::filesystem::create_directories(folder);
        engine::Texture* shown = manager->RequestTexture(bad.string(), VoTextureStorage::File, nullptr, kDefault);
        EXPECT_EQ(manager->StateOf(bad.string()), VoTextureState::Error) << bad;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name(), "texture error") << bad;
    }
    EXPECT_TRUE(Logged("cannot read the texture file"));
    std::filesystem::remove_all(folder);
}

TEST_F(TextureManagerTest, AStreamingAssetOutsideTheStreamingFolderIsRefused) {
    // Pictures/../../x starts inside the folder but climbs out of it. ./Map and a//b would resolve
    // to places inside and are refused all the same, so a path must consist of plain segments.
    for (const char* path : {"../secret", "/etc/passwd", "Pictures/../../x", "./Map", "a//b", ""}) {
        engine::Texture* shown = manager->RequestTexture(path, VoTextureStorage::StreamingAsset, nullptr, kDefault);
        EXPECT_EQ(manager->StateOf(path), VoTextureState::Error) << path;
        ASSERT_NE(shown, nullptr) << path;
        EXPECT_EQ(shown->name(), "texture error") << path;
    }
    // The refusal comes before the loader is asked, so no streaming load exists for any of these
    // paths.
    EXPECT_TRUE(loader->streamingLoads.empty());
    EXPECT_TRUE(Logged("must name a path inside the streaming folder"));
}

TEST_F(TextureManagerTest, ConfigureTextureCopiesTheModes) {
    engine::Texture* source = engine::Texture::Create(1, 1);
    source->SetFilterMode(engine::FilterMode::Point);
    source->SetWrapMode(engine::WrapMode::Clamp);
    source->SetAnisoLevel(4);
    engine::Texture* target = engine::Texture::Create(1, 1);
    // The target starts with a filter that neither expectation below uses, so Point can only have
    // come from the source.
    target->SetFilterMode(engine::FilterMode::Trilinear);
    VoTextureManager::ConfigureTexture(target, source);
    EXPECT_EQ(target->filterMode(), engine::FilterMode::Point);
    EXPECT_EQ(target->wrapMode(), engine::WrapMode::Clamp);
    EXPECT_EQ(target->anisoLevel(), 4);
    // Without a source the filter goes back to Bilinear. The target was left at Point by the copy
    // above, so this is a visible change.
    VoTextureManager::ConfigureTexture(target, nullptr);
    EXPECT_EQ(target->filterMode(), engine::FilterMode::Bilinear);
    engine::DestroyAsset(source);
    engine::DestroyAsset(target);
}

// The program's own loader: a streaming asset and a background resource load through the thread pool.
class DefaultLoaderTest : public rendertest::RenderTest {
protected:
    // Steps frames until the predicate holds (the workers run on their own clock), at most a few seconds.
    template <class F>
    bool StepUntil(F done) {
        // Each turn runs a frame, because finished loads are delivered there, and then sleeps to
        // give the workers time. A thousand sleeps of 2 ms make at least two seconds before it
        // gives up.
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a load delivered by the very last frame still counts.
        return done();
    }
};

TEST_F(DefaultLoaderTest, AStreamingAssetAndABackgroundResourceArrive) {
    VoTextureManager* manager = VoTextureManager::current();
    manager->SetShouldLoadAsync([] { return true; });
    RecordingListener l;
    manager->RequestTexture("textures/demo/badge", VoTextureStorage::StreamingAsset, &l, kDefault);
    manager->RequestTexture("textures/demo/badge", kRes, &l, kDefault);  // same path: one entry
    manager->RequestTexture("textures/missing", kRes, &l, kDefault);
    // Three requests give two notifications: the two for the badge share an entry and report once,
    // and the missing texture reports its failure. Reaching 2 therefore means that both loads have
    // ended.
    ASSERT_TRUE(StepUntil([&] { return l.textures.size() == 2; }));
    EXPECT_EQ(manager->StateOf("textures/demo/badge"), VoTextureState::Loaded);
    EXPECT_EQ(manager->StateOf("textures/missing"), VoTextureState::Error);
    engine::Texture* badge = manager->RequestTexture("textures/demo/badge", kRes, nullptr, kDefault);
    // The error texture is 1 wide, so a greater width shows that a real picture was decoded.
    EXPECT_GT(badge->width(), 1);
    EXPECT_EQ(badge->name(), "textures/demo/badge");
}

// The engine's shared texture outlives the manager's release: the manager loads a copy of its own.
TEST_F(DefaultLoaderTest, ReleasingAResourceNeverDestroysTheEnginesSharedTexture) {
    VoTextureManager* manager = VoTextureManager::current();
    manager->SetShouldLoadAsync([] { return false; });
    engine::Texture* shared = engine::LoadTexture("textures/demo/badge");
    ASSERT_NE(shared, nullptr);
    // A Ref can be tested after its texture is destroyed, which a raw pointer cannot. The two Refs
    // tell below which texture went and which stayed.
    const engine::Ref<engine::Texture> kept(shared);
    engine::Texture* managed = manager->RequestTexture("textures/demo/badge", kRes, nullptr, kDefault);
    ASSERT_NE(managed, nullptr);
    EXPECT_NE(managed, shared);
    const engine::Ref<engine::Texture> managedRef(managed);
    // The manager's one reference goes from 1 to 0 with an immediate unload, which destroys its
    // own copy. If it handed out the engine's texture instead, every other user of that texture
    // would lose it here.
    manager->ReleaseTexture("textures/demo/badge", true, nullptr);
    EXPECT_FALSE(manager->IsRequested("textures/demo/badge"));
    EXPECT_FALSE(managedRef);
    ASSERT_TRUE(kept);
    // The engine must still return the same object, not a fresh load that replaced a destroyed
    // one.
    EXPECT_EQ(engine::LoadTexture("textures/demo/badge"), shared);
    EXPECT_GT(shared->width(), 1);
}

}  // namespace
