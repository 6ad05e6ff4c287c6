/*
 * Builds the list of reminders as plain data, then sends it to the host one entry at a time.
 * Keeping HideSchedule static and free of host calls lets the list be examined without scheduling
 * anything.
 */
#include "game/platform/NotificationManager.h"

#include <algorithm>
#include <climits>

#include "engine/i18n/Localization.h"
#include "game/platform/AndroidUtils.h"

namespace vorbel {

std::vector<LocalNotification> NotificationManager::HideSchedule(int64_t dailyBonusLeftSec) {
    const engine::Localization& texts = engine::Localization::Get();
    const std::string title = texts.Text("app_name");
    std::vector<LocalNotification> schedule;
    // Clamped at both ends: 600 s or a negative time becomes 3600, and anything above INT32_MAX
    // becomes INT32_MAX, so the cast below cannot change the value.
    const int64_t bonusDelay =
        std::min<int64_t>(std::max<int64_t>(dailyBonusLeftSec, kMinDailyBonusDelay), INT32_MAX);
    schedule.push_back(
        {static_cast<int32_t>(bonusDelay), "Daily Bonus is ready, come to claim it!", title, 1});
    int32_t i = 0;
    for (float days : kReminderDays) {
        // Single precision, truncated: 0.3 day is 25920 s.
        const auto delay = static_cast<int32_t>(days * 86400.0f);
        // Six texts take turns: i = 6 gives "noti_tips1" again, with id 8. Ids start at 2 because
        // the daily bonus has 1.
        schedule.push_back({delay, texts.Text("noti_tips" + std::to_string(i % 6 + 1)), title, i + 2});
        ++i;
    }
    return schedule;
}

void NotificationManager::ScheduleHideNotifications(int64_t dailyBonusLeftSec) {
    for (const LocalNotification& n : HideSchedule(dailyBonusLeftSec))
        ScheduleNotification(n.delaySeconds, n.text, n.title, n.id);
}

void NotificationManager::ScheduleNotification(int32_t timeFromNow, const std::string& alertText,
                                               const std::string& alertAction, int32_t badgeNumber) {
    // The arguments go by position: delay, body, title, badge number.
    AndroidUtils::Instance().CallStatic("scheduleNotification",
                                        {timeFromNow, alertText, alertAction, badgeNumber});
}

void NotificationManager::UnscheduleNotification() {
    AndroidUtils::Instance().CallStatic("unscheduleNotification");
}

}  // namespace vorbel
