#pragma once
// Uploads whose recorded shot is being replayed, off the HTTP workers: a few
// threads of their own run the replays (each waits for its child process), so a
// costly or hostile upload holds a place in this queue, never a worker that lists
// levels. The queue is bounded in all and per player; past either bound an upload
// is refused at once, and the player is told to try again.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace vorbel::server {

struct ReplayQueueLimits {
    int threads = 4;       // replays at once (--replays)
    size_t waiting = 32;   // uploads waiting for a thread, beyond those running
    size_t perPlayer = 2;  // uploads of one player, running or waiting
};

struct ReplayQueueCounts {
    size_t running = 0;
    size_t waiting = 0;
    uint64_t refused = 0;
};

class ReplayQueue {
public:
    explicit ReplayQueue(ReplayQueueLimits limits);
    // Runs every job already taken before it returns.
    ~ReplayQueue();
    ReplayQueue(const ReplayQueue&) = delete;
    ReplayQueue& operator=(const ReplayQueue&) = delete;

    // Takes `job` for a thread of the queue; false (and the job is not run) when
    // the queue or the player's share of it is full.
    bool Submit(int64_t playerId, std::function<void()> job);
    ReplayQueueCounts Counts() const;

private:
    struct Job {
        int64_t playerId;
        std::function<void()> run;
    };
    void Work();

    ReplayQueueLimits limits_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    std::map<int64_t, size_t> perPlayer_;
    size_t running_ = 0;
    uint64_t refused_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vorbel::server
