/*
 * Carries data between the viewer's state and the work on files. The begin and request functions
 * copy what a job needs out of the state, the load and run functions work from that request alone,
 * and the apply functions move the result back in. Member positions come in two kinds: `filtered`
 * holds positions in the loaded members, while `selected` is a position in `filtered`. Whatever
 * replaces the members must therefore rebuild the matches and then choose the selection again, the
 * order finish_dataset follows.
 */
#include "gui/app_operations.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "analysis/archive_years.hpp"
#include "analysis/audit/audit_checks.hpp"
#include "config/viewer_config.hpp"
#include "encoding/unicode.hpp"
#include "parsers/loan_record.hpp"

namespace veltora::gui {

namespace {

std::vector<LoanRecord> read_loans(const std::filesystem::path& woc_dir, const MemberRecord& member) {
    auto block = load_member_loans(woc_dir, member.record_index);
    if (!block) return {};
    return std::move(block->loans);
}

DateRange current_range(const ViewerApp& app) {
    return DateRange{app.member.range_start_text, app.member.range_end_text};
}

bool is_valid_selection(const ViewerApp& app) { return selected_member_record(app) != nullptr; }

// Builds the index on first use and keeps it. The size comparison cannot tell two registers of
// equal length apart, so apply_dataset has to replace the index whenever it replaces the members.
// The reference returned holds only until the stored index is replaced.
const MemberFilterIndex& member_filter_of(ViewerApp& app) {
    if (!app.dataset.member_filter || app.dataset.member_filter->size() != app.dataset.members.size()) {
        app.dataset.member_filter =
            std::make_shared<const MemberFilterIndex>(app.dataset.members, app.dataset.member_contracts);
    }
    return *app.dataset.member_filter;
}

// The previous matches are a sound place to look only when they are positions of this register,
// in order (as the filter leaves them).
bool previous_matches_hold(const ViewerApp& app) {
    const auto& found = app.member.filtered;
    // The search finds the first neighbours that do not strictly ascend: {2, 5, 5} is refused
    // because 5 >= 5. Once the positions ascend, the last one is the largest, so it alone needs
    // comparing with the register's size.
    return std::ranges::adjacent_find(found, std::greater_equal<>{}) == found.end() &&
           (found.empty() || found.back() < app.dataset.members.size());
}

}  // namespace

// ---- member detail ----------------------------------------------------------------------------

MemberDetail load_member_detail(const MemberDetailRequest& request, const WorkControl& control) {
    MemberDetail detail;
    // Without a directory `detail.loans` stays unset, and apply_member_detail then keeps the loans
    // already shown. A failed read differs: it gives an empty list, which replaces them.
    if (request.loans_dir) detail.loans = read_loans(*request.loans_dir, request.member);
    detail.card = build_member_card(request.member, request.range, request.archives, control);
    return detail;
}

void apply_member_detail(ViewerApp& app, MemberDetail detail) {
    if (detail.loans) app.member.loans = std::move(*detail.loans);
    app.member.card = std::move(detail.card);
}

std::optional<MemberDetailRequest> begin_select_member(ViewerApp& app, std::size_t position) {
    if (!valid_filtered_member(app, position)) return std::nullopt;
    app.member.selected = position;
    const MemberRecord& member = filtered_member(app, position);
    app.member.guarantors = guarantors_of_member(app.dataset.guarantors, member);
    return MemberDetailRequest{
        .member = member,
        .range = current_range(app),
        .archives = app.dataset.archives.folders,
        .loans_dir = app.dataset.loaded_woc_dir,
    };
}

std::optional<MemberDetailRequest> begin_select_first_member(ViewerApp& app, std::optional<std::uint32_t> card) {
    if (app.member.filtered.empty()) {
        clear_member_selection(app);
        return std::nullopt;
    }
    if (card) {
        // The search goes through the matches, not the whole register, because the selection is a
        // position among the matches. With matches {4, 9, 12} and the card belonging to member 9,
        // position 1 is selected.
        const auto kept = std::ranges::find_if(app.member.filtered, [&](std::uint32_t index) {
            return index < app.dataset.members.size() && app.dataset.members[index].card_number == *card;
        });
        if (kept != app.member.filtered.end()) {
            return begin_select_member(app, static_cast<std::size_t>(kept - app.member.filtered.begin()));
        }
    }
    // The first one shown, which the operator's sort may have taken from further down.
    const std::vector<std::uint32_t>& shown = member_list_order(app);
    // The matches are not empty here, so position 0 is valid when no sorted order is available.
    return begin_select_member(app, shown.empty() ? 0 : shown.front());
}

// A new period changes the card but not the loans, so no loans directory is given and the loans in
// the state survive the answer.
std::optional<MemberDetailRequest> card_request(const ViewerApp& app) {
    if (!is_valid_selection(app)) return std::nullopt;
    return MemberDetailRequest{
        .member = filtered_member(app, *app.member.selected),
        .range = current_range(app),
        .archives = app.dataset.archives.folders,
        .loans_dir = std::nullopt,
    };
}

// The matches and the search text stay; only what depends on the selected member is emptied.
void clear_member_selection(ViewerApp& app) {
    app.member.selected.reset();
    app.member.loans.clear();
    app.member.guarantors.clear();
    app.member.card = MemberCard{};
}

// ---- in-memory filters --------------------------------------------------------------------------

std::string filter_query(const std::string& typed) { return unicode::to_lower(unicode::trim(typed)); }

std::optional<MemberDetailRequest> begin_refresh_members(ViewerApp& app, std::optional<std::uint32_t> card) {
    std::string key = filter_query(app.member.search);
    const MemberFilterIndex& index = member_filter_of(app);
    const std::optional<std::string>& previous = app.member.filtered_key;
    // Typing "popa" after "pop" looks only among the matches of "pop", since a field containing
    // the longer key contains the shorter one. Going back to "pop" searches every position again,
    // because "pop" does not contain "popa". An empty previous key is contained in every key.
    if (previous && key.find(*previous) != std::string::npos && previous_matches_hold(app)) {
        app.member.filtered =
            index.matching(app.member.filtered, key, app.dataset.members, app.dataset.member_contracts);
    } else {
        app.member.filtered =
            index.matching(index.every_position(), key, app.dataset.members, app.dataset.member_contracts);
    }
    // `previous` refers to this same field, so the new key may be stored only after the
    // comparison, and only once `filtered` answers it.
    app.member.filtered_key = std::move(key);
    return begin_select_first_member(app, card);
}

// The list not shown keeps what an earlier filter left in it, so after `show_guarantors` changes
// this has to run again for that list to agree with the filter.
void refresh_registry(ViewerApp& app) {
    const std::string query = filter_query(app.registry.filter);
    if (app.registry.show_guarantors) {
        app.registry.filtered_guarantors = filter_guarantors(app.dataset.guarantors, query);
    } else {
        app.registry.filtered_accounts = filter_accounts(app.dataset.accounts, query);
    }
}

// ---- account sheet ------------------------------------------------------------------------------

LedgerQuery ledger_query(const ViewerApp& app) {
    // `whole` is not set here and keeps its default; AccountSheetLane::perform reads it to choose
    // between the limited search and the one of every line.
    LedgerQuery query;
    query.account = unicode::trim(app.sheet.account);
    // A partner of blanks only leaves the field at its default instead of storing an empty text.
    if (std::string partner = unicode::trim(app.sheet.partner); !partner.empty()) query.partner = std::move(partner);
    // Only the exact text means every year; anything else, " Toate" included, is a year label.
    if (app.sheet.year != kEveryArchiveYear) query.year = app.sheet.year;
    query.archives = app.dataset.archives.folders;
    return query;
}

LegacyResult<AccountSheet> run_ledger_query(const LedgerQuery& query, const WorkControl& control) {
    return search_account_sheet_packed(query.archives, query.account, query.year, query.partner, kLedgerLineLimit,
                                       control);
}

// The same search as run_ledger_query, with the largest possible line limit so that the limit cuts
// nothing.
LegacyResult<AccountSheet> run_whole_ledger_query(const LedgerQuery& query, const WorkControl& control) {
    return search_account_sheet_packed(query.archives, query.account, query.year, query.partner,
                                       std::numeric_limits<std::size_t>::max(), control);
}

void apply_ledger_result(ViewerApp& app, LegacyResult<AccountSheet> result) {
    if (!result) return;
    // Packed lines are taken over when the search gave them; otherwise the shared lines are built
    // from the plain ones.
    app.sheet.lines = result->packed ? SharedLedgerLines(std::move(result->packed)) : SharedLedgerLines(result->lines);
    app.sheet.total_debit = result->every_line.debit;
    app.sheet.total_credit = result->every_line.credit;
    app.sheet.line_count = result->every_line.lines;
    app.sheet.skipped = std::move(result->skipped);
}

// ---- dataset ------------------------------------------------------------------------------------

DatasetRequest dataset_request(const ViewerApp& app) { return {app.dataset.loaded_woc_dir, app.config.fir_dir}; }

AuditRequest audit_request(const ViewerApp& app) { return {app.dataset.loaded_woc_dir, app.dataset.archives.folders}; }

audit::AuditReport run_audit_checks(const AuditRequest& request, const WorkControl& control) {
    return audit::run_audit(request.woc_dir, request.archives, control);
}

LoadedDataset load_dataset_for(const DatasetRequest& request, const WorkControl& control) {
    LoadedDataset loaded{
        load_dataset(request.woc_dir, resolve_fir_dir(ViewerConfig{.fir_dir = request.fir_dir}), 0, control), {}};
    // The index is not built for an answer that will be dropped, so `member_filter` stays null
    // here.
    if (control.cancelled()) return loaded;
    loaded.member_filter =
        std::make_shared<const MemberFilterIndex>(loaded.records.members, loaded.records.member_contracts);
    return loaded;
}

void apply_dataset(ViewerApp& app, LoadedDataset loaded) {
    LegacyDataset& dataset = loaded.records;
    // Members and index are replaced together, so that no search meets the new members with the
    // old index.
    app.dataset.members = std::move(dataset.members);
    app.dataset.member_filter = std::move(loaded.member_filter);
    app.dataset.vouchers = std::move(dataset.vouchers);
    app.dataset.accounts = std::move(dataset.accounts);
    // Copied from the state because the list in `dataset` has just been moved from.
    app.registry.filtered_accounts = app.dataset.accounts;
    app.dataset.guarantors = std::move(dataset.guarantors);
    app.registry.filtered_guarantors = app.dataset.guarantors;
    // Must be in place before member_filter_of is called below, which may build the index from the
    // members and these contracts.
    app.dataset.member_contracts = std::move(dataset.member_contracts);
    // The new register's every member; the index is of the new register too (or prepared on first use).
    app.member.filtered = member_filter_of(app).every_position();
    // An empty key, not an unset one: the matches now answer the empty search, so the next search
    // may narrow them.
    app.member.filtered_key = std::string();
    app.dataset.loaded_fir_dir = std::move(dataset.loaded_fir_dir);
    app.dataset.receipt_template = std::move(dataset.receipt_template);
    app.dataset.refused_files = std::move(dataset.refused);
    app.dataset.skipped = std::move(dataset.skipped);
}

std::optional<MemberDetailRequest> finish_dataset(ViewerApp& app, LoadedDataset dataset) {
    // A reload (F5) keeps the member the operator was looking at, by card number, when it is still listed.
    std::optional<std::uint32_t> card;
    // Read before apply_dataset, which replaces the members and matches that `selected` leads
    // through. The card number is copied because the pointer does not outlive the old members.
    if (const MemberRecord* selected = selected_member_record(app)) card = selected->card_number;
    apply_dataset(app, std::move(dataset));
    // The search boxes keep their texts across a reload, so the new lists are filtered by them:
    // a box and the list under it always agree (the receipts trace, a file effect, is asked by update).
    const std::string registry_query = filter_query(app.registry.filter);
    // Both lists are filtered, unlike in refresh_registry, because apply_dataset has just reset
    // both to the full registers.
    app.registry.filtered_accounts = filter_accounts(app.dataset.accounts, registry_query);
    app.registry.filtered_guarantors = filter_guarantors(app.dataset.guarantors, registry_query);
    // Until this call `selected` still holds a position from the old matches; it is set anew or
    // cleared here.
    return begin_refresh_members(app, card);
}

// ---- archives -----------------------------------------------------------------------------------

ArchiveCatalogue discover_catalogue(const std::filesystem::path& woc_dir) {
    std::filesystem::path root = archive_root_for(woc_dir);
    std::vector<ArchiveFolder> folders = discover_woc_archives(woc_dir);
    return ArchiveCatalogue{std::move(root), std::move(folders)};
}

}  // namespace veltora::gui
