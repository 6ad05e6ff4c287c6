#pragma once
// `vorbel drive SCRIPT [--scene NAME] [--level N]`: the game run headless from a script of
// taps, drags, keys and checks (see DriveScript.h), frame by frame: each frame is 1/60 s of
// game time and the game clock runs with the frames, so the same script gives the same
// output on every run. Exit 0 when every expectation held, 1 when one failed or a tap
// found nothing to tap, 2 for an unreadable script or a malformed line.
#include <string>

#include "app/DriveScript.h"

namespace vorbel::app {

// Where the game clock stands at the first frame of a script: 2026-01-01 12:00.
constexpr int64_t kDriveClockStartMs = 1767268800000;

// Runs a parsed script in the scene that is loaded; prints to stdout and stderr.
int RunDriveScript(const DriveScript& script, size_t firstLine);

}  // namespace vorbel::app
