#pragma once
// The data operations behind the viewer's messages: member selection, card rebuild, receipt and
// ledger refresh, dataset reload. Each long one is split into a request taken from the state (with
// whatever needs no file applied at once), the work on that request (files only, no state, any
// thread), and an apply step, so the work can run off the UI thread while the state still changes
// only on it (see async_viewer.hpp). The plain `select_member`, `rebuild_card`, `refresh_ledger`
// and `reload_dataset` run the three steps in a row.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/member_card.hpp"
#include "analysis/searches.hpp"
#include "gui/app_state.hpp"

namespace veltora::gui {

// Account-sheet search of the viewer: at most this many lines.
inline constexpr std::size_t kLedgerLineLimit = 1000;

// ---- member detail ----------------------------------------------------------------------------

// The file work behind the member detail: the selected member's loans and card. Selecting a
// member re-reads both; a new period rebuilds only the card.
struct MemberDetailRequest {
    MemberRecord member;
    DateRange range;
    std::vector<ArchiveFolder> archives;
    std::optional<std::filesystem::path> loans_dir;  // IMPRUMUT.WOK is read from here; none keeps the loans
};

struct MemberDetail {
    std::optional<std::vector<LoanRecord>> loans;  // none: the loans shown stay
    MemberCard card;
};

// A missing file or failed read gives no loans.
MemberDetail load_member_detail(const MemberDetailRequest& request);
void apply_member_detail(ViewerApp& app, MemberDetail detail);

// The part of selecting that needs no file: selected_member and member_guarantors are set at once
// and the request for the loans and card is returned. Nothing at all (no request) when `position`
// is not a valid position in filtered_members.
std::optional<MemberDetailRequest> begin_select_member(ViewerApp& app, std::size_t position);
// Position 0 when the filtered list has members; else the selection is cleared and nothing is asked.
std::optional<MemberDetailRequest> begin_select_first_member(ViewerApp& app);
// The card of the selected member for the current period; nothing when no valid member is selected.
std::optional<MemberDetailRequest> card_request(const ViewerApp& app);

// Does nothing at all when `position` is not valid.
void select_member(ViewerApp& app, std::size_t position);
// No member selected: no loans, no guarantors, the empty card.
void clear_member_selection(ViewerApp& app);
// Position 0 when the filtered list has members, else a cleared selection.
void select_first_member(ViewerApp& app);
// The loans and guarantors are not re-read.
void rebuild_card(ViewerApp& app);

// ---- in-memory filters --------------------------------------------------------------------------

// Trimmed and lower-cased, the form every viewer filter takes its query in.
std::string filter_query(const std::string& typed);

// filtered_members from member_search; then begin_select_first_member (see there).
std::optional<MemberDetailRequest> begin_refresh_members(ViewerApp& app);
void refresh_members(ViewerApp& app);   // filtered_members from member_search; selection follows
void refresh_receipts(ViewerApp& app);  // receipt_results from receipt_search and cash_desk_filter
void refresh_registry(ViewerApp& app);  // only the list now shown, from registry_filter

// ---- account sheet ------------------------------------------------------------------------------

struct LedgerQuery {
    std::string account;                 // trimmed, case kept
    std::optional<std::string> year;     // none for exactly "Toate"
    std::optional<std::string> partner;  // trimmed; none when empty
    std::vector<ArchiveFolder> archives;
};

LedgerQuery ledger_query(const ViewerApp& app);
LegacyResult<AccountSheet> run_ledger_query(const LedgerQuery& query);
// A failed search keeps the previous lines and totals.
void apply_ledger_result(ViewerApp& app, LegacyResult<AccountSheet> result);
void refresh_ledger(ViewerApp& app);

// ---- dataset ------------------------------------------------------------------------------------

struct DatasetRequest {
    std::filesystem::path woc_dir;
    std::filesystem::path fir_dir;
};

// loaded_woc_dir and the configured FIR directory.
DatasetRequest dataset_request(const ViewerApp& app);
LegacyDataset load_dataset_for(const DatasetRequest& request);
// Every record list, filtered copy and the contract index are replaced; search texts are kept.
// The selection is not touched (see reload_dataset).
void apply_dataset(ViewerApp& app, LegacyDataset dataset);
// Load, apply, then select the first member or clear the selection.
void reload_dataset(ViewerApp& app);

// ---- work left after a message ------------------------------------------------------------------

// The file work a message leaves once its immediate part is applied, in the order update() does it.
// The member detail and the account sheet are independent of each other.
struct WorkLeft {
    std::optional<DatasetRequest> dataset;  // first: the rest of the data depends on it
    std::optional<MemberDetailRequest> member_detail;
    bool member_detail_cleared = false;  // the message emptied the detail itself: earlier work is void
    std::optional<LedgerQuery> ledger;
};

// After a dataset load: apply it, then select the first member (its loans and card are left).
WorkLeft finish_dataset(ViewerApp& app, LegacyDataset dataset);
// Does the work on the calling thread and applies each result in order.
void finish_work_now(ViewerApp& app, WorkLeft work);

// ---- archives -----------------------------------------------------------------------------------

// The catalogue below the grandparent of `woc_dir` (or `woc_dir` itself without one).
ArchiveCatalogue discover_catalogue(const std::filesystem::path& woc_dir);

}  // namespace veltora::gui
