#include "platform/interrupts.hpp"

#include <windows.h>

namespace veltora::platform {
namespace {

// Written by the handler (on a thread of its own), so lock-free atomics only.
std::atomic<bool> interrupted{false};
std::atomic<bool> was_break{false};  // anything but Ctrl+C: reported as SIGTERM
static_assert(std::atomic<bool>::is_always_lock_free);

BOOL WINAPI note_event(DWORD event) {
    was_break.store(event != CTRL_C_EVENT);
    interrupted.store(true);
    return TRUE;  // handled: the process goes on and ends by itself once the work is undone
}

}  // namespace

InterruptSignals::InterruptSignals() {
    interrupted.store(false);
    was_break.store(false);
    ::SetConsoleCtrlHandler(note_event, TRUE);
}

InterruptSignals::~InterruptSignals() { ::SetConsoleCtrlHandler(note_event, FALSE); }

const std::atomic<bool>& InterruptSignals::flag() const { return interrupted; }

// The statuses of the POSIX build (128 + SIGINT or SIGTERM), so scripts see the same on both.
int InterruptSignals::exit_status() const { return was_break.load() ? 143 : 130; }

std::string_view InterruptSignals::signal_name() const { return was_break.load() ? "SIGTERM" : "SIGINT"; }

}  // namespace veltora::platform
