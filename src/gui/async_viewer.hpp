#pragma once
// The asynchronous runner of the viewer's effects: update() on the UI thread, the file effects on
// an executor's workers, their answers back on the UI thread through update() again. The state
// therefore still changes only in update(), one message at a time, and ends exactly where
// update_now() would have left it.
//
// Each file effect carries a generation (see effects.hpp); update() drops an answer that is not
// the newest of its kind, so a newer request supersedes an older one and no stale answer is ever
// shown. A superseded effect not yet started does no file work at all. While a dataset load runs,
// operator messages are held and applied after it, in order, because nearly every message reads
// the records it replaces; answers are never held.
#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <stop_token>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/effects.hpp"
#include "gui/lanes.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

// Hands a file effect's answer to update() on the UI thread; returns the folder dialogs asked for
// meanwhile (by held messages applied after a dataset load).
using EffectDelivery = std::function<std::vector<OpenFolderDialog>()>;
// A file effect's work: runs once on any thread, reads only its own copies.
using EffectWork = std::function<EffectDelivery()>;

// Where file effects run: each work function off the UI thread (or at least later), and the
// delivery it returns back on the UI thread, one at a time with the messages.
class EffectExecutor {
public:
    virtual ~EffectExecutor() = default;
    virtual void submit(EffectWork work) = 0;
    // Hands a delivery to the UI thread while the work that made it goes on (a progress report);
    // called from any thread. An executor that does not override it drops progress reports.
    virtual void post(EffectDelivery delivery) { (void)delivery; }
};

class AsyncViewer {
public:
    // `app` and `executor` must outlive this object; deliveries still queued in the executor must
    // not run after it is gone.
    AsyncViewer(ViewerApp& app, EffectExecutor& executor, FileWork files = {});
    ~AsyncViewer();  // asks every unfinished effect to stop
    AsyncViewer(const AsyncViewer&) = delete;
    AsyncViewer& operator=(const AsyncViewer&) = delete;

    // Any message, an operator's or an answer; returns the folder dialogs for the host.
    std::vector<OpenFolderDialog> update(const ViewerMessage& message);

    // A dataset load runs, or a settings file is written, and operator messages wait for it;
    // nothing they change is visible yet.
    bool holding() const;
    // No effect unanswered and no message held: the state is final.
    bool settled() const;

    // The save dialogs and print previews asked for since the last call, in order; the host runs them.
    std::vector<HostRequest> take_host_requests();

private:
    std::vector<OpenFolderDialog> apply(const ViewerMessage& message);
    // Whether a busy lane holds `message` back until it is answered.
    bool held_back(const ViewerMessage& message) const;
    // On the executor, with `stop` the lane's newest token (none for a lane run whole).
    void submit(Effect effect, std::stop_token stop);

    ViewerApp& app_;
    EffectExecutor& executor_;
    FileWork files_;
    // Of the newest effect of each lane, in the order of Lanes; a superseded effect not yet
    // started is skipped, and a lane no longer busy has its work told to stop.
    std::array<std::stop_source, kLaneCount> lane_stops_;
    std::deque<ViewerMessage> held_;
    std::vector<HostRequest> host_requests_;
};

}  // namespace veltora::gui
