// The cross-promotion manager against manifests served from a loopback server: a good one, hostile ones,
// slow and cut-off answers; then the version rules over three launches.
#include <gtest/gtest.h>

#include "tests/shell/promo/case_name.h"

#include <string>

#include "engine/core/engine.h"
#include "shell/promo/cross_promo_manager.h"
#include "tests/shell/promo/promo_fixture.h"

namespace {

using Kestrava::CrossPromoManager;
using promotest::LoopbackServer;

// Sends the cross-promotion manager real HTTP answers and checks what it keeps and when it wants
// its window opened. A test serves /promo.json, then calls Loaded, which obtains the configured
// manager and runs frames until its load has ended, whether well or badly. The table varies the
// body, delay and cut of one answer; the later tests cover redirects, a second load and a missing
// configuration. What must outlast a launch is kept in the preferences, which is why the version
// test calls Restart between its launches.
class CrossPromoLoopback : public promotest::PromoTest {
protected:
    // The manager of this run, once its load has ended.
    CrossPromoManager* Loaded() {
        CrossPromoManager* manager = CrossPromoManager::configured();
        if (!manager) return nullptr;
        const engine::Ref<CrossPromoManager> ref(manager);
        Frames(1);
        // A manager destroyed during the wait makes the Ref false, so the wait ends there instead
        // of reading a dead object, and the callers test the returned pointer for null.
        EXPECT_TRUE(FramesUntil([&] { return !ref || !ref->isLoading(); }));
        return ref.get();
    }
    std::string Link(const std::string& path) const { return Url(path); }
};

struct ManifestCase {
    const char* name;
    // "$" stands for the loopback server's address.
    std::string body;
    // Delay and cut shape the transfer and not the text, so the same good manifest can succeed or
    // fail through timing and length alone.
    int delayMs = 0;
    bool cut = false;
    // What the manager holds afterwards.
    std::size_t banners = 0;
    std::size_t links = 0;  // of the first banner
    bool hasNewBanners = false;
};

class CrossPromoManifestTable : public CrossPromoLoopback, public testing::WithParamInterface<ManifestCase> {};

// Replaces "$" until none is left, searching from the start each time. The server address must
// therefore contain no "$", or the loop would not end. As an example, "$/a.png" becomes the
// address followed by "/a.png".
std::string Expand(std::string text, const std::string& server) {
    for (std::size_t at; (at = text.find('$')) != std::string::npos;) text.replace(at, 1, server);
    return text;
}

TEST_P(CrossPromoManifestTable, HoldsOnlyWhatTheManifestMayGive) {
    const ManifestCase& c = GetParam();
    std::string body = Expand(c.body, Url(""));
    LoopbackServer::Reply reply{200, {}, body};
    reply.delayMs = c.delayMs;
    // Half of the expanded body is sent. The cut is computed after Expand, because the server
    // address changes the length.
    if (c.cut) reply.cutAfter = body.size() / 2;
    Serve("/promo.json", reply);

    CrossPromoManager* manager = Loaded();
    ASSERT_NE(manager, nullptr);
    // One request is expected in the failing cases too: a late, cut or unreadable answer is not
    // fetched again.
    EXPECT_EQ(RequestsFor("/promo.json"), 1u);
    EXPECT_EQ(manager->banners().size(), c.banners);
    // The cases that keep no banner have no first element to look at, so the link count is checked
    // only when there is one.
    if (!manager->banners().empty()) { EXPECT_EQ(manager->banners()[0]->urls().size(), c.links); }
    EXPECT_EQ(manager->hasNewBanners(), c.hasNewBanners);
    EXPECT_FALSE(manager->shouldShow());  // the first launch never opens the window by itself
}

// Version 2 and forced, with two big banners and one small. The first has a loopback link and an
// https link, both permitted here, which gives the 2 banners and 2 links of the good rows.
const std::string kGood =
    R"j({"version": 2, "force": true, "banners": [{"id": "a", "image": "$/a.png", "urls": ["$/a", "https://promo.example.com/a"]}, {"id": "b", "image": "$/b.png"}], "bannersSmall": [{"id": "s", "image": "$/s.png"}]})j";

// Refused addresses cost a banner its links but not its place: the foreign host and script rows
// still hold 1 banner with 0 links. A document that is too long, too deep, late or cut gives
// nothing at all and marks nothing as new. In the mistyped row the version "7" is a string and
// does not count as 7, so nothing is new there either. The delays of 300 and 1800 ms lie on either
// side of the time allowed.
INSTANTIATE_TEST_SUITE_P(
    Manifests, CrossPromoManifestTable,
    testing::Values(
        ManifestCase{"Good", kGood, 0, false, 2, 2, true},
        ManifestCase{
            "HttpLinks",
            R"j({"version": 1, "banners": [{"urls": ["http://promo.example.com/a", "https://promo.example.com/a"]}]})j",
            0, false, 1, 1, true},
        ManifestCase{
            "HostNotOnTheList",
            R"j({"version": 1, "banners": [{"image": "https://evil.example.net/a.png", "urls": ["https://evil.example.net/a"]}]})j",
            0, false, 1, 0, true},
        ManifestCase{
            "ScriptScheme",
            R"j({"version": 1, "banners": [{"urls": ["javascript:alert(document.cookie)", "file:///etc/passwd"]}]})j",
            0, false, 1, 0, true},
        ManifestCase{"Oversized", "{\"version\": 1, \"banners\": [{\"id\": \"" + std::string(8000, 'x') + "\"}]}", 0,
                     false, 0, 0, false},
        ManifestCase{"Deep", "{\"version\": 1, \"banners\": [" + std::string(30, '[') + std::string(30, ']') + "]}", 0,
                     false, 0, 0, false},
        ManifestCase{"MistypedValues", R"j({"version": "7", "force": 1, "banners": {"id": "a"}, "bannersSmall": "x"})j",
                     0, false, 0, 0, false},
        ManifestCase{"SlowButInTime", kGood, 300, false, 2, 2, true},
        ManifestCase{"SlowerThanAllowed", kGood, 1800, false, 0, 0, false},
        ManifestCase{"CutOff", kGood, 0, true, 0, 0, false}),
    promotest::CaseName{});

TEST_F(CrossPromoLoopback, TheRequestCarriesACacheBusterAndARedirectIsNotFollowed) {
    Serve("/promo.json", LoopbackServer::Reply{302, {{"Location", Url("/elsewhere.json")}}, ""});
    // The target holds a good manifest, so following the redirect would show up both as banners
    // and as a request.
    Serve("/elsewhere.json", kGood);
    CrossPromoManager* manager = Loaded();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->banners().empty());
    EXPECT_EQ(RequestsFor("/elsewhere.json"), 0u);
    const auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    // With no "?" in the target, find gives npos, adding 1 wraps to 0, and the whole target is
    // kept; its leading "/" then fails the digit check below.
    const std::string query = requests[0].target.substr(requests[0].target.find('?') + 1);
    ASSERT_FALSE(query.empty());
    EXPECT_EQ(query.find_first_not_of("0123456789"), std::string::npos) << requests[0].target;
}

TEST_F(CrossPromoLoopback, AForcedNewerManifestOpensTheWindowFromTheSecondLaunchUntilItIsSeen) {
    Serve("/promo.json", kGood);
    // First launch: marked new, never forced, and the launch is remembered.
    CrossPromoManager* first = Loaded();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->hasNewBanners());
    EXPECT_FALSE(first->shouldShow());
    EXPECT_EQ(Prefs().GetInt(CrossPromoManager::HasLaunchedBeforeKey), 1);

    // Second launch: forced; opening the window stores the version.
    Restart();
    CrossPromoManager* second = Loaded();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->shouldShow());
    // Show stores version 2, and the served manifest is still version 2, so it is no longer newer
    // and both answers turn false at once.
    second->Show();
    EXPECT_EQ(Prefs().GetInt(CrossPromoManager::PrevVersionKey), 2);
    EXPECT_FALSE(second->shouldShow());
    EXPECT_FALSE(second->hasNewBanners());

    // Third launch: neither forced nor new.
    Restart();
    CrossPromoManager* third = Loaded();
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->shouldShow());
    EXPECT_FALSE(third->hasNewBanners());
}

TEST_F(CrossPromoLoopback, AnUnreadableManifestAfterAGoodOneKeepsTheBannersButDoesNotForce) {
    // Setting the flag by hand skips the first launch, on which the window is not forced.
    Prefs().SetInt(CrossPromoManager::HasLaunchedBeforeKey, 1);
    Serve("/promo.json", kGood);
    CrossPromoManager* manager = Loaded();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->shouldShow());
    Serve("/promo.json", "{not json");
    manager->Configure(Url("/promo.json?again"));
    // The request count is part of the condition because isLoading alone may be false before the
    // second request has begun. RequestsFor counts by path, so the address with "?again" is the
    // second hit.
    EXPECT_TRUE(FramesUntil([&] { return !manager->isLoading() && RequestsFor("/promo.json") == 2; }));
    Frames(2);
    EXPECT_FALSE(manager->shouldShow());
    EXPECT_EQ(manager->banners().size(), 2u);
}

TEST_F(CrossPromoLoopback, WithoutAConfiguredManifestNothingIsMadeOrFetched) {
    UseWithout(&Kestrava::PromotionConfiguration::crossPromoManifest);
    EXPECT_EQ(CrossPromoManager::configured(), nullptr);
    // Asking for the manager must not leave a component behind when it returns null.
    EXPECT_EQ(eng().FindComponent<CrossPromoManager>(), nullptr);
    Frames(3);
    EXPECT_TRUE(server_->requests().empty());
}

}  // namespace
