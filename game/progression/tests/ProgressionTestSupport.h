/*
 * One object answers for five service ports: it records the calls a test cares about in public
 * fields, and other fields set by the test choose its answers. The fixture writes small JSON
 * tables into the test's directory, loads them, starts the profile and installs the fakes;
 * teardown removes the fakes and restores the asset roots. A test picks a level with Play, calls
 * GameMan, then reads the records or takes the requested scene with LoadedScene.
 */
#pragma once
// GameMan against a profile and small configuration tables of the test's own, with
// every service it reaches recorded.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/i18n/Localization.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/ChallengePort.h"
#include "game/core/ports/LevelServicePort.h"
#include "game/core/ports/RemoteConfigPort.h"
#include "game/core/tests/FakeDialogs.h"
#include "game/data/ConfigMan.h"
#include "game/data/PlayerMan.h"
#include "game/data/tests/DataTestSupport.h"
#include "game/progression/GameMan.h"

// The services GameMan reaches besides the dialogs, as the test sets and records them.
class ProgressionServices : public vorbel::AnalyticsPort,
                            public vorbel::ChallengePort,
                            public vorbel::LevelServicePort,
                            public vorbel::AdsPort,
                            public vorbel::RemoteConfigPort {
public:
    // One TrackEvent call with its arguments as passed, so a test can check the prefix flag as
    // well as the name and parameters.
    struct Tracked {
        std::string name;
        EventParams params;
        bool ignorePrefix;
    };

    void TrackEvent(const std::string& n, const EventParams& p, bool ignore) override {
        tracked.push_back({n, p, ignore});
    }
    void TrackLoginEvent() override {}

    bool PlayingChallenge() override { return challenge; }
    std::optional<vorbel::ServerLevelConfig> CurrentChallenge() override { return currentChallenge; }
    std::optional<int32_t> CurrentChallengeLevelId() override { return challengeLevelId; }
    void EnterNextChallenge() override { ++challengeNext; }
    bool HasNextChallenge() override { return false; }
    void ChooseNormalLevel() override {}
    // Counts only lobbies that really open. With hasLobby false the caller is told so and must
    // take its other route, while lobbyOpened stays unchanged.
    bool OpenLobby() override {
        if (hasLobby) ++lobbyOpened;
        return hasLobby;
    }
    std::optional<vorbel::ServerLevelConfig> EditServerConfig() override { return std::nullopt; }
    void ClearEditServerConfig() override {}
    bool TryUploadLevel(const std::string&) override { return false; }
    bool SignIn(std::function<void(bool)>) override { return false; }

    void AddChallengeLevelCount(int32_t) override {}
    void AddLevelWinCount(int32_t id) override { winCounts.push_back(id); }
    void FeedBackLevel(int32_t id, bool like) override { feedbacks.push_back({id, like}); }
    // Keeps only the latest request and answers nothing by itself; the test calls reply when it
    // wants the post to succeed or fail.
    void PostForm(const std::string& u, const FormFields& f, PostResult r) override {
        url = u;
        fields = f;
        reply = std::move(r);
    }

    // Reports that no ad was shown and leaves the callback unrun.
    bool ShowInterstitial(vorbel::AdPlace, std::function<void()>) override { return false; }
    void ShowBannerAd(const std::string&) override {}
    void RemoveBannerAd(const std::string&) override {}
    void SetAdInterval(int32_t s) override { intervals.push_back(s); }
    void DisableInterstitialWithTime(int32_t) override {}
    bool RewardVideoReady() override { return videoReady; }
    // Answers "not watched" before returning. The result is called unchecked, so it must not be
    // empty.
    void ShowRewardVideo(const std::string&, std::function<void(bool)> result) override { result(false); }
    // Only notes the placement. To play a video through, the test itself calls begin, finished and
    // end on adListener, in that order.
    void ShowRewardVideoAd(const std::string& placement) override { videoAds.push_back(placement); }
    void SetAdListener(vorbel::IAdListener* l) override { adListener = l; }

    bool Ready() override { return remoteReady; }
    // A key the test did not set yields an empty string, not nullopt, and is added to remote by
    // the lookup.
    std::optional<std::string> Value(const std::string& k) override { return remote[k]; }
    // Held until the test calls received, which lets it fill remote first and then let the
    // configuration arrive.
    void OnReceived(std::function<void()> f) override { received = std::move(f); }

    bool challenge = false;
    std::optional<int32_t> challengeLevelId;
    int challengeNext = 0;
    bool hasLobby = false;
    std::optional<vorbel::ServerLevelConfig> currentChallenge;  // the sequence's next level
    int lobbyOpened = 0;
    std::vector<Tracked> tracked;
    bool videoReady = false;
    std::vector<std::string> videoAds;  // placements of the videos asked of the host
    // Not owned; it points at whichever listener registered last.
    vorbel::IAdListener* adListener = nullptr;
    std::vector<int32_t> winCounts;
    std::vector<std::pair<int32_t, bool>> feedbacks;
    std::string url;
    FormFields fields;
    PostResult reply;
    std::vector<int> intervals;
    bool remoteReady = false;
    std::map<std::string, std::string> remote;
    std::function<void()> received;
};

class ProgressionTest : public DataTest {
protected:
    // The order matters: directory, tables, asset root, reload, profile, and the services last.
    // The base class goes first because dir_ comes from it.
    void SetUp() override {
        DataTest::SetUp();
        // An ofstream does not create missing directories; without this the writes below would
        // fail without a sound.
        std::filesystem::create_directories(dir_ / "assets/Vorbel/Config");
        std::string levels = "[";
        // Builds [{"id":1},{"id":2}, and so on up to 10], with a comma before each entry except
        // the first. Level 10 is thus the last one, which tests of the end of the level list
        // depend on.
        for (int i = 1; i <= 10; ++i)
            levels += (i > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(i) + "}";
        Write("LevelConfigs", levels + "]");
        // Ids 1, 2 and 4 share type 1 and id 3 has type 2, so a test can tell a choice by type
        // from a choice among all rows. Only id 1 has a color.
        Write("SkinConfigs",
              "[{\"id\":1,\"type\":1,\"color\":\"1#2#3\"},{\"id\":2,\"type\":1},{\"id\":3,\"type\":2},{"
              "\"id\":4,\"type\":1}]");
        Write("Skin2Configs",
              "[{\"id\":1,\"type\":1,\"color\":\"77#112#250\"},{\"id\":2,\"type\":1,\"color\":\"240#0#0\"},"
              "{\"id\":3,\"type\":1}]");
        Write("Skin3Configs", "[{\"id\":1,\"type\":1}]");
        // The middle row differs in type from its neighbours, and the counts 20 and 50 tell the
        // two type 1 rows apart.
        Write("DailyBonusConfigs",
              "[{\"id\":1,\"type\":1,\"count\":20},{\"id\":2,\"type\":17,\"count\":1},"
              "{\"id\":3,\"type\":1,\"count\":50}]");
        Write("ElementConfigs", "[]");
        Write("ServerConfigs", "{}");
        // Must come before Reload, so that the tables are read from the test's directory.
        engine::Paths::SetAssetRoots({(dir_ / "assets").string()});
        // ConfigMan is a singleton and outlives a single test, so the tables just written have to
        // be loaded explicitly.
        vorbel::ConfigMan::Instance().Reload();
        engine::Localization::Get().AddEntry("all_completed", "All done!");
        vorbel::PlayerMan::Instance().InitData();

        // The ports receive the addresses of fixture members, so TearDown has to uninstall them
        // before the fixture is destroyed.
        vorbel::Service<vorbel::DialogPort>::Install(&dialogs);
        vorbel::Service<vorbel::AnalyticsPort>::Install(&services);
        vorbel::Service<vorbel::ChallengePort>::Install(&services);
        vorbel::Service<vorbel::LevelServicePort>::Install(&services);
        vorbel::Service<vorbel::AdsPort>::Install(&services);
        vorbel::Service<vorbel::RemoteConfigPort>::Install(&services);
    }
    void TearDown() override {
        vorbel::Service<vorbel::DialogPort>::Uninstall();
        vorbel::Service<vorbel::AnalyticsPort>::Uninstall();
        vorbel::Service<vorbel::ChallengePort>::Uninstall();
        vorbel::Service<vorbel::LevelServicePort>::Uninstall();
        vorbel::Service<vorbel::AdsPort>::Uninstall();
        vorbel::Service<vorbel::RemoteConfigPort>::Uninstall();
        // The roots are shared by the whole process; left as they were, later tests would look for
        // assets in this test's directory.
        engine::Paths::SetAssetRoots({VORBEL_GENERATED_ASSETS, VORBEL_SOURCE_ASSETS});
        DataTest::TearDown();
    }
    // Takes the table name without its extension and replaces the whole file. The temporary stream
    // closes at the end of the statement, so the text is written out before a following Reload. A
    // table changed after SetUp needs another Reload.
    void Write(const std::string& table, const std::string& text) {
        std::ofstream(dir_ / "assets/Vorbel/Config" / (table + ".json")) << text;
    }

    vorbel::GameMan& gm() { return vorbel::GameMan::Instance(); }
    vorbel::PlayerMan& pm() { return vorbel::PlayerMan::Instance(); }
    // Only sets the level config, with the given id and an empty second field; no scene is loaded
    // and no result is recorded.
    void Play(int32_t levelId) { gm().SetLevelConfig({levelId, {}}); }

    // The scene GameMan asked for in this frame ("" for none), then forgets it.
    std::string LoadedScene() {
        auto& scenes = engine::Engine::Get().scenes();
        std::string name = scenes.pendingScene();
        // The name is copied first because this call overwrites the pending request. A second read
        // then gives "" unless GameMan has asked for a scene again.
        scenes.LoadScene("");
        return name;
    }

    vorbel::FakeDialogs dialogs;
    // Declared ahead of the references below, which bind to its fields while the fixture is
    // constructed. Writing through challenge therefore changes what PlayingChallenge answers.
    ProgressionServices services;
    // Shorthands for the records the tests read most.
    bool& challenge = services.challenge;
    int& challengeNext = services.challengeNext;
    std::vector<ProgressionServices::Tracked>& tracked = services.tracked;
    std::vector<int32_t>& winCounts = services.winCounts;
    std::vector<std::string>& notices = dialogs.notices;
};
