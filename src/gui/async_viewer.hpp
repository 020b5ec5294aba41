#pragma once
// The viewer's update with its file work off the UI thread. The state still changes only on the UI
// thread, one step at a time, and ends exactly where update() would have left it.
//
// Each message's immediate part (update_immediate) is applied at once. The file work it leaves
// becomes a job of one of three kinds (dataset load, member detail, account sheet) that carries
// copies of its inputs and a generation number; a job's result is applied only while the job is
// still the newest of its kind, so a newer request supersedes an older one and no stale result is
// ever shown. The three kinds touch disjoint parts of the state, so the newest result of each kind
// is all the final state needs. While a dataset load runs, messages are held and applied after
// it, in order, because nearly every message reads the records it replaces.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "gui/app_operations.hpp"
#include "gui/app_state.hpp"
#include "gui/messages.hpp"
#include "gui/task.hpp"

namespace veltora::gui {

// Applies a finished job's result on the UI thread; returns the folder dialogs asked for by the
// held messages it applied after a dataset load (none otherwise).
using JobFinish = std::function<std::vector<FolderDialogTask>()>;
// A job's file work: runs once on any thread, reads only its own copies, returns how to apply
// its result.
using JobWork = std::function<JobFinish()>;

// Where jobs run: each work function off the UI thread (or at least later), and the finish it
// returns back on the UI thread, one at a time with the messages.
class JobExecutor {
public:
    virtual ~JobExecutor() = default;
    virtual void submit(JobWork work) = 0;
};

// The file work itself, called from worker threads. Tests stand in for a part of it to see
// failures that no file produces on demand.
struct FileWork {
    std::function<MemberDetail(const MemberDetailRequest&)> member_detail = load_member_detail;
    std::function<LegacyResult<AccountSheet>(const LedgerQuery&)> account_sheet = run_ledger_query;
    std::function<LegacyDataset(const DatasetRequest&)> dataset = load_dataset_for;
};

class AsyncViewer {
public:
    // `app` and `executor` must outlive this object; finishes still queued in the executor must
    // not run after it is gone.
    AsyncViewer(ViewerApp& app, JobExecutor& executor, FileWork files = {});
    ~AsyncViewer();  // asks every unfinished job to stop
    AsyncViewer(const AsyncViewer&) = delete;
    AsyncViewer& operator=(const AsyncViewer&) = delete;

    // Same contract as update(); the file work finishes later through the executor.
    std::optional<FolderDialogTask> update(const ViewerMessage& message);

    // A dataset load runs and messages wait for it; nothing they change is visible yet.
    bool holding() const;
    // No job unfinished and no message held: the state is final.
    bool settled() const;

private:
    // The jobs of one kind.
    struct Lane {
        std::uint64_t issued = 0;   // generation of the newest job
        std::uint64_t settled = 0;  // generation whose outcome the state shows
        std::stop_source stop;      // of the newest job; superseded jobs not yet started are skipped
        bool busy() const { return issued != settled; }
    };

    static std::uint64_t supersede(Lane& lane);
    void start(WorkLeft work);
    void start_dataset(const DatasetRequest& request);
    void start_member_detail(MemberDetailRequest request);
    void start_account_sheet(LedgerQuery query);
    std::vector<FolderDialogTask> finish_dataset(std::uint64_t generation, LegacyDataset dataset);
    void finish_member_detail(std::uint64_t generation, MemberDetail detail);
    void finish_account_sheet(std::uint64_t generation, LegacyResult<AccountSheet> sheet);

    ViewerApp& app_;
    JobExecutor& executor_;
    FileWork files_;
    Lane dataset_;
    Lane member_;
    Lane sheet_;
    // The newest member job re-reads the loans, from here: a new period asked for before the
    // selection finished must read them too, since it supersedes the selection's job.
    std::optional<std::filesystem::path> loans_owed_from_;
    // Account-sheet queries issued since the last result was applied, oldest first. A failed
    // search keeps the previous sheet, which is the newest of these that succeeds.
    std::vector<LedgerQuery> unapplied_queries_;
    std::deque<ViewerMessage> held_;
};

}  // namespace veltora::gui
