#pragma once
// Language resources: the language files of the wider product, built in and overridable
// from a "languages" folder. Only app.title and app.subtitle are shown (console banner).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "encoding/legacy_error.hpp"

namespace veltora {

enum class Language : std::uint8_t { Romanian = 0, English = 1 };

// "Romanian" / "English"
std::string_view language_name(Language language);
// "ro.toml" / "en.toml"
std::string_view language_file_name(Language language);

struct AppStrings {
    std::string title, subtitle, organization_default, copyright, version_label;
};
struct NavigationStrings {
    std::string dashboard, members, loans, guarantors, accounting, cashier, payroll, reports, bnr_reporting, audit_log,
        settings, logout;
};
struct RolesStrings {
    std::string administrator_name, administrator_desc, director_name, director_desc, contabil_name, contabil_desc,
        economist_name, economist_desc, casier_name, casier_desc;
};
struct PermissionsStrings {
    std::string members_view, members_create, members_edit, members_delete, loans_view, loans_create, loans_approve,
        loans_reschedule, cashier_collect, cashier_disburse, cashier_close_day, accounting_entry_create,
        accounting_balance_view, accounting_close_month, payroll_export, payroll_import, reports_generate, bnr_export,
        system_configure;
};
struct FinancialStrings {
    std::string social_fund, social_fund_initial, social_fund_current, monthly_quota, mutual_aid_fund, liquidity_fund,
        loan_principal, loan_balance, loan_reimbursed, contracted_interest, paid_interest, interest_balance,
        penalty_interest, monthly_installment, debit, credit, opening_balance, turnover, closing_balance;
};
struct DocumentsStrings {
    std::string loan_contract, guarantee_agreement, promissory_note, receipt_title, summons_default,
        balance_confirmation, garnishment_order, form_10_title, form_20_title;
};
struct ErrorsStrings {
    std::string generic_error, validation_failed, cnp_invalid_format, cnp_invalid_checksum, cnp_already_exists,
        member_not_found, loan_not_found, loan_exceeds_social_fund_ceiling, insufficient_guarantors,
        unbalanced_accounting_entry, unauthorized_access, user_disabled, invalid_credentials, date_out_of_range;
};

struct LanguageResources {
    AppStrings app;
    NavigationStrings navigation;
    RolesStrings roles;
    PermissionsStrings permissions;
    FinancialStrings financial;
    DocumentsStrings documents;
    ErrorsStrings errors;
    std::map<std::string, std::string> client;  // [client], optional; non-text values kept as their TOML text
    // [viewer], optional: the desktop viewer's own captions (its menu bar); non-text values kept as
    // their TOML text.
    std::map<std::string, std::string> viewer;
};

// External "languages"/F, "../languages"/F, "../../languages"/F, then the built-in file.
LegacyResult<LanguageResources> load_language_resources(Language language);
// Parses a language file; the error text carries the documented prefixes.
std::expected<LanguageResources, std::string> parse_language_file(std::string_view text);
// The built-in file embedded at build time.
std::string_view builtin_language_file(Language language);

}  // namespace veltora
