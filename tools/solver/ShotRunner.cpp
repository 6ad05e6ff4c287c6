/*
 * Opens a level for the solver and plays drags on it, here or in forked children. Opening finds
 * the ball's start mark, refuses one that is off whole units, and runs a one-frame attempt to show
 * that the level plays. After that each drag becomes one headless attempt, reduced to a win, a
 * flight time and whether the recorded path starts where the drag says. Children send these
 * results back as fixed-size records through pipes, and the parent plays whatever did not arrive.
 * The shot and frame totals are kept in the parent.
 */
#include "ShotRunner.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/gameplay/ShotLoop.h"
#include "game/level/LevelContentJson.h"

namespace vorbel::solver {

namespace {

// Truncation leaves whole values unchanged, so -3.0 passes and 12.5 does not.
bool OnWholeUnits(float x, float y) {
    return x == std::trunc(x) && y == std::trunc(y);
}

std::string LevelPath(int level) {
    return "Prefabs/Levels/Level " + std::to_string(level);
}

// One result as a worker sends it through its pipe.
struct WireOutcome {
    // Position in the caller's drag list, which lets the parent file a record without knowing
    // which worker sent it.
    uint32_t index;
    uint8_t win;
    uint8_t encodable;
    // Fills the gap before the float: 4 + 1 + 1 + 2 bytes put it at offset 8, so no unset padding
    // goes into the pipe.
    uint16_t pad;
    float flightSeconds;
    int32_t frames;
};

// A write may take only part of the data, so the loop moves on by what was accepted and retries
// after a signal. Any other failure gives false.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<ShotRunner> ShotRunner::Open(const LevelSource& source, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ShotRunner> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    PrepareHeadlessPlay();
    if (!source.content.empty()) return OpenContent(source, error);
    auto& library = engine::TemplateLibrary::Get();
    const std::string path = LevelPath(source.level);
    // The text has to be in the library under this level's path before Load asks for that path.
    if (!source.templateText.empty() && !library.AddFromText(path, source.templateText))
        return fail("the level file is not a level template (a JSON object)");
    const engine::Template* t = library.Load(path);
    if (!t) return fail("no built-in level " + std::to_string(source.level));

    ShotRunner runner;
    runner.source_ = source;
    runner.lineLen_ = static_cast<int>(ShotTunables{}.LINE_LEN);

    // The ball is a direct child of the level, which sits at the play area's origin, so
    // its local position is the start mark in play-area units.
    auto level = t->Build();
    const engine::Node* ball = nullptr;
    if (level)
        for (const auto& child : level->children())
            if (child->CompareTag("Player")) ball = child.get();
    // A failed Build ends here too. If several children carry the tag, the last one was kept.
    if (!ball) return fail("level " + std::to_string(source.level) + " has no ball (a child tagged Player)");
    engine::Vec3 p = ball->localPosition();
    if (!OnWholeUnits(p.x, p.y))
        return fail("the ball's start position must lie on whole units, so a hint line can encode the drag");
    runner.mark_ = {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};

    // One attempt proves the level plays at all.
    std::string why;
    ShotRequest probe;
    probe.level = source.level;
    probe.drag = {0, 0};
    probe.maxFrames = 1;
    // Only whether an attempt came back matters here, not how it ended.
    if (!PlayShot(probe, &why)) return fail(why);
    return runner;
}

std::optional<ShotRunner> ShotRunner::OpenContent(const LevelSource& source, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ShotRunner> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    auto data = ParseLevelContent(source.content, &why);
    if (!data) return fail("the level content cannot be read: " + why);
    // An empty list must stop here, because front() below needs an element.
    if (data->elements.empty()) return fail("the level content has no start player");
    // Entry 0 is the start player; the try-play level sits at the play area's origin.
    const auto& pos = data->elements.front().pos;
    if (!OnWholeUnits(pos[0], pos[1]))
        return fail("the ball's start position must lie on whole units, so a hint line can encode the drag");
    ShotRunner runner;
    runner.source_ = source;
    runner.lineLen_ = static_cast<int>(ShotTunables{}.LINE_LEN);
    runner.mark_ = {static_cast<int32_t>(pos[0]), static_cast<int32_t>(pos[1])};
    ShotRequest probe;
    probe.content = source.content;
    probe.drag = {0, 0};
    probe.maxFrames = 1;
    if (!PlayShot(probe, &why)) return fail(why);
    return runner;
}

std::optional<ShotResult> ShotRunner::Play(Drag drag, int maxFrames) const {
    ShotRequest req;
    req.level = source_.level;
    req.drag = {static_cast<float>(drag.x), static_cast<float>(drag.y)};
    req.maxFrames = maxFrames;
    if (!source_.content.empty()) req.content = source_.content;
    return PlayShot(req);
}

// A failed attempt returns the defaults, neither win nor encodable, and leaves *frames untouched,
// so callers set it to 0 first.
ShotOutcome ShotRunner::Evaluate(Drag drag, int* frames) const {
    ShotOutcome out;
    out.drag = drag;
    auto r = Play(drag, kSearchFrames);
    if (!r) return out;
    if (frames) *frames = r->frames;
    out.win = r->result == "win";
    out.flightSeconds = r->flightSeconds;
    // With the mark at (10, -200) and a drag of (30, -80), the path must begin at exactly (40,
    // -280). An empty path counts as not encodable.
    out.encodable = !r->path.empty() && r->path.front() == PointConfig{mark_.x + drag.x, mark_.y + drag.y};
    return out;
}

std::vector<ShotOutcome> ShotRunner::Run(const std::vector<Drag>& drags, int threads) {
    if (threads > 1 && drags.size() > 1) return RunForked(drags, threads);
    std::vector<ShotOutcome> out;
    out.reserve(drags.size());
    for (Drag d : drags) {
        int frames = 0;
        out.push_back(Evaluate(d, &frames));
        frames_ += frames;
    }
    shots_ += static_cast<int64_t>(drags.size());
    return out;
}

// Forks the workers for this one call and merges their records by index, so the results keep the
// order of the drags. A child's changes to its own memory never reach the parent, which is why the
// frame count travels in the record.
std::vector<ShotOutcome> ShotRunner::RunForked(const std::vector<Drag>& drags, int threads) {
    const size_t n = drags.size();
    const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), n));
    std::vector<ShotOutcome> out(n);
    std::vector<bool> done(n, false);
    std::vector<std::pair<pid_t, int>> children;
    std::fflush(nullptr);  // a child must not write the parent's buffered output again
    for (int k = 0; k < workers; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) break;
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // Each worker has a fixed share, so the processes need not talk to each other: with 10
            // drags and 4 workers, worker 1 plays drags 1, 5 and 9.
            for (size_t i = static_cast<size_t>(k); i < n; i += static_cast<size_t>(workers)) {
                int frames = 0;
                ShotOutcome o = Evaluate(drags[i], &frames);
                WireOutcome w{static_cast<uint32_t>(i), o.win, o.encodable, 0, o.flightSeconds, frames};
                if (!WriteAll(fds[1], &w, sizeof(w))) ::_exit(3);
            }
            ::_exit(0);  // no static destructors: the engine belongs to the parent
        }
        ::close(fds[1]);
        // The parent has just closed its copy of the write end. Otherwise read would never report
        // the end of this worker's data, and workers forked later would inherit that copy as well.
        children.push_back({pid, fds[0]});
    }
    for (auto [pid, fd] : children) {
        // A pipe holds several thousand records, so reading the workers one after the
        // other never stalls one for long.
        WireOutcome w;
        size_t have = 0;
        char* buf = reinterpret_cast<char*>(&w);
        for (;;) {
            ssize_t got = ::read(fd, buf + have, sizeof(w) - have);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            have += static_cast<size_t>(got);
            // A read can return part of a record, so bytes gather in w until it is whole. A record
            // cut short when its worker ends is dropped, and its drag is played again below.
            if (have < sizeof(w)) continue;
            have = 0;
            if (w.index >= n) continue;
            out[w.index] = {drags[w.index], w.win != 0, w.encodable != 0, w.flightSeconds};
            done[w.index] = true;
            frames_ += w.frames;
        }
        ::close(fd);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // Whatever a worker could not deliver (no fork, a crash) is played here.
    size_t missing = 0;
    for (size_t i = 0; i < n; ++i)
        if (!done[i]) {
            int frames = 0;
            out[i] = Evaluate(drags[i], &frames);
            frames_ += frames;
            ++missing;
        }
    // When no worker could be started at all, playing everything here is the plain fallback and is
    // not logged.
    if (missing > 0 && !children.empty())
        engine::Log::Warning("solver: " + std::to_string(missing) + " shots replayed in the main process");
    // Counted once per drag, whichever process played it.
    shots_ += static_cast<int64_t>(n);
    return out;
}

}  // namespace vorbel::solver
