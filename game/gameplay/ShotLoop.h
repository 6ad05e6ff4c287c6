#pragma once
// One attempt at a level: touch dispatch, aiming, the shot, the flight with its path
// recording, and the win and lose conditions. A host (the play scene, the try-play
// component) places the level in its play area, describes the play in a ShotDef,
// forwards its frames and answers the outcome through a ShotListener.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/ItemType.h"
#include "game/gameplay/GameStep.h"
#include "game/level/LevelContent.h"

namespace engine {
class Node;
class Rigidbody2D;
class Template;
}  // namespace engine

namespace vorbel {

class StartBall;
class VorbelLevelComponent;

// The shot's tunables; every play mode uses these values.
struct ShotTunables {
    float LINE_LEN = 95;           // longest drag from the mark, play-area units
    float LINE_MULTI = 11.2f;      // shot speed at the longest drag
    float SPRING_MULTI = 1.5f;     // bounce of a spring
    float CHANGE_SPEED_MULTI = 1;  // push of a speed-up
};

enum class ShotMode {
    Play,           // the play scene: the host records wins and losses and opens the dialogs
    HintRecording,  // the play scene in the editor: the flight is drawn and kept as a hint line
    Try,            // a host's try: the flight is kept and the movers run on after the end
};

// What the host does at the attempt's turning points.
class ShotListener {
public:
    virtual ~ShotListener() = default;
    // A touch began on the play area while aiming (not over a control).
    virtual void OnAimBegan() {}
    // The last balloon popped; the ball is frozen and the step is Win.
    virtual void OnLastBalloon() {}
    // One second after the last balloon.
    virtual void OnWon() = 0;
    // The attempt is lost; the step is already End.
    virtual void OnLost(engine::Node* ball) = 0;
    // An item was taken during the attempt (from a dialog, through GameHelper).
    virtual void OnItem(ItemType) {}
};

// A plain description of one play: the level it plays (already under the play area),
// the views it draws into, its mode and its tunables.
struct ShotDef {
    ShotMode mode = ShotMode::Play;
    ShotTunables tunables;
    engine::Node* level = nullptr;     // holds the VorbelLevelComponent
    engine::Node* gameView = nullptr;  // the play area: touches, bounds and the mark
    engine::Node* dotView = nullptr;   // hint and path dots
    engine::Node* aimView = nullptr;   // the aim curve
    engine::Node* owner = nullptr;     // the host's node: delayed steps die with it
    // Display nodes the level objects switch (the visible ball, its trail); null when
    // the host publishes them through GameHelper instead.
    engine::Node* player = nullptr;
    engine::Node* trail = nullptr;
    ShotListener* listener = nullptr;
};

class ShotLoop {
public:
    ShotLoop();
    ~ShotLoop();
    ShotLoop(const ShotLoop&) = delete;
    ShotLoop& operator=(const ShotLoop&) = delete;

    // The loop level objects report to: the newest one (made or begun last) that lives;
    // when it goes, the one before it is live again.
    static ShotLoop* Live();

    // Initialises the level, places the mark at the ball and starts aiming. Returns false
    // (and logs) when the level has no level behaviour or no ball. Begun again (on a new
    // level) it starts a new attempt from nothing.
    bool Begin(const ShotDef& def);
    // Removes what the attempt drew (the mark, the drag line, the aim dots) at once and
    // forgets the attempt; the level and the dot view are the host's.
    void Clear();
    void Update(float dt);
    void FixedUpdate(float dt);

    // Pause stops time and remembers the step; Resume goes back to it.
    void Pause();
    void Resume();
    bool Paused() const { return step == GameStep::Pause; }
    // The step the attempt is in, looking through a pause.
    GameStep Current() const { return Paused() ? stepBeforePause : step; }

    // Ends the attempt as lost: during the flight, or also while aiming when forced.
    // False when the attempt was not in a step that can be lost.
    bool Lose(engine::Node* ball, bool force = false);
    // The last balloon popped: freezes the ball, reports the win a second later.
    void Win();
    void CheckGameOver();
    void OnMeetObstacle(engine::Vec2 worldPos);
    void OnDestroyBalloon(engine::Node* balloon);
    void UseItem(ItemType item);

    bool IsShooted() const { return step == GameStep::Start; }
    engine::Node* ball() const;
    StartBall* startBall() const;
    engine::Vec3 GetVelocity() const;
    const ShotDef& def() const { return def_; }

    // Dots in the dot view, at play-area positions.
    void DrawDot(engine::Vec3 localPosition);
    void DrawDots(const std::vector<PointConfig>& points);
    void RemoveDotView();

    // The attempt's state; the hosts show it under their own names.
    GameStep step = GameStep::None;
    GameStep stepBeforePause = GameStep::None;
    ShotTunables tunables;
    engine::Ref<engine::Rigidbody2D> playerRb;
    engine::Ref<engine::Node> mark;
    VorbelLevelComponent* levelCompo = nullptr;
    std::vector<PointConfig> dots;  // the hint line, then the recorded path
    float elapsed = 0;              // frame seconds of flight
    float fixedElapsed = 0;         // physics seconds since Begin
    float shootStartTime = 0;       // fixedElapsed at the release

private:
    bool Records() const { return def_.mode != ShotMode::Play; }
    void StartTouch();
    bool TouchBegan(engine::Vec2 screen);
    void TouchMoved(engine::Vec2 screen);
    void TouchEnded();
    void RecordPath();
    void DrawAimCurve(engine::Vec3 velocity);
    void HideAimCurve();

    ShotDef def_;
    engine::Rect bounds_{};  // the play area grown by the margin
    engine::Vec3 lastDrawPos{};
    engine::Vec2 startTouchLocation{};
    float hintStartTime = 0;
    float lastDotTime = 0;
    bool hasTouch = false;
    engine::Ref<engine::Node> line;
    const engine::Template* dotPrefab = nullptr;
    const engine::Template* linePrefab = nullptr;
    std::vector<engine::Node*> cacheAimDots;  // hidden aim dots, reused by the next move
    // Held by this loop only: a delayed step whose owner node outlives the loop (the host
    // removed it) sees it gone.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace vorbel
