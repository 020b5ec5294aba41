#include "main/statement_progress.hpp"

#include <ostream>
#include <string>

#include <fmt/format.h>
#include <fmt/ostream.h>

#include "platform/console.hpp"

namespace veltora::console {
namespace {

constexpr std::uint64_t kLineEvery = 100;  // members per progress line off a terminal
constexpr std::size_t kBarWidth = 30;      // characters
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

// The clock starts here, so time spent between construction and the first step counts in the
// estimate.
BatchProgress::BatchProgress(std::ostream& err, std::uint64_t total, bool terminal)
    : err_(err), total_(total), terminal_(terminal), started_(std::chrono::steady_clock::now()) {}

void BatchProgress::step() {
    ++done_;
    if (!terminal_) {
        if (done_ % kLineEvery == 0 || done_ == total_) fmt::print(err_, "Extrase: {} din {}\n", done_, total_);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first and the last step always draw; those between wait for the redraw interval.
    if (!drawn_ || now - last_draw_ >= kRedrawEvery || done_ == total_) {
        last_draw_ = now;
        draw();
    }
}

// The bar goes straight to the terminal: the line is redrawn with a carriage return, which the
// terminal-safe buffer in front of standard error (rightly) never lets through.
void BatchProgress::draw() {
    err_.flush();
    const double fraction = total_ == 0 ? 1.0 : static_cast<double>(done_) / static_cast<double>(total_);
    const auto filled = static_cast<std::size_t>(fraction * static_cast<double>(kBarWidth));
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    const auto left =
        done_ == 0
            ? 0
            : static_cast<std::uint64_t>(elapsed / static_cast<double>(done_) * static_cast<double>(total_ - done_));
    const std::string line = fmt::format("\r[{}{}] {}/{} membri, timp rămas ~{:02}:{:02}", std::string(filled, '#'),
                                         std::string(kBarWidth - filled, '.'), done_, total_, left / 60, left % 60);
    platform::write_standard_error(line);
    drawn_ = true;
}

void BatchProgress::finish() {
    if (terminal_ && drawn_) {
        platform::write_standard_error("\n");
        drawn_ = false;
    }
}

}  // namespace veltora::console
