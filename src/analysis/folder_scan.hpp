#pragma once
// Archive folders scanned on several threads and merged in folder order, so that a walk over the
// folders gives exactly what one thread walking them oldest-to-newest in order gives.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <vector>

#include "parsers/task_pool.hpp"
#include "parsers/work_control.hpp"
#include "platform/processors.hpp"

namespace veltora {

// Workers of a folder scan: one per core, at most 4. The scans read whole files, so past a few
// threads they only queue on the same disk or memory bandwidth.
inline unsigned folder_scan_threads() { return std::min(platform::usable_processors(), 4u); }

// scan(i) for every i below `count`, on up to `threads` workers of the process's pool, and on the
// calling thread for the folder it merges next when no worker has taken that one yet (so a busy
// pool slows the scan but never stalls it); merge(i, result) on the calling thread in ascending i,
// as each result and all before it are ready. merge returns false when it wants nothing more: no
// folder is started after that. Folders are started ahead of the merges only as far as the merges
// have asked for more: the first folder alone, then one more for each merge that wanted more, up
// to 2 per worker; so a search that the first folder satisfies (the first lines of an account
// sheet) reads no other, and a whole scan has every worker busy after a few folders, and workers
// are started as the merges allow them work. Only those few folders' results are held at once,
// whatever `count` is. With one thread (or one folder) everything runs on the calling thread, in
// order. Cancelled work starts no further folder and merges nothing more; `control` hears the
// folders merged so far, out of `count`. An exception from `scan` is rethrown here when its turn
// comes.
template <class Result, class Scan, class Merge>
void scan_folders_in_order(std::size_t count, unsigned threads, const WorkControl& control, Scan&& scan, Merge&& merge,
                           TaskPool& pool = worker_pool()) {
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (control.cancelled()) return;
            if (!merge(i, scan(i))) return;
            control.report(i + 1, count);
        }
        return;
    }
    struct Slot {
        bool done = false;
        std::optional<Result> result;  // none: skipped because the work was cancelled
        std::exception_ptr failure;
    };
    const std::size_t window = 2 * static_cast<std::size_t>(threads);
    std::mutex mutex;
    std::condition_variable changed;
    // Folders in flight lie in [merged, merged + window): one slot each, reused round the ring, so a
    // scan of many items (a batch's statements) holds `window` slots, not `count`.
    std::vector<Slot> slots(std::min(window, count));
    const auto slot_of = [&](std::size_t i) -> Slot& { return slots[i % slots.size()]; };
    std::size_t next = 0;      // first folder no worker took yet
    std::size_t accepted = 0;  // folders whose merge wanted more
    bool stop = false;

    // Scans folder i, taken from `next` under the lock, and files its slot.
    const auto scan_one = [&](std::size_t i) {
        Slot slot{.done = true};
        if (!control.cancelled()) {
            try {
                slot.result.emplace(scan(i));
            } catch (...) {
                slot.failure = std::current_exception();
            }
        }
        {
            std::lock_guard lock(mutex);
            slot_of(i) = std::move(slot);
        }
        changed.notify_all();
    };
    const auto work = [&] {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock,
                             [&] { return stop || next >= count || next < accepted + std::min(window, accepted + 1); });
                if (stop || next >= count) return;
                i = next++;
            }
            scan_one(i);
        }
    };

    // Declared after the state they use and before the guard: on every way out the guard stops
    // the workers first, then the group waits for the running ones, then the state goes.
    TaskGroup workers(pool);
    struct StopGuard {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        ~StopGuard() {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
        }
    } guard{mutex, changed, stop};
    // A worker is started only when the merges allow it a folder of its own: a search that the
    // first folder satisfies waits for no thread but one, which on a loaded machine may wait
    // milliseconds for a core just to see that nothing is left and end.
    const auto most_workers = std::min<std::size_t>(threads, count);
    const auto start_workers_allowed = [&](std::size_t merged) {
        const std::size_t in_flight = std::min({most_workers, window, merged + 1});
        while (workers.size() < in_flight) workers.start(work);
    };
    start_workers_allowed(0);

    for (std::size_t i = 0; i < count; ++i) {
        Slot slot;
        {
            std::unique_lock lock(mutex);
            // The folder wanted next is scanned here when no worker has taken it: on a busy pool
            // the merges then never wait for a thread to come free.
            changed.wait(lock, [&] { return slot_of(i).done || next == i; });
            if (!slot_of(i).done) {
                next = i + 1;
                lock.unlock();
                scan_one(i);
                lock.lock();
            }
            slot = std::move(slot_of(i));
            slot_of(i) = Slot{};
        }
        if (slot.failure) std::rethrow_exception(slot.failure);
        if (!slot.result || control.cancelled() || !merge(i, std::move(*slot.result))) return;
        {
            std::lock_guard lock(mutex);
            accepted = i + 1;
        }
        changed.notify_all();
        start_workers_allowed(i + 1);
        control.report(i + 1, count);
    }
}

}  // namespace veltora
