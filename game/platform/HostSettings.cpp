/*
 * Loads the desktop host's settings from JSON and writes them back as text. LoadOrCreate starts
 * from the struct's defaults and lets ReadKey overwrite only the fields whose key is present with
 * the right type, so a partial file still gives complete settings. ToJsonText supplies the content
 * when the file does not exist yet. SetAdsMode changes only the object in memory.
 */
#include "game/platform/HostSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace vorbel {

namespace {
using Json = nlohmann::json;

template <class T>
void ReadKey(const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->template get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
        if (it->is_number()) out = it->template get<float>();
    } else {
        if (it->is_string()) out = it->template get<std::string>();
    }
}
}  // namespace

std::string HostSettings::ToJsonText() const {
    Json j = Json::object();
    j["isPad"] = isPad;
    j["isNotchScreen"] = isNotchScreen;
    j["networkReachable"] = networkReachable;
    // The known placements are listed even when adReady is empty, so the file shows which keys can
    // be edited. Stored values then replace them: with adReady {"top": false}, only "top" is
    // written as false.
    Json ready = {{"top", true}, {"bottom", true}, {"default", true}, {"rewardVideo", true}};
    for (const auto& [k, v] : adReady) ready[k] = v;
    j["adReady"] = ready;
    j["rewardVideoSeconds"] = rewardVideoSeconds;
    j["interstitialSeconds"] = interstitialSeconds;
    j["headlessSkipsVideo"] = headlessSkipsVideo;
    if (testIdentity) {
        j["testIdentity"] = {{"id", testIdentity->id},
                             {"token", testIdentity->token},
                             {"email", testIdentity->email},
                             {"name", testIdentity->name}};
    } else {
        // Written as null to keep the key visible; LoadOrCreate accepts only an object here, so
        // null loads as no identity.
        j["testIdentity"] = nullptr;
    }
    j["storePageUrl"] = storePageUrl;
    j["reviewUrl"] = reviewUrl;
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void HostSettings::SetAdsMode(AdsMode mode) {
    const bool ready = mode != AdsMode::None;
    // Other placements already in the map keep their values. Ready and None also clear
    // headlessSkipsVideo below, so an earlier Skip does not linger.
    for (const char* placement : {"top", "bottom", "default", "rewardVideo"}) adReady[placement] = ready;
    headlessSkipsVideo = mode == AdsMode::Skip;
}

HostSettings HostSettings::LoadOrCreate(const std::string& path) {
    HostSettings s;
    auto text = engine::Paths::ReadFile(path);
    if (!text) {
        // Owner-only: a test identity may be stored here.
        if (!engine::Paths::WriteFileAtomic(path, s.ToJsonText(), 0600))
            engine::Log::Warning("desktop host: could not write " + path);
        return s;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the is_object
    // test below rejects along with arrays and plain values.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error("desktop host: " + path + " is not a JSON object; using the defaults");
        return s;
    }
    ReadKey(j, "isPad", s.isPad);
    ReadKey(j, "isNotchScreen", s.isNotchScreen);
    ReadKey(j, "networkReachable", s.networkReachable);
    if (auto it = j.find("adReady"); it != j.end() && it->is_object())
        for (auto& [k, v] : it->items())
            if (v.is_boolean()) s.adReady[k] = v.get<bool>();
    ReadKey(j, "rewardVideoSeconds", s.rewardVideoSeconds);
    ReadKey(j, "interstitialSeconds", s.interstitialSeconds);
    // The negated comparison also turns NaN into 0, which a plain "< 0" test would let through.
    if (!(s.rewardVideoSeconds >= 0)) s.rewardVideoSeconds = 0;
    if (!(s.interstitialSeconds >= 0)) s.interstitialSeconds = 0;
    ReadKey(j, "headlessSkipsVideo", s.headlessSkipsVideo);
    if (auto it = j.find("testIdentity"); it != j.end() && it->is_object()) {
        // An object with missing keys, even an empty one, still sets an identity, with those
        // fields left empty.
        HostTestIdentity id;
        ReadKey(*it, "id", id.id);
        ReadKey(*it, "token", id.token);
        ReadKey(*it, "email", id.email);
        ReadKey(*it, "name", id.name);
        s.testIdentity = id;
    }
    ReadKey(j, "storePageUrl", s.storePageUrl);
    ReadKey(j, "reviewUrl", s.reviewUrl);
    return s;
}

}  // namespace vorbel
