#pragma once
// Worker processes that play drags from one shared queue. The engine is process-wide and
// single-threaded, so a worker is a process: forked once, it starts from a copy of this
// process (the level already built) and then takes drag after drag, batch after batch,
// until the pool goes. Each worker claims the next drag of the batch when it is free, so
// all of them stay busy however long each shot takes.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "DragGrid.h"

namespace vorbel::solver {

struct ShotOutcome;

class WorkerPool {
public:
    // Plays one drag in a worker and says how many frames it ran.
    using Play = std::function<ShotOutcome(Drag drag, int* frames)>;

    // Forks up to `workers` processes (fewer when the system refuses more).
    WorkerPool(int workers, Play play);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Workers still alive.
    int size() const { return static_cast<int>(workers_.size()); }

    // Plays every drag; results in the order of `drags`. A drag whose worker died before
    // answering comes back empty. `frames` grows by the frames the workers ran.
    std::vector<std::optional<ShotOutcome>> Run(const std::vector<Drag>& drags, int64_t* frames);

    // Drags one batch of the shared queue holds; longer lists run in several batches.
    static constexpr uint32_t kCapacity = 1u << 16;

private:
    struct Worker {
        pid_t pid;
        int fd;  // the parent's end of a socket pair: "go" one way, "done" the other
    };
    struct Shared;
    void RunBatch(const Drag* drags, uint32_t n, std::vector<std::optional<ShotOutcome>>& out, size_t at,
                  int64_t* frames);
    [[noreturn]] static void WorkerMain(Shared* shared, int fd, const Play& play);
    void Drop(size_t index);

    Shared* shared_ = nullptr;
    size_t sharedBytes_ = 0;
    std::vector<Worker> workers_;
};

}  // namespace vorbel::solver
