#pragma once
// One attempt at a level without a window: the play scene (built-in level) or the
// try-play component (level content) is loaded, the ball is pressed, dragged in a few
// moves and released by injected touches, and frames of 1/60 s run until the attempt
// is won (after the win delay, so the win is recorded), lost, or the frame budget runs
// out. Used by `vorbel play --headless`, tests and the benchmark.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelContent.h"

namespace vorbel {

struct ShotRequest {
    int level = 1;
    engine::Vec2 drag{0, -95};  // where the ball is pulled, from the start mark, play-area units
    bool fromHint = false;      // take the drag from the level's hint line instead
    int maxFrames = 1800;       // 30 s
    bool freshProfile = true;   // false: play with the stored profile of the data folder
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

// Registers the component types and scenes a headless attempt needs; safe to call again.
void PrepareHeadlessPlay();

// Plays one attempt. None (with `error` set) when the level cannot be played.
std::optional<ShotResult> PlayShot(const ShotRequest& request, std::string* error = nullptr);

// The result as one line of compact JSON.
std::string ShotResultJson(int level, const ShotResult& r);

}  // namespace vorbel
