/*
 * Checks the cross promotion from the served configuration to the banner on screen. CrossPromoTest
 * serves a configuration and pictures over loopback; each Run lets a new manager download them,
 * and the tests compare its items, the stored record, the cache files and the request counts. The
 * data folder and key-value store carry over between runs, which is why several tests call Run
 * repeatedly. CrossUrlTest checks address resolution alone. CrossBannerTest writes the record and
 * picture itself, steps one frame, then looks at the banner, the analytics events and the host
 * calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "CrossTestSupport.h"
#include "HostTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/net/HttpClient.h"
#include "engine/net/tests/LoopbackServers.h"
#include "engine/render/AnimatedImage.h"
#include "engine/render/tests/GifBytes.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/AppConstant.h"
#include "game/core/tests/FakeHost.h"
#include "game/data/PlayerMan.h"
#include "game/platform/CrossProm.h"
#include "game/platform/CrossPromoManager.h"
#include "game/shell/Utils.h"

using namespace vorbel;
using engine::net::testing::PumpUntil;
using nlohmann::json;

namespace {

// Three frames, the count the banner test expects after decoding. Tests derive variants from it:
// bytes appended after the trailer keep it decodable, while cutting it short makes it unusable.
const std::string kGif = render_test::AnimatedGifBytes(8, 4, {{0, 5}, {1, 5}, {2, 5}});

// One entry of the served "apps" list. The tests expect the "google" link, not the "ios" one, to
// end up as the item's url. image may be relative or absolute, as the manager resolves it.
json App(const std::string& name, const std::string& image) {
    return {{"name", name},
            {"google", "https://store.example.org/" + name},
            {"ios", "https://ios.example.org/" + name},
            {"imageUrl", image},
            {"weight", 1}};
}

// A complete, well-formed configuration. Tests that need a malformed field build this first and
// overwrite the field, so only that field differs from a good answer.
json Config(bool open, json apps, int level = 1) {
    return {{"open", open},
            {"level", level},
            {"apps", std::move(apps)},
            {"urls", {"https://share.example.org/a"}}};
}

// A promotion host on a loopback port whose configuration and pictures the test sets; each
// run of the game is a fresh engine over the same data folder.
class CrossPromoTest : public HostTest {
protected:
    // The base SetUp comes first because it creates the data folder and the fresh engine. The
    // route handlers run on the server's side while the test changes the answers, so both take
    // mutex_ before touching the shared maps and strings.
    void SetUp() override {
        HostTest::SetUp();
        server_.routes().Get("/promo/config", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = configStatus_;
            res.set_content(config_, "application/json");
        });
        // The pattern takes a single path segment, so the captured name is exactly the key given
        // to ServeImage.
        server_.routes().Get(R"(/promo/images/([^/]+))",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 std::lock_guard lock(mutex_);
                                 const std::string name = req.matches[1];
                                 // Counted before the lookup, so a request answered with 404
                                 // counts as a hit too. The retry test relies on this.
                                 ++hits_[name];
                                 auto it = images_.find(name);
                                 if (it == images_.end()) {
                                     res.status = 404;
                                     return;
                                 }
                                 res.set_content(it->second, "image/gif");
                             });
        ASSERT_TRUE(server_.Start());
        // CrossUrl is global to the program; without saving and restoring it, later tests would
        // ask this test's stopped server.
        savedUrl_ = AppConstant::CrossUrl;
        AppConstant::CrossUrl = server_.Url("/promo/config");
    }
    void TearDown() override {
        AppConstant::CrossUrl = savedUrl_;
        HostTest::TearDown();
    }

    // The status goes with the body under one lock, so a request never sees a new body with an old
    // status.
    void Serve(const json& config, int status = 200) { ServeText(config.dump(), status); }
    void ServeText(const std::string& text, int status = 200) {
        std::lock_guard lock(mutex_);
        config_ = text;
        configStatus_ = status;
    }
    void ServeImage(const std::string& name, std::string bytes) {
        std::lock_guard lock(mutex_);
        images_[name] = std::move(bytes);
    }
    // A name never requested gives 0, because the map lookup creates a zero entry.
    int Hits(const std::string& name) {
        std::lock_guard lock(mutex_);
        return hits_[name];
    }
    std::string ImageUrl(const std::string& name) const { return server_.Url("/promo/images/" + name); }

    // One run of the game: a fresh manager prepares and its downloads end.
    CrossPromoManager& Run() {
        // Resetting the engine stands for quitting the game: objects in memory go, while the
        // key-value store and the cache folder stay for the next run.
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Empty");
        CrossPromoManager& cross = CrossPromoManager::Instance();
        // The client must be set before Prepare starts the downloads. Its answers arrive through
        // queue_, which the pump below drains; without draining, they would never reach the
        // manager.
        cross.UseHttpClient(&client_);
        cross.Prepare();
        // EXPECT and not ASSERT, because ASSERT can only be used in functions returning void. A
        // timeout is recorded as a failure and the test goes on.
        EXPECT_TRUE(PumpUntil([&] { return !cross.Downloading(); }, [&] { queue_.Drain(); }));
        return cross;
    }
    static std::string Stored() {
        return engine::KeyValueStore::Default().GetString(CrossPromoManager::kStoreKey);
    }

    engine::net::testing::LocalHttpServer server_;
    // Declared before client_, which is built with a reference to it. Members are destroyed in
    // reverse, so the client goes first and the queue outlives it.
    engine::TaskQueue queue_;
    engine::net::HttpClient client_{queue_};
    std::mutex mutex_;
    std::string config_;
    int configStatus_ = 200;
    std::map<std::string, std::string> images_;
    std::map<std::string, int> hits_;
    std::string savedUrl_;
};

// One picture is given by a relative address and the other by an absolute one, so both forms go
// through download, caching and recording.
TEST_F(CrossPromoTest, PicturesAreCachedUnderTheDigestOfTheirAddressAndTheRecordIsKept) {
    ServeImage("a.gif", kGif);
    // The extra byte makes the two pictures differ, so a file stored under the wrong digest would
    // be noticed.
    ServeImage("b.gif", kGif + "b");
    Serve(Config(true, {App("A", "images/a.gif"), App("B", ImageUrl("b.gif"))}, 3));
    CrossPromoManager& cross = Run();

    const CrossLocalCfg& cfg = cross.GetCrossCfg();
    EXPECT_TRUE(cfg.open);
    EXPECT_EQ(cfg.level, 3);
    ASSERT_EQ(cfg.items.size(), 2u);
    EXPECT_EQ(cfg.items[0].imageUrl, ImageUrl("a.gif"));  // resolved next to the configuration
    EXPECT_EQ(cfg.items[1].url, "https://store.example.org/B");
    EXPECT_EQ(engine::Paths::ReadFile(dataDir + "/cache/" + Utils::MD5Hash(ImageUrl("a.gif"))), kGif);
    EXPECT_FALSE(
        std::filesystem::exists(dataDir + "/" + Utils::MD5Hash(ImageUrl("a.gif"))));  // not with the data
    EXPECT_EQ(engine::Paths::ReadFile(CrossPromoManager::ImagePath(ImageUrl("b.gif"))), kGif + "b");
    EXPECT_EQ(cross.GetRandomShareUrl(), "https://share.example.org/a");

    // The record is read back from the store and not from the manager, which proves that the next
    // run will find it.
    const json stored = json::parse(Stored());
    EXPECT_EQ(stored["items"].size(), 2u);
    EXPECT_EQ(stored["urls"], json({"https://share.example.org/a"}));
    // Keys in their declared order.
    EXPECT_EQ(Stored().rfind(R"({"open":true,"level":3,"items":[{"loaded":true,"url":)", 0), 0u) << Stored();
}

// Covers the two outcomes for an item already in the record: same address, no new download; new
// address, the old item is replaced and not kept beside the new one.
TEST_F(CrossPromoTest, TheNextRunTakesCachedPicturesAndAChangedAddressReplacesItsItem) {
    ServeImage("a.gif", kGif);
    ServeImage("a2.gif", kGif);
    Serve(Config(true, {App("A", "images/a.gif")}));
    Run();
    Run();
    // Two runs but one request: the second run found the file in the cache.
    EXPECT_EQ(Hits("a.gif"), 1);
    EXPECT_EQ(CrossPromoManager::Instance().GetCrossCfg().items.size(), 1u);

    // The app keeps its name "A" and its link; only the picture's address changes. Two items here
    // would mean the stale one was kept.
    Serve(Config(true, {App("A", "images/a2.gif")}));
    const CrossLocalCfg& cfg = Run().GetCrossCfg();
    ASSERT_EQ(cfg.items.size(), 1u);
    EXPECT_EQ(cfg.items[0].imageUrl, ImageUrl("a2.gif"));
}

TEST_F(CrossPromoTest, AFailedPictureIsLeftOutAndTriedAgainNextRun) {
    ServeImage("b.gif", kGif);
    Serve(Config(true, {App("A", "images/a.gif"), App("B", "images/b.gif")}));
    EXPECT_EQ(Run().GetLoadedCrossItem()->name, "B");
    EXPECT_EQ(Run().GetCrossCfg().items.size(), 1u);
    ServeImage("a.gif", kGif);
    EXPECT_EQ(Run().GetCrossCfg().items.size(), 2u);
    EXPECT_EQ(Hits("a.gif"), 3);
    EXPECT_EQ(Hits("b.gif"), 1);
}

TEST_F(CrossPromoTest, AClosedConfigurationIsKeptForLaterRuns) {
    ServeImage("a.gif", kGif);
    Serve(Config(true, {App("A", "images/a.gif")}));
    EXPECT_TRUE(Run().GetCrossCfg().open);
    // This configuration closes the promotion and also has an empty app list.
    Serve(Config(false, json::array()));
    EXPECT_FALSE(Run().GetCrossCfg().open);
    ServeText("", 503);  // the host is down: the stored record stays closed
    const CrossLocalCfg& cfg = Run().GetCrossCfg();
    EXPECT_FALSE(cfg.open);
    // The item of the first run is still there: neither the closed configuration's empty list nor
    // the failed request removed it.
    EXPECT_EQ(cfg.items.size(), 1u);
    EXPECT_FALSE(json::parse(Stored())["open"].get<bool>());
}

// The record's single item has no cached file, yet it must survive too: when the configuration is
// unusable, the stored items are left untouched.
TEST_F(CrossPromoTest, FailedOrMalformedConfigurationsLeaveTheStoredRecordAlone) {
    const std::string record =
        R"({"open":true,"level":2,"items":[{"loaded":true,"url":"https://s/x","imageUrl":"http://h/x.gif","name":"X"}],"urls":[]})";
    // The bodies sent with 404 and 500 are valid JSON, so only the status can reject them; the 500
    // one would close the promotion if it were read. The others come with 200 and fail as text or,
    // for the array, by type.
    const struct {
        const char* what;
        std::string body;
        int status;
    } cases[] = {{"not found", "{}", 404},    {"server error", R"({"open":false})", 500},
                 {"not JSON", "<html>", 200}, {"cut short", R"({"open": fal)", 200},
                 {"an array", "[1,2]", 200},  {"empty", "", 200}};
    for (const auto& c : cases) {
        // Written anew for each case, so a case that damaged the record cannot affect the next
        // one.
        engine::KeyValueStore::Default().SetString(CrossPromoManager::kStoreKey, record);
        ServeText(c.body, c.status);
        CrossPromoManager& cross = Run();
        // Compared as text, so even a rewrite with the same meaning but other spacing or key order
        // would fail.
        EXPECT_EQ(Stored(), record) << c.what;
        EXPECT_EQ(cross.GetCrossCfg().items.size(), 1u) << c.what;
        EXPECT_TRUE(cross.GetCrossCfg().open) << c.what;
    }
}

// Two kinds of bad input at once: a stored record that does not parse must count as empty, and bad
// entries must be dropped one by one without losing the good one at the end.
TEST_F(CrossPromoTest, HostileEntriesAreSkippedAndADamagedRecordStartsEmpty) {
    engine::KeyValueStore::Default().SetString(CrossPromoManager::kStoreKey, "{not json");
    ServeImage("a.gif", kGif);
    // The first three have addresses that do not resolve to http or https, the fourth has a
    // picture but no store link, and the fifth is a plain string where an object is expected.
    json apps = {App("file", "file:///etc/passwd"),
                 App("other host", "//evil.example.org/x.gif"),
                 App("ftp", "ftp://h/x.gif"),
                 json{{"name", "no link"}, {"imageUrl", "images/a.gif"}},
                 json("not an object"),
                 App("A", "images/a.gif")};
    json config = Config(true, apps);
    // A level of the wrong type reads as 0, and in the urls list only the string survives between
    // a number and a null. Neither spoils the rest of the configuration.
    config["level"] = "high";
    config["urls"] = {1, "https://share.example.org/b", nullptr};
    Serve(config);
    const CrossLocalCfg& cfg = Run().GetCrossCfg();
    ASSERT_EQ(cfg.items.size(), 1u);
    EXPECT_EQ(cfg.items[0].name, "A");
    EXPECT_EQ(cfg.level, 0);
    EXPECT_EQ(cfg.urls, std::vector<std::string>{"https://share.example.org/b"});
}

TEST_F(CrossPromoTest, APictureThatWouldDecodeTooLargeIsNeverCached) {
    // Small files that declare a huge canvas: 60000 x 60000 is 3.6 billion pixels, about 14.4 GB
    // at four bytes each. The size must be judged from the header, before anything is decoded or
    // written to the cache.
    ServeImage("bomb.gif", render_test::GifOfSizes(60000, 60000, {{60000, 60000}}));
    ServeImage("bomb.png", render_test::PngOfSize(60000, 60000));
    ServeImage("a.gif", kGif);
    Serve(Config(true,
                 {App("Bomb", "images/bomb.gif"), App("Png", "images/bomb.png"), App("A", "images/a.gif")}));
    // Must exist before Run, since the refusal is logged while the downloads are being handled.
    engine::LogCapture log;
    const CrossLocalCfg& cfg = Run().GetCrossCfg();
    ASSERT_EQ(cfg.items.size(), 1u);
    EXPECT_EQ(cfg.items[0].name, "A");
    EXPECT_FALSE(std::filesystem::exists(CrossPromoManager::ImagePath(ImageUrl("bomb.gif"))));
    EXPECT_FALSE(std::filesystem::exists(CrossPromoManager::ImagePath(ImageUrl("bomb.png"))));
    EXPECT_TRUE(log.Contains("picture refused: " + ImageUrl("bomb.gif")));
}

// Two limits act in turn. The title limit takes T0 to T15 and never asks for T16 to T19; the size
// limit then drops T0 to T5, leaving T6 to T15. Each file is 3,145,728 bytes plus the small GIF,
// so ten come to a little over 31.4 million bytes.
TEST_F(CrossPromoTest, TheCacheTakesAFewTitlesAndABoundedSizeDroppingTheOldestFirst) {
    // Twenty titles of 3 MiB pictures: sixteen are taken, and ten pictures fit the cache.
    const std::string padding(3u << 20, 'x');  // after the trailer: read past, never decoded
    json apps = json::array();
    for (int i = 0; i < 20; ++i) {
        const std::string name = "p" + std::to_string(i) + ".gif";
        ServeImage(name, kGif + padding);
        apps.push_back(App("T" + std::to_string(i), "images/" + name));
    }
    Serve(Config(true, apps));
    const CrossLocalCfg& cfg = Run().GetCrossCfg();
    int downloads = 0;
    for (int i = 0; i < 20; ++i) downloads += Hits("p" + std::to_string(i) + ".gif");
    // Each picture is asked for once, so the sum of hits equals the number of titles taken.
    EXPECT_EQ(downloads, static_cast<int>(CrossPromoManager::kMaxItems));

    std::vector<std::string> kept;
    for (const CrossLocalItem& item : cfg.items) kept.push_back(item.name);
    EXPECT_EQ(kept,
              (std::vector<std::string>{"T6", "T7", "T8", "T9", "T10", "T11", "T12", "T13", "T14", "T15"}));
    // Counts whatever lies in the cache folder, so a leftover temporary file or a dropped title's
    // picture would show up as an eleventh file.
    uint64_t cached = 0;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/cache")) {
        cached += entry.file_size();
        ++files;
    }
    EXPECT_EQ(files, 10);
    EXPECT_LE(cached, CrossPromoManager::kMaxCacheBytes);
    // The record and the folder must agree: an item whose file had been dropped could not be
    // shown.
    for (const CrossLocalItem& item : cfg.items)
        EXPECT_TRUE(std::filesystem::exists(CrossPromoManager::ImagePath(item.imageUrl))) << item.name;
}

// A relative reference replaces the last path segment of the configuration's address, a leading
// "/" keeps only the host, and full http and https addresses pass unchanged. Everything else gives
// "", including "//host", which would leave the scheme open.
TEST(CrossUrlTest, ImageAddressesResolveAgainstTheConfiguration) {
    const std::string base = "http://127.0.0.1:8642/promo/config";
    const struct {
        const char* reference;
        const char* resolved;
    } cases[] = {{"images/a.gif", "http://127.0.0.1:8642/promo/images/a.gif"},
                 {"/other/a.gif", "http://127.0.0.1:8642/other/a.gif"},
                 {"https://cdn.example.org/a.gif", "https://cdn.example.org/a.gif"},
                 {"http://cdn.example.org/a.gif", "http://cdn.example.org/a.gif"},
                 {"", ""},
                 {"file:///etc/passwd", ""},
                 {"//evil.example.org/a.gif", ""},
                 {"javascript://x", ""}};
    for (const auto& c : cases) EXPECT_EQ(ResolveCrossUrl(base, c.reference), c.resolved) << c.reference;
    // A base without any path still gets the "/" between host and file.
    EXPECT_EQ(ResolveCrossUrl("http://h", "a.gif"), "http://h/a.gif");
    EXPECT_EQ(ResolveCrossUrl("http://h/p/config?x=/y", "a.gif"), "http://h/p/a.gif");
    // The base is held to the same schemes as the reference, so a file address cannot serve as
    // one.
    EXPECT_EQ(ResolveCrossUrl("file:///promo/config", "a.gif"), "");
}

// The banner over a stored record: what it shows, and what pressing it does.
class CrossBannerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        savedUrl_ = AppConstant::CrossUrl;
        AppConstant::CrossUrl = "http://127.0.0.1:9/promo/config";  // nothing answers: the record stays
    }
    void TearDown() override {
        AppConstant::CrossUrl = savedUrl_;
        HostTest::TearDown();
    }
    // Stores a record with one item whose picture holds `picture` (none: no file), then
    // makes a banner as a screen would and lets it start.
    CrossProm* Banner(bool open, int level, std::optional<std::string> picture) {
        const std::string imageUrl = "http://127.0.0.1:9/promo/images/a.gif";
        // Fields by position: open, level, the items, then the share links, here none. An item
        // holds loaded, url, imageUrl and name; loaded is true even when no picture file is
        // written, which the "no picture file" case needs.
        CrossLocalCfg record{open, level, {{true, "https://store.example.org/A", imageUrl, "A"}}, {}};
        engine::KeyValueStore::Default().SetString(CrossPromoManager::kStoreKey, CrossLocalCfgJson(record));
        if (picture) engine::Paths::WriteFileAtomic(CrossPromoManager::ImagePath(imageUrl), *picture);
        PlayerMan::Instance().InitData();
        // Runs after the record and the picture are written, because the manager has to find both
        // when it prepares.
        CrossPromoManager::Instance().Prepare();
        engine::Node* node = engine::Node::Create("CrossProm");
        node->SetSizeDelta({480, 160});
        anim_ = node->AddComponent<engine::AnimatedImage>();
        auto* banner = node->AddComponent<CrossProm>();
        // Set before the first Step, in which the banner starts and needs the image to decode
        // into.
        banner->animImage = anim_;
        engine::Engine::Get().Step(1.0f / 60);
        return banner;
    }

    // The two recorders are declared before the scoped services that refer to them, so they are
    // built first and destroyed last.
    RecordingAnalytics analytics;
    FakeHost host;
    ScopedService<AnalyticsPort> useAnalytics{analytics};
    ScopedService<HostPort> useHost{host};
    engine::AnimatedImage* anim_ = nullptr;
    std::string savedUrl_;
};

TEST_F(CrossBannerTest, ShowsTheDecodedAnimationAndOpensTheStoreLink) {
    CrossProm* banner = Banner(true, 1, kGif);
    EXPECT_TRUE(banner->node()->activeSelf());
    EXPECT_EQ(anim_->frameCount(), 3);
    // "CrossShowed" is reported by showing alone, before any press; the press then adds
    // "CrossClicked" after it.
    EXPECT_EQ(analytics.Names(), std::vector<std::string>{"CrossShowed"});
    banner->OnAdsClicked();
    EXPECT_EQ(host.calls, std::vector<std::string>{"openUrl https://store.example.org/A"});
    EXPECT_EQ(analytics.Names(), (std::vector<std::string>{"CrossShowed", "CrossClicked"}));
}

// A picture can be in the cache and still be unusable. The banner must then hide, and the file,
// the item in memory and the item in the stored record must all go, or the next start would try
// the same picture again.
TEST_F(CrossBannerTest, ACachedPictureThatCannotBeShownIsDeletedAndNotDecodedAgain) {
    const std::string imageUrl = "http://127.0.0.1:9/promo/images/a.gif";
    // The first picture is complete but far too large; the second is cut off after 40 bytes.
    for (const std::string& bad :
         {render_test::GifOfSizes(60000, 60000, {{60000, 60000}}), kGif.substr(0, 40)}) {
        // SetUp runs once per test and not per pass, so each pass makes its own fresh engine and
        // manager.
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Empty");
        CrossProm* banner = Banner(true, 1, bad);
        EXPECT_FALSE(banner->node()->activeSelf());
        EXPECT_FALSE(std::filesystem::exists(CrossPromoManager::ImagePath(imageUrl)));
        EXPECT_TRUE(CrossPromoManager::Instance().GetCrossCfg().items.empty());
        EXPECT_TRUE(
            json::parse(engine::KeyValueStore::Default().GetString(CrossPromoManager::kStoreKey))["items"]
                .empty());
    }
}

TEST_F(CrossBannerTest, HiddenWhenClosedBelowTheLevelOrWithoutAUsablePicture) {
    const struct {
        const char* what;
        bool open;
        int level;
        std::optional<std::string> picture;
    } cases[] = {{"closed", false, 1, kGif},
                 {"level limit", true, 99, kGif},
                 {"no picture file", true, 1, std::nullopt},
                 {"damaged picture", true, 1, kGif.substr(0, kGif.size() / 2)},
                 {"not a picture", true, 1, "<html>404</html>"}};
    for (const auto& c : cases) {
        // The "closed" and "level limit" cases leave a good picture behind; without removing it,
        // the "no picture file" case would find one.
        std::filesystem::remove(CrossPromoManager::ImagePath("http://127.0.0.1:9/promo/images/a.gif"));
        engine::Engine::Get().Reset();
        engine::Engine::Get().scenes().Register("Empty", [](engine::Scene&) {});
        engine::Engine::Get().scenes().LoadSceneNow("Empty");
        // The recorders live as long as the test, so entries of an earlier case would otherwise be
        // blamed on this one.
        analytics.events.clear();
        host.calls.clear();
        CrossProm* banner = Banner(c.open, c.level, c.picture);
        EXPECT_FALSE(banner->node()->activeSelf()) << c.what;
        EXPECT_FALSE(banner->shownItem) << c.what;
        EXPECT_FALSE(anim_->loaded()) << c.what;
        // Pressing a hidden banner must do nothing: no link opened and no click reported.
        banner->OnAdsClicked();
        EXPECT_TRUE(host.calls.empty()) << c.what;
        EXPECT_TRUE(analytics.events.empty()) << c.what;
    }
}

}  // namespace
