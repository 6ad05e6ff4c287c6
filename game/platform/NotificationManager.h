#pragma once
// Local notifications through the host: schedule one (delay in seconds, body, title,
// badge number), or remove every pending one.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/NodeSingleton.h"

namespace vorbel {

// One local notification as the host schedules it.
struct LocalNotification {
    int32_t delaySeconds = 0;
    std::string text;
    std::string title;
    int32_t id = 0;  // the badge number
    bool operator==(const LocalNotification&) const = default;
};

class NotificationManager : public NodeSingleton<NotificationManager> {
public:
    // Days after going to the background at which the reminders come.
    static constexpr float kReminderDays[] = {0.3f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30};
    static constexpr int32_t kMinDailyBonusDelay = 3600;

    // The fifteen notifications of going to the background: the daily bonus (id 1) in
    // dailyBonusLeftSec, at least an hour, then the reminders (ids 2 to 15), with the
    // texts of the localisation table.
    static std::vector<LocalNotification> HideSchedule(int64_t dailyBonusLeftSec);
    // Schedules HideSchedule's notifications with the host.
    void ScheduleHideNotifications(int64_t dailyBonusLeftSec);

    // Nothing to register with the desktop or the phone's host; kept as the start-up step.
    void RegisterNotification() {}
    void ScheduleNotification(int32_t timeFromNow, const std::string& alertText,
                              const std::string& alertAction, int32_t badgeNumber);
    void UnscheduleNotification();
};

}  // namespace vorbel
