#pragma once
// Settings of the desktop host, in "host-settings.json" in the data folder. The file is
// written with its defaults when it is missing; missing keys keep their defaults and a
// damaged file is left alone (and logged) so nothing the developer wrote is lost.
#include <map>
#include <optional>
#include <string>

namespace vorbel {

// The identity social sign-in answers with on the desktop (developer testing only).
struct HostTestIdentity {
    std::string id;
    std::string token;
    std::string email;
    std::string name;
};

// How ad requests are answered, switched for a whole run (scripts): every ad ready and a
// video watched to the end, nothing loaded, or every video skipped.
enum class AdsMode { Ready, None, Skip };

struct HostSettings {
    bool isPad = false;
    bool isNotchScreen = false;
    bool networkReachable = true;
    // Ad placements that have an ad loaded: banners "top" and "bottom", the interstitial
    // "default" and the rewarded video "rewardVideo". A placement not listed is ready.
    std::map<std::string, bool> adReady;
    float rewardVideoSeconds = 5;
    float interstitialSeconds = 3;
    // What a rewarded video reports when nobody is there to watch it (headless runs).
    bool headlessSkipsVideo = false;
    std::optional<HostTestIdentity> testIdentity;
    // Where the store page and the review flow lead; the package id is appended.
    std::string storePageUrl = "https://vorbel.example.org/app/";
    std::string reviewUrl = "https://vorbel.example.org/app/review";

    bool IsAdReady(const std::string& placement) const {
        auto it = adReady.find(placement);
        return it == adReady.end() || it->second;
    }

    // Answers every ad request from now on as the mode says (in memory; the file is kept).
    void SetAdsMode(AdsMode mode);

    // Reads the file, creating it with the defaults when it does not exist.
    static HostSettings LoadOrCreate(const std::string& path);
    std::string ToJsonText() const;
};

}  // namespace vorbel
