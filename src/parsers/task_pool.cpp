/*
 * Runs work on a bounded set of threads while the thread that asked for it can carry on without
 * them. Each task is shared between the pool's queue and its owner, and whichever claims it first
 * decides whether it runs or is dropped; a dropped task still in the queue is popped later and
 * does nothing. In run_in_parallel the helpers and the caller draw indices from one counter, and
 * leaving the group's scope ends the helpers before the locals they share go.
 */
#include "parsers/task_pool.hpp"

#include "platform/processors.hpp"

#include <algorithm>
#include <atomic>
#include <exception>

namespace veltora {

bool PoolTask::claim() {
    std::lock_guard lock(mutex_);
    if (claimed_) return false;
    claimed_ = true;
    return true;
}

void PoolTask::run_if_unclaimed() {
    if (!claim()) return;
    work_();
    std::function<void()> done = std::move(work_);
    done = nullptr;  // what the work holds goes on this thread, before its waiter returns
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    ended_.notify_all();
}

void PoolTask::finish_or_drop() {
    if (claim()) {
        // Declared before the lock and so destroyed after the unlock: destructors of what the work
        // captured do not run under the task's mutex.
        std::function<void()> dropped = std::move(work_);
        std::lock_guard lock(mutex_);
        finished_ = true;
        return;
    }
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return finished_; });
}

bool PoolTask::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

TaskPool::TaskPool(unsigned most_threads) : most_threads_(std::max(most_threads, 1u)) {}

TaskPool::~TaskPool() { end_threads(); }

void TaskPool::end_threads() {
    std::vector<std::thread> ending;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // The threads are joined outside the lock, because serve() must retake mutex_ before it
        // can see stopping_ and return.
        ending.swap(threads_);
    }
    arrived_.notify_all();
    for (std::thread& thread : ending) thread.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void TaskPool::queue(std::shared_ptr<PoolTask> task) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(task));
        // One more thread when the idle ones cannot take every queued task.
        if (idle_ < queued_.size() && threads_.size() < most_threads_) {
            try {
                threads_.emplace_back([this] { serve(); });
            } catch (...) {
                // Without any thread the task would wait forever: its owner hears it instead.
                if (threads_.empty()) {
                    // The mutex has been held since the push, so the back is still this task.
                    queued_.pop_back();
                    throw;
                }
            }
        }
    }
    arrived_.notify_one();
}

void TaskPool::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        arrived_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        --idle_;
        // A stop request with tasks still queued passes this line, so the queue is drained first.
        if (queued_.empty()) return;  // ending: nothing is left to run
        std::shared_ptr<PoolTask> task = std::move(queued_.front());
        queued_.pop_front();
        lock.unlock();
        task->run_if_unclaimed();
        task.reset();
        lock.lock();
    }
}

TaskPool& worker_pool() {
    static TaskPool* const pool = new TaskPool(std::max(16u, 2 * platform::usable_processors()));
    return *pool;
}

void TaskGroup::start(std::function<void()> work) {
    // Stored before queueing: if queue() throws, finish() still finds the task and drops it.
    tasks_.push_back(std::make_shared<PoolTask>(std::move(work)));
    pool_.queue(tasks_.back());
}

void TaskGroup::finish() {
    for (const std::shared_ptr<PoolTask>& task : tasks_) task->finish_or_drop();
    tasks_.clear();
}

void run_in_parallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                     TaskPool& pool) {
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    std::mutex failure_mutex;
    std::exception_ptr failure;
    const auto take_indices = [&] {
        for (std::size_t i = next++; i < count && !failed.load(std::memory_order_relaxed); i = next++) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(failure_mutex);
                if (!failure) failure = std::current_exception();
                failed = true;
            }
        }
    };
    {
        TaskGroup helpers(pool);
        // The caller counts as one: 8 threads for 3 indices give 3, so 2 helpers start.
        const std::size_t most = std::min<std::size_t>(std::max(threads, 1u), count);
        for (std::size_t t = 1; t < most; ++t) helpers.start(take_indices);
        take_indices();
    }
    // The group's destructor has ended every helper by now, so failure is read without its mutex.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace veltora
