#pragma once
// What each port answers while nothing implements it: false, none, "not watched", a
// post that fails at once. Each port's NotAvailable() is one of these; a test's fake
// derives from one and overrides only the calls it records or answers otherwise.
#include <functional>
#include <optional>
#include <string>

#include "game/core/ports/AdsPort.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/DialogPort.h"
#include "game/core/ports/HostPort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/core/ports/ProfilePort.h"
#include "game/core/ports/ProgressionPort.h"
#include "game/core/ports/RemoteConfigPort.h"

namespace vorbel {

// Texts come back empty and the memory size as 0, so a caller has to accept these as "unknown"
// rather than as real device values.
class NoHost : public HostPort {
public:
    void VibrateShort() override {}
    void VibrateLong() override {}
    void Vibrate(const std::string&) override {}
    std::string DeviceId() override { return {}; }
    std::string Version() override { return {}; }
    bool IsNotchScreen() override { return false; }
    bool IsPad() override { return false; }
    bool IsNetworkReachable() override { return false; }
    int SystemMemoryMB() override { return 0; }
    void CheckGDPR() override {}
    void RequestReview() override {}
    bool OpenUrl(const std::string&) override { return false; }
    bool HasSocialSignIn() override { return false; }
    // With no return value to signal refusal, the failure travels as the same kind of JSON text a
    // sign-in would give. It arrives inside this call, so whatever the callback relies on must be
    // set up beforehand. The check matters because calling an empty std::function throws.
    void SocialSignIn(std::function<void(const std::string&)> answer) override {
        if (answer) answer(R"({"success":false,"errorMsg":"not available"})");
    }
};

class NoAnalytics : public AnalyticsPort {
public:
    void TrackEvent(const std::string&, const EventParams&, bool) override {}
    void TrackLoginEvent() override {}
};

class NoRemoteConfig : public RemoteConfigPort {
public:
    bool Ready() override { return false; }
    std::optional<std::string> Value(const std::string&) override { return std::nullopt; }
    // The callback is dropped instead of run: it announces an arrival of values, and none arrives
    // here, in line with Ready() being false.
    void OnReceived(std::function<void()>) override {}
};

class NoAds : public AdsPort {
public:
    // False means that no ad opened and that the callback will not run, so the caller must carry
    // on by itself.
    bool ShowInterstitial(AdPlace, std::function<void()>) override { return false; }
    void ShowBannerAd(const std::string&) override {}
    void RemoveBannerAd(const std::string&) override {}
    void SetAdInterval(int32_t) override {}
    void DisableInterstitialWithTime(int32_t) override {}
    bool RewardVideoReady() override { return false; }
    // Answers "not watched" before returning, so a caller waiting for the result is released in
    // the same call.
    void ShowRewardVideo(const std::string&, std::function<void(bool)> result) override {
        if (result) result(false);
    }
    void ShowRewardVideoAd(const std::string&) override {}
    // The pointer is not kept, so this class puts no demand on the listener's lifetime.
    void SetAdListener(IAdListener*) override {}
};

// Each method returns false and discards its callbacks unrun. A caller that continues only from a
// callback would stall here, so the return value has to be checked.
class NoDialogs : public DialogPort {
public:
    bool ShowSuccess(int, bool, bool, int, std::function<void()>) override { return false; }
    bool ShowFail(int, bool, std::function<void()>, std::function<void(ItemType)>) override { return false; }
    bool ShowPause(std::function<void()>, std::function<void()>) override { return false; }
    bool ShowItemOffer(ItemType, std::function<void(bool)>) override { return false; }
    bool ShowFreeSkin(int32_t, ItemType, std::function<void()>) override { return false; }
    bool ShowDailyBonus() override { return false; }
    bool ShowRate() override { return false; }
    bool ShowNetworkCheck() override { return false; }
    bool ShowHelp(int) override { return false; }
    bool ShowSetting() override { return false; }
    bool ShowDebug() override { return false; }
    bool ShowStore(ItemType) override { return false; }
    bool ShowReward(const std::string&, const std::string&, const std::string&,
                    std::function<void()>) override {
        return false;
    }
    bool ShowLuckySpin(int32_t, int32_t, int32_t, std::function<void()>) override { return false; }
    // The callback is not even run with an empty response; false is the whole answer.
    bool ShowSignIn(std::function<void(std::optional<FBLoginResponse>)>) override { return false; }
    bool ShowDiamondsGift(int, std::function<void()>) override { return false; }
    bool ShowNotice(const std::string&, std::function<void()>) override { return false; }
    bool ShowNotAvailable() override { return false; }
};

// Writes are discarded: after SetItemUse(item, false, 3, true), IsItemUse(item, false, 3) still
// returns false.
class NewPlayerProfile : public ProfilePort {
public:
    int PlayerLevel() override { return 1; }
    bool IsItemUse(ItemType, bool, int) override { return false; }
    void SetItemUse(ItemType, bool, int, bool) override {}
    // Skin ids count from 1, so this is the first entry of whichever catalogue the kind selects in
    // ConfigMan.
    int CurrentSkinId(ItemType) override { return 1; }
    engine::Color SkinColor(ItemType) override { return engine::Color::White(); }
    engine::Color SkinTailColor(ItemType) override { return engine::Color::White(); }
    std::string SkinImage(ItemType) override { return {}; }
    bool Rated() override { return false; }
    bool DarkMode() override { return false; }
    void SetClickedSkin() override {}
};

// The queries agree with each other: no challenge is being played, so both the current level and
// its id are none, and there is no next one.
class NoChallenges : public ChallengePort {
public:
    bool PlayingChallenge() override { return false; }
    std::optional<ServerLevelConfig> CurrentChallenge() override { return std::nullopt; }
    std::optional<int32_t> CurrentChallengeLevelId() override { return std::nullopt; }
    void EnterNextChallenge() override {}
    bool HasNextChallenge() override { return false; }
    void ChooseNormalLevel() override {}
    bool OpenLobby() override { return false; }
    std::optional<ServerLevelConfig> EditServerConfig() override { return std::nullopt; }
    void ClearEditServerConfig() override {}
    bool TryUploadLevel(const std::string&) override { return false; }
    bool SignIn(std::function<void(bool)>) override { return false; }
};

class NoLevelService : public LevelServicePort {
public:
    void AddChallengeLevelCount(int32_t) override {}
    void AddLevelWinCount(int32_t) override {}
    void FeedBackLevel(int32_t, bool) override {}
    // Runs the result exactly once, as the port demands, and does so before returning. The url and
    // fields are ignored.
    void PostForm(const std::string&, const FormFields&, PostResult result) override {
        if (result) result(false, "not available");
    }
};

class NoProgression : public ProgressionPort {
public:
    // Hands out the member itself, not a copy, so a write such as currentLevel = 7 is seen by the
    // next call. The state lasts as long as this object, which is why a test that changes it
    // should assign PlayRun{} afterwards.
    PlayRun& Run() override { return run_; }
    void GameWin() override {}
    void GameWinWithReplay() override {}
    void GameWinWithChallenge(const ServerLevelConfig&) override {}
    void GameOver(const ServerLevelConfig*) override {}
    void OnRefresh() override {}
    void EnterNextLevel() override {}
    // No offer opens, so useCallback is not run.
    bool ShowItemPop(int32_t, bool, bool, std::function<void(bool, ItemType)>) override { return false; }
    void CheckDailyBonus() override {}
    void PayRewardsOwed() override {}
    int32_t GetChallengeLevel() override { return 10; }
    bool ShowSkinReminder() override { return false; }
    void SaveHintLine(const LevelConfig&) override {}

private:
    PlayRun run_;
};

}  // namespace vorbel
