#include <gtest/gtest.h>

#include "game/core/ports/AdsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/ClockPort.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/core/ports/ProgressionPort.h"

using namespace vorbel;

namespace {

class StoppedClock : public ClockPort {
public:
    explicit StoppedClock(int64_t at) : at_(at) {}
    int64_t NowMs() override { return at_; }

private:
    int64_t at_;
};

StoppedClock& SecondClock() {
    static StoppedClock clock(2000);
    return clock;
}

}  // namespace

TEST(ServiceTest, AnInstalledPortIsReachedAndAScopeRestoresTheOneBefore) {
    StoppedClock first(1000);
    EXPECT_FALSE(Service<ClockPort>::Installed());
    EXPECT_GT(Clock().NowMs(), 1'600'000'000'000) << "not installed: the system clock";
    {
        ScopedService<ClockPort> outer(first);
        EXPECT_EQ(Clock().NowMs(), 1000);
        {
            StoppedClock inner(5);
            ScopedService<ClockPort> scoped(inner);
            EXPECT_EQ(Clock().NowMs(), 5);
        }
        EXPECT_EQ(Clock().NowMs(), 1000);
    }
    EXPECT_FALSE(Service<ClockPort>::Installed());

    // A getter is asked at every call, so a manager made again is the one reached.
    Service<ClockPort>::Install(+[]() -> ClockPort& { return SecondClock(); });
    EXPECT_EQ(Clock().NowMs(), 2000);
    {
        ScopedService<ClockPort> scoped(first);
        EXPECT_EQ(Clock().NowMs(), 1000);
    }
    EXPECT_EQ(Clock().NowMs(), 2000) << "the getter is back";
    Service<ClockPort>::Uninstall();
    EXPECT_FALSE(Service<ClockPort>::Installed());
}

// A port nobody implements says so, and every request that expects an answer gets it
// at once, so no caller waits for a callback that never comes.
TEST(ServiceTest, PortsNotInstalledAnswerNotAvailableAtOnce) {
    int watched = 0, notWatched = 0;
    Ads().ShowRewardVideo("skip", [&](bool w) { ++(w ? watched : notWatched); });
    EXPECT_EQ(notWatched, 1);
    EXPECT_EQ(watched, 0);
    EXPECT_FALSE(Ads().RewardVideoReady());
    bool closed = false;
    EXPECT_FALSE(Ads().ShowInterstitial(AdPlace::Pass, [&] { closed = true; }));
    EXPECT_FALSE(closed);

    int answers = 0;
    LevelService().PostForm("http://127.0.0.1:1/x", {{"content", "[]"}},
                            [&](bool ok, const std::string& text) {
                                ++answers;
                                EXPECT_FALSE(ok);
                                EXPECT_EQ(text, "not available");
                            });
    EXPECT_EQ(answers, 1);

    EXPECT_FALSE(Challenge().PlayingChallenge());
    EXPECT_FALSE(Challenge().OpenLobby());
    EXPECT_FALSE(Dialogs().ShowNotice("x", [] { FAIL() << "no OK without a notice"; }));
    EXPECT_FALSE(Dialogs().ShowStore(ItemType::SKIN));

    // The run state is still kept, so a headless play reads what it wrote.
    Progression().Run().currentLevel = 7;
    EXPECT_EQ(Progression().Run().currentLevel, 7);
    Progression().Run() = PlayRun{};
}
