// The challenge lobby and my levels on their real templates, headless, against a
// scripted level service: the list cache per tab, refresh, the overlays, the item marks
// and removing a level. Taps go through the engine's injected touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/net/HttpClient.h"
#include "engine/net/tests/LoopbackServers.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollList.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/NotAvailable.h"
#include "game/core/tests/FakeHost.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/online/HttpMan.h"
#include "game/online/LevelMan.h"
#include "game/online/tests/OnlineTestSupport.h"
#include "game/progression/GameMan.h"
#include "game/screens/FBLoginComponent.h"
#include "game/screens/RegisterLevelSelect.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/RegisterScreens.h"
#include "game/screens/VorbelEditorLevelItemComponent.h"
#include "game/screens/VorbelEditorLevelScene.h"
#include "game/screens/VorbelMyLevelScene.h"
#include "game/screens/tests/ScreenServices.h"
#include "game/shell/DialogManager.h"
#include "game/shell/NoticeComponent.h"
#include "game/shell/RegisterShell.h"
#include "game/shell/Utils.h"

namespace vorbel {
namespace {

using engine::Node;
using Json = nlohmann::json;

// Builds the body of a successful list answer, with one approved level by the same player for each
// id, in the order given.
std::string Levels(const std::vector<int>& ids) {
    // Starting from an explicit array matters for an empty id list: it is then sent as [], while a
    // default-constructed value would be sent as null.
    Json data = Json::array();
    for (int id : ids)
        data.push_back({{"_id", id}, {"playerName", "Ada"}, {"content", "{}"}, {"approved", true}});
    return Json{{"errno", 0}, {"data", data}}.dump();
}

class LobbyTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        PrepareHeadlessPlay();
        RegisterShellComponents();
        RegisterLevelSelectComponents();
        RegisterProgressionDialogs();
        RegisterScreens();
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        // The language is fixed because tests compare label texts in English.
        engine::Localization::Get().SetLanguage("en");
        ConfigMan::Instance().Reload();
        PlayerMan::Instance().InitData();
        engine::EventSystem::Ensure();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // service.
        ASSERT_TRUE(service.Start());
        const std::string address = service.Address();
        // Splits at the last colon, so an earlier one stays in the first part: "a:b:81" gives
        // "a:b" and "81".
        const size_t colon = address.rfind(':');
        HttpMan::Instance().SetServiceEndpoint(
            {address.substr(0, colon), address.substr(colon + 1), "secret"});
        // Sign-in succeeds by default, so tests script just the level replies they care about.
        service.SetReply("/session/login",
                         {200, R"({"errno":0,"data":{"playerId":3,"token":"tok","secret":"sec"}})"});
    }
    void TearDown() override {
        DataTest::TearDown();
        // Templates are held in a process-wide library, so they are dropped here and the next test
        // loads its own.
        engine::TemplateLibrary::Get().Clear();
    }

    void Frames(int n) { E().RunFrames(n, 1.0f / 60.0f); }
    // Frames until every request sent has been answered and its answer has run.
    void Network() {
        auto& client = engine::net::HttpClient::Shared();
        // Handling an answer may send another request, as when a list is fetched after signing in,
        // so the count is looked at again after the frame.
        do {
            // A failed ASSERT leaves this helper only; the calling test carries on and meets its
            // own checks.
            ASSERT_TRUE(engine::net::testing::PumpUntil([&client] { return client.InFlight() == 0; }, [] {}));
            Frames(1);
        } while (client.InFlight() > 0);
        // Gives whatever the last answer changed one more frame. A request sent in this very frame
        // is not waited for, which is why some tests call Network() twice.
        Frames(1);
    }
    // Returns null when the canvas or its component is missing. Each call loads the scene anew, so
    // pointers from an earlier call must not be used afterwards.
    VorbelEditorLevelScene* OpenLobby() {
        EXPECT_TRUE(E().scenes().LoadSceneNow(LevelMan::kLobbyScene));
        Frames(1);
        Node* canvas = E().scenes().FindNode("Canvas");
        return canvas ? canvas->GetComponent<VorbelEditorLevelScene>() : nullptr;
    }
    void Tap(Node* n) {
        ASSERT_TRUE(n);
        // Worked out before the press, because the tap may load another scene and destroy the
        // node.
        engine::Vec2 at = E().camera().WorldToScreen(n->position().xy());
        E().input().Press(0, at);
        Frames(1);
        E().input().Release(0, at);
        Frames(1);
    }
    // The list types asked for, in order.
    std::vector<int> ListRequests() const {
        std::vector<int> types;
        // Requests for the player's own levels go to another path and are not counted here.
        for (const auto& r : service.received())
            if (r.path == "/level/list") types.push_back(Json::parse(r.body)["type"].get<int>());
        return types;
    }
    // The level ids the grid shows, in order.
    static std::vector<int> Shown(VorbelEditorLevelScene* s) {
        std::vector<int> ids;
        // A hidden grid shows nothing, whatever items it still holds, so a list behind an overlay
        // reads as empty.
        if (!s->mLoopGridView || !s->mLoopGridView->node()->activeInHierarchy()) return ids;
        for (int i = 0; i < s->mLoopGridView->itemCount(); ++i) {
            Node* item = s->mLoopGridView->ItemNode(i);
            auto* c = item ? item->GetComponent<VorbelEditorLevelItemComponent>() : nullptr;
            // Items that are switched off or carry no level are left out, so unused places in the
            // grid add no ids.
            if (c && c->levelConfig && item->activeSelf()) ids.push_back(c->levelConfig->_id);
        }
        return ids;
    }
    // A null node counts as inactive, so a false result does not prove that the node exists.
    static bool Active(Node* n) { return n && n->activeInHierarchy(); }

    testing::FakeLevelService service;
    ScreenServices services;
};

// Re-opening shows the remembered tab from the cache without asking; another tab shows
// its cached list at once and refreshes it; refresh always asks.
TEST_F(LobbyTest, TabsUseTheCacheAndRefreshAsksTheService) {
    service.SetReply("/level/list", {200, Levels({7})});
    VorbelEditorLevelScene* s = OpenLobby();
    ASSERT_TRUE(s);
    // Nothing is cached yet and the answer has not been handled, so the loading overlay has to be
    // up.
    EXPECT_TRUE(Active(s->ndLoading));
    Network();
    // The first opening asks for type 1, the Recommend tab; type 3, further down, is Newest.
    EXPECT_EQ(ListRequests(), std::vector<int>{1});
    EXPECT_EQ(Shown(s), std::vector<int>{7});
    EXPECT_FALSE(Active(s->ndLoading));

    // A different list from the first one, so the ids on screen tell which tab's data is shown.
    service.SetReply("/level/list", {200, Levels({5, 6})});
    Tap(s->node()->Find("TopUI/Tabs/Tab_Newest"));
    Network();
    EXPECT_EQ(ListRequests(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Shown(s), (std::vector<int>{5, 6}));
    // Kept in GameMan, which outlives the scene; the next opening picks its tab from it.
    EXPECT_EQ(GameMan::Instance().lastLevelType, LevelType::Newest);

    // The pointer is taken again because loading replaces the scene's nodes.
    s = OpenLobby();
    Network();
    EXPECT_EQ(ListRequests(), (std::vector<int>{1, 3})) << "the remembered tab comes from the cache";
    EXPECT_EQ(Shown(s), (std::vector<int>{5, 6}));

    Tap(s->node()->Find("TopUI/Tabs/Tab_Recommend"));
    // The service would now answer 5 and 6, so a 7 can only have come from the cache.
    EXPECT_EQ(Shown(s), std::vector<int>{7}) << "the cached list shows before the answer";
    Network();
    EXPECT_EQ(ListRequests(), (std::vector<int>{1, 3, 1}));

    Tap(s->node()->Find("RightTopUI/Refresh"));
    Network();
    EXPECT_EQ(ListRequests(), (std::vector<int>{1, 3, 1, 1}));
}

// An answer for a tab no longer shown goes to the cache, never onto the screen.
TEST_F(LobbyTest, AnAnswerForAnotherTabIsNotShown) {
    service.SetReply("/level/list", {200, Levels({9})});
    VorbelEditorLevelScene* s = OpenLobby();
    ASSERT_TRUE(s);
    Network();
    // The two loads are started with no frame between them, so the answer for Newest is handled
    // when LikeSort is already the current tab.
    s->LoadDataAndRefreshList(LevelType::Newest, true, false);
    s->LoadDataAndRefreshList(LevelType::LikeSort, true, false);
    Network();
    EXPECT_EQ(s->currentLevelType, LevelType::LikeSort);
    EXPECT_EQ(Shown(s), std::vector<int>{9});
    // The late answer is not lost: Newest has its list in the cache although its tab was left
    // before the answer came.
    ASSERT_TRUE(LevelMan::Instance().GetLevelConfigs(LevelType::Newest));
}

TEST_F(LobbyTest, EmptyAndFailedListsShowTheirOverlays) {
    // Capturing starts before the lobby opens, so the message about the empty list is caught.
    engine::LogCapture log;
    service.SetReply("/level/list", {200, Levels({})});
    VorbelEditorLevelScene* s = OpenLobby();
    ASSERT_TRUE(s);
    Network();
    EXPECT_TRUE(Active(s->ndNoLevels));
    EXPECT_FALSE(Active(s->mLoopGridView->node()));
    EXPECT_TRUE(log.Contains("level configs is null:Recommend"));

    // This tab has no cached list to fall back on, so the failure has to bring up the network
    // overlay and take down the one for an empty list.
    service.SetReply("/level/list", {503, "{}"});
    Tap(s->node()->Find("TopUI/Tabs/Tab_MostHard"));
    Network();
    EXPECT_TRUE(Active(s->ndNoNetwork));
    EXPECT_FALSE(Active(s->ndNoLevels));
    EXPECT_FALSE(Active(s->ndLoading));

    // A failed refresh keeps a list already on screen.
    service.SetReply("/level/list", {200, Levels({4})});
    Tap(s->node()->Find("RightTopUI/Refresh"));
    Network();
    service.SetReply("/level/list", {503, "{}"});
    Tap(s->node()->Find("RightTopUI/Refresh"));
    Network();
    // The last good answer held level 4, and the failed refresh must neither clear it nor cover
    // it.
    EXPECT_EQ(Shown(s), std::vector<int>{4});
    EXPECT_FALSE(Active(s->ndNoNetwork));
}

// One item is initialised again and again, as a recycled grid item would be, so a mark left over
// from the previous case shows up as a failure.
TEST_F(LobbyTest, ItemsShowTheMarksOfTheirList) {
    // Level 2 is marked as played and level 3 is not. The mark is expected in the lobby but not in
    // my levels, where the same id 2 is used.
    PlayerMan::Instance().SetPlayedChallenge(2);
    const engine::Template* t = engine::TemplateLibrary::Get().Load("Prefabs/Editor/LevelEditorItem");
    ASSERT_TRUE(t);
    Node* item = t->Instantiate();
    auto* c = item->GetComponent<VorbelEditorLevelItemComponent>();
    ASSERT_TRUE(c);
    // In my levels the state comes from two flags: neither set means in review, `deleted` means
    // rejected and `approved` means approved. Only the rejected one can be edited, while all three
    // can be removed. Lobby items show the author instead.
    struct Case {
        const char* what;
        LevelType type;
        int32_t id;
        bool deleted, approved;
        // marks shown: played, in review, rejected, approved, edit, remove, author
        bool played, review, rejected, approvedMark, edit, remove, author;
    } cases[] = {
        {"awaiting review", LevelType::MyLevel, 2, false, false, false, true, false, false, false, true,
         false},
        {"rejected", LevelType::MyLevel, 2, true, false, false, false, true, false, true, true, false},
        {"approved", LevelType::MyLevel, 2, false, true, false, false, false, true, false, true, false},
        {"played in the lobby", LevelType::Newest, 2, false, true, true, false, false, false, false, false,
         true},
        {"new in the lobby", LevelType::Newest, 3, false, true, false, false, false, false, false, false,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ServerLevelConfig level;
        level._id = k.id;
        level.playerName = "Ada";
        level.deleted = k.deleted;
        level.approved = k.approved;
        level.challengeCount = 12345;
        // The content is itself JSON held in a string; one element and a start position are enough
        // for a thumbnail to be built.
        level.content = R"({"elements":[{"id":1,"pos":[0,100],"scale":[1,1]}],"startPlayer":{"pos":[0,0]}})";
        c->Init(level, 0, k.type);
        EXPECT_EQ(Active(c->ndPlayed), k.played);
        EXPECT_EQ(Active(c->ndInReview), k.review);
        EXPECT_EQ(Active(c->ndRejected), k.rejected);
        EXPECT_EQ(Active(c->ndApproved), k.approvedMark);
        EXPECT_EQ(Active(c->ndEdit), k.edit);
        EXPECT_EQ(Active(c->ndRemove), k.remove);
        EXPECT_EQ(Active(c->lblName->node()), k.author);
        EXPECT_EQ(c->lblLevelId->text(), "LV:" + std::to_string(k.id));
        EXPECT_EQ(c->ndLevel->childCount(), 1u) << "one thumbnail, the old one replaced";
    }
    EXPECT_EQ(c->lblChallengeCount->text(), "Play Count:" + Utils::GetCommaNum(int64_t{12345}, true));
    // Without a level the item switches itself off, so a place in the grid with nothing to show
    // stays blank.
    c->Init(std::nullopt, 0, LevelType::Newest);
    EXPECT_FALSE(item->activeSelf());
    // The item was instantiated by hand, outside a loaded scene, so the test has to destroy it.
    Node::DestroyImmediate(item);
}

// Remove asks first; a confirmed removal reaches the service and, after its notice, the
// list is fetched again.
TEST_F(LobbyTest, RemovingALevelAsksThenRefreshesMyLevels) {
    // Captured by reference and written when the answer runs, so it must still be alive during
    // Network().
    std::optional<bool> signedIn;
    LevelMan::Instance().TryLogin([&](bool ok) { signedIn = ok; }, false);
    Network();
    service.SetReply("/level_auth/my_list", {200, Levels({31})});
    ASSERT_TRUE(E().scenes().LoadSceneNow(LevelMan::kMyLevelScene));
    Frames(1);
    ASSERT_TRUE(VorbelMyLevelScene::Instance);
    Network();
    Node* item = VorbelMyLevelScene::Instance->mLoopGridView->ItemNode(0);
    ASSERT_TRUE(item);
    auto count = [&](const std::string& path) {
        // Kept in a local so that begin() and end() come from the same container.
        auto r = service.received();
        return std::count_if(r.begin(), r.end(), [&](const auto& x) { return x.path == path; });
    };
    EXPECT_EQ(count("/level_auth/my_list"), 1);
    Tap(item->Find("Remove"));
    // Half a second for the question to open before the dialog stack is read.
    Frames(30);
    // Calling back() on an empty stack is undefined, so a missing dialog becomes null and fails
    // the ASSERT below.
    auto* notice = DialogManager::Instance().dialogStack.empty()
                       ? nullptr
                       : DialogManager::Instance().dialogStack.back()->GetComponent<NoticeComponent>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->lblInfo->text(), VorbelEditorLevelItemComponent::kRemoveQuestion);
    notice->ConfirmClicked();
    Network();
    ASSERT_EQ(count("/level_auth/delete"), 1);
    // The delete is the newest request at this point, because the list is not fetched again until
    // the success notice is dismissed.
    EXPECT_EQ(Json::parse(service.received().back().body)["levelId"], 31);
    Frames(30);
    notice = DialogManager::Instance().dialogStack.back()->GetComponent<NoticeComponent>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->lblInfo->text(), VorbelEditorLevelItemComponent::kDeleteSuccess);
    // Dismissing the notice is what triggers the second fetch, counted below.
    notice->OkClicked();
    Network();
    EXPECT_EQ(count("/level_auth/my_list"), 2);
}

// Create level asks for the "create_level" video: the editor only after one watched.
TEST_F(LobbyTest, CreateLevelNeedsAWatchedVideo) {
    struct Ads final : NoAds {
        bool RewardVideoReady() override { return watched; }
        void ShowRewardVideo(const std::string& name, std::function<void(bool)> result) override {
            names.push_back(name);
            result(watched);
        }
        bool watched = false;
        std::vector<std::string> names;
    } ads;
    // Declared after `ads` and so destroyed before it: the port is taken out of use while the
    // object still exists.
    ScopedService<AdsPort> installed(ads);
    // An empty scene under the editor's name is enough, as the test just looks at which scene is
    // active.
    E().scenes().Register("Vorbel_EditorScene", [](engine::Scene&) {});
    service.SetReply("/level/list", {200, Levels({1})});
    VorbelEditorLevelScene* s = OpenLobby();
    ASSERT_TRUE(s);
    Network();
    Tap(s->node()->Find("BottomUI/CreateLevel"));
    Frames(2);
    // The callback got false, so the lobby stays.
    EXPECT_EQ(E().scenes().active()->name(), LevelMan::kLobbyScene);
    ads.watched = true;
    Tap(s->node()->Find("BottomUI/CreateLevel"));
    Frames(2);
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_EditorScene");
    // Both taps asked for the video, the first one included, although RewardVideoReady() answered
    // false then.
    EXPECT_EQ(ads.names, (std::vector<std::string>{"create_level", "create_level"}));
}

// My levels signs in first (the dialog closed without a social sign-in is enough); a
// rejected level's edit button hands it to the editor.
TEST_F(LobbyTest, MyLevelsAfterSignInAndEditOfARejectedLevel) {
    E().scenes().Register("Vorbel_EditorScene", [](engine::Scene&) {});
    service.SetReply("/level/list", {200, Levels({1})});
    // The `deleted` flag marks the level as rejected, which is what makes the edit button appear.
    service.SetReply("/level_auth/my_list",
                     {200, R"({"errno":0,"data":[{"_id":44,"content":"{}","deleted":true}]})"});
    VorbelEditorLevelScene* s = OpenLobby();
    ASSERT_TRUE(s);
    Network();
    // Nobody has signed in during this test, so the tap brings up the sign-in dialog instead of
    // the scene.
    Tap(s->node()->Find("BottomUI/MyLevels"));
    Frames(30);
    ASSERT_FALSE(DialogManager::Instance().dialogStack.empty());
    Node* dialog = DialogManager::Instance().dialogStack.back().get();
    ASSERT_TRUE(dialog->GetComponent<FBLoginComponent>());
    Tap(dialog->Find("Panel/Close"));
    // Covers the sign-in that closing the dialog sets off and the scene change after it; the
    // second call below waits for the list the new scene asks for.
    Network();
    ASSERT_EQ(E().scenes().active()->name(), LevelMan::kMyLevelScene);
    Network();
    ASSERT_TRUE(VorbelMyLevelScene::Instance);
    Node* item = VorbelMyLevelScene::Instance->mLoopGridView->ItemNode(0);
    ASSERT_TRUE(item);
    Tap(item->Find("Edit"));
    Frames(2);
    EXPECT_EQ(E().scenes().active()->name(), "Vorbel_EditorScene");
    // The editor takes its level from LevelMan, so the tapped level has to be stored there by the
    // time the scene changes.
    ASSERT_TRUE(LevelMan::Instance().EditServerConfig());
    EXPECT_EQ(LevelMan::Instance().EditServerConfig()->_id, 44);
}

// The mouse wheel over the lobby's grid and over my levels' list scrolls them (the window
// hands the wheel to the event system at the pointer).
TEST_F(LobbyTest, TheWheelScrollsTheLobbyAndMyLevels) {
    // Thirty levels fill more than the visible part of both lists, without which there would be
    // nothing to scroll.
    std::vector<int> many;
    for (int id = 1; id <= 30; ++id) many.push_back(id);
    service.SetReply("/level/list", {200, Levels(many)});
    VorbelEditorLevelScene* s = OpenLobby();
    ASSERT_TRUE(s);
    Network();
    ASSERT_TRUE(Active(s->mLoopGridView->node()));
    auto wheel = [this](engine::ScrollList* list, float steps) {
        const engine::Vec2 at = E().camera().WorldToScreen(list->node()->position().xy());
        // Scroll() has to report that something under the pointer took the wheel. The ASSERT
        // leaves just the lambda, so the position checks after it still run.
        ASSERT_TRUE(engine::EventSystem::current()->Scroll(at, steps));
        Frames(1);
    };
    // A negative step moves down the list and raises the scroll position; the positive step
    // afterwards must bring it back to exactly 0.
    wheel(s->mLoopGridView, -1);
    const float scrolled = s->mLoopGridView->scrollPosition();
    EXPECT_GT(scrolled, 0);
    wheel(s->mLoopGridView, 1);
    EXPECT_EQ(s->mLoopGridView->scrollPosition(), 0);

    service.SetReply("/level_auth/my_list", {200, Levels(many)});
    Tap(s->node()->Find("BottomUI/MyLevels"));
    Frames(30);
    Node* dialog = DialogManager::Instance().dialogStack.back().get();
    Tap(dialog->Find("Panel/Close"));
    Network();
    // The first call ends with the scene change, the second brings in the new scene's list.
    Network();
    ASSERT_TRUE(VorbelMyLevelScene::Instance && VorbelMyLevelScene::Instance->mLoopGridView);
    wheel(VorbelMyLevelScene::Instance->mLoopGridView, -1);
    EXPECT_GT(VorbelMyLevelScene::Instance->mLoopGridView->scrollPosition(), 0);
}

// The sign-in dialog: without a social identity on the device its button says so and is
// off; with one, a refused sign-in is told and the dialog stays for another try.
TEST_F(LobbyTest, TheSignInDialogTellsWhatCannotWorkAndWhatFailed) {
    FakeHost host;
    ScopedService<HostPort> installed(host);
    E().scenes().LoadSceneNow(LevelMan::kLobbyScene);
    Frames(1);
    // Set before the dialog is created, since its button and label are decided when it opens.
    host.socialSignIn = false;
    FBLoginComponent* dialog = FBLoginComponent::CreateAndPop(nullptr);
    ASSERT_TRUE(dialog && dialog->btnLogin && dialog->lblLogin);
    EXPECT_FALSE(dialog->btnLogin->interactable());
    EXPECT_EQ(dialog->lblLogin->text(), FBLoginComponent::kNoSocialSignIn);
    // The first dialog must be gone before the second is opened, or the stack size checked at the
    // end would be 3.
    dialog->CloseClicked();
    Frames(1);

    host.socialSignIn = true;
    dialog = FBLoginComponent::CreateAndPop(nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->btnLogin->interactable());
    Tap(dialog->btnLogin->node());
    // The fake host keeps the callback instead of answering, so the test chooses when and how the
    // sign-in ends.
    ASSERT_TRUE(host.signInAnswer);
    host.signInAnswer(R"({"success":false,"errorMsg":"cancelled"})");
    Frames(2);
    auto& stack = DialogManager::Instance().dialogStack;
    // The sign-in dialog is still at the bottom, ready for another try, with the notice about the
    // failure on top of it.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_TRUE(stack[0]->GetComponent<FBLoginComponent>());
    auto* notice = stack[1]->GetComponent<NoticeComponent>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->lblInfo->text(), LevelMan::kLoginFailed);
}

}  // namespace
}  // namespace vorbel
