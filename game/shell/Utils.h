#pragma once
// Shared services: the time base (local wall-clock milliseconds since 1970), countdown
// texts, big-number formatting, sprite lookup, digests, the device id and host facts,
// the loading indicator and the bounds of a laid-out node.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/NodeSingleton.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace vorbel {

class Utils : public NodeSingleton<Utils> {
public:
    // --- time
    // Whole milliseconds from 1970-01-01 00:00:00 to a local date-time (no time zone).
    static int64_t GetTotalMillionSeconds(const std::tm& localTime, int milliseconds = 0);
    // The game's one time base (the game clock).
    static int64_t GetCurrentTime();
    static int32_t GetDayByTs(int64_t ts);
    // "00:59", "01:01", "01:00:00"; negative counts as 0.
    static std::string GetFormatTime(int64_t timeSec);

    // --- numbers (num as decimal digits of any length, or an integer)
    static std::string GetCommaNum(const std::string& num, bool shortStr);
    static std::string GetCommaNum(int64_t num, bool shortStr) {
        return GetCommaNum(std::to_string(num), shortStr);
    }

    // --- sprites
    static const engine::Sprite* GetSpriteFrame(const std::string& atlasName, const std::string& name,
                                                bool ignoreProject = false);
    static void SetSpriteFrame(engine::Image* image, const std::string& atlasName, const std::string& name,
                               bool ignoreProject = false);
    static void UpdateSkin(engine::Image* image, int skinId);

    // --- digests and identifiers
    static std::string MD5Hash(const std::string& input);
    static std::string GetSha1Signature(const std::string& source);
    std::string GetDeviceId();
    static int GetPlatform() { return 3; }

    // --- host facts
    static bool IsNotchScreen();
    static bool IsPad();
    static std::string GetVersion();
    static void CheckGDPRPrivacy();
    static bool IsNetworkReachable();

    // --- other
    void ShowLoading();
    void HideLoading();
    static void DoGC(bool clearTween);
    // The rectangle in the parent's coordinates enclosing the node's corners (x, y of
    // the smallest corner, width, height).
    static engine::Rect GetRectTransformBounds(const engine::Node* node);

    engine::Ref<engine::Node> loading;
};

}  // namespace vorbel
