#pragma once
// The title catalogue: which title is being played, the asset and scene prefixes and the
// ad interval that follow from it, the titles the play-other buttons offer, and the few
// reward operations that go to the current title.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/core/NodeSingleton.h"
#include "game/platform/AppName.h"

namespace vorbel {

// A title offered by the play-other and import buttons.
struct PromCfg {
    AppName name = AppName::None;
    std::string image;  // large picture
    std::string icon;   // sprite of the atlas "UI"
    std::string key;    // localisation key of the title's name
    int32_t priority = 0;
};

class AppsMan : public NodeSingleton<AppsMan> {
public:
    // The title whose antialiasing is switched on while it is left and off while it runs.
    static constexpr AppName kMultisampledApp = AppName::GlassGrove;
    // The title whose interval stands in when no title is selected.
    static constexpr AppName kNoneIntervalApp = AppName::CloudPier;
    // The title the import button leaves out (it is not among the offered ones).
    static constexpr AppName kImportExcluded = AppName::HoneyDrop;
    static constexpr int32_t kWatchAdsDiamonds = 70;
    // The scene that loads the selected title's play scene.
    static constexpr const char* kResourceLoadingScene = "LoadingResourcesScene";

    void Init();
    void SelectApp(AppName name);

    static const std::string& GetAppPrefix(AppName name) { return AppPrefix(name); }
    const std::string& GetCurrentAppPrefix() const { return AppPrefix(currentAppName); }
    AppName GetCurrentName() const { return currentAppName; }
    const std::vector<PromCfg>& GetAppConfigs() const { return promCfgs; }
    int32_t GetAdsDefaultInterval() const;
    int32_t GetAdsInterval(AppName name) const;
    bool IsCrossOpened() const { return crossOpened; }
    bool IsUnion() const { return false; }

    // The least entered titles first, among them the highest priority, then at random.
    PromCfg GetRandomPromCfg(AppName excludeAppName) const;
    int32_t PlayedCount(AppName name) const;

    void LogAppAction(const std::string& actionName, AppName name);
    // Reports how many titles were entered since the last report (the app goes away).
    void FlushTrackLog();

    int32_t GetDiamonds() const;
    int32_t GetWatchAdsDiamonds() const;
    // For this title the rewarded video of the reward manager; for another title nothing
    // happens and result is never called.
    void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool watched)> result);

    void OnAppExited(AppName name);
    void OnAppEntered(AppName name);

    // Entered a title this build does not contain: tell the player, then come back to
    // this game's play scene.
    void ReturnFromAbsentTitle();

    AppName currentAppName = AppName::None;
    int32_t currentPlayCount = 0;
    std::map<std::string, int32_t> adsIntervalMap;
    bool openedTest = false;
    std::vector<PromCfg> promCfgs;
    bool openZoomItem = false;
    bool crossOpened = false;
    std::map<AppName, int32_t> playedCountMap;
    // Renderer multisampling the current title asks for (0: off).
    int32_t antiAliasingSamples = 0;

private:
    void UpdateAdsInterval();
};

}  // namespace vorbel
