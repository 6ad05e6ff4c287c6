/*
 * Checks what GameMan does when a run ends, whether by a win, a loss, a restart, a skip or leaving
 * the app. A test puts a level in play with Play(), calls a result method and compares the
 * profile, the run counters, the tracked events and the requested scene. The profile's level is
 * the furthest one reached, while currentLevel may lie behind it during a replay, so the two are
 * checked apart.
 */
#include <gtest/gtest.h>

#include "game/data/PlayerInfoJson.h"
#include "game/progression/tests/ProgressionTestSupport.h"

using namespace vorbel;

namespace {

class GameManResultsTest : public ProgressionTest {
protected:
    // Reads the saved text from the store and not PlayerMan's memory, so a change that was never
    // saved does not pass.
    std::string Stored() { return Store().GetString(PlayerMan::PLAYER_KEY, ""); }
};

ServerLevelConfig Challenge(int32_t id) {
    ServerLevelConfig c;
    c._id = id;
    return c;
}

}  // namespace

TEST_F(GameManResultsTest, WinningANewLevelAdvancesAndSavesTheProfile) {
    pm().ForceSetLevel(3);
    Play(3);
    // The fail count and the remembered position start away from zero, so that the resets made by
    // the win can be seen.
    gm().failCount = 9;
    gm().lastRememberPos = {1, 2, 0};

    gm().GameWin();
    EXPECT_EQ(pm().GetLevel(), 4);
    EXPECT_EQ(pm().GetLevelCount(3), 1);
    EXPECT_EQ(gm().currentLevel, 4);
    EXPECT_EQ(gm().resultCount, 1);
    EXPECT_EQ(gm().successCount, 1);
    EXPECT_EQ(gm().failCount, 0);
    EXPECT_EQ(gm().lastRememberPos, engine::Vec3(0, 0, 0));
    // Parsing the stored text shows that the win itself saved the profile; the test makes no save
    // call.
    auto stored = ReadPlayerInfo(Stored());
    EXPECT_EQ(stored->level, 4);
    EXPECT_EQ(stored->levelCountMap.at(3), 1);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, "LevelWin");
    EXPECT_EQ(tracked[0].params, (GameMan::EventParams{{"id", 3}}));
}

TEST_F(GameManResultsTest, ReplayWinMovesOnWithoutTouchingTheProfile) {
    pm().ForceSetLevel(5);
    // Taken after the level is forced, so any difference later can only come from the replay win.
    const std::string before = Stored();
    Play(2);
    gm().currentLevel = 2;
    gm().failCount = 4;
    gm().GameWinWithReplay();
    EXPECT_EQ(gm().currentLevel, 3);
    EXPECT_EQ(gm().failCount, 0);
    EXPECT_EQ(gm().resultCount, 0);
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(tracked.empty());
}

TEST_F(GameManResultsTest, LossesCountPerRunAndPerLevel) {
    Play(2);
    gm().GameOver(nullptr);
    gm().GameOver(nullptr);
    gm().OnRefresh();
    EXPECT_EQ(gm().resultCount, 2);
    // Two losses and one restart make a fail count of 3, while the result count of 2 takes in the
    // losses alone.
    EXPECT_EQ(gm().failCount, 3);
    EXPECT_EQ(pm().GetLevelCount(2), 2);  // a restart in flight is not an attempt
    ASSERT_EQ(tracked.size(), 3u);
    EXPECT_EQ(tracked[0].name, "LevelLost");
    EXPECT_EQ(tracked[2].name, "LevelRefresh");

    tracked.clear();
    challenge = true;
    ServerLevelConfig c = Challenge(501);
    gm().GameOver(&c);
    gm().OnRefresh();
    // In a challenge neither the loss nor the restart touches the count of built-in level 2, and
    // the restart sends no event. The id goes out as text here, while a built-in win sends a
    // number.
    EXPECT_EQ(pm().GetLevelCount(2), 2);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, "ChallengeLevelLost");
    EXPECT_EQ(tracked[0].params, (GameMan::EventParams{{"id", "501"}}));
}

TEST_F(GameManResultsTest, ChallengeWinIsReportedRecordedOnceAndMovesTheSequenceOn) {
    challenge = true;
    gm().failCount = 3;
    gm().GameWinWithChallenge(Challenge(77));
    // Winning the same challenge again is reported to the service and moves the sequence on once
    // more, but the profile lists its id only once.
    gm().GameWinWithChallenge(Challenge(77));
    EXPECT_EQ(winCounts, (std::vector<int32_t>{77, 77}));
    EXPECT_EQ(pm().player->playedChallengeList, std::vector<int32_t>{77});
    EXPECT_EQ(challengeNext, 2);
    EXPECT_EQ(gm().failCount, 0);
    EXPECT_EQ(tracked[0].name, "ChallengeLevelWin");
}

TEST_F(GameManResultsTest, NextLevelLoadsThePlaySceneUntilTheLastLevel) {
    Play(4);
    gm().EnterNextLevel();
    EXPECT_EQ(LoadedScene(), "Vorbel_GameScene");

    // A challenge level whose server id happens to equal the last built-in level.
    Play(10);
    challenge = true;
    gm().EnterNextLevel();
    EXPECT_EQ(LoadedScene(), "Vorbel_GameScene");
    EXPECT_TRUE(notices.empty());
}

// A challenge goes on to the list's next level, or to the lobby after its last one.
TEST_F(GameManResultsTest, AChallengeGoesOnToTheNextOrBackToTheLobby) {
    challenge = true;
    services.hasLobby = true;
    Play(4);
    services.currentChallenge = Challenge(78);
    gm().EnterNextLevel();
    EXPECT_EQ(LoadedScene(), "Vorbel_GameScene");
    EXPECT_EQ(services.lobbyOpened, 0);

    // With no current challenge after the step there is nothing to load, so the lobby opens
    // instead of the play scene.
    services.currentChallenge.reset();
    gm().EnterNextLevel();
    EXPECT_EQ(services.lobbyOpened, 1);
    EXPECT_TRUE(notices.empty());
}

// After the last built-in level "Next" must never leave the player on the win screen:
// the notice's OK opens the challenge lobby, or level select while there is no lobby.
TEST_F(GameManResultsTest, AfterTheLastLevelTheNoticeLeadsToTheLobbyOrLevelSelect) {
    const struct Case {
        bool hasLobby;
        bool noticeAvailable;
        const char* scene;  // loaded by GameMan after the OK
        int lobbyOpened;
    } cases[] = {
        {false, true, "Vorbel_LevelScene", 0},
        {true, true, "", 1},
        {false, false, "Vorbel_LevelScene", 0},  // no notice: straight on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lobby " << c.hasLobby << " notice " << c.noticeAvailable);
        services.hasLobby = c.hasLobby;
        services.lobbyOpened = 0;
        // Assigning in place clears the records but keeps the object, so the installed port
        // pointer and the notices reference stay valid for the next case.
        dialogs = vorbel::FakeDialogs{};
        if (!c.noticeAvailable) dialogs.missing.insert("notice");
        Play(10);
        gm().EnterNextLevel();
        if (c.noticeAvailable) {
            // Level 10 is the last row of the test's level table, so there is no next level and
            // the notice appears.
            ASSERT_EQ(notices, std::vector<std::string>{"All done!"});
            EXPECT_EQ(LoadedScene(), "") << "nothing happens before the OK";
            dialogs.noticeOk();
        }
        EXPECT_EQ(LoadedScene(), c.scene);
        EXPECT_EQ(services.lobbyOpened, c.lobbyOpened);
    }
}

TEST_F(GameManResultsTest, SkippingAReplayedLevelReturnsToTheFrontier) {
    pm().ForceSetLevel(5);
    Play(2);
    gm().currentLevel = 2;
    // Skipping level 2 goes to 5, the profile's level, and not to 3. The profile moves only when
    // the skipped level is the furthest one, as with 5 to 6 below.
    gm().SkipLevel();
    EXPECT_EQ(pm().GetLevel(), 5);
    EXPECT_EQ(gm().currentLevel, 5);
    EXPECT_EQ(LoadedScene(), "Vorbel_GameScene");

    Play(5);
    gm().SkipLevel();
    EXPECT_EQ(pm().GetLevel(), 6);
    EXPECT_EQ(gm().currentLevel, 6);
}

TEST_F(GameManResultsTest, LeavingTheAppTracksTheLevelWithoutPrefix) {
    gm().OnGameHide();
    // Without a level in play, hiding the app sends no event.
    EXPECT_TRUE(tracked.empty());
    Play(7);
    gm().OnGameHide();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].name, "LeaveLevelNormal");
    EXPECT_EQ(tracked[0].params, (GameMan::EventParams{{"level", "7"}}));
    EXPECT_TRUE(tracked[0].ignorePrefix);
}

TEST_F(GameManResultsTest, WithoutALevelResultsAreLoggedNotCrashed) {
    engine::LogCapture log;
    gm().GameWin();
    gm().GameOver(nullptr);
    EXPECT_TRUE(log.Contains("GameWin without a level"));
    // The profile stays at its starting level 1, since a win without a level returns no progress.
    EXPECT_EQ(pm().GetLevel(), 1);
}
