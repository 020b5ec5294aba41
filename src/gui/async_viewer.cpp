#include "gui/async_viewer.hpp"

#include <memory>
#include <utility>
#include <variant>

#include "gui/settings_update.hpp"
#include "gui/update.hpp"

namespace veltora::gui {

namespace {

bool is_answer(const ViewerMessage& message) {
    return std::holds_alternative<msg::DatasetLoaded>(message) ||
           std::holds_alternative<msg::MemberDetailLoaded>(message) ||
           std::holds_alternative<msg::AccountSheetLoaded>(message) ||
           std::holds_alternative<msg::AccountSheetProgress>(message) ||
           std::holds_alternative<msg::OutputProgress>(message) || std::holds_alternative<msg::OutputWritten>(message) ||
           std::holds_alternative<msg::PrintStatementBuilt>(message) ||
           std::holds_alternative<msg::MemberDetailProgress>(message) ||
           std::holds_alternative<msg::DatasetLoadProgress>(message) ||
           std::holds_alternative<msg::AccountSheetSorted>(message) ||
           std::holds_alternative<msg::AuditProgress>(message) || std::holds_alternative<msg::AuditCompleted>(message) ||
           std::holds_alternative<msg::ReceiptTraceProgress>(message) ||
           std::holds_alternative<msg::ReceiptsTraced>(message) || std::holds_alternative<msg::DiskObserved>(message) ||
           std::holds_alternative<msg::LanguageLoaded>(message) ||
           std::holds_alternative<msg::PathFieldsApplied>(message) ||
           std::holds_alternative<msg::InstitutionSaved>(message);
}

// Messages a dataset load does not hold back: its answers, the operator cancelling it, and the
// window's timer (the disk facts read no records).
bool passes_a_load(const ViewerMessage& message) {
    return is_answer(message) || std::holds_alternative<msg::CancelDatasetLoad>(message) ||
           std::holds_alternative<msg::DiskTick>(message);
}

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
    for (std::stop_source* source :
         {&dataset_stop_, &member_stop_, &sheet_stop_, &output_stop_, &order_stop_, &audit_stop_, &receipts_stop_,
          &disk_stop_}) {
        source->request_stop();
    }
}

bool AsyncViewer::holding() const { return app_.pending.dataset.busy() || settings_pending(app_.pending); }

bool AsyncViewer::settled() const {
    const PendingEffects& pending = app_.pending;
    return !pending.dataset.busy() && !pending.member.busy() && !pending.sheet.busy() && !pending.output.busy() &&
           !pending.sheet_order.busy() && !pending.audit.busy() && !pending.receipts.busy() && !pending.disk.busy() &&
           !settings_pending(pending) && held_.empty();
}

std::vector<HostRequest> AsyncViewer::take_host_requests() { return std::exchange(host_requests_, {}); }

std::vector<OpenFolderDialog> AsyncViewer::update(const ViewerMessage& message) {
    if (!passes_a_load(message) && holding()) {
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
        if (auto* dialog = std::get_if<OpenFolderDialog>(&effect)) {
            dialogs.push_back(std::move(*dialog));
        } else if (auto* save = std::get_if<OpenSaveDialog>(&effect)) {
            host_requests_.emplace_back(std::move(*save));
        } else if (auto* preview = std::get_if<ShowPrintPreview>(&effect)) {
            host_requests_.emplace_back(std::move(*preview));
        } else if (auto* institution = std::get_if<OpenInstitutionDialog>(&effect)) {
            host_requests_.emplace_back(std::move(*institution));
        } else if (auto* options = std::get_if<OpenStatementOptions>(&effect)) {
            host_requests_.emplace_back(std::move(*options));
        } else {
            submit(std::move(effect));
        }
    }
    // A search no longer awaited (cancelled, or its answer applied) is told to stop, so a search of
    // every line does not read on for nothing.
    if (!app_.pending.sheet.busy()) sheet_stop_.request_stop();
    // A cancelled output stops hashing or writing at once and leaves nothing behind.
    if (!app_.pending.output.busy()) output_stop_.request_stop();
    // Likewise a member card cancelled: its folders are not read on for nothing; and a dataset load.
    if (!app_.pending.member.busy()) member_stop_.request_stop();
    if (!app_.pending.dataset.busy()) dataset_stop_.request_stop();
    // And a sort of the sheet's lines no longer wanted (the lines replaced, the sort already there).
    if (!app_.pending.sheet_order.busy()) order_stop_.request_stop();
    // And an audit cancelled or superseded by a reload.
    if (!app_.pending.audit.busy()) audit_stop_.request_stop();
    if (!app_.pending.receipts.busy()) receipts_stop_.request_stop();
    if (!app_.pending.disk.busy()) disk_stop_.request_stop();
    return dialogs;
}

// The work captures `this` only for the delivery it returns, which runs on the UI thread; on the
// worker it touches nothing but its own copies.
void AsyncViewer::submit(Effect effect) {
    const bool output = std::holds_alternative<WriteTableExport>(effect) ||
                        std::holds_alternative<WriteStatementPdf>(effect) ||
                        std::holds_alternative<WriteArchiveDatabase>(effect) ||
                        std::holds_alternative<BuildPrintStatement>(effect);
    std::stop_source& source = std::holds_alternative<LoadDataset>(effect)        ? dataset_stop_
                               : std::holds_alternative<LoadMemberDetail>(effect) ? member_stop_
                               : output                                           ? output_stop_
                               : std::holds_alternative<SortAccountSheet>(effect) ? order_stop_
                               : std::holds_alternative<RunAuditChecks>(effect)   ? audit_stop_
                               : std::holds_alternative<TraceReceipts>(effect)    ? receipts_stop_
                               : std::holds_alternative<ObserveDisk>(effect)      ? disk_stop_
                                                                                  : sheet_stop_;
    // A settings file is written, or the language files read, whole: nothing supersedes them.
    const bool whole = std::holds_alternative<LoadLanguage>(effect) || std::holds_alternative<ApplyPathFields>(effect) ||
                       std::holds_alternative<SaveInstitution>(effect);
    std::stop_token stop = whole ? std::stop_token{} : supersede(source);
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
