/*
 * Sets up the process-wide services once and turns the application's pause and resume into game
 * events. Ensure finds or makes the watcher node, and Awake lets only the first watcher claim the
 * shared flag. The others stay idle, since each lifecycle handler tests watching_ first.
 */
#include "game/screens/GamePrepare.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/core/AppConstant.h"
#include "game/core/TTEventDispatcher.h"
#include "game/platform/AppsMan.h"
#include "game/platform/NativeCallBack.h"
#include "game/platform/NotificationManager.h"
#include "game/progression/GameMan.h"
#include "game/shell/EffectMan.h"
#include "game/shell/Utils.h"

namespace vorbel {

namespace {
constexpr float kPadCoinSpeed = 3000;
}  // namespace

GamePrepare& GamePrepare::Ensure() {
    auto& scenes = engine::Engine::Get().scenes();
    if (engine::Node* node = scenes.persistent().FindNode(kNodeName))
        if (auto* existing = node->GetComponent<GamePrepare>()) return *existing;
    // Also reached when a node of this name exists without the component; a new root is then added
    // beside it.
    engine::Node* node = scenes.persistent().AddRoot(std::make_unique<engine::Node>(kNodeName));
    node->SetHiddenInHierarchy(true);
    return *node->AddComponent<GamePrepare>();
}

void GamePrepare::Awake() {
    // A later watcher returns here with watching_ still false, so its destruction leaves the
    // shared flag alone.
    if (_inited) return;
    _inited = true;
    watching_ = true;
    engine::Engine::Get().scenes().DontDestroyOnLoad(node());
    NativeCallBack::Ensure();
    AppsMan::Instance().Init();
    if (Utils::IsPad()) EffectMan::Instance().moveSpeed = kPadCoinSpeed;
    // Cancels reminders still pending, since the player is now in the game.
    NotificationManager::Instance().UnscheduleNotification();
}

void GamePrepare::OnDestroy() {
    // Only an engine reset destroys the first watcher: the next one sets up again.
    if (watching_) _inited = false;
}

void GamePrepare::OnApplicationPause(bool paused) {
    if (!watching_) return;
    engine::Log::Info(std::string("GamePrepare: application ") + (paused ? "paused" : "resumed"));
    // A repeated report of the same state is ignored, so two pauses in a row schedule the
    // notifications once. As mPaused starts false, a resume with no pause before it does nothing.
    if (paused == mPaused) return;
    mPaused = paused;
    if (paused) {
        ScheduleNotifications();
        TTEventDispatcher::Instance().DispatchEvent(AppConstant::GameHide);
        AppsMan::Instance().FlushTrackLog();
        // Comes after the GameHide event has been sent, so the event goes out before GameMan
        // reacts to the hide.
        GameMan::Instance().OnGameHide();
    } else {
        NotificationManager::Instance().UnscheduleNotification();
        TTEventDispatcher::Instance().DispatchEvent(AppConstant::GameShow);
    }
}

void GamePrepare::OnApplicationFocus(bool focused) {
    if (watching_) engine::Log::Info(std::string("GamePrepare: focus ") + (focused ? "gained" : "lost"));
}

void GamePrepare::OnApplicationQuit() {
    if (watching_) engine::Log::Info("GamePrepare: application quits");
}

void GamePrepare::ScheduleNotifications() {
    // The time left to the daily bonus is read at the moment of pausing, so it is current when the
    // notifications are scheduled.
    NotificationManager::Instance().ScheduleHideNotifications(GameMan::Instance().GetDailyBonusLeftTimeSec());
}

}  // namespace vorbel
