/*
 * Runs the queries of one account-sheet effect in turn until one succeeds, and answers with a
 * single message, or with none once a stop was asked.
 */
#include "gui/account_sheet_lane.hpp"

#include <atomic>
#include <utility>
#include <vector>

namespace veltora::gui {

std::optional<ViewerMessage> AccountSheetLane::perform(const SearchAccountSheet& effect, const FileWork& files,
                                                       const std::stop_token& stop, const ProgressSink& progress) {
    std::atomic<bool> cancel = false;
    // The callback may run on the thread that asks for the stop, hence the atomic. It is declared
    // after the flag so that it is destroyed first and cannot write to a dead one.
    const std::stop_callback on_stop(stop, [&cancel] { cancel = true; });
    const WorkControl control = progress_control<msg::AccountSheetProgress>(cancel, effect.generation, progress);
    // An ordinary search shows no progress (its table is not replaced until it ends) but stops when superseded.
    const WorkControl quiet{.cancel = &cancel};
    const auto search = [&](const LedgerQuery& query) {
        return query.whole ? files.whole_account_sheet(query, control) : files.account_sheet(query, quiet);
    };
    const auto answer = [&](LegacyResult<AccountSheet> sheet,
                            const LedgerQuery& query) -> std::optional<ViewerMessage> {
        if (stop.stop_requested()) return std::nullopt;
        return msg::AccountSheetLoaded{effect.generation, Answer<LegacyResult<AccountSheet>>::of(std::move(sheet)),
                                       query.whole};
    };
    const std::vector<LedgerQuery>& queries = effect.newest_first;
    LegacyResult<AccountSheet> first = search(queries.front());
    // Example: of queries C, B, A, if C fails and B succeeds, B's sheet is answered with B's own
    // `whole`, and A is not searched.
    for (std::size_t i = 1; !first && i < queries.size() && !stop.stop_requested(); ++i) {
        if (auto older = search(queries[i])) return answer(std::move(older), queries[i]);
    }
    return answer(std::move(first), queries.front());
}

}  // namespace veltora::gui
