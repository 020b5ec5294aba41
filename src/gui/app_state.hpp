#pragma once
// The whole state of the viewer window. Changed only by update(); read by the views.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/member_card.hpp"
#include "config/viewer_config.hpp"
#include "gui/messages.hpp"
#include "localization/language.hpp"
#include "parsers/dataset.hpp"
#include "parsers/skipped_source.hpp"

namespace veltora::gui {

struct ArchiveCatalogue {
    std::filesystem::path root;
    std::vector<ArchiveFolder> folders;  // sorted newest first
};

struct ViewerApp {
    ViewMode mode = ViewMode::Members;
    DetailTab detail_tab = DetailTab::Summary;
    Language language = Language::Romanian;
    LanguageResources strings;
    ViewerConfig config;
    std::filesystem::path config_path;
    std::filesystem::path loaded_woc_dir;
    ArchiveCatalogue archives;

    std::vector<MemberRecord> members;
    std::vector<VoucherRecord> vouchers;
    std::vector<AccountRecord> accounts;
    std::vector<GuarantorRecord> guarantors;
    ContractIndex member_contracts;
    std::filesystem::path loaded_fir_dir;
    std::optional<ReceiptTemplate> receipt_template;
    // Registers of the loaded WOC directory refused for their length (empty lists stand for them).
    std::vector<OversizedFile> refused_files;

    std::vector<MemberRecord> filtered_members;
    std::string member_search;
    std::optional<std::size_t> selected_member;  // position in filtered_members
    std::vector<LoanRecord> member_loans;
    std::vector<GuarantorRecord> member_guarantors;
    MemberCard member_card;
    // The viewer is still reading the selected member's card and loans from the archives: until it
    // is done, member_card and member_loans may still be those of the previous selection or period,
    // so the detail shows no figures from them. Only the asynchronous viewer sets it.
    bool member_detail_loading = false;
    std::string range_start_text = "01.01.2016";
    std::string range_end_text = "31.12.2021";

    std::string receipt_search;
    std::optional<std::string> cash_desk_filter;
    std::vector<VoucherRecord> receipt_results;

    std::string ledger_account = "113.01.01";
    std::string ledger_partner;
    std::string ledger_year = "Toate";
    std::vector<LedgerLine> ledger_lines;
    Amount ledger_total_debit;
    Amount ledger_total_credit;
    // Journals the shown sheet had to leave out (its lines and totals lack theirs); the card's own
    // are in member_card.skipped. Kept for a notice; no view shows them yet.
    std::vector<SkippedSource> ledger_skipped;

    bool show_guarantors = false;
    std::string registry_filter;
    std::vector<AccountRecord> filtered_accounts;
    std::vector<GuarantorRecord> filtered_guarantors;

    bool path_panel_open = false;
    std::string woc_input;
    std::string fir_input;
    std::optional<std::string> status_message;
    bool status_is_error = true;
    std::optional<PathTarget> explorer_target;
    std::filesystem::path explorer_dir;
};

}  // namespace veltora::gui
