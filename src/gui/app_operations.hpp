#pragma once
// The data operations behind the viewer's messages: member selection, card rebuild, receipt and
// ledger refresh, dataset reload. Each long one is split into a request taken from the state, the
// work on that request (files only, no state), and an apply step, so the work can later run off the
// UI thread while the state still changes only on it. The plain `select_member`, `rebuild_card`,
// `refresh_ledger` and `reload_dataset` run the three steps in a row.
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

// ---- member selection -------------------------------------------------------------------------

struct MemberSelectionRequest {
    std::size_t position = 0;  // in filtered_members
    MemberRecord member;
    std::filesystem::path woc_dir;           // IMPRUMUT.WOK is read from here
    std::vector<GuarantorRecord> guarantors;  // already narrowed to the member (in memory, cheap)
    DateRange range;
    std::vector<ArchiveFolder> archives;
};

struct MemberSelection {
    std::size_t position = 0;
    std::vector<LoanRecord> loans;
    std::vector<GuarantorRecord> guarantors;
    MemberCard card;
};

// Nothing when `position` is not a valid position in filtered_members.
std::optional<MemberSelectionRequest> member_selection_request(const ViewerApp& app, std::size_t position);
// Reads the member's loan block (a missing file or failed read gives no loans) and builds the card.
MemberSelection load_member_selection(const MemberSelectionRequest& request);
void apply_member_selection(ViewerApp& app, MemberSelection selection);

// Does nothing at all when `position` is not valid.
void select_member(ViewerApp& app, std::size_t position);
// No member selected: no loans, no guarantors, the empty card.
void clear_member_selection(ViewerApp& app);
// Position 0 when the filtered list has members, else a cleared selection.
void select_first_member(ViewerApp& app);

// ---- member card for a new period -------------------------------------------------------------

struct CardRequest {
    std::size_t position = 0;  // the selection the card belongs to
    MemberRecord member;
    DateRange range;
    std::vector<ArchiveFolder> archives;
};

// Nothing when no valid member is selected.
std::optional<CardRequest> card_request(const ViewerApp& app);
MemberCard load_card(const CardRequest& request);
void apply_card(ViewerApp& app, MemberCard card);
// The loans and guarantors are not re-read.
void rebuild_card(ViewerApp& app);

// ---- in-memory filters --------------------------------------------------------------------------

// Trimmed and lower-cased, the form every viewer filter takes its query in.
std::string filter_query(const std::string& typed);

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

// Loads from loaded_woc_dir and the configured FIR directory.
LegacyDataset load_dataset_for(const ViewerApp& app);
// Every record list, filtered copy and the contract index are replaced; search texts are kept.
// The selection is not touched (see reload_dataset).
void apply_dataset(ViewerApp& app, LegacyDataset dataset);
// Load, apply, then select the first member or clear the selection.
void reload_dataset(ViewerApp& app);

// ---- archives -----------------------------------------------------------------------------------

// The catalogue below the grandparent of `woc_dir` (or `woc_dir` itself without one).
ArchiveCatalogue discover_catalogue(const std::filesystem::path& woc_dir);

}  // namespace veltora::gui
