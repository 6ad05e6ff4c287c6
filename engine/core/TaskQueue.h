#pragma once
// Work posted from any thread, run on the main thread inside the frame loop.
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
    std::vector<std::function<void()>> tasks_;
    std::vector<std::function<void()>> running_;
};

}  // namespace engine
