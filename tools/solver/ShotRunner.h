#pragma once
// Plays candidate drags on one level with the game's own headless attempt (the same
// fixed-step simulation as play), in this process or in a pool of forked worker
// processes: the engine is process-wide and single-threaded, so each worker gets its
// own copy of it. The level is built once per process and put back between shots.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DragGrid.h"
#include "WorkerPool.h"
#include "game/gameplay/HeadlessPlay.h"

namespace vorbel::solver {

// Which level to play: a built-in level, a level template text played in the slot of
// that level (the built-in template is replaced in memory only), or level content played
// in the try-play component as the editor's try does.
struct LevelSource {
    int level = 1;
    std::string templateText;  // empty: the built-in template
    std::string content;       // level content JSON; when set, level and templateText are unused

    static LevelSource BuiltIn(int level) { return {level, {}, {}}; }
    static LevelSource Template(int level, std::string text) { return {level, std::move(text), {}}; }
    static LevelSource Content(std::string text) { return {1, {}, std::move(text)}; }
};

struct ShotOutcome {
    Drag drag;
    bool win = false;
    bool encodable = false;  // the recorded release point is exactly mark + drag
    float flightSeconds = 0;
};

class ShotRunner {
public:
    // Loads the level and finds its start mark and drag limit. None with `error` set
    // when the level cannot be played or its start mark is not on whole units.
    static std::optional<ShotRunner> Open(const LevelSource& source, std::string* error);

    // Plays every drag; results in the order of `drags`. threads > 1 plays them in a pool
    // of that many workers, forked at the first such call and kept for the later ones.
    std::vector<ShotOutcome> Run(const std::vector<Drag>& drags, int threads);

    // One full attempt in this process (path and all), as play would run it.
    std::optional<ShotResult> Play(Drag drag, int maxFrames = 1800) const;

    Drag mark() const { return mark_; }
    int lineLen() const { return lineLen_; }
    int64_t shots() const { return shots_; }
    int64_t frames() const { return frames_; }

    // Frames a solver attempt may run: a win later than this is not sought.
    static constexpr int kSearchFrames = 900;

private:
    static std::optional<ShotRunner> OpenContent(const LevelSource& source, std::string* error);
    ShotRequest LevelRequest() const;
    ShotOutcome Evaluate(Drag drag, int* frames);

    LevelSource source_;
    // This process's level, built once and put back between shots (workers inherit it).
    std::shared_ptr<HeadlessWorld> world_;
    std::shared_ptr<WorkerPool> pool_;
    int poolThreads_ = 0;
    Drag mark_;
    int lineLen_ = 0;
    int64_t shots_ = 0;
    int64_t frames_ = 0;
};

}  // namespace vorbel::solver
