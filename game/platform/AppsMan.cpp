/*
 * Keeps track of the selected title and derives from it the asset and scene prefixes, the ad
 * interval and the play counts. Init fills the interval table and the offered titles; after that
 * SelectApp is the step that changes the current title, leaving the old one before entering the
 * new one. The counts it raises feed two readers: GetRandomPromCfg, which favours titles entered
 * least, and FlushTrackLog, which reports and clears the running total. Diamonds and rewarded
 * videos are answered for Vorbel alone.
 */
#include "game/platform/AppsMan.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/i18n/Localization.h"
#include "game/core/AppConstant.h"
#include "game/core/ports/AdsPort.h"
#include "game/core/ports/AnalyticsPort.h"
#include "game/core/ports/DialogPort.h"
#include "game/data/PlayerMan.h"
#include "game/shell/AudioPlayer.h"

namespace vorbel {

// Returns a reference to a static string, so callers may hold it for the rest of the run. None is
// -1 and falls to the empty string through the range test, as does a number of 20 or more.
const std::string& AppPrefix(AppName name) {
    static const std::array<std::string, kAppCount> prefixes = {
        "PebbleRally", "KiteHarbor", "MossMaze",   "CloudPier",    "ZipLine",   "Vorbel",    "OrbitGarden",
        "TiltTower",   "HoneyDrop",  "PaperFerry", "LanternSwing", "BrickBay",  "FrostFork", "SandSpire",
        "ReefRun",     "CometCove",  "TinyTrain",  "GlassGrove",   "StoneSong", "WindWheel"};
    static const std::string none;
    const int n = static_cast<int>(name);
    return n >= 0 && n < kAppCount ? prefixes[static_cast<size_t>(n)] : none;
}

void AppsMan::Init() {
    UpdateAdsInterval();
    Ads().SetAdInterval(AppConstant::DefaultAdsInterval);
    promCfgs = {
        {AppName::OrbitGarden, "promo_orbit_garden", "icon_star", "app_orbit_garden", 9},
        {AppName::TiltTower, "promo_tilt_tower", "icon_levels", "app_tilt_tower", 9},
        {AppName::PaperFerry, "promo_paper_ferry", "icon_share", "app_paper_ferry", 9},
        {AppName::LanternSwing, "promo_lantern_swing", "icon_sun", "app_lantern_swing", 12},
    };
    Analytics().TrackLoginEvent();
    engine::Log::Info("RequestServerCfg");
}

void AppsMan::UpdateAdsInterval() {
    // Clearing first makes a repeated call rebuild the table instead of adding to it.
    adsIntervalMap.clear();
    // Three siblings have no entry and take the default through GetAdsInterval.
    for (int n = 0; n < kAppCount; ++n) {
        const AppName name = static_cast<AppName>(n);
        if (name == AppName::GlassGrove || name == AppName::StoneSong || name == AppName::WindWheel) continue;
        const bool longer = name == AppName::SandSpire || name == AppName::ReefRun;
        adsIntervalMap[AppPrefix(name)] =
            longer ? AppConstant::LongAdsInterval : AppConstant::DefaultAdsInterval;
    }
    // A title that left the catalogue keeps its entry.
    adsIntervalMap["PuzzleClassic"] = AppConstant::DefaultAdsInterval;
}

int32_t AppsMan::GetAdsDefaultInterval() const {
    return AppConstant::DefaultAdsInterval;
}

int32_t AppsMan::GetAdsInterval(AppName name) const {
    // None has the prefix "", for which UpdateAdsInterval adds no entry, so it ends at the default
    // interval too.
    auto it = adsIntervalMap.find(AppPrefix(name));
    return it == adsIntervalMap.end() ? AppConstant::DefaultAdsInterval : it->second;
}

int32_t AppsMan::PlayedCount(AppName name) const {
    auto it = playedCountMap.find(name);
    return it == playedCountMap.end() ? 0 : it->second;
}

void AppsMan::SelectApp(AppName name) {
    // Runs before currentAppName is overwritten, since the exit step needs the title being left.
    OnAppExited(currentAppName);
    currentAppName = name;
    // Going to None sets neutral prefixes and an interval, but counts no entry and sends no event.
    if (name == AppName::None) {
        AppConstant::GamePrefix = "";
        AppConstant::ScenePrefix = "";
        AppConstant::CurrentGameName = "None";
        Ads().SetAdInterval(GetAdsInterval(kNoneIntervalApp));
        return;
    }
    OnAppEntered(name);
    // The per-title count lasts as long as this manager, while currentPlayCount below goes back to
    // zero with each report.
    playedCountMap[name] = PlayedCount(name) + 1;
    const std::string& prefix = AppPrefix(name);
    AppConstant::GamePrefix = prefix + "/";
    AppConstant::ScenePrefix = prefix + "_";
    AppConstant::CurrentGameName = prefix;
    Ads().SetAdInterval(GetAdsInterval(name));
    currentPlayCount += 1;
    Analytics().TrackEvent("Common_EnterGame", {{"name", prefix}}, false);
}

// Narrows the offers in two passes and then draws. With OrbitGarden entered once and the other
// three never, least is 0 and three candidates remain; LanternSwing has priority 12 against 9, so
// it is the sole finalist. Once it has been entered too, TiltTower and PaperFerry tie at 0 entries
// and priority 9, and the draw decides between them.
PromCfg AppsMan::GetRandomPromCfg(AppName excludeAppName) const {
    int32_t least = 10000;
    for (const PromCfg& cfg : promCfgs) {
        if (cfg.name != excludeAppName) least = std::min(least, PlayedCount(cfg.name));
    }
    std::vector<const PromCfg*> candidates;
    for (const PromCfg& cfg : promCfgs) {
        if (cfg.name != excludeAppName && PlayedCount(cfg.name) == least) candidates.push_back(&cfg);
    }
    int32_t highest = 0;
    for (const PromCfg* cfg : candidates) highest = std::max(highest, cfg->priority);
    std::vector<const PromCfg*> finalists;
    for (const PromCfg* cfg : candidates) {
        if (cfg->priority == highest) finalists.push_back(cfg);
    }
    // Nothing is left when the list is empty or holds just the excluded title. The caller then
    // gets a default PromCfg, recognisable by the name None.
    if (finalists.empty()) return {};
    const int pick = engine::Random::Global().Range(0, static_cast<int>(finalists.size()));
    return *finalists[static_cast<size_t>(pick)];
}

void AppsMan::LogAppAction(const std::string& actionName, AppName name) {
    Analytics().TrackEvent(actionName, {{"name", AppPrefix(name)}}, false);
}

void AppsMan::FlushTrackLog() {
    // With no title entered since the last report no event is sent, so repeated calls do not add
    // zero counts.
    if (currentPlayCount <= 0) return;
    Analytics().TrackEvent("Common_PlayCount", {{"count", currentPlayCount}}, false);
    currentPlayCount = 0;
}

int32_t AppsMan::GetDiamonds() const {
    return currentAppName == AppName::Vorbel ? PlayerMan::Instance().GetDiamonds() : 0;
}

int32_t AppsMan::GetWatchAdsDiamonds() const {
    return currentAppName == AppName::Vorbel ? kWatchAdsDiamonds : 0;
}

void AppsMan::CheckAndShowRewardVideo(const std::string& rewardName,
                                      std::function<void(bool watched)> result) {
    if (currentAppName != AppName::Vorbel) return;
    Ads().ShowRewardVideo(rewardName, std::move(result));
}

void AppsMan::OnAppExited(AppName name) {
    AudioPlayer& audio = AudioPlayer::Instance();
    if (audio.IsMusicPlaying()) audio.StopMusics();
    // Counterpart of OnAppEntered: leaving kMultisampledApp asks for 4 samples, entering it asks
    // for 0, and other titles leave the value as it is.
    if (name == kMultisampledApp) antiAliasingSamples = 4;
}

void AppsMan::OnAppEntered(AppName name) {
    if (name == kMultisampledApp) antiAliasingSamples = 0;
}

void AppsMan::ReturnFromAbsentTitle() {
    const std::string left = AppPrefix(currentAppName);
    engine::Log::Info("title not in this build: " + left);
    // Runs when the notice calls it, or directly below when ShowNotice returns false, so the
    // player is not left in a title without a scene. SelectApp has to come first: it sets
    // ScenePrefix to "Vorbel_", from which the fallback name "Vorbel_GameScene" is built.
    auto back = [] {
        AppsMan::Instance().SelectApp(AppName::Vorbel);
        engine::SceneManager& scenes = engine::Engine::Get().scenes();
        scenes.LoadScene(scenes.Has(kResourceLoadingScene) ? std::string(kResourceLoadingScene)
                                                           : AppConstant::ScenePrefix + "GameScene");
    };
    if (!Dialogs().ShowNotice(engine::Localization::Get().Text("cross_title_absent"), back)) back();
}

}  // namespace vorbel
