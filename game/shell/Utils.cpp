/*
 * Gathers helpers the game calls from many places: time and number formatting, sprite lookup,
 * digests, device queries, the loading dialog and layout bounds. Most are stateless or pass
 * straight through to the host, the clock or an engine library. Two keep something between calls:
 * GetDeviceId stores its answer, and ShowLoading and HideLoading share the reference to the one
 * loading dialog.
 */
#include "game/shell/Utils.h"

#include <algorithm>

#include "engine/core/Digest.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Tween.h"
#include "game/core/AppConstant.h"
#include "game/core/GameClock.h"
#include "game/core/ports/HostPort.h"
#include "game/shell/DialogManager.h"
#include "game/shell/LoadingComponent.h"
#include "game/shell/UnitHelper.h"

namespace vorbel {

namespace {
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March here, so January and February belong to the year before and the
    // leap day comes last.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves the zero point to 1970-01-01:
    // that date gives 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::string TwoDigits(int64_t v) {
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

// Digits-only text (optionally with a leading "-") is below bound.
bool Below(const std::string& num, int64_t bound) {
    // Compares text rather than integers, so numbers too long for int64_t work. Any negative
    // number is below the bounds used here.
    if (!num.empty() && num[0] == '-') return true;
    size_t first = num.find_first_not_of('0');
    if (first == std::string::npos) return true;
    std::string b = std::to_string(bound);
    size_t len = num.size() - first;
    // Without leading zeros the longer number is the greater one; only equal lengths need a digit
    // by digit comparison.
    if (len != b.size()) return len < b.size();
    return num.compare(first, len, b) < 0;
}
}  // namespace

// Milliseconds since 1970 with the fields read as UTC; no time zone or daylight saving is applied.
// 1970-01-02 00:00:01 with 5 milliseconds gives 86401005.
int64_t Utils::GetTotalMillionSeconds(const std::tm& t, int milliseconds) {
    // std::tm may hold out-of-range fields; normalise months into years first.
    int64_t year = 1900LL + t.tm_year + t.tm_mon / 12;
    int month = t.tm_mon % 12;
    // The remainder of a negative month is negative: tm_mon = -1 becomes December of the year
    // before.
    if (month < 0) {
        month += 12;
        --year;
    }
    // Counts from the first of the month, so a day outside the month carries over: day 0 is the
    // last day of the month before.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month + 1), 1) + (t.tm_mday - 1);
    return ((days * 24 + t.tm_hour) * 60 + t.tm_min) * 60000LL + t.tm_sec * 1000LL + milliseconds;
}

int64_t Utils::GetCurrentTime() {
    return GameClock::NowMs();
}

int32_t Utils::GetDayByTs(int64_t ts) {
    return GameClock::DayByTs(ts);
}

// Minutes are always shown, hours only from one hour on: 5 gives "00:05", 65 gives "01:05". Hours
// do not wrap into days, so 90000 gives "25:00:00", and negative times count as 0.
std::string Utils::GetFormatTime(int64_t timeSec) {
    if (timeSec < 0) timeSec = 0;
    int64_t h = timeSec / 3600, m = (timeSec % 3600) / 60, s = timeSec % 60;
    if (h == 0 && m == 0) return "00:" + TwoDigits(s);
    if (h == 0) return TwoDigits(m) + ":" + TwoDigits(s);
    return TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

std::string Utils::GetCommaNum(const std::string& num, bool shortStr) {
    // Small numbers stay exact: the short form shortens from 10,000 on, the long one from
    // 1,000,000, so "999999" reads "999,999" and "1234567" reads "1,234K". Negative numbers are
    // never shortened.
    if (Below(num, shortStr ? 10000 : 1000000)) return InsertThousandsSeparators(num);
    return UnitHelper::GetExponentialNum(num, shortStr);
}

const engine::Sprite* Utils::GetSpriteFrame(const std::string& atlasName, const std::string& name,
                                            bool ignoreProject) {
    // Atlases are named relative to the game prefix; a path that carries the prefix
    // already ("ignoreProject") has it taken off.
    std::string atlas = atlasName;
    // rfind with position 0 tests only the start of the name, so the prefix is not removed from
    // anywhere else.
    if (ignoreProject && atlas.rfind(AppConstant::GamePrefix, 0) == 0)
        atlas.erase(0, AppConstant::GamePrefix.size());
    return engine::AtlasLibrary::Get().FindSprite(atlas, name);
}

void Utils::SetSpriteFrame(engine::Image* image, const std::string& atlasName, const std::string& name,
                           bool ignoreProject) {
    if (!image) return;
    image->SetSprite(GetSpriteFrame(atlasName, name, ignoreProject));
}

void Utils::UpdateSkin(engine::Image* image, int skinId) {
    SetSpriteFrame(image, "SkinsUI", "skin_" + std::to_string(skinId));
}

std::string Utils::MD5Hash(const std::string& input) {
    return engine::Md5Hex(input);
}

std::string Utils::GetSha1Signature(const std::string& source) {
    return engine::Sha1Hex(source);
}

// The stored id wins over the host's, so the id stays the same between runs even if the host later
// reports another.
std::string Utils::GetDeviceId() {
    auto& store = engine::KeyValueStore::Default();
    std::string id = store.GetString("deviceId");
    if (!id.empty()) return id;
    id = Host().DeviceId();
    engine::Log::Info("device id:" + id);
    store.SetString("deviceId", id);
    return id;
}

bool Utils::IsNotchScreen() {
    return Host().IsNotchScreen();
}
bool Utils::IsPad() {
    return Host().IsPad();
}
std::string Utils::GetVersion() {
    return Host().Version();
}
void Utils::CheckGDPRPrivacy() {
    Host().CheckGDPR();
}
bool Utils::IsNetworkReachable() {
    return Host().IsNetworkReachable();
}

void Utils::ShowLoading() {
    // Calls are not counted: a repeated ShowLoading keeps the open dialog, and a single
    // HideLoading ends it. A dialog that is being destroyed with its scene does not count as open.
    if (engine::Node* shown = loading.get(); shown && !shown->destroying()) return;
    LoadingComponent* dialog = LoadingComponent::CreateAndPop();
    loading = dialog ? dialog->node() : nullptr;
}

void Utils::HideLoading() {
    // Goes through DialogManager so that the stack and the overlay are updated too; if the node is
    // already gone, only the reference is cleared.
    if (engine::Node* shown = loading.get()) DialogManager::Instance().Close(shown);
    loading.reset();
}

void Utils::DoGC(bool clearTween) {
    if (clearTween) engine::Tweens::KillAll();
    // Atlases, clips and templates are shared and small; nothing else is held unused.
}

// The smallest upright box around the node in its parent's space, or in world space without a
// parent. All four corners are needed because rotation can make any of them the extreme: a 2 by 1
// rect turned by 90 degrees gives a box of 1 by 2.
engine::Rect Utils::GetRectTransformBounds(const engine::Node* node) {
    if (!node) return {};
    engine::Rect r = node->rect();
    const engine::Vec2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        engine::Vec3 world = node->TransformPoint({corners[i].x, corners[i].y, 0});
        engine::Vec3 p = node->parent() ? node->parent()->InverseTransformPoint(world) : world;
        // The first corner sets the limits; starting from 0 would stretch the box to the origin.
        minX = i ? std::min(minX, p.x) : p.x;
        minY = i ? std::min(minY, p.y) : p.y;
        maxX = i ? std::max(maxX, p.x) : p.x;
        maxY = i ? std::max(maxY, p.y) : p.y;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace vorbel
