#pragma once
// The process's worker threads. Every piece of background work runs on them: the viewer's file
// effects, and the parts that a load, a scan, an audit or a batch splits its work into.
//
// A piece of work is a PoolTask, claimed once: by a pool thread, which runs it, or by its owner,
// which drops it. A thread that splits its work takes parts itself as well, and drops the tasks no
// pool thread has taken when it runs out of parts; so it never waits on tasks queued behind busy
// pool threads (the viewer's effects run on the same threads and split their own work).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace veltora {

class PoolTask {
public:
    // `work` must not throw: like a thread's function, an exception from it ends the program.
    explicit PoolTask(std::function<void()> work) : work_(std::move(work)) {}
    PoolTask(const PoolTask&) = delete;
    PoolTask& operator=(const PoolTask&) = delete;

    // Runs the work unless someone else claimed it; a pool thread calls this.
    void run_if_unclaimed();
    // Returns once the work can no longer run: dropped if nobody had claimed it, otherwise when the
    // run that claimed it has ended.
    void finish_or_drop();
    bool finished() const;

private:
    bool claim();
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::function<void()> work_;
    bool claimed_ = false;
    bool finished_ = false;
};

class TaskPool {
public:
    // Threads are started as tasks arrive, while every started one is busy, up to `most_threads`.
    explicit TaskPool(unsigned most_threads);
    // Runs the tasks still queued, then joins the threads.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    void queue(std::shared_ptr<PoolTask> task);
    unsigned most_threads() const { return most_threads_; }
    // Lets the threads run what is queued and end, and joins them; a task queued afterwards starts
    // threads again. Called where a program or its window ends, so that no thread the window
    // toolkit has seen (one that posted the window's answers, or drew PDFs) is still there when the
    // toolkit's exit handlers run.
    void end_threads();

private:
    void serve();
    const unsigned most_threads_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::shared_ptr<PoolTask>> queued_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

// The process's pool: made on first use and never destroyed, so that no thread is joined while the
// program (or a module of it) is being unloaded. Twice the cores, at least 16: a caller runs its own
// parts when the threads are busy, so the number only bounds how much runs at once.
TaskPool& worker_pool();

// Tasks started together whose owner waits for them: on destruction (or finish()) every task that
// has not started is dropped and every running one is waited for. Declare it after the state its
// tasks use, so that the tasks end before that state goes.
class TaskGroup {
public:
    explicit TaskGroup(TaskPool& pool = worker_pool()) : pool_(pool) {}
    ~TaskGroup() { finish(); }
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void start(std::function<void()> work);
    std::size_t size() const { return tasks_.size(); }
    void finish();

private:
    TaskPool& pool_;
    std::vector<std::shared_ptr<PoolTask>> tasks_;
};

// work(i) for every i below `count`, on up to `threads` threads at once: the calling thread and
// pool threads. Returns when every i is done; the first exception `work` threw is rethrown (the
// indices not started by then are skipped).
void run_in_parallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
                     TaskPool& pool = worker_pool());

}  // namespace veltora
