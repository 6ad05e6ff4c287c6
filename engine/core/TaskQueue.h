#pragma once
// Work posted from any thread, run on the main thread inside the frame loop.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class TaskQueue {
public:
    void Post(std::function<void()> task);
    // Runs every task posted before the call; tasks posted meanwhile wait for the next drain.
    size_t Drain();
    size_t Pending() const;

    // The queue the frame loop drains.
    static TaskQueue& Main();

private:
    mutable std::mutex mutex_;
    // Set with tasks_ non-empty, so that a drain of nothing (most frames) takes no lock.
    std::atomic<bool> posted_{false};
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
