/*
 * Collects tasks under a mutex and runs them in posting order on the draining thread, after
 * swapping the filled vector for an empty one.
 */
#include "engine/core/TaskQueue.h"

namespace engine {

void TaskQueue::Post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.store(true, std::memory_order_release);
}

size_t TaskQueue::Drain() {
    if (!posted_.load(std::memory_order_acquire)) return 0;
    {
        std::lock_guard lock(mutex_);
        running_.swap(tasks_);
        posted_.store(false, std::memory_order_relaxed);
    }
    size_t n = running_.size();
    // The lock is released by now, so a task may itself call Post.
    for (auto& task : running_) {
        if (task) task();
    }
    running_.clear();
    return n;
}

size_t TaskQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

TaskQueue& TaskQueue::Main() {
    static TaskQueue q;
    return q;
}

}  // namespace engine
