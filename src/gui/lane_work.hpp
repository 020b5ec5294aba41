#pragma once
// The ways a lane's work on a worker follows its stop token and reports its progress: the shared
// shape of every lane's perform.
#include <atomic>
#include <chrono>
#include <optional>
#include <stop_token>
#include <utility>

#include "gui/effect_runner.hpp"
#include "parsers/work_control.hpp"

namespace veltora::gui {

// Reports at most once per kProgressInterval (and the first step at once), so a fast scan does
// not flood the UI thread with redraws.
template <class Report>
WorkControl progress_control(const std::atomic<bool>& cancel, std::uint64_t generation, const ProgressSink& sink) {
    WorkControl control{.cancel = &cancel};
    if (!sink) return control;
    control.progress = [generation, &sink, last = std::chrono::steady_clock::time_point{}](
                           std::uint64_t done, std::uint64_t total) mutable {
        const auto now = std::chrono::steady_clock::now();
        if (last != std::chrono::steady_clock::time_point{} && now - last < kProgressInterval) return;
        last = now;
        sink(Report{generation, done, total});
    };
    return control;
}

// An output's work with its cancel flag following `stop`; none once stopped (the cancel voided
// its lane, and a cancelled output wrote nothing).
template <class Work>
auto cancellable_output(std::uint64_t generation, const std::stop_token& stop, const ProgressSink& progress, Work work)
    -> std::optional<decltype(work(WorkControl{}))> {
    std::atomic<bool> cancel = false;
    const std::stop_callback on_stop(stop, [&cancel] { cancel = true; });
    const WorkControl control = progress_control<msg::OutputProgress>(cancel, generation, progress);
    auto result = work(control);
    if (stop.stop_requested()) return std::nullopt;
    return result;
}

// Slow work (a member card's folders, a dataset load's registers) reports once it has run for
// kSlowWork, then at most once per kProgressInterval: work done within half a second shows no
// progress at all.
template <class Report>
WorkControl slow_work_control(const std::atomic<bool>& cancel, std::uint64_t generation, const ProgressSink& sink) {
    WorkControl control{.cancel = &cancel};
    if (!sink) return control;
    control.progress = [generation, &sink, started = std::chrono::steady_clock::now(),
                        last = std::chrono::steady_clock::time_point{}](std::uint64_t done,
                                                                        std::uint64_t total) mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now - started < kSlowWork) return;
        if (last != std::chrono::steady_clock::time_point{} && now - last < kProgressInterval) return;
        last = now;
        sink(Report{generation, done, total});
    };
    return control;
}

// The answer of slow work that reports as `Report` and is answered by `Answered`; none when
// stopped before the work was whole.
template <class Answered, class Report, class Asked, class Work>
std::optional<ViewerMessage> slow_work(const Asked& effect, const std::stop_token& stop, const ProgressSink& progress,
                                       const Work& work) {
    std::atomic<bool> cancel = false;
    const std::stop_callback on_stop(stop, [&cancel] { cancel = true; });
    auto result = work(effect.request, slow_work_control<Report>(cancel, effect.generation, progress));
    if (stop.stop_requested()) return std::nullopt;
    return Answered{effect.generation, Answer<decltype(result)>::of(std::move(result))};
}

}  // namespace veltora::gui
