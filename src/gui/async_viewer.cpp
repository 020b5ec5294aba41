#include "gui/async_viewer.hpp"

#include <iterator>
#include <memory>
#include <utility>

#include "gui/update.hpp"

namespace veltora::gui {

namespace {

std::vector<FolderDialogTask> nothing_to_apply() { return {}; }

// A job superseded before it started does no file work at all.
JobFinish skipped() { return nothing_to_apply; }

// The newest query that succeeds, or the newest failure when none does.
LegacyResult<AccountSheet> first_success(const std::vector<LedgerQuery>& newest_first,
                                         const std::function<LegacyResult<AccountSheet>(const LedgerQuery&)>& search,
                                         const std::stop_token& stop) {
    LegacyResult<AccountSheet> first = search(newest_first.front());
    for (std::size_t i = 1; !first && i < newest_first.size() && !stop.stop_requested(); ++i) {
        if (auto older = search(newest_first[i])) return older;
    }
    return first;
}

}  // namespace

AsyncViewer::AsyncViewer(ViewerApp& app, JobExecutor& executor, FileWork files)
    : app_(app), executor_(executor), files_(std::move(files)) {}

AsyncViewer::~AsyncViewer() {
    for (Lane* lane : {&dataset_, &member_, &sheet_}) lane->stop.request_stop();
}

bool AsyncViewer::holding() const { return dataset_.busy(); }

bool AsyncViewer::settled() const {
    return !dataset_.busy() && !member_.busy() && !sheet_.busy() && held_.empty();
}

std::optional<FolderDialogTask> AsyncViewer::update(const ViewerMessage& message) {
    if (holding()) {
        held_.push_back(message);
        return std::nullopt;
    }
    UpdateStep step = update_immediate(app_, message);
    start(std::move(step.work));
    return std::move(step.dialog);
}

std::uint64_t AsyncViewer::supersede(Lane& lane) {
    lane.stop.request_stop();
    lane.stop = std::stop_source();
    return ++lane.issued;
}

void AsyncViewer::start(WorkLeft work) {
    if (work.dataset) start_dataset(*work.dataset);
    if (work.member_detail_cleared) {
        // The message emptied the detail itself; nothing still running may fill it again.
        member_.settled = supersede(member_);
        loans_owed_from_.reset();
    }
    if (work.member_detail) start_member_detail(std::move(*work.member_detail));
    app_.member_detail_loading = member_.busy();
    if (work.ledger) start_account_sheet(std::move(*work.ledger));
}

// The work functions below capture `this` only for the finish they return, which runs on the UI
// thread; on the worker they touch nothing but their own copies.

void AsyncViewer::start_dataset(const DatasetRequest& request) {
    const std::uint64_t generation = supersede(dataset_);
    executor_.submit([this, generation, request, load = files_.dataset, stop = dataset_.stop.get_token()]() -> JobFinish {
        if (stop.stop_requested()) return skipped();
        auto dataset = std::make_shared<LegacyDataset>(load(request));
        return [this, generation, dataset] { return finish_dataset(generation, std::move(*dataset)); };
    });
}

void AsyncViewer::start_member_detail(MemberDetailRequest request) {
    if (request.loans_dir) {
        loans_owed_from_ = request.loans_dir;
    } else if (member_.busy()) {
        request.loans_dir = loans_owed_from_;
    }
    const std::uint64_t generation = supersede(member_);
    executor_.submit([this, generation, request = std::move(request), load = files_.member_detail,
                      stop = member_.stop.get_token()]() -> JobFinish {
        if (stop.stop_requested()) return skipped();
        auto detail = std::make_shared<MemberDetail>(load(request));
        return [this, generation, detail] {
            finish_member_detail(generation, std::move(*detail));
            return nothing_to_apply();
        };
    });
}

void AsyncViewer::start_account_sheet(LedgerQuery query) {
    unapplied_queries_.push_back(std::move(query));
    std::vector<LedgerQuery> newest_first(unapplied_queries_.rbegin(), unapplied_queries_.rend());
    const std::uint64_t generation = supersede(sheet_);
    executor_.submit([this, generation, queries = std::move(newest_first), search = files_.account_sheet,
                      stop = sheet_.stop.get_token()]() -> JobFinish {
        if (stop.stop_requested()) return skipped();
        auto sheet = std::make_shared<LegacyResult<AccountSheet>>(first_success(queries, search, stop));
        return [this, generation, sheet] {
            finish_account_sheet(generation, std::move(*sheet));
            return nothing_to_apply();
        };
    });
}

std::vector<FolderDialogTask> AsyncViewer::finish_dataset(std::uint64_t generation, LegacyDataset dataset) {
    if (generation != dataset_.issued) return {};
    dataset_.settled = generation;
    start(gui::finish_dataset(app_, std::move(dataset)));
    // The held messages, in order, until one of them starts another load.
    std::vector<FolderDialogTask> dialogs;
    while (!held_.empty() && !holding()) {
        const ViewerMessage next = std::move(held_.front());
        held_.pop_front();
        if (auto dialog = update(next)) dialogs.push_back(std::move(*dialog));
    }
    return dialogs;
}

void AsyncViewer::finish_member_detail(std::uint64_t generation, MemberDetail detail) {
    if (generation != member_.issued) return;
    apply_member_detail(app_, std::move(detail));
    member_.settled = generation;
    app_.member_detail_loading = false;
    loans_owed_from_.reset();
}

void AsyncViewer::finish_account_sheet(std::uint64_t generation, LegacyResult<AccountSheet> sheet) {
    if (generation != sheet_.issued) return;
    apply_ledger_result(app_, std::move(sheet));
    sheet_.settled = generation;
    unapplied_queries_.clear();
}

}  // namespace veltora::gui
