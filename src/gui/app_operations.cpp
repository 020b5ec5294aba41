#include "gui/app_operations.hpp"

#include <string_view>
#include <utility>

#include "encoding/unicode.hpp"
#include "parsers/record_file.hpp"

namespace veltora::gui {

namespace {

// Every year of the archives, as the year selector's "Toate" means.
constexpr std::string_view kAllYears = "Toate";

std::vector<LoanRecord> read_loans(const std::filesystem::path& woc_dir, const MemberRecord& member) {
    auto file = open_record_file(woc_dir, "IMPRUMUT.WOK", kLoanBlockSize);
    if (!file) return {};
    auto block = read_member_loans(*file, member.record_index);
    if (!block) return {};
    return std::move(block->loans);
}

DateRange current_range(const ViewerApp& app) { return DateRange{app.range_start_text, app.range_end_text}; }

bool is_valid_selection(const ViewerApp& app) {
    return app.selected_member && *app.selected_member < app.filtered_members.size();
}

}  // namespace

// ---- member selection -------------------------------------------------------------------------

std::optional<MemberSelectionRequest> member_selection_request(const ViewerApp& app, std::size_t position) {
    if (position >= app.filtered_members.size()) return std::nullopt;
    const MemberRecord& member = app.filtered_members[position];
    return MemberSelectionRequest{
        .position = position,
        .member = member,
        .woc_dir = app.loaded_woc_dir,
        .guarantors = guarantors_of_member(app.guarantors, member),
        .range = current_range(app),
        .archives = app.archives.folders,
    };
}

MemberSelection load_member_selection(const MemberSelectionRequest& request) {
    return MemberSelection{
        .position = request.position,
        .loans = read_loans(request.woc_dir, request.member),
        .guarantors = request.guarantors,
        .card = build_member_card(request.member, request.range, request.archives),
    };
}

void apply_member_selection(ViewerApp& app, MemberSelection selection) {
    app.selected_member = selection.position;
    app.member_loans = std::move(selection.loans);
    app.member_guarantors = std::move(selection.guarantors);
    app.member_card = std::move(selection.card);
}

void select_member(ViewerApp& app, std::size_t position) {
    auto request = member_selection_request(app, position);
    if (!request) return;
    apply_member_selection(app, load_member_selection(*request));
}

void clear_member_selection(ViewerApp& app) {
    app.selected_member.reset();
    app.member_loans.clear();
    app.member_guarantors.clear();
    app.member_card = MemberCard{};
}

void select_first_member(ViewerApp& app) {
    if (app.filtered_members.empty()) {
        clear_member_selection(app);
    } else {
        select_member(app, 0);
    }
}

// ---- member card for a new period -------------------------------------------------------------

std::optional<CardRequest> card_request(const ViewerApp& app) {
    if (!is_valid_selection(app)) return std::nullopt;
    return CardRequest{
        .position = *app.selected_member,
        .member = app.filtered_members[*app.selected_member],
        .range = current_range(app),
        .archives = app.archives.folders,
    };
}

MemberCard load_card(const CardRequest& request) {
    return build_member_card(request.member, request.range, request.archives);
}

void apply_card(ViewerApp& app, MemberCard card) { app.member_card = std::move(card); }

void rebuild_card(ViewerApp& app) {
    auto request = card_request(app);
    if (!request) return;
    apply_card(app, load_card(*request));
}

// ---- in-memory filters --------------------------------------------------------------------------

std::string filter_query(const std::string& typed) { return unicode::to_lower(unicode::trim(typed)); }

void refresh_members(ViewerApp& app) {
    const std::string query = filter_query(app.member_search);
    app.filtered_members = query.empty() ? app.members : filter_members(app.members, app.member_contracts, query);
    select_first_member(app);
}

void refresh_receipts(ViewerApp& app) {
    app.receipt_results = filter_receipts(app.vouchers, filter_query(app.receipt_search), app.cash_desk_filter);
}

void refresh_registry(ViewerApp& app) {
    const std::string query = filter_query(app.registry_filter);
    if (app.show_guarantors) {
        app.filtered_guarantors = filter_guarantors(app.guarantors, query);
    } else {
        app.filtered_accounts = filter_accounts(app.accounts, query);
    }
}

// ---- account sheet ------------------------------------------------------------------------------

LedgerQuery ledger_query(const ViewerApp& app) {
    LedgerQuery query;
    query.account = unicode::trim(app.ledger_account);
    if (std::string partner = unicode::trim(app.ledger_partner); !partner.empty()) query.partner = std::move(partner);
    // Only the exact text means every year; anything else, " Toate" included, is a year label.
    if (app.ledger_year != kAllYears) query.year = app.ledger_year;
    query.archives = app.archives.folders;
    return query;
}

LegacyResult<AccountSheet> run_ledger_query(const LedgerQuery& query) {
    return search_account_sheet(query.archives, query.account, query.year, query.partner, kLedgerLineLimit);
}

void apply_ledger_result(ViewerApp& app, LegacyResult<AccountSheet> result) {
    if (!result) return;
    app.ledger_lines = std::move(result->lines);
    app.ledger_total_debit = result->debit_total;
    app.ledger_total_credit = result->credit_total;
}

void refresh_ledger(ViewerApp& app) { apply_ledger_result(app, run_ledger_query(ledger_query(app))); }

// ---- dataset ------------------------------------------------------------------------------------

LegacyDataset load_dataset_for(const ViewerApp& app) { return load_dataset(app.loaded_woc_dir, app.config.fir_dir); }

void apply_dataset(ViewerApp& app, LegacyDataset dataset) {
    app.members = std::move(dataset.members);
    app.filtered_members = app.members;
    app.vouchers = std::move(dataset.vouchers);
    app.receipt_results = app.vouchers;
    app.accounts = std::move(dataset.accounts);
    app.filtered_accounts = app.accounts;
    app.guarantors = std::move(dataset.guarantors);
    app.filtered_guarantors = app.guarantors;
    app.member_contracts = std::move(dataset.member_contracts);
    app.loaded_fir_dir = std::move(dataset.loaded_fir_dir);
    app.receipt_template = std::move(dataset.receipt_template);
}

void reload_dataset(ViewerApp& app) {
    apply_dataset(app, load_dataset_for(app));
    select_first_member(app);
}

// ---- archives -----------------------------------------------------------------------------------

ArchiveCatalogue discover_catalogue(const std::filesystem::path& woc_dir) {
    std::filesystem::path root = archive_root_for(woc_dir);
    std::vector<ArchiveFolder> folders = discover_archives(root);
    return ArchiveCatalogue{std::move(root), std::move(folders)};
}

}  // namespace veltora::gui
