#pragma once
// One attempt at a level without a window: the play scene (built-in level) or the
// try-play component (level content) is loaded, the ball is pressed, dragged in a few
// moves and released by injected touches, and frames of 1/60 s run until the attempt
// is won (after the win delay, so the win is recorded), lost, or the frame budget runs
// out. Used by `vorbel play --headless`, tests and the benchmark.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/level/LevelContent.h"

namespace engine {
class Node;
}

namespace vorbel {

struct ShotRequest {
    int level = 1;
    engine::Vec2 drag{0, -95};  // where the ball is pulled, from the start mark, play-area units
    bool fromHint = false;      // take the drag from the level's hint line instead
    int maxFrames = 1800;       // 30 s
    // Frames the ball waits on its mark before the press, while the level moves (moving
    // pieces, falling balloons): when a player lets go matters as much as where.
    int holdFrames = 0;
    bool freshProfile = true;  // false: play with the stored profile of the data folder
    // Stop at the win step instead of when the win is recorded a second later: the same
    // result, flight and path, fewer frames (built-in levels; the try waits for its report).
    bool untilDecided = false;
    // Level content to play in the try-play component (as the editor's try does) instead
    // of built-in level `level`.
    std::optional<std::string> content;
};

struct ShotResult {
    std::string result;  // "win", "lose" or "timeout"
    std::string step;    // the scene's GameStep at the end
    int frames = 0;
    float flightSeconds = 0;
    int balloonsLeft = 0;
    engine::Vec2 ballEnd{};
    std::vector<PointConfig> path;  // release point first, then the hint-recording rule
};

// Where a player presses and lets go to shoot the live play scene's level along its hint
// line, in screen pixels: the ball's start mark, and the hint's release point. None while
// no built-in level with a hint line is being played.
struct ScreenDrag {
    engine::Vec2 from, to;
};
std::optional<ScreenDrag> HintDragOnScreen();

// Registers the component types and scenes a headless attempt needs; safe to call again.
void PrepareHeadlessPlay();

// Plays one attempt on a freshly built engine, profile and level. None (with `error`
// set) when the level cannot be played.
std::optional<ShotResult> PlayShot(const ShotRequest& request, std::string* error = nullptr);

class GameComponent;
class VorbelGameScene;

// A level built once for attempt after attempt. Between two attempts only what a shot
// changes is put back: the level's ball, balloons and moving pieces with their bodies,
// the last attempt's pending steps, the loop's step and clock. Each attempt gives what
// PlayShot gives for the same request. The engine is process-wide, so one world lives
// at a time; anything that resets the engine (PlayShot too) ends it: Alive() turns false.
class HeadlessWorld {
public:
    // Builds the level that `level` names (its `level` or `content`, its `freshProfile`).
    static std::unique_ptr<HeadlessWorld> Open(const ShotRequest& level, std::string* error = nullptr);

    // One attempt with the request's drag (or hint) and frame budget; its level fields
    // are those of Open.
    std::optional<ShotResult> Play(const ShotRequest& shot, std::string* error = nullptr);
    bool Alive() const { return static_cast<bool>(host_); }

private:
    HeadlessWorld() = default;
    bool OpenBuiltIn(std::string* error);
    bool OpenContent(std::string* error);
    bool PutBack(std::string* error);
    std::optional<ShotResult> PlayBuiltIn(const ShotRequest& shot, std::string* error);
    std::optional<ShotResult> PlayContent(const ShotRequest& shot, std::string* error);

    ShotRequest level_;
    engine::Ref<engine::Node> host_;  // the play scene's node, or the try host's play area
    VorbelGameScene* scene_ = nullptr;
    GameComponent* loop_ = nullptr;
    bool fresh_ = true;  // nothing played since the level was built
    // The try's report of the current attempt.
    bool ended_ = false, won_ = false;
    float reported_ = 0;
};

// The result as one line of compact JSON.
std::string ShotResultJson(int level, const ShotResult& r);

}  // namespace vorbel
