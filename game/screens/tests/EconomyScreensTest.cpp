// The win dialog, the slot dialog, the key box and the skins store on the real play
// scene and templates, with the real ads and reward managers over a scripted host.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/TaskQueue.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/ports/NotAvailable.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/gameplay/HeadlessPlay.h"
#include "game/gameplay/VorbelGameScene.h"
#include "game/platform/AdsManager.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/ScriptedHost.h"
#include "game/progression/GameMan.h"
#include "game/progression/StoreMan.h"
#include "game/screens/BoxComponent.h"
#include "game/screens/BoxItemComponent.h"
#include "game/screens/GetItemComponent.h"
#include "game/screens/LuckySpinComponent.h"
#include "game/screens/RegisterProgressionDialogs.h"
#include "game/screens/VorbelMultiAnim.h"
#include "game/screens/VorbelSkinPages.h"
#include "game/screens/VorbelStoreComponent.h"
#include "game/screens/VorbelSuccessComponent.h"
#include "game/screens/tests/RewardFixture.h"
#include "game/shell/DialogManager.h"
#include "game/shell/RegisterShell.h"

namespace vorbel {
namespace {

using engine::Node;

// Gives each test skin the same picture, so skins differ only in id and type. The type matters to
// the draw in the store: the tests below expect a Normal skin to be winnable and a Reward skin
// not.
SkinConfig Skin(int id, SkinRewardType type = SkinRewardType::Normal) {
    SkinConfig s;
    s.id = id;
    s.image = "skin_1";
    s.type = type;
    return s;
}

// Records the votes that reach the level service.
class VoteRecorder final : public NoLevelService {
public:
    // Votes are kept in the order they arrive, so a test can check both how many got through and
    // which one it was.
    void FeedBackLevel(int32_t levelId, bool like) override { votes.emplace_back(levelId, like); }
    std::vector<std::pair<int32_t, bool>> votes;
};

// Each test gets a fresh fixture from the framework, so the vote list and the move count start
// empty without any reset. Tests that open several dialogs in a row close them by hand between
// rounds.
class EconomyScreensTest : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        LoadPlayScene();
    }
    // A win dialog opened as the play scene opens it; next counts the moves on.
    VorbelSuccessComponent* Win(int levelId, bool hasReward, bool challenge = false) {
        // The count passed here is the base reward. The amounts expected below rest on it being
        // 20: a plain claim pays 20, a claim at x3 pays 60. The callback stands where the game
        // would load the next level, so the test stays in its scene and can still look at the
        // result.
        return VorbelSuccessComponent::CreateAndPop(levelId, hasReward, challenge, Constant::LevelRewards,
                                                    [this] { ++movedOn; });
    }
    // Must stay declared before levelService: that member takes a reference to it, and members are
    // destroyed in reverse order, so the recorder outlives the registration.
    VoteRecorder recorder;
    ScopedService<LevelServicePort> levelService{recorder};
    int movedOn = 0;
};

// The zones are symmetric about 0, and a border belongs to the outer zone: below 30 from the
// centre is x5, from 30 to below 90 is x3, from 90 to the ends at 150 is x2. The rows sit on both
// sides of each border.
TEST_F(EconomyScreensTest, TheIndicatorsZonePicksTheMultiplierOfTheVideoClaim) {
    const struct {
        float x;
        int multiplier;
    } cases[] = {{0, 5}, {29, 5}, {-29.9f, 5}, {30, 3}, {-30, 3}, {89.9f, 3}, {90, 2}, {-150, 2}, {150, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        VorbelSuccessComponent* win = Win(1, true);
        ASSERT_TRUE(win && win->multiAnimComp);
        Frames(1);
        // Without the stop the indicator would move during the next frame, and a row such as 29
        // could drift over its border before the check.
        win->multiAnimComp->Stop();
        win->multiAnimComp->indicator->SetLocalPosition({c.x, 0, 0});
        // The label is brought up to date as frames run, so one has to pass after the indicator
        // was placed by hand.
        Frames(1);
        EXPECT_EQ(win->GetMultiClaim(), c.multiplier);
        // The label shows the multiplied amount and not the factor: "+100" for x5, "+60" for x3,
        // "+40" for x2.
        EXPECT_EQ(win->lblWatchAdsDiamondsText->text(), "+" + std::to_string(20 * c.multiplier));
        DialogManager::Instance().CloseAll();
    }
}

TEST_F(EconomyScreensTest, TheIndicatorReflectsAtTheEndsOfTheBar) {
    VorbelSuccessComponent* win = Win(1, true);
    ASSERT_TRUE(win);
    VorbelMultiAnim& m = *win->multiAnimComp;
    m.Stop();  // stepped by hand
    m.indicator->SetLocalPosition({140, 0, 0});
    m.moveSpeed = 308;
    m.Step(0.1f);  // 30.8 further: 20.8 past the right end, reflected to 129.2
    EXPECT_NEAR(m.indicator->localPosition().x, 129.2f, 1e-3f);
    EXPECT_LT(m.moveSpeed, 0);
    // The speed is still negative from the reflection above, so this step goes left: -145 - 30.8 =
    // -175.8, which is 25.8 past the end at -150 and comes back to -124.2.
    m.indicator->SetLocalPosition({-145, 0, 0});
    m.Step(0.1f);
    EXPECT_NEAR(m.indicator->localPosition().x, -124.2f, 1e-3f);
    EXPECT_GT(m.moveSpeed, 0);
}

TEST_F(EconomyScreensTest, AClaimTappedTwicePaysOnceAndMovesOnOnce) {
    // Level 1 is a multiple of neither five nor six, so no key box or skin offer comes between the
    // claim and the move on.
    VorbelSuccessComponent* win = Win(1, true);
    ASSERT_TRUE(win);
    const int before = pm().GetDiamonds();
    win->OnNextClicked();
    win->OnNextClicked();
    win->WatchAdsClaimClicked();  // refused while the claim is under way
    EXPECT_EQ(host->CountOf("showRewardVideoAd"), 0);
    // Long enough for the diamonds to fly and for the pause of kAfterFlight after them; the
    // payment and the move on both happen within this time.
    Seconds(3);
    // A second payment would show here as 40, and a second run of the follow-ups as a move count
    // of 2.
    EXPECT_EQ(pm().GetDiamonds(), before + 20);
    EXPECT_EQ(movedOn, 1);
}

TEST_F(EconomyScreensTest, AnUnfinishedVideoPaysNothingAndTheSecondTryKeepsTheMultiplier) {
    VorbelSuccessComponent* win = Win(1, true);
    ASSERT_TRUE(win);
    Frames(1);
    win->multiAnimComp->indicator->SetLocalPosition({-60, 0, 0});  // a middle zone: x3
    const int before = pm().GetDiamonds();
    win->WatchAdsClaimClicked();
    // The host reports a video that ended without earning its reward.
    HostPlaysVideo(false);
    EXPECT_EQ(pm().GetDiamonds(), before);
    // The flag has to be cleared on failure, since a claim under way refuses further taps and the
    // player could then never claim.
    EXPECT_FALSE(win->isClaiming);
    // Half a second of frames would carry a running indicator well away from -60, so an unchanged
    // position shows that it did not restart.
    Frames(30);
    EXPECT_FLOAT_EQ(win->multiAnimComp->indicator->localPosition().x, -60);  // still stopped
    win->WatchAdsClaimClicked();
    HostPlaysVideo(true);
    Seconds(3);
    // 20 times the x3 of the zone chosen before the first try. The failed video adds nothing to
    // it.
    EXPECT_EQ(pm().GetDiamonds(), before + 60);
    EXPECT_EQ(movedOn, 1);
}

TEST_F(EconomyScreensTest, TheLayoutFollowsTheKindOfWinAndAReplayNeverOpensTheKeyBox) {
    const struct {
        bool hasReward, challenge;
        const char* shown;
    } cases[] = {
        {true, false, "Panel/Normal"}, {false, false, "Panel/Replay"}, {false, true, "Panel/Challenge"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Level 10 is used throughout, as the replay check after the loop needs a multiple of
        // five.
        VorbelSuccessComponent* win = Win(10, c.hasReward, c.challenge);
        ASSERT_TRUE(win);
        for (const char* layout : {"Panel/Normal", "Panel/Replay", "Panel/Challenge"})
            EXPECT_EQ(win->node()->Find(layout)->activeSelf(), std::string(layout) == c.shown) << layout;
        DialogManager::Instance().CloseAll();
    }
    // Level 10 replayed: no key box although 10 is a multiple of 5.
    VorbelSuccessComponent* replay = Win(10, false);
    const int before = pm().GetDiamonds();
    replay->OnNextWithoutClaimClicked();
    Frames(2);
    EXPECT_FALSE(TopDialog<BoxComponent>());
    EXPECT_EQ(movedOn, 1);
    // A replayed level has no reward left to pay, so the balance stays as it was.
    EXPECT_EQ(pm().GetDiamonds(), before);
}

TEST_F(EconomyScreensTest, OnlyThePlayersFirstVoteOnALevelReachesTheService) {
    VorbelSuccessComponent* win = Win(77, false, true);
    ASSERT_TRUE(win);
    // The first vote locks the choice: the opposite vote and the repeated ones after it change
    // neither the service's list nor the buttons.
    win->LikeClicked();
    win->UnLikeClicked();
    win->LikeClicked();
    win->LikeClicked();
    ASSERT_EQ(recorder.votes.size(), 1u);
    EXPECT_EQ(recorder.votes[0], std::make_pair(77, true));
    EXPECT_TRUE(win->liked);
    EXPECT_FALSE(win->unliked);
    EXPECT_TRUE(win->ndLike->Find("On")->activeSelf());
    EXPECT_FALSE(win->ndUnlike->Find("On")->activeSelf());
    DialogManager::Instance().CloseAll();
    // The profile remembers the vote: a later dialog for the level sends nothing.
    Win(77, false, true)->UnLikeClicked();
    // Even the opposite vote from a new dialog is refused, so the lock does not live in the
    // dialog's own flags.
    EXPECT_EQ(recorder.votes.size(), 1u);
}

TEST_F(EconomyScreensTest, TheSlotDialogFlicksNineValuesInItsRangeThenShowsTheDrawnOne) {
    int ended = 0;
    LuckySpinComponent* spin = LuckySpinComponent::CreateAndPop(12, {5, 20}, [&] { ++ended; });
    ASSERT_TRUE(spin);
    std::set<std::string> allowed;
    for (int v = 5; v <= 20; ++v) allowed.insert("X" + std::to_string(v));
    // Each step counts one down; the nine steps before the last show random values.
    std::vector<std::string> shown{spin->lblMulti->text()};
    int steps = spin->spinCount;
    // The bound of 240 frames makes a stalled spin fail the checks below instead of hanging the
    // test.
    for (int frame = 0; frame < 60 * 4 && spin->spinCount > 0; ++frame) {
        Frames(1);
        // A label stays up for several frames, so it is read only when the count changes; reading
        // it each frame would record the same value repeatedly.
        if (spin->spinCount != steps) {
            steps = spin->spinCount;
            // The step that reaches 0 shows the drawn value and is left out. The label read at
            // opening is already in the list, so eight more are added here to make nine.
            if (steps > 0) shown.push_back(spin->lblMulti->text());
        }
    }
    ASSERT_EQ(shown.size(), 9u);
    for (const std::string& v : shown) EXPECT_TRUE(allowed.contains(v)) << v;
    EXPECT_EQ(spin->lblMulti->text(), "X12");
    // The drawn value stays on show for about a second before the end action runs and the dialog
    // closes.
    EXPECT_EQ(ended, 0);
    Seconds(1.05f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(TopDialog<LuckySpinComponent>());
}

TEST_F(EconomyScreensTest, TheRandomMultiplierComesAfterTheSpinOrIsZeroWithoutTheVideo) {
    // Starts at -1, a value neither outcome gives, so a callback that has not run can be told from
    // one that gave 0.
    int32_t got = -1;
    StoreMan::Instance().CheckAndGetRandomMulti("lucky", [&](int32_t m) { got = m; });
    HostPlaysVideo(true);
    ASSERT_TRUE(TopDialog<LuckySpinComponent>());
    EXPECT_EQ(got, -1);  // not before the spin has ended
    // Covers the whole spin and the pause on the drawn value.
    Seconds(4.0f);
    EXPECT_GE(got, 5);
    EXPECT_LE(got, 20);
    StoreMan::Instance().CheckAndGetRandomMulti("lucky", [&](int32_t m) { got = m; });
    HostPlaysVideo(false);
    // The variable still held 5 to 20 from the first round, so the 0 shows that the callback does
    // run after a failed video.
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(TopDialog<LuckySpinComponent>());
}

TEST_F(EconomyScreensTest, TheKeyBoxPaysItsDiamondsOnceFromTheCentreOfTheOpenedChests) {
    int closed = 0;
    BoxComponent* box = BoxComponent::CreateAndPop([&] { ++closed; });
    ASSERT_TRUE(box);
    ASSERT_EQ(box->cells.size(), 9u);
    const int before = pm().GetDiamonds();
    // Four taps with three keys: the chest at index 1 is tapped last and has to stay shut.
    for (size_t i : {0u, 4u, 8u, 1u}) box->cells[i]->GetComponent<BoxItemComponent>()->BoxClicked();
    int found = 0, opened = 0;
    for (Node* cell : box->cells) {
        auto* item = cell->GetComponent<BoxItemComponent>();
        if (!item->opened) continue;
        ++opened;
        ASSERT_TRUE(item->data);
        EXPECT_EQ(item->data->type, ItemType::DIAMOND) << "the first three chests hold diamonds";
        found += item->data->count;
    }
    EXPECT_EQ(opened, 3) << "three keys open three chests";
    EXPECT_EQ(GameMan::Instance().giftDiamonds, found);
    EXPECT_EQ(pm().GetDiamonds(), before) << "diamonds are paid when the room closes";
    EXPECT_TRUE(box->ndClose->activeSelf());
    EXPECT_TRUE(box->ndWatchAds->activeSelf());
    // effectPos is a running sum of the positions of the opened chests and effectCount their
    // number, so the flight's start is the quotient. It should match the mean of chests 0, 4 and
    // 8; a refused tap on chest 1 that was added to the sum would shift it.
    const engine::Vec3 centre =
        (box->cells[0]->position() + box->cells[4]->position() + box->cells[8]->position()) * (1.0f / 3);
    EXPECT_NEAR((box->effectPos * (1.0f / box->effectCount) - centre).Length(), 0, 1e-3f);
    box->CloseClicked();
    // The second close comes while the first is still paying out, and must neither pay nor call
    // back again.
    box->CloseClicked();
    Seconds(3);
    EXPECT_EQ(pm().GetDiamonds(), before + found);
    EXPECT_EQ(closed, 1);
}

TEST_F(EconomyScreensTest, StorePagesFollowTheCatalogueSizes) {
    ConfigMan& cm = ConfigMan::Instance();
    auto make = [](int n, int from = 1) {
        std::vector<SkinConfig> list;
        for (int i = 0; i < n; ++i) list.push_back(Skin(from + i));
        return list;
    };
    // A bird page holds ten skins. 25 of them make three pages, the last with five, placed 720
    // apart around 0. Exactly ten fill one page and must not add an empty second one.
    const struct {
        int balls, walls;
        std::vector<float> birdPagesX;
        int lastBirdPageCells;
        int wallPageCells;
    } cases[] = {{25, 7, {-720, 0, 720}, 5, 5}, {10, 3, {0}, 10, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balls);
        // The catalogue has to be replaced before the dialog opens, because the pages are checked
        // as built at opening.
        cm.skinConfigs = make(c.balls);
        cm.skin3Configs = make(c.walls);
        VorbelStoreComponent* store = VorbelStoreComponent::CreateAndPop(ItemType::SKIN);
        ASSERT_TRUE(store);
        ASSERT_EQ(store->skinPageViews.size(), c.birdPagesX.size());
        for (size_t i = 0; i < c.birdPagesX.size(); ++i)
            EXPECT_FLOAT_EQ(store->skinPageViews[i]->localPosition().x, c.birdPagesX[i]);
        // Cells without a skin stay in the page but inactive, so the active ones are counted and
        // not the children.
        int shown = 0;
        for (size_t i = 0; i < store->skinPageViews.back()->childCount(); ++i)
            shown += store->skinPageViews.back()->GetChild(i)->activeSelf();
        EXPECT_EQ(shown, c.lastBirdPageCells);
        ASSERT_EQ(store->wallSkinPageViews.size(), 1u);
        shown = 0;
        for (size_t i = 0; i < store->wallSkinPageViews[0]->childCount(); ++i)
            shown += store->wallSkinPageViews[0]->GetChild(i)->activeSelf();
        EXPECT_EQ(shown, c.wallPageCells);
        // One Wall page: no arrows on that tab, whatever the Bird tab has.
        store->WallTabClicked();
        EXPECT_FALSE(store->leftButton->node()->activeSelf());
        EXPECT_FALSE(store->rightButton->node()->activeSelf());
        DialogManager::Instance().CloseAll();
    }
}

// A skin not owned shows the same way on the three tabs: its picture as a silhouette with
// the lock on it; an owned one shows its picture as it is, without the lock.
TEST_F(EconomyScreensTest, EveryTabShowsALockedSkinTheSameWay) {
    ConfigMan& cm = ConfigMan::Instance();
    for (auto* list : {&cm.skinConfigs, &cm.skin2Configs, &cm.skin3Configs}) {
        list->clear();
        for (int id = 1; id <= 3; ++id) list->push_back(Skin(id));
    }
    VorbelStoreComponent* store = VorbelStoreComponent::CreateAndPop(ItemType::SKIN);
    ASSERT_TRUE(store);
    struct Look {
        bool owned, lock;
        engine::Color color;
    };
    // Cells come with one of two components. The first can tell by itself whether its skin is
    // owned; for the other, ownership is looked up in the profile by skin id and kind.
    auto lookOf = [](engine::Node* cell) -> Look {
        if (auto* item = cell->GetComponent<VorbelSkinItemComponent>())
            return {item->Owned(), item->spLock->node()->activeSelf(), item->spSkin->color};
        auto* item = cell->GetComponent<VorbelBalloonSkinItemComponent>();
        return {PlayerMan::Instance().HasSkin(item->skinConfig->id, item->itemType),
                item->spLock->node()->activeSelf(), item->spSkin->color};
    };
    std::vector<engine::Color> lockedColors;
    for (auto* pages : {&store->skinPageViews, &store->eggSkinPageViews, &store->wallSkinPageViews}) {
        ASSERT_FALSE(pages->empty());
        engine::Node* page = pages->front();
        int owned = 0;
        for (size_t i = 0; i < page->childCount(); ++i) {
            // Spare cells show no skin, and their look says nothing.
            if (!page->GetChild(i)->activeSelf()) continue;
            const Look look = lookOf(page->GetChild(i));
            SCOPED_TRACE(page->GetChild(i)->name());
            EXPECT_EQ(look.lock, !look.owned);
            if (look.owned) {
                ++owned;
                EXPECT_EQ(look.color, engine::Color::White());
            } else {
                // Gathered over the three tabs and compared afterwards, since the point is that
                // the tabs agree with one another and not just the cells within one.
                lockedColors.push_back(look.color);
            }
        }
        EXPECT_GE(owned, 1);  // a new profile has the first skin of each kind
    }
    ASSERT_GE(lockedColors.size(), 3u);
    for (const engine::Color& c : lockedColors) {
        EXPECT_EQ(c, lockedColors.front());
        // The silhouette is partly transparent, which also sets it apart from the opaque white of
        // an owned skin.
        EXPECT_LT(c.a, 1);
    }
}

TEST_F(EconomyScreensTest, APageWhoseOnlyLockedSkinsAreRewardsCannotDraw) {
    ConfigMan& cm = ConfigMan::Instance();
    cm.skinConfigs = {Skin(1), Skin(2, SkinRewardType::Reward)};
    // More than the price of a draw, so a lack of diamonds cannot be what stops it.
    pm().AddDiamonds(1000);
    VorbelStoreComponent* store = VorbelStoreComponent::CreateAndPop(ItemType::SKIN);
    ASSERT_TRUE(store);
    // Skin 2 is not owned, yet the page counts as finished, because a Reward skin cannot be drawn.
    EXPECT_TRUE(store->ndRandomUnlockAllUnlocked->activeSelf());
    EXPECT_FALSE(store->ndRandomUnlockNormal->activeSelf());
    const int before = pm().GetDiamonds();
    // Calls the handler directly although its button is hidden, so the handler itself has to
    // refuse.
    store->DiamondGetSkinClicked();
    Seconds(4);
    EXPECT_FALSE(store->isRandoming);
    EXPECT_EQ(pm().GetDiamonds(), before);
    EXPECT_FALSE(pm().HasSkin(2, ItemType::SKIN));
}

TEST_F(EconomyScreensTest, TheArrowsTurnTheCurrentTabsPagesAndTheDrawTakesTheShownPage) {
    ConfigMan& cm = ConfigMan::Instance();
    cm.skinConfigs.clear();
    // Fifteen skins make two pages: ids 1 to 10 and ids 11 to 15. The lowest id of the second page
    // is what the check on the prize relies on.
    for (int id = 1; id <= 15; ++id) cm.skinConfigs.push_back(Skin(id));
    pm().AddDiamonds(1000);
    VorbelStoreComponent* store = VorbelStoreComponent::CreateAndPop(ItemType::SKIN);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->leftButton->node()->activeSelf());
    EXPECT_TRUE(store->rightButton->node()->activeSelf());
    store->RightClicked();
    // Lets the page turn finish; after it both arrows have to accept taps again.
    Seconds(0.5f);
    EXPECT_EQ(store->currentPageIndex, 1);
    EXPECT_EQ(store->currentSkinPageView, store->skinPageViews[1]);
    EXPECT_TRUE(store->leftButton->node()->activeSelf());
    EXPECT_FALSE(store->rightButton->node()->activeSelf());
    EXPECT_TRUE(store->rightButton->interactable() && store->leftButton->interactable());
    const int before = pm().GetDiamonds();
    store->DiamondGetSkinClicked();
    // The draw runs for a while before the prize dialog opens, so the dialog is looked for only
    // after this wait.
    Seconds(3.5f);
    auto* reward = TopDialog<GetItemComponent>();
    ASSERT_TRUE(reward);
    reward->OkClicked();
    Frames(2);
    // The won skin also becomes the current one, which is how the test learns which id was drawn.
    const int32_t won = pm().GetCurrentSkinId(ItemType::SKIN);
    EXPECT_GE(won, 11) << "the prize is a locked skin of the page shown";
    EXPECT_TRUE(pm().HasSkin(won, ItemType::SKIN));
    // One draw costs 300 diamonds, taken once.
    EXPECT_EQ(pm().GetDiamonds(), before - 300);
    EXPECT_FALSE(store->isRandoming);
}

}  // namespace
}  // namespace vorbel
