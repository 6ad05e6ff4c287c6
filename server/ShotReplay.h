#pragma once
// Replays the recorded shot of uploaded level content with the game's own rules. The
// replay runs in a child process (vorbel-replay): the play engine is process-wide and
// single-threaded, and hostile content must not be able to hang, crash or bloat the
// server; the child is killed when its time is up, and confined (ShotReplayIsolation.h).
#include <cstddef>
#include <semaphore>
#include <string>
#include <string_view>
#include <vector>

#include "server/ShotReplayIsolation.h"

namespace vorbel::server {

struct ReplayVerdict {
    enum class Kind {
        Won,          // the recorded shot pops every balloon
        Refused,      // it does not (lost, out of frames, no shot, the replay broke down)
        Unavailable,  // the replay could not be run (the server's fault, not the content's)
    };
    Kind kind = Kind::Unavailable;
    std::string detail;  // why, for the error answer and the log
};

class ShotReplayer {
public:
    virtual ~ShotReplayer() = default;
    // Thread-safe; `content` has already passed the content reader.
    virtual ReplayVerdict Replay(std::string_view content) = 0;
};

struct ReplaySettings {
    std::string program;       // the vorbel-replay executable
    int wallSeconds = 10;      // the child is killed after this
    int maxFrames = 210 * 60;  // 1/60 s frames of play: a won try flies at most 200 s
    int maxParallel = 4;       // replays at once; further uploads wait their turn
    // Files the child must not read, even through a path: the database and its journals.
    std::vector<std::string> hiddenFiles;
};

// The vorbel-replay program beside the running executable (a build tree), or in
// ../libexec/vorbel from it (an installed copy).
std::string SiblingReplayProgram();

class ProcessReplayer : public ShotReplayer {
public:
    explicit ProcessReplayer(ReplaySettings settings);
    ReplayVerdict Replay(std::string_view content) override;

private:
    ReplaySettings settings_;
    ReplayConfinement confinement_;
    std::counting_semaphore<64> slots_;
};

// Reads the replay program's answer line (one JSON object with "result").
ReplayVerdict VerdictFromAnswer(std::string_view answer);

}  // namespace vorbel::server
