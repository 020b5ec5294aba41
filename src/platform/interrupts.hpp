#pragma once
// While outputs are being written, an interruption does not end the process at once: the handler
// only raises a flag, which the batch and the writers look at (as a WorkControl's cancel), so what
// is unfinished is removed and the process then ends with the conventional status. POSIX: SIGINT
// and SIGTERM (sigaction); Windows: Ctrl+C as SIGINT, Ctrl+Break, closing the console, log-off
// and shutdown as SIGTERM (SetConsoleCtrlHandler), with the same statuses. The previous handlers
// come back when the guard goes.
#include <atomic>
#include <string_view>

namespace veltora::platform {

class InterruptSignals {
public:
    InterruptSignals();
    ~InterruptSignals();
    InterruptSignals(const InterruptSignals&) = delete;
    InterruptSignals& operator=(const InterruptSignals&) = delete;

    const std::atomic<bool>& flag() const;
    bool caught() const { return flag().load(); }
    int exit_status() const;               // 128 + the signal: 130 for SIGINT, 143 for SIGTERM
    std::string_view signal_name() const;  // "SIGINT", "SIGTERM"
};

}  // namespace veltora::platform
