#pragma once
// `vorbel drive SCRIPT [--scene NAME] [--level N]`: the game run headless from a script of
// taps, drags, keys and checks (see DriveScript.h), frame by frame: each frame is 1/60 s of
// game time and the game clock runs with the frames, so the same script gives the same
// output on every run. Exit 0 when every expectation held, 1 when one failed or a tap
// found nothing to tap, 2 for an unreadable script or a malformed line.
#include <functional>
#include <string>

#include "app/Command.h"
#include "app/DriveScript.h"

namespace vorbel::app {

// Where the game clock stands at the first frame of a script: 2026-01-01 12:00.
constexpr int64_t kDriveClockStartMs = 1767268800000;

// Everything `vorbel drive` does before the first line (arguments, script, set-up lines,
// the first scene): -1 when the script is ready to run from firstLine, else the exit code.
int StartDrive(const Args& args, DriveScript& script, size_t& firstLine);
// Runs a parsed script in the scene that is loaded; prints to stdout and stderr.
int RunDriveScript(const DriveScript& script, size_t firstLine);

// The same a line at a time, for a caller that owns the loop (the browser): runs lines from
// `next` until the script ends (exitCode set) or a `wait-network` line finds requests
// still open (next stays on it; call again once the browser had its turn). onLine hears
// each line's exit code.
enum class DriveStep { WaitingForNetwork, Done };
DriveStep StepDriveScript(const DriveScript& script, size_t& next, int& exitCode,
                          const std::function<void(const DriveLine&, int)>& onLine = {});

}  // namespace vorbel::app
