#pragma once
// How a long scan reports its progress and learns that it is no longer wanted. The scans of the
// core check `cancelled()` between files (or every few thousand records) and call `report` as they
// go; the viewer sets the flag from the UI thread when the operator cancels or a newer request
// supersedes the work. A default WorkControl never cancels and reports to nobody.
#include <atomic>
#include <cstdint>
#include <functional>

namespace veltora {

struct WorkControl {
    const std::atomic<bool>* cancel = nullptr;  // owned by whoever started the work; may be null
    // `done` of `total` units; the unit (bytes, files, members) is the scan's own and stays the same
    // for one run. Called on the thread doing the work.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;

    bool cancelled() const { return cancel != nullptr && cancel->load(std::memory_order_relaxed); }
    void report(std::uint64_t done, std::uint64_t total) const {
        if (progress) progress(done, total);
    }
};

}  // namespace veltora
