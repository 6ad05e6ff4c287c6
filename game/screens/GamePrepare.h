#pragma once
// The lifecycle watcher: the set-up that happens once per process, and what the game
// does when the application goes to the background (notifications scheduled, "GameHide",
// the level left) and comes back (notifications cancelled, "GameShow").
#include "engine/scene/Component.h"

namespace vorbel {

class GamePrepare : public engine::Component {
public:
    static constexpr const char* kNodeName = "GamePrepare";

    // The watcher, on a node of its own kept across scene loads, made when there is none.
    static GamePrepare& Ensure();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // The fifteen notifications of going to the background.
    static void ScheduleNotifications();

    // The once-per-process set-up has run (an engine reset starts over).
    static inline bool _inited = false;
    bool mPaused = false;

private:
    // Only the first watcher of the process reacts to the lifecycle.
    bool watching_ = false;
};

}  // namespace vorbel
