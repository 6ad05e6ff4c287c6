// The desktop host's ads on the screen overlay: the player's buttons, the answers they
// give the game, and the touches the overlay keeps from what lies under it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AdOverlayView.h"
#include "app/Bootstrap.h"
#include "app/ScreenAdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/DesktopHost.h"
#include "game/platform/NativeCallBack.h"

using namespace engine;
using vorbel::DesktopHost;
using vorbel::app::AdOverlayView;
using vorbel::app::ScreenAdOverlay;

namespace {

// mkdtemp fills in the X's in place, so the pattern must be a writable array, not a pointer to a
// literal. An empty string comes back when the directory cannot be made.
std::string MakeTempDir() {
    char pattern[] = "/tmp/vorbel-adoverlay-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

// A scene with a full-screen button under the overlay, a desktop host of the test's own
// with the overlay on it, and a record of the host's answers.
class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Being static, this directory is made once and shared by the tests of the process, while
        // hostDir is new for each test.
        static const std::string profileDir = MakeTempDir();  // the player's profile is never touched
        // Set ahead of Bootstrap() so that whatever the start-up reads from the data directory
        // comes from the temporary one.
        Paths::SetDataDir(profileDir);
        vorbel::app::Bootstrap();
        Engine& engine = Engine::Get();
        engine.Reset();
        // Registered again for each test because the builder captures this, and googletest makes a
        // new fixture object per test.
        engine.scenes().Register("AdTestScene", [this](Scene&) { BuildScene(); });
        ASSERT_TRUE(engine.scenes().LoadSceneNow("AdTestScene"));
        vorbel::NativeCallBack::Ensure();
        EventSystem::Ensure();
        for (const char* m : {"onShowVideoAdBegin", "onVideoAdFinished", "onShowVideoAdEnd",
                              "onShowInterstitialAdStart", "onInterstitialAdFinished"}) {
            std::string method = m;
            vorbel::NativeCallBack::SetHandler(method, [this, method](const std::string& arg) {
                // An answer is kept as one string, with its argument after a colon:
                // "onVideoAdFinished" with {"isSkipped":true} becomes
                // onVideoAdFinished:{"isSkipped":true}, and an answer without an argument is just
                // its name.
                received.push_back(arg.empty() ? method : method + ":" + arg);
            });
        }
        hostDir = MakeTempDir();
        host = std::make_shared<DesktopHost>(hostDir);
        vorbel::AndroidUtils::UseHost(host);
        // The overlay is built on a reference to the host and the host gets a plain pointer back,
        // so the fixture owns the overlay and has to keep both alive while an ad runs.
        overlay = std::make_unique<ScreenAdOverlay>(*host);
        host->SetAdOverlay(overlay.get());
    }
    void TearDown() override {
        // The overlay goes first, while the host it refers to still exists. The queue is drained
        // before the handlers are cleared, so answers still waiting are delivered while the
        // fixture they capture is alive and cannot leak into the next test.
        overlay.reset();
        Engine::Get().Reset();
        TaskQueue::Main().Drain();
        vorbel::NativeCallBack::ClearHandlers();
        vorbel::AndroidUtils::UseHost(nullptr);
        std::filesystem::remove_all(hostDir);
    }

    // Runs on every load of "AdTestScene", so a reload in the middle of a test gives a new button
    // that still counts into the same underClicks.
    void BuildScene() {
        Node* canvas = Node::Create("Canvas");
        canvas->SetSizeDelta({720, 1280});
        // 720 x 1280 layout units become 7.2 x 12.8 world units, which is why taps go through
        // ScreenPointOf() instead of using node positions directly.
        canvas->SetLocalScale(0.01f);
        Node* under = Node::Create("Under", canvas);
        under->SetAnchors({0, 0}, {1, 1});
        auto* image = under->AddComponent<Image>();
        image->SetAtlasName("UI");
        image->SetSpriteName("white");
        under->AddComponent<Button>()->onClick.AddListener([this] { ++underClicks; });
    }

    // Asks through AndroidUtils instead of calling the host, so the bridge to the installed host
    // is exercised too. Callers run the engine before they look for the overlay.
    void ShowVideo() {
        vorbel::AndroidUtils::Instance().CallStatic("showRewardVideoAd", {std::string("revive")});
    }
    void ShowInterstitial() {
        vorbel::AndroidUtils::Instance().CallStatic("showInterstitalAd", {std::string("default")});
    }

    // Null while no ad has a node. Fetch it again for each ad: closing one destroys the node, and
    // a pointer kept from before would dangle.
    AdOverlayView* View() {
        Node* n = overlay->node();
        return n ? n->GetComponent<AdOverlayView>() : nullptr;
    }
    Vec2 ScreenPointOf(const Node* node) {
        return Engine::Get().camera().WorldToScreen(node->position().xy());
    }
    // Press and release fall in different frames, so the event system sees a touch begin and then
    // end, as a click needs.
    void TapAt(Vec2 screen) {
        Engine& engine = Engine::Get();
        engine.input().Press(0, screen);
        engine.RunFrames(1);
        engine.input().Release(0, screen);
        engine.RunFrames(2);  // the click, then the host's answers through the main queue
    }
    // A failed ASSERT here returns from Tap() only; the calling test goes on and fails in its own
    // later checks.
    void Tap(Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->activeInHierarchy()) << node->name();
        TapAt(ScreenPointOf(node));
    }
    // Whether the overlay's node still exists after the frame's deferred destruction.
    bool OverlayInScene() { return Engine::Get().scenes().FindNode(ScreenAdOverlay::kNodeName) != nullptr; }

    std::string hostDir;
    std::shared_ptr<DesktopHost> host;
    std::unique_ptr<ScreenAdOverlay> overlay;
    // Answers in order of arrival. Tests compare the whole list, so a missing, repeated or
    // misplaced answer fails as well as a wrong one.
    std::vector<std::string> received;
    int underClicks = 0;
};

// The complete exchange for one video. The two lists differ only in the isSkipped flag, so
// skipping must still send both the finish and the end.
const std::vector<std::string> kWatched{"onShowVideoAdBegin", "onVideoAdFinished:{\"isSkipped\":false}",
                                        "onShowVideoAdEnd"};
const std::vector<std::string> kSkipped{"onShowVideoAdBegin", "onVideoAdFinished:{\"isSkipped\":true}",
                                        "onShowVideoAdEnd"};

}  // namespace

TEST_F(AdOverlayTest, VideoWatchedToTheEndIsClosedNotSkippedAndSurvivesASceneLoad) {
    Engine& engine = Engine::Get();
    ShowVideo();
    engine.RunFrames(1);
    AdOverlayView* view = View();
    ASSERT_NE(view, nullptr);
    // Living in the persistent scene is what lets the overlay outlast the scene load further down.
    EXPECT_EQ(view->node()->scene(), &engine.scenes().persistent());
    EXPECT_EQ(view->lblTitle->text(), "Video ad");
    EXPECT_EQ(view->lblCountdown->text(), "5");
    EXPECT_TRUE(view->btnSkip->activeSelf());
    EXPECT_FALSE(view->btnClose->activeSelf());

    engine.RunSeconds(2.5f);
    // About 2.5 of the 5 seconds remain and the label reads 3, so part seconds count upwards; 0
    // appears only once the time is used up.
    EXPECT_EQ(view->lblCountdown->text(), "3");
    ASSERT_TRUE(engine.scenes().LoadSceneNow("AdTestScene"));
    ASSERT_EQ(View(), view) << "kept across scene loads while it shows";

    // 2.5 + 2.6 = 5.1 seconds, just past the 5-second countdown.
    engine.RunSeconds(2.6f);
    EXPECT_EQ(view->lblCountdown->text(), "0");
    EXPECT_FALSE(view->btnSkip->activeSelf());
    EXPECT_TRUE(view->btnClose->activeSelf());
    EXPECT_FLOAT_EQ(view->imgProgress->fillAmount, 1);
    EXPECT_EQ(received, std::vector<std::string>{"onShowVideoAdBegin"}) << "the player closes it";

    // The close destroys the view's node, so from here on only the host, the scenes and the record
    // are asked, not view.
    Tap(view->btnClose);
    EXPECT_EQ(received, kWatched);
    EXPECT_FALSE(OverlayInScene());
    EXPECT_EQ(host->currentAd(), nullptr);
}

TEST_F(AdOverlayTest, SkippingAVideoAnswersSkippedAndCloses) {
    ShowVideo();
    Engine::Get().RunSeconds(1.0f);
    ASSERT_NE(View(), nullptr);
    Tap(View()->btnSkip);
    EXPECT_EQ(received, kSkipped);
    EXPECT_FALSE(OverlayInScene());

    // The next video gets a fresh overlay with its full countdown.
    received.clear();
    // The first view is gone by now, so View() is called again; a countdown of 5 shows that the
    // second skipped along from nothing left by the first.
    ShowVideo();
    Engine::Get().RunFrames(1);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->lblCountdown->text(), "5");
    EXPECT_TRUE(View()->btnSkip->activeSelf());
}

TEST_F(AdOverlayTest, InterstitialHasNoSkipAndClosesOnlyWhenItsCountdownEnds) {
    Engine& engine = Engine::Get();
    ShowInterstitial();
    engine.RunFrames(1);
    AdOverlayView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lblTitle->text(), "Ad");
    EXPECT_EQ(view->lblCountdown->text(), "3");
    EXPECT_FALSE(view->btnSkip->activeSelf());
    EXPECT_FALSE(view->btnClose->activeSelf());

    // Just past the 3-second countdown. The finish answer is still absent afterwards, because it
    // waits for the tap on the close button.
    engine.RunSeconds(3.1f);
    EXPECT_EQ(received, std::vector<std::string>{"onShowInterstitialAdStart"});
    Tap(view->btnClose);
    EXPECT_EQ(received, (std::vector<std::string>{"onShowInterstitialAdStart",
                                                  "onInterstitialAdFinished:{\"channelName\":\"desktop\"}"}));
    EXPECT_FALSE(OverlayInScene());
}

TEST_F(AdOverlayTest, OverlayTakesEveryTouchUntilTheAdCloses) {
    Engine& engine = Engine::Get();
    const Vec2 corner{40, 40};  // on the dark layer, outside the panel
    const Vec2 centre{360, 640};
    // A first tap proves that the button underneath works, so a count that stays at 1 later means
    // the overlay took the touch and not that the button was dead.
    TapAt(centre);
    ASSERT_EQ(underClicks, 1) << "the button under the overlay takes taps while no ad shows";

    ShowVideo();
    engine.RunFrames(1);
    ASSERT_NE(View(), nullptr);
    for (Vec2 p : {corner, centre, ScreenPointOf(View()->lblCountdown->node())}) {
        TapAt(p);
        EXPECT_EQ(underClicks, 1) << p.x << "," << p.y;
        EXPECT_TRUE(EventSystem::current()->IsOverControl(p)) << "aiming ignores touches on the ad";
    }
    EXPECT_EQ(received, std::vector<std::string>{"onShowVideoAdBegin"})
        << "taps beside the buttons do nothing";

    // The corner was blocked a moment ago; once the skip has closed the ad, the same point reaches
    // the button and the count goes to 2.
    Tap(View()->btnSkip);
    TapAt(corner);
    EXPECT_EQ(underClicks, 2);
}

TEST_F(AdOverlayTest, OverlayIsDrawnOverTheScene) {
    ShowVideo();
    Engine::Get().RunFrames(1);
    ASSERT_NE(View(), nullptr);
    // The canvas has the layout's own 720 x 1280 size, so screen points can be used as pixel
    // positions.
    SoftwareCanvas canvas(720, 1280);
    ASSERT_TRUE(canvas.ok());
    Renderer renderer(canvas.renderer());
    renderer.RenderFrame();
    Color corner = canvas.PixelAt(40, 40);  // the white scene under the dark layer
    // The three channels add up to 3 for plain white, so a sum below 0.6 means an average under
    // 0.2. The button's limit of 0.9 lies above that, so the dark layer alone cannot pass for it.
    EXPECT_LT(corner.r + corner.g + corner.b, 0.6f);
    Vec2 skip = ScreenPointOf(View()->btnSkip);
    Color button = canvas.PixelAt(static_cast<int>(skip.x), static_cast<int>(skip.y) + 30);
    EXPECT_GT(button.r + button.g + button.b, 0.9f) << "the skip button is drawn on the panel";
}

// Placed banners are labelled strips over the canvas edge; they take no touches and go
// when removed. A banner placed before the overlay came shows on it.
TEST_F(AdOverlayTest, BannersAreLabelledStripsOverTheEdgeWhilePlaced) {
    Engine& engine = Engine::Get();
    auto& bridge = vorbel::AndroidUtils::Instance();
    bridge.CallStatic("showBannerAd", {std::string("top")});
    engine.RunFrames(1);
    Node* banners = engine.scenes().FindNode(ScreenAdOverlay::kBannersNodeName);
    ASSERT_NE(banners, nullptr);
    // Both strips exist from the start and are only switched active or inactive, so these two
    // pointers hold until the overlay itself is replaced.
    Node* top = banners->Find("top");
    Node* bottom = banners->Find("bottom");
    ASSERT_TRUE(top && bottom);
    EXPECT_TRUE(top->activeInHierarchy());
    EXPECT_FALSE(bottom->activeInHierarchy());
    EXPECT_EQ(top->Find("Label")->GetComponent<Text>()->text(), "Banner ad (top)");
    const Vec2 onStrip = ScreenPointOf(top);
    EXPECT_LT(onStrip.y, 110) << "over the top edge";
    // Unlike a full-screen ad, the strip lets the tap through to the button under it, which raises
    // the count from 0 to 1.
    TapAt(onStrip);
    EXPECT_EQ(underClicks, 1) << "the strip takes no touches";

    // The bottom banner is placed while the top one is still up: placements are independent, and
    // removing one edge leaves the other.
    bridge.CallStatic("showBannerAd", {std::string("bottom")});
    bridge.CallStatic("removeBannerAd", {std::string("top")});
    engine.RunFrames(1);
    EXPECT_FALSE(top->activeInHierarchy());
    EXPECT_TRUE(bottom->activeInHierarchy());
    EXPECT_GT(ScreenPointOf(bottom).y, 1280 - 110) << "over the bottom edge";

    // A new overlay on the same host shows what is already placed.
    overlay.reset();
    // This frame completes the deferred destruction of the old nodes, so the lookup by name below
    // cannot find the old strips. The earlier top and bottom pointers are invalid from here.
    engine.RunFrames(1);
    overlay = std::make_unique<ScreenAdOverlay>(*host);
    host->SetAdOverlay(overlay.get());
    engine.RunFrames(1);
    banners = engine.scenes().FindNode(ScreenAdOverlay::kBannersNodeName);
    ASSERT_NE(banners, nullptr);
    EXPECT_TRUE(banners->Find("bottom")->activeInHierarchy());
}

// Without a player to answer (scripts) an ad shows and ends with its countdown, watched
// to the end, or skipped when the host is told to skip videos.
TEST_F(AdOverlayTest, AnOverlayThatWaitsForNoPlayerEndsTheAdWithItsCountdown) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "ready");
        received.clear();
        overlay.reset();
        // The false argument makes the overlay end the ad by itself. The old overlay is reset
        // before this one is built, so two never share the host.
        overlay = std::make_unique<ScreenAdOverlay>(*host, false);
        host->SetAdOverlay(overlay.get());
        host->settings().headlessSkipsVideo = skip;
        ShowVideo();
        // 4.9 seconds is just short of the 5-second countdown and the further 0.2 passes it. Both
        // rounds use the same times, so headlessSkipsVideo changes the answer and not the length
        // of the ad.
        Engine::Get().RunSeconds(4.9f);
        ASSERT_NE(View(), nullptr) << "on screen while it runs";
        EXPECT_EQ(received, std::vector<std::string>{"onShowVideoAdBegin"});
        Engine::Get().RunSeconds(0.2f);
        EXPECT_EQ(received, skip ? kSkipped : kWatched);
        EXPECT_EQ(host->currentAd(), nullptr);
    }
}
