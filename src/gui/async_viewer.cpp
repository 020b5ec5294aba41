#include "gui/async_viewer.hpp"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "gui/update.hpp"

namespace veltora::gui {

namespace {

// A fresh stop source for the newest effect of a kind; the previous one is told to stop.
std::stop_token supersede(std::stop_source& source) {
    source.request_stop();
    source = std::stop_source();
    return source.get_token();
}

}  // namespace

AsyncViewer::AsyncViewer(ViewerApp& app, EffectExecutor& executor, FileWork files)
    : app_(app), executor_(executor), files_(std::move(files)) {}

AsyncViewer::~AsyncViewer() {
    for (std::stop_source& source : lane_stops_) source.request_stop();
}

bool AsyncViewer::holding() const { return holding_lane_busy(app_.pending); }

bool AsyncViewer::held_back(const ViewerMessage& message) const {
    if (is_answer(message)) return false;
    for (const LaneRules& lane : kLaneRules) {
        if (lane.holds_messages && lane.busy(app_.pending) && !lane.lets_through(message)) return true;
    }
    return false;
}

bool AsyncViewer::settled() const {
    for (const LaneRules& lane : kLaneRules) {
        if (lane.busy(app_.pending)) return false;
    }
    return held_.empty();
}

std::vector<HostRequest> AsyncViewer::take_host_requests() { return std::exchange(host_requests_, {}); }

std::vector<OpenFolderDialog> AsyncViewer::update(const ViewerMessage& message) {
    if (held_back(message)) {
        held_.push_back(message);
        return {};
    }
    std::vector<OpenFolderDialog> dialogs = apply(message);
    // The held messages, in order, until one of them starts another load.
    while (!held_.empty() && !holding()) {
        const ViewerMessage next = std::move(held_.front());
        held_.pop_front();
        for (OpenFolderDialog& dialog : apply(next)) dialogs.push_back(std::move(dialog));
    }
    return dialogs;
}

std::vector<OpenFolderDialog> AsyncViewer::apply(const ViewerMessage& message) {
    std::vector<OpenFolderDialog> dialogs;
    for (Effect& effect : gui::update(app_, message)) {
        // The host's effects are handed to the window; each file effect goes to its lane.
        const std::optional<std::size_t> lane = std::visit(
            [&](auto& e) -> std::optional<std::size_t> {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, OpenFolderDialog>) {
                    dialogs.push_back(std::move(e));
                    return std::nullopt;
                } else if constexpr (host_effect<E>) {
                    host_requests_.emplace_back(std::move(e));
                    return std::nullopt;
                } else {
                    return lane_index_of<E>;
                }
            },
            effect);
        if (!lane) continue;
        const bool whole = kLaneRules[*lane].runs_whole;
        submit(std::move(effect), whole ? std::stop_token{} : supersede(lane_stops_[*lane]));
    }
    // Work no longer awaited (cancelled, superseded, or its answer applied) is told to stop: a search
    // of every line, a card, a load or an audit does not read on for nothing, and a cancelled output
    // stops hashing or writing at once and leaves nothing behind.
    for (std::size_t i = 0; i < kLaneCount; ++i) {
        if (!kLaneRules[i].busy(app_.pending)) lane_stops_[i].request_stop();
    }
    return dialogs;
}

// The work captures `this` only for the delivery it returns, which runs on the UI thread; on the
// worker it touches nothing but its own copies.
void AsyncViewer::submit(Effect effect, std::stop_token stop) {
    executor_.submit([this, effect = std::move(effect), files = files_, stop = std::move(stop)]() -> EffectDelivery {
        const ProgressSink progress = [this](ViewerMessage report) {
            executor_.post([this, report = std::move(report)] { return update(report); });
        };
        std::optional<ViewerMessage> answer = perform(effect, files, stop, progress);
        if (!answer) return [] { return std::vector<OpenFolderDialog>{}; };
        return [this, answer = std::make_shared<ViewerMessage>(std::move(*answer))] { return update(*answer); };
    });
}

}  // namespace veltora::gui
