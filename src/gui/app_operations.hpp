#pragma once
// The data operations behind the viewer's messages: member selection, card rebuild, receipt and
// ledger refresh, dataset reload. Each long one is split into a request taken from the state (with
// whatever needs no file applied at once), the work on that request (files only, no state, any
// thread: the file effects of effects.hpp), and an apply step that update() runs when the answer
// comes back as a message.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/member_card.hpp"
#include "analysis/searches.hpp"
#include "gui/app_state.hpp"
#include "gui/file_work.hpp"
#include "parsers/work_control.hpp"

namespace veltora::gui {

// ---- member detail ----------------------------------------------------------------------------

// A missing file or failed read gives no loans.
// `control` may cancel the card between folders (the card is then partial) and hears the folders read.
MemberDetail load_member_detail(const MemberDetailRequest& request, const WorkControl& control = {});
void apply_member_detail(ViewerApp& app, MemberDetail detail);

// The part of selecting that needs no file: member.selected and member.guarantors are set at once
// and the request for the loans and card is returned. Nothing at all (no request) when `position`
// is not a valid position in member.filtered.
std::optional<MemberDetailRequest> begin_select_member(ViewerApp& app, std::size_t position);
// The member with card number `card` when it is among the matches, otherwise the first one shown;
// without matches the selection is cleared and nothing is asked.
std::optional<MemberDetailRequest> begin_select_first_member(ViewerApp& app,
                                                             std::optional<std::uint32_t> card = std::nullopt);
// The card of the selected member for the current period; nothing when no valid member is selected.
std::optional<MemberDetailRequest> card_request(const ViewerApp& app);

// No member selected: no loans, no guarantors, the empty card.
void clear_member_selection(ViewerApp& app);

// ---- in-memory filters --------------------------------------------------------------------------

// Trimmed and lower-cased, the form every viewer filter takes its query in.
std::string filter_query(const std::string& typed);

// member.filtered from member.search, looking only among the previous matches when the new key
// holds the previous one; then begin_select_first_member (see there): no request means the
// selection was cleared.
std::optional<MemberDetailRequest> begin_refresh_members(ViewerApp& app,
                                                         std::optional<std::uint32_t> card = std::nullopt);
void refresh_registry(ViewerApp& app);  // only the list now shown, from registry.filter

// ---- account sheet ------------------------------------------------------------------------------

LedgerQuery ledger_query(const ViewerApp& app);
// The first kLedgerLineLimit lines, and the count and totals of every matching line (one walk to
// the end of every journal); `control` may cancel between journals.
LegacyResult<AccountSheet> run_ledger_query(const LedgerQuery& query, const WorkControl& control = {});
// Every matching line, whatever `query.whole` says; `control` may cancel between journals.
LegacyResult<AccountSheet> run_whole_ledger_query(const LedgerQuery& query, const WorkControl& control);
// A failed search keeps the previous lines and totals.
void apply_ledger_result(ViewerApp& app, LegacyResult<AccountSheet> result);

// ---- dataset ------------------------------------------------------------------------------------

// loaded_woc_dir and the configured FIR directory.
DatasetRequest dataset_request(const ViewerApp& app);
// The records and the members prepared for the member search. `control` hears the registers read
// and stops the load; a cancelled load's answer is incomplete and must be dropped.
LoadedDataset load_dataset_for(const DatasetRequest& request, const WorkControl& control = {});

// ---- audit ----
AuditRequest audit_request(const ViewerApp& app);
audit::AuditReport run_audit_checks(const AuditRequest& request, const WorkControl& control = {});
// Every record list, filtered copy and the contract index are replaced; search texts are kept.
// The selection is not touched (see finish_dataset).
void apply_dataset(ViewerApp& app, LoadedDataset dataset);
// After a dataset load: apply it, filter the new lists by the search texts kept, then select the
// first member; the request for its loans and card is returned (none: the selection was cleared).
std::optional<MemberDetailRequest> finish_dataset(ViewerApp& app, LoadedDataset dataset);

// ---- archives -----------------------------------------------------------------------------------

// The catalogue below the grandparent of `woc_dir` (or `woc_dir` itself without one).
ArchiveCatalogue discover_catalogue(const std::filesystem::path& woc_dir);

}  // namespace veltora::gui
