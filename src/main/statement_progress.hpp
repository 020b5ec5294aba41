#pragma once
// Progress of a batch of statements on standard error: on a terminal one bar redrawn in place
// with the count and the time left; otherwise (a log, a pipe) one line per hundred members.
#include <chrono>
#include <cstdint>
#include <iosfwd>

namespace veltora::console {

class BatchProgress {
public:
    BatchProgress(std::ostream& err, std::uint64_t total, bool terminal);
    void step();    // one member done
    void finish();  // ends the bar's line

private:
    void draw();

    std::ostream& err_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    bool terminal_ = false;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point last_draw_;
};

}  // namespace veltora::console
