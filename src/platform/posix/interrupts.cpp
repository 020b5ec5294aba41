#include "platform/interrupts.hpp"

#include <signal.h>

#include <utility>

namespace veltora::platform {
namespace {

// Written by the handler, so lock-free atomics only (async-signal-safe).
std::atomic<bool> interrupted{false};
std::atomic<int> caught_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

struct sigaction previous_int {};
struct sigaction previous_term {};

extern "C" void note_signal(int signal) {
    caught_signal.store(signal);
    interrupted.store(true);
}

}  // namespace

InterruptSignals::InterruptSignals() {
    interrupted.store(false);
    caught_signal.store(0);
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // slow calls go on; the flag is looked at between steps
    // A signal the process was started ignoring (nohup, a background job) stays ignored.
    for (auto [signal, previous] : {std::pair{SIGINT, &previous_int}, std::pair{SIGTERM, &previous_term}}) {
        ::sigaction(signal, &action, previous);
        if (previous->sa_handler == SIG_IGN) ::sigaction(signal, previous, nullptr);
    }
}

InterruptSignals::~InterruptSignals() {
    ::sigaction(SIGINT, &previous_int, nullptr);
    ::sigaction(SIGTERM, &previous_term, nullptr);
}

const std::atomic<bool>& InterruptSignals::flag() const { return interrupted; }

int InterruptSignals::exit_status() const { return 128 + caught_signal.load(); }

std::string_view InterruptSignals::signal_name() const { return caught_signal.load() == SIGINT ? "SIGINT" : "SIGTERM"; }

}  // namespace veltora::platform
