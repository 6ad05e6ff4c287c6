/*
 * Plays the part of the phone's host on a desktop. Call, CallReturnStr and CallReturnInt choose
 * the work by the operation's name, and what the game has to hear later goes out through Emit. At
 * most one ad is open, held in ad_: ShowAd opens it, Tick counts it down, and Tick, SkipAd or
 * CloseAd ends it through FinishAd. A request that cannot be shown gets its end callback at once.
 * Settings, device id, analytics, remote values and notifications are files under dataDir_; Tick
 * must run each frame for ads and remote values to progress.
 */
#include "game/platform/DesktopHost.h"

#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/GameClock.h"

#ifndef VORBEL_VERSION
#define VORBEL_VERSION "0.0.0"
#endif

namespace vorbel {

namespace {
using Json = nlohmann::json;

std::string Dump(const Json& j) {
    // Bytes that are not valid UTF-8 are replaced; the library's default is to throw on them.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Stamps follow the game clock, so a script that moves the clock moves them too and a
// run gives the same file every time.
long long NowMs() {
    return GameClock::NowMs();
}

// Strips the end of the text only. DeviceId stores its id with a newline, which IsHexId would
// refuse.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

bool IsHexId(const std::string& s) {
    // Uppercase digits and ids shorter than 16 or longer than 64 characters are refused, and
    // DeviceId then makes a new id.
    if (s.size() < 16 || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Store package ids are dotted names; anything else is not put into a URL.
bool IsPackageId(const std::string& s) {
    if (s.empty() || s.size() > 200) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_'))
            return false;
    return true;
}
}  // namespace

DesktopHost::DesktopHost(std::string dataDir) : dataDir_(std::move(dataDir)) {
    if (dataDir_.empty()) dataDir_ = engine::Paths::DataDir();
    // Made first, since LoadOrCreate may have to write the settings file into this folder.
    engine::Paths::MakeDirs(dataDir_);
    settings_ = HostSettings::LoadOrCreate(PathOf(kSettingsFile));
    opener_ = [](const std::string& url) { return OpenUrlWithDesktop(url); };
}

DesktopHost::~DesktopHost() = default;

// ------------------------------------------------------------------ operations

void DesktopHost::Call(const std::string& op, const HostArgs& args) {
    // Names must match the caller's letter for letter, "showInterstitalAd" included. An unknown
    // name is no error: it falls through to the last branch and is logged.
    if (op == "trackEvent") {
        TrackEvent(HostArgText(args, 0), HostArgText(args, 1));
    } else if (op == "trackLogin") {
        TrackEvent("trackLogin", "{}");
    } else if (op == "showBannerAd") {
        std::string where = HostArgText(args, 0);
        // insert(...).second is true only for a placement not yet in the set, so asking twice
        // draws one banner. The placement is remembered even without an overlay.
        if (settings_.IsAdReady(where) && banners_.insert(where).second && overlay_)
            overlay_->ShowBanner(where);
    } else if (op == "removeBannerAd") {
        std::string where = HostArgText(args, 0);
        if (banners_.erase(where) && overlay_) overlay_->HideBanner(where);
    } else if (op == "showInterstitalAd") {
        ShowAd(DesktopAd::Kind::Interstitial, HostArgText(args, 0));
    } else if (op == "showRewardVideoAd") {
        ShowAd(DesktopAd::Kind::RewardVideo, HostArgText(args, 0));
    } else if (op == "scheduleNotification") {
        ScheduleNotification(args);
    } else if (op == "unscheduleNotification") {
        UnscheduleNotifications();
    } else if (op == "launchAppReview") {
        Open("review", settings_.reviewUrl);
    } else if (op == "systemShare") {
        // The desktop's nearest share sheet: a new mail holding the message.
        Open("share", "mailto:?body=" + PercentEncode(HostArgText(args, 1)));
    } else if (op == "sendEmail") {
        // Each part is encoded on its own: a bare ampersand in the subject would otherwise begin a
        // new field of the link.
        Open("mail", "mailto:" + PercentEncode(HostArgText(args, 0)) +
                         "?subject=" + PercentEncode(HostArgText(args, 1)) +
                         "&body=" + PercentEncode(HostArgText(args, 2)));
    } else if (op == "openApplicationMarket") {
        std::string id = HostArgText(args, 0);
        if (IsPackageId(id))
            Open("store page", settings_.storePageUrl + id);
        else
            engine::Log::Warning("desktop host: not a package id, store page not opened");
    } else if (op == "facebookLogin") {
        FacebookLogin();
    } else if (op == "facebookShare") {
        FacebookShare(args);
    } else if (op == "vibrate" || op == "vibrateShort" || op == "vibrateLong") {
        ++vibrations_;
        engine::Log::Info("desktop host: " + DescribeHostCall(op, args));
    } else if (op == "checkGDPR") {
        engine::Log::Info("desktop host: no consent dialog on the desktop");
    } else {
        engine::Log::Info("desktop host: " + DescribeHostCall(op, args) + " has no effect");
    }
}

std::string DesktopHost::CallReturnStr(const std::string& op, const HostArgs& args) {
    if (op == "getDeviceId") return DeviceId();
    if (op == "getVersion") return VORBEL_VERSION;
    if (op == "getRemoteConfig") {
        // ReadRemoteConfig fills this map on the first Tick; a key that is not in it answers with
        // empty text.
        auto it = remoteConfig_.find(HostArgText(args, 0));
        return it == remoteConfig_.end() ? std::string() : it->second;
    }
    engine::Log::Info("desktop host: " + DescribeHostCall(op, args) + " has no text answer");
    return {};
}

int32_t DesktopHost::CallReturnInt(const std::string& op, const HostArgs& args) {
    if (op == "isPad") return settings_.isPad ? 1 : 0;
    if (op == "isNotchScreen") return settings_.isNotchScreen ? 1 : 0;
    if (op == "isShowBannerAd") return banners_.count(HostArgText(args, 0)) ? 1 : 0;
    // Uses the same tests as ShowAd, with "default" for interstitials whatever their placement, so
    // the answer agrees with what a request made now would get. An open ad of either kind makes
    // both answers 0.
    if (op == "isInterstitialAdReady") return !ad_ && settings_.IsAdReady("default") ? 1 : 0;
    if (op == "isRewardVideoReady") return !ad_ && settings_.IsAdReady("rewardVideo") ? 1 : 0;
    if (op == "isShowNativeAd") return 0;
    if (op == "hasSocialSignIn") return settings_.testIdentity ? 1 : 0;
    if (op == "isRemoteConfigReady") return remoteConfigReady_ ? 1 : 0;
    engine::Log::Info("desktop host: " + DescribeHostCall(op, args) + " has no integer answer");
    return 0;
}

// ------------------------------------------------------------------ frame clock

void DesktopHost::Tick(float seconds) {
    ReapUrlOpeners();
    // Remote values "arrive" on the first frame, as a fetch would after start-up.
    if (!remoteConfigRead_) ReadRemoteConfig();
    if (!ad_) return;
    // Held at zero: with 0.01 s left, a frame of 0.016 s gives 0 and not -0.006.
    if (ad_->secondsLeft > 0) ad_->secondsLeft = std::max(0.0f, ad_->secondsLeft - seconds);
    if (overlay_) overlay_->UpdateAd(*ad_);
    // ad_ is tested again because the overlay's update may have closed the ad through SkipAd or
    // CloseAd. An overlay that waits for the player keeps the ad open until one of those is
    // called; otherwise it closes here by itself, and headlessSkipsVideo decides whether a video
    // then counts as skipped.
    if (ad_ && ad_->CanClose() && !(overlay_ && overlay_->WaitsForPlayer()))
        FinishAd(ad_->kind == DesktopAd::Kind::RewardVideo && settings_.headlessSkipsVideo);
}

void DesktopHost::SetAdOverlay(DesktopAdOverlay* overlay) {
    overlay_ = overlay;
    // banners_ is the record and the overlay only draws it, so banners asked for before an overlay
    // was set appear now. An open ad reaches the new overlay with the next Tick's UpdateAd.
    if (overlay_)
        for (const std::string& where : banners_) overlay_->ShowBanner(where);
}

// ------------------------------------------------------------------ device facts

int DesktopHost::SystemMemoryMB() const {
    // A value above 0 in the settings overrides the measured one.
    if (settings_.systemMemoryMB > 0) return settings_.systemMemoryMB;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot give; the result 0 then means unknown.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, as the byte count does not fit 32 bits: 2097152 pages of 4096
    // bytes are 8589934592 bytes, which gives 8192 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// ------------------------------------------------------------------ device id

std::string DesktopHost::DeviceId() {
    // The id is looked for in memory, then in the file, and made new only when neither has one.
    if (!deviceId_.empty()) return deviceId_;
    std::string path = PathOf(kDeviceIdFile);
    if (auto text = engine::Paths::ReadFile(path)) {
        std::string id = Trim(*text);
        if (IsHexId(id)) return deviceId_ = id;
        engine::Log::Warning("desktop host: " + path + " holds no device id; making a new one");
    }
    deviceId_ = engine::RandomHex(16);
    if (!engine::Paths::WriteFileAtomic(path, deviceId_ + "\n"))
        engine::Log::Warning("desktop host: could not store the device id in " + path);
    // An id that could not be stored still holds for this run.
    return deviceId_;
}

// ------------------------------------------------------------------ remote configuration

void DesktopHost::ReadRemoteConfig() {
    // Set before anything can fail, so a missing or damaged file is not read again every frame. In
    // both cases no callback is sent.
    remoteConfigRead_ = true;
    std::string path = PathOf(kRemoteConfigFile);
    auto text = engine::Paths::ReadFile(path);
    if (!text) {
        engine::Log::Info("desktop host: no " + std::string(kRemoteConfigFile) + ", no remote values");
        return;
    }
    // With exceptions off, unreadable text gives a discarded value, which the object test below
    // catches as well.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Error("desktop host: " + path + " is not a JSON object; no remote values");
        return;
    }
    for (auto& [key, value] : j.items()) {
        if (value.is_null()) continue;
        // Text is kept without its quotes and other values as JSON text: "a" becomes a, 3 becomes
        // 3 and true becomes true. A null is skipped, so its key reads as absent.
        remoteConfig_[key] = value.is_string() ? value.get<std::string>() : Dump(value);
    }
    // Set before the callback goes out, so a listener that asks isRemoteConfigReady from it gets
    // 1.
    remoteConfigReady_ = true;
    Emit("onRemoteConfigReceived", "");
}

// ------------------------------------------------------------------ analytics

void DesktopHost::TrackEvent(const std::string& name, const std::string& params) {
    // Ordered: the parameters stay in the order the game sent them.
    using Ordered = nlohmann::ordered_json;
    Ordered line = Ordered::object();
    line["event"] = name;
    // Empty parameters count as an empty object. Text that is not JSON is still logged, as a plain
    // string, so the event is not lost.
    Ordered parsed = Ordered::parse(params.empty() ? "{}" : params, nullptr, false);
    if (parsed.is_discarded()) {
        engine::Log::Warning("desktop host: parameters of " + name + " are not JSON; kept as text");
        line["params"] = params;
    } else {
        line["params"] = parsed;
    }
    line["time"] = NowMs();
    // Appends one compact object per line, such as
    // {"event":"CrossShowed","params":{},"time":5000}. Line breaks inside texts are escaped by
    // dump, so a record never spans two lines.
    std::ofstream out(PathOf(kAnalyticsFile), std::ios::app | std::ios::binary);
    out << line.dump(-1, ' ', false, Ordered::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) engine::Log::Warning("desktop host: could not append to " + PathOf(kAnalyticsFile));
}

// ------------------------------------------------------------------ notifications

namespace {
Json ReadNotifications(const std::string& path) {
    auto text = engine::Paths::ReadFile(path);
    // No file yet is an empty list, not damage.
    if (!text) return Json::array();
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_object() && j.contains("pending") && j["pending"].is_array()) return j["pending"];
    // Kept aside rather than overwritten, so a damaged record can still be looked at.
    engine::Log::Error("desktop host: " + path + " is damaged; kept as " + path + ".damaged");
    // ScheduleNotification writes a fresh list over the original next, so this copy is what
    // remains of it. A later damaged file replaces the copy.
    engine::Paths::WriteFileAtomic(path + ".damaged", *text);
    return Json::array();
}

void WriteNotifications(const std::string& path, const Json& pending) {
    Json j = {{"pending", pending}};
    if (!engine::Paths::WriteFileAtomic(path, j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"))
        engine::Log::Warning("desktop host: could not write " + path);
}
}  // namespace

void DesktopHost::ScheduleNotification(const HostArgs& args) {
    std::string path = PathOf(kNotificationsFile);
    Json pending = ReadNotifications(path);
    int32_t delay = HostArgInt(args, 0);
    // due is in milliseconds: at clock 1000000 a delay of 60 s gives 1060000. The product is taken
    // in 64 bits, because a delay above 2147483 s, about 25 days, would overflow 32.
    pending.push_back({{"delay", delay},
                       {"text", HostArgText(args, 1)},
                       {"title", HostArgText(args, 2)},
                       {"badge", HostArgInt(args, 3)},
                       {"due", NowMs() + static_cast<long long>(delay) * 1000}});
    WriteNotifications(path, pending);
}

void DesktopHost::UnscheduleNotifications() {
    // Clears the whole list without reading it, so a damaged file is simply replaced here and no
    // copy is kept.
    WriteNotifications(PathOf(kNotificationsFile), Json::array());
}

// ------------------------------------------------------------------ links

void DesktopHost::Open(const std::string& what, const std::string& url) {
    OpenResult r = opener_ ? opener_(url) : OpenResult::NoOpener;
    // Only a refused link is reported here; a missing opener passes silently.
    if (r == OpenResult::Refused) engine::Log::Warning("desktop host: " + what + " not opened");
}

// ------------------------------------------------------------------ ads

void DesktopHost::ShowAd(DesktopAd::Kind kind, const std::string& placement) {
    bool video = kind == DesktopAd::Kind::RewardVideo;
    if (ad_) {
        // The ad on screen goes on and sends its own end later. AdsManager counts its open video
        // requests to tell the two ends apart.
        engine::Log::Warning("desktop host: an ad is already on screen");
        return AnswerNotShown(kind);
    }
    if (!settings_.IsAdReady(video ? "rewardVideo" : "default")) {
        engine::Log::Info(std::string("desktop host: no ") + (video ? "rewarded video" : "interstitial") +
                          " loaded");
        return AnswerNotShown(kind);
    }
    ad_ = std::make_unique<DesktopAd>();
    ad_->kind = kind;
    ad_->placement = placement;
    // duration keeps the full length while Tick lowers secondsLeft.
    ad_->duration = ad_->secondsLeft = video ? settings_.rewardVideoSeconds : settings_.interstitialSeconds;
    // ad_ is already set here, so a listener that asks from this callback whether an ad is ready
    // gets 0.
    Emit(video ? "onShowVideoAdBegin" : "onShowInterstitialAdStart", "");
    if (overlay_) overlay_->ShowAd(*ad_);
}

void DesktopHost::AnswerNotShown(DesktopAd::Kind kind) {
    // The caller waits for the end of its request: it gets the end of an ad closed
    // unwatched, without the opening callback, so nothing waits for an ad that never came.
    EmitAdEnd(kind, true);
}

void DesktopHost::EmitAdEnd(DesktopAd::Kind kind, bool skipped) {
    // A video ends with two callbacks, first the result and then the end. An interstitial has one,
    // which cannot carry the skipped flag.
    if (kind == DesktopAd::Kind::RewardVideo) {
        Emit("onVideoAdFinished", Dump(Json{{"isSkipped", skipped}}));
        Emit("onShowVideoAdEnd", "");
    } else {
        Emit("onInterstitialAdFinished", Dump(Json{{"channelName", "desktop"}}));
    }
}

void DesktopHost::SkipAd() {
    // Before the video may be closed this ends it as skipped; from then on the same press counts
    // as watched. Interstitials ignore it.
    if (ad_ && ad_->kind == DesktopAd::Kind::RewardVideo) FinishAd(!ad_->CanClose());
}

void DesktopHost::CloseAd() {
    // Does nothing until the ad may be closed, so a video ended this way always counts as watched.
    if (ad_ && ad_->CanClose()) FinishAd(false);
}

void DesktopHost::FinishAd(bool skipped) {
    // Taken out of ad_ before any callback: a listener may ask for the next ad from the end
    // callback and must find the place free. The local pointer keeps the kind readable until then.
    // Callers make sure that an ad is open.
    std::unique_ptr<DesktopAd> ad = std::move(ad_);
    if (overlay_) overlay_->HideAd();
    EmitAdEnd(ad->kind, skipped);
}

// ------------------------------------------------------------------ social

void DesktopHost::FacebookLogin() {
    Json answer;
    // The answer is a success only with a test identity in the settings; the failure carries no
    // id, token, email or name.
    if (settings_.testIdentity) {
        const HostTestIdentity& id = *settings_.testIdentity;
        answer = {{"success", true},   {"errorMsg", ""},    {"id", id.id},
                  {"token", id.token}, {"email", id.email}, {"name", id.name}};
    } else {
        answer = {{"success", false}, {"errorMsg", "Sign-in is not available on the desktop"}};
    }
    Emit("onFacebookLoginResponse", Dump(answer));
}

void DesktopHost::FacebookShare(const HostArgs& args) {
    // There is no social network on the desktop: a share succeeds only for the developer's
    // test identity, and then opens the shared page so it can be looked at.
    if (!settings_.testIdentity) {
        Emit("onFacebookShareResponse",
             Dump(Json{{"success", false}, {"message", "Sharing is not available on the desktop"}}));
        return;
    }
    std::string link = HostArgText(args, 0);
    // rfind with position 0 tests the beginning of the text. Any other kind of link is not opened,
    // yet the share is still answered as a success.
    if (link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0) Open("share", link);
    Emit("onFacebookShareResponse", Dump(Json{{"success", true}, {"message", ""}}));
}

}  // namespace vorbel
