/*
 * Runs split and queued work on thread pools and checks that each index runs once, a failure
 * reaches the caller, and work still ends when the pool has no free thread. The first test names
 * no pool; the others pass their own, either one whose single thread waits on a promise or one
 * with two threads. Promises and futures, not sleeps, order the threads, so a broken rule can show
 * up as a hang instead of a failed check.
 */
#include "parsers/task_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/folder_scan.hpp"

namespace veltora {
namespace {

TEST(TaskPool, EveryIndexRunsOnceAndTheFirstFailureIsRethrown) {
    for (const unsigned threads : {1u, 2u, 7u}) {
        for (const std::size_t count : {0u, 1u, 5u, 300u}) {
            std::vector<std::atomic<int>> runs(count);
            // The counters are atomic so that an index run twice by two threads is counted as 2
            // and not lost in a race.
            run_in_parallel(count, threads, [&](std::size_t i) { runs[i]++; });
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << threads << " threads, " << i;
        }
        EXPECT_THROW(run_in_parallel(50, threads,
                                     [](std::size_t i) {
                                         if (i == 3) throw std::runtime_error("part 3");
                                     }),
                     std::runtime_error);
    }
}

// A pool whose one thread is held until the end, as the viewer's effects can hold every thread.
class BusyPool : public ::testing::Test {
protected:
    void SetUp() override {
        // A shared_future keeps the lambda copyable, which a plain future would not.
        pool.queue(std::make_shared<PoolTask>([held = release.get_future().share()] { held.wait(); }));
    }
    void TearDown() override {
        if (!released) free_the_thread();
    }
    void free_the_thread() {
        // TearDown reads this flag because a second set_value on the same promise would throw
        // std::future_error.
        released = true;
        release.set_value();
    }
    TaskPool pool{1};
    std::promise<void> release;
    bool released = false;
};

TEST_F(BusyPool, WorkSplitOntoItStillEndsOnTheCallingThread) {
    std::vector<int> runs(40);
    run_in_parallel(
        runs.size(), 4, [&](std::size_t i) { runs[i]++; }, pool);
    EXPECT_EQ(runs, std::vector<int>(40, 1));

    std::vector<std::size_t> merged;
    scan_folders_in_order<std::string>(
        30, 4, {}, [](std::size_t i) { return std::to_string(i); },
        [&](std::size_t i, std::string value) {
            EXPECT_EQ(value, std::to_string(i));
            // push_back takes no lock, so this relies on merge calls not overlapping.
            merged.push_back(i);
            return true;
        },
        pool);
    ASSERT_EQ(merged.size(), 30u);
    for (std::size_t i = 0; i < merged.size(); ++i) EXPECT_EQ(merged[i], i);
}

TEST_F(BusyPool, ATaskDroppedBeforeItStartsNeverRuns) {
    std::atomic<bool> ran = false;
    {
        TaskGroup group(pool);
        group.start([&] { ran = true; });
    }  // dropped: the pool's thread is still held
    free_the_thread();
    TaskGroup after(pool);  // the pool serves again: a task queued now runs
    std::promise<void> done;
    after.start([&] { done.set_value(); });
    done.get_future().wait();
    EXPECT_FALSE(ran.load());
}

TEST(TaskPool, EndingItsThreadsRunsWhatIsQueuedAndALaterTaskStartsThemAgain) {
    TaskPool pool(2);
    std::atomic<int> ran = 0;
    for (int i = 0; i < 50; ++i) pool.queue(std::make_shared<PoolTask>([&] { ran++; }));
    pool.end_threads();
    EXPECT_EQ(ran.load(), 50);
    std::promise<void> done;
    pool.queue(std::make_shared<PoolTask>([&] { done.set_value(); }));
    // The time limit turns a pool that did not restart into a failure instead of a hang.
    EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    pool.end_threads();
}

TEST(TaskPool, SplitWorkInsideSplitWorkEndsOnATwoThreadPool) {
    TaskPool pool(2);
    std::atomic<int> inner = 0;
    run_in_parallel(
        6, 6,
        [&](std::size_t) {
            run_in_parallel(
                10, 4, [&](std::size_t) { inner++; }, pool);
        },
        pool);
    // 6 outer parts times 10 inner ones. Outer parts that only waited could occupy both threads
    // and leave nobody to run the inner work.
    EXPECT_EQ(inner.load(), 60);
}

}  // namespace
}  // namespace veltora
