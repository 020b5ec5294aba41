#include "gui/effect_runner.hpp"

#include <atomic>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/small_effects.hpp"
#include "gui/table_order.hpp"
#include "gui/update.hpp"

namespace veltora::gui {

namespace {

// A whole-sheet search reports at most once per kProgressInterval (and its first step at once),
// so a fast scan does not flood the UI thread with redraws.
template <class Report = msg::AccountSheetProgress>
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
auto cancellable_output(std::uint64_t generation, const std::stop_token& stop, const ProgressSink& progress,
                        Work work) -> std::optional<decltype(work(WorkControl{}))> {
    std::atomic<bool> cancel = false;
    const std::stop_callback on_stop(stop, [&cancel] { cancel = true; });
    const WorkControl control = progress_control<msg::OutputProgress>(cancel, generation, progress);
    auto result = work(control);
    if (stop.stop_requested()) return std::nullopt;
    return result;
}

// A member card (its folders) or a dataset load (its registers) reports once it has run for
// kSlowWork, then at most once per kProgressInterval: work done within half a second shows no
// progress at all.
template <class Report>
WorkControl slow_work_control(const std::atomic<bool>& cancel, std::uint64_t generation, const ProgressSink& sink) {
    WorkControl control{.cancel = &cancel};
    if (!sink) return control;
    control.progress = [generation, &sink, started = std::chrono::steady_clock::now(),
                        last = std::chrono::steady_clock::time_point{}](std::uint64_t done, std::uint64_t total) mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now - started < kSlowWork) return;
        if (last != std::chrono::steady_clock::time_point{} && now - last < kProgressInterval) return;
        last = now;
        sink(Report{generation, done, total});
    };
    return control;
}

// The answer of slow work that reports as `Report` (a member card, a dataset load) and is answered
// by `Answered`; none when stopped before the work was whole.
template <class Answered, class Report, class Asked, class Work>
std::optional<Answered> slow_work(const Asked& effect, const std::stop_token& stop, const ProgressSink& progress,
                                  const Work& work) {
    std::atomic<bool> cancel = false;
    const std::stop_callback on_stop(stop, [&cancel] { cancel = true; });
    auto result = work(effect.request, slow_work_control<Report>(cancel, effect.generation, progress));
    if (stop.stop_requested()) return std::nullopt;
    return Answered{effect.generation, Answer<decltype(result)>::of(std::move(result))};
}

// The newest query that succeeds, or the newest failure when none does; none when stopped during
// the search (its totals, or its lines, would be incomplete).
std::optional<msg::AccountSheetLoaded> first_success(const SearchAccountSheet& effect, const FileWork& files,
                                                     const std::stop_token& stop, const ProgressSink& progress) {
    std::atomic<bool> cancel = false;
    const std::stop_callback on_stop(stop, [&cancel] { cancel = true; });
    const WorkControl control = progress_control(cancel, effect.generation, progress);
    // An ordinary search shows no progress (its table is not replaced until it ends) but stops when superseded.
    const WorkControl quiet{.cancel = &cancel};
    const auto search = [&](const LedgerQuery& query) {
        return query.whole ? files.whole_account_sheet(query, control) : files.account_sheet(query, quiet);
    };
    const auto answer = [&](LegacyResult<AccountSheet> sheet, const LedgerQuery& query)
        -> std::optional<msg::AccountSheetLoaded> {
        if (stop.stop_requested()) return std::nullopt;
        return msg::AccountSheetLoaded{effect.generation, Answer<LegacyResult<AccountSheet>>::of(std::move(sheet)),
                                       query.whole};
    };
    const std::vector<LedgerQuery>& queries = effect.newest_first;
    LegacyResult<AccountSheet> first = search(queries.front());
    for (std::size_t i = 1; !first && i < queries.size() && !stop.stop_requested(); ++i) {
        if (auto older = search(queries[i])) return answer(std::move(older), queries[i]);
    }
    return answer(std::move(first), queries.front());
}

void run_effects(ViewerApp& app, Effects effects, std::optional<OpenFolderDialog>& dialog) {
    for (Effect& effect : effects) {
        if (auto* asked = std::get_if<OpenFolderDialog>(&effect)) {
            dialog = std::move(*asked);
        } else if (auto answer = perform(effect)) {
            run_effects(app, update(app, *answer), dialog);
        }
    }
}

}  // namespace

std::optional<ViewerMessage> perform(const Effect& effect, const FileWork& files, std::stop_token stop,
                                     const ProgressSink& progress) {
    if (stop.stop_requested()) return std::nullopt;
    return std::visit(
        [&](const auto& e) -> std::optional<ViewerMessage> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, LoadDataset>) {
                return slow_work<msg::DatasetLoaded, msg::DatasetLoadProgress>(e, stop, progress, files.dataset);
            } else if constexpr (std::is_same_v<E, LoadMemberDetail>) {
                return slow_work<msg::MemberDetailLoaded, msg::MemberDetailProgress>(e, stop, progress,
                                                                                      files.member_detail);
            } else if constexpr (std::is_same_v<E, RunAuditChecks>) {
                return slow_work<msg::AuditCompleted, msg::AuditProgress>(e, stop, progress, files.audit);
            } else if constexpr (std::is_same_v<E, TraceReceipts>) {
                return slow_work<msg::ReceiptsTraced, msg::ReceiptTraceProgress>(e, stop, progress, files.receipts);
            } else if constexpr (std::is_same_v<E, SearchAccountSheet>) {
                return first_success(e, files, stop, progress);
            } else if constexpr (std::is_same_v<E, WriteTableExport> || std::is_same_v<E, WriteStatementPdf> ||
                                 std::is_same_v<E, WriteArchiveDatabase>) {
                auto outcome = cancellable_output(e.generation, stop, progress, [&](const WorkControl& control) {
                    if constexpr (std::is_same_v<E, WriteTableExport>) {
                        return files.table_export(e.request, control);
                    } else if constexpr (std::is_same_v<E, WriteArchiveDatabase>) {
                        return files.archive_database(e.request, control);
                    } else {
                        return files.statement_pdf(e.request, control);
                    }
                });
                if (!outcome) return std::nullopt;
                return msg::OutputWritten{e.generation, Answer<OutputOutcome>::of(std::move(*outcome))};
            } else if constexpr (std::is_same_v<E, SortAccountSheet>) {
                auto order = std::make_shared<const RowOrder>(sorted_source_order(e.columns, *e.cells, e.sort, stop));
                if (stop.stop_requested()) return std::nullopt;  // superseded: a newer click or new lines
                return msg::AccountSheetSorted{e.generation, e.sort, std::move(order)};
            } else if constexpr (std::is_same_v<E, BuildPrintStatement>) {
                auto statement = cancellable_output(e.generation, stop, progress, [&](const WorkControl& control) {
                    return files.print_statement(e.request, control);
                });
                if (!statement) return std::nullopt;
                return msg::PrintStatementBuilt{e.generation, Answer<LegacyResult<Statement>>::of(std::move(*statement))};
            } else if constexpr (SmallEffect<E>) {
                return answer_of(e);
            } else {
                return std::nullopt;  // the host's
            }
        },
        effect);
}

std::optional<OpenFolderDialog> update_now(ViewerApp& app, const ViewerMessage& message) {
    std::optional<OpenFolderDialog> dialog;
    run_effects(app, update(app, message), dialog);
    return dialog;
}

}  // namespace veltora::gui
