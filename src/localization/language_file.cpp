// A language file mapped onto LanguageResources: seven required tables of texts and an
// optional [client] and [viewer] tables. Keys and tables not listed here are ignored.
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "localization/key_depth.hpp"
#include "localization/language.hpp"

namespace veltora {
namespace {

// Each entry pairs a TOML key with a pointer to the member it fills. An initializer_list only
// refers to its array, so the lists are namespace-scope constants whose arrays live as long as the
// program; passing one by value copies no entries.
template <class Record>
using Fields = std::initializer_list<std::pair<std::string_view, std::string Record::*>>;

const Fields<AppStrings> kAppFields = {
    {"title", &AppStrings::title},
    {"subtitle", &AppStrings::subtitle},
    {"organization_default", &AppStrings::organization_default},
    {"copyright", &AppStrings::copyright},
    {"version_label", &AppStrings::version_label},
};

const Fields<NavigationStrings> kNavigationFields = {
    {"dashboard", &NavigationStrings::dashboard},
    {"members", &NavigationStrings::members},
    {"loans", &NavigationStrings::loans},
    {"guarantors", &NavigationStrings::guarantors},
    {"accounting", &NavigationStrings::accounting},
    {"cashier", &NavigationStrings::cashier},
    {"payroll", &NavigationStrings::payroll},
    {"reports", &NavigationStrings::reports},
    {"bnr_reporting", &NavigationStrings::bnr_reporting},
    {"audit_log", &NavigationStrings::audit_log},
    {"settings", &NavigationStrings::settings},
    {"logout", &NavigationStrings::logout},
};

// A role's name and description are two flat keys of the same table, not a subtable for each role.
const Fields<RolesStrings> kRolesFields = {
    {"administrator_name", &RolesStrings::administrator_name},
    {"administrator_desc", &RolesStrings::administrator_desc},
    {"director_name", &RolesStrings::director_name},
    {"director_desc", &RolesStrings::director_desc},
    {"contabil_name", &RolesStrings::contabil_name},
    {"contabil_desc", &RolesStrings::contabil_desc},
    {"economist_name", &RolesStrings::economist_name},
    {"economist_desc", &RolesStrings::economist_desc},
    {"casier_name", &RolesStrings::casier_name},
    {"casier_desc", &RolesStrings::casier_desc},
};

// The underscore is part of the key. Writing `members.view` in the file would create a subtable
// `members` and leave `members_view` reported as missing.
const Fields<PermissionsStrings> kPermissionsFields = {
    {"members_view", &PermissionsStrings::members_view},
    {"members_create", &PermissionsStrings::members_create},
    {"members_edit", &PermissionsStrings::members_edit},
    {"members_delete", &PermissionsStrings::members_delete},
    {"loans_view", &PermissionsStrings::loans_view},
    {"loans_create", &PermissionsStrings::loans_create},
    {"loans_approve", &PermissionsStrings::loans_approve},
    {"loans_reschedule", &PermissionsStrings::loans_reschedule},
    {"cashier_collect", &PermissionsStrings::cashier_collect},
    {"cashier_disburse", &PermissionsStrings::cashier_disburse},
    {"cashier_close_day", &PermissionsStrings::cashier_close_day},
    {"accounting_entry_create", &PermissionsStrings::accounting_entry_create},
    {"accounting_balance_view", &PermissionsStrings::accounting_balance_view},
    {"accounting_close_month", &PermissionsStrings::accounting_close_month},
    {"payroll_export", &PermissionsStrings::payroll_export},
    {"payroll_import", &PermissionsStrings::payroll_import},
    {"reports_generate", &PermissionsStrings::reports_generate},
    {"bnr_export", &PermissionsStrings::bnr_export},
    {"system_configure", &PermissionsStrings::system_configure},
};

const Fields<FinancialStrings> kFinancialFields = {
    {"social_fund", &FinancialStrings::social_fund},
    {"social_fund_initial", &FinancialStrings::social_fund_initial},
    {"social_fund_current", &FinancialStrings::social_fund_current},
    {"monthly_quota", &FinancialStrings::monthly_quota},
    {"mutual_aid_fund", &FinancialStrings::mutual_aid_fund},
    {"liquidity_fund", &FinancialStrings::liquidity_fund},
    {"loan_principal", &FinancialStrings::loan_principal},
    {"loan_balance", &FinancialStrings::loan_balance},
    {"loan_reimbursed", &FinancialStrings::loan_reimbursed},
    {"contracted_interest", &FinancialStrings::contracted_interest},
    {"paid_interest", &FinancialStrings::paid_interest},
    {"interest_balance", &FinancialStrings::interest_balance},
    {"penalty_interest", &FinancialStrings::penalty_interest},
    {"monthly_installment", &FinancialStrings::monthly_installment},
    {"debit", &FinancialStrings::debit},
    {"credit", &FinancialStrings::credit},
    {"opening_balance", &FinancialStrings::opening_balance},
    {"turnover", &FinancialStrings::turnover},
    {"closing_balance", &FinancialStrings::closing_balance},
};

const Fields<DocumentsStrings> kDocumentsFields = {
    {"loan_contract", &DocumentsStrings::loan_contract},
    {"guarantee_agreement", &DocumentsStrings::guarantee_agreement},
    {"promissory_note", &DocumentsStrings::promissory_note},
    {"receipt_title", &DocumentsStrings::receipt_title},
    {"summons_default", &DocumentsStrings::summons_default},
    {"balance_confirmation", &DocumentsStrings::balance_confirmation},
    {"garnishment_order", &DocumentsStrings::garnishment_order},
    {"form_10_title", &DocumentsStrings::form_10_title},
    {"form_20_title", &DocumentsStrings::form_20_title},
};

// These texts are copied exactly as written; nothing here looks at their wording or at any marks
// inside them.
const Fields<ErrorsStrings> kErrorsFields = {
    {"generic_error", &ErrorsStrings::generic_error},
    {"validation_failed", &ErrorsStrings::validation_failed},
    {"cnp_invalid_format", &ErrorsStrings::cnp_invalid_format},
    {"cnp_invalid_checksum", &ErrorsStrings::cnp_invalid_checksum},
    {"cnp_already_exists", &ErrorsStrings::cnp_already_exists},
    {"member_not_found", &ErrorsStrings::member_not_found},
    {"loan_not_found", &ErrorsStrings::loan_not_found},
    {"loan_exceeds_social_fund_ceiling", &ErrorsStrings::loan_exceeds_social_fund_ceiling},
    {"insufficient_guarantors", &ErrorsStrings::insufficient_guarantors},
    {"unbalanced_accounting_entry", &ErrorsStrings::unbalanced_accounting_entry},
    {"unauthorized_access", &ErrorsStrings::unauthorized_access},
    {"user_disabled", &ErrorsStrings::user_disabled},
    {"invalid_credentials", &ErrorsStrings::invalid_credentials},
    {"date_out_of_range", &ErrorsStrings::date_out_of_range},
};

using Failure = std::unexpected<std::string>;

// The reader's own description of what is wrong, with the two prefixes every failure carries.
Failure failure(std::string_view description) {
    // The description goes in as an argument, so braces in a parser message or a key name are
    // printed literally and not read as format fields.
    return Failure(fmt::format(
        "Eroare de configurare / localizare: Eroare la parsarea fișierului de localizare TOML: {}", description));
}

// Supplies the "found ..." half of the wrong-type messages, so that `title = 5` is reported as an
// integer where a string was expected.
std::string_view type_name(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::string: return "string";
        case toml::node_type::integer: return "integer";
        case toml::node_type::floating_point: return "floating-point number";
        case toml::node_type::boolean: return "boolean";
        case toml::node_type::date: return "date";
        case toml::node_type::time: return "time";
        case toml::node_type::date_time: return "date-time";
        case toml::node_type::array: return "array";
        case toml::node_type::table: return "table";
        // Listed so that the switch names every node type; it leaves for the neutral word below.
        case toml::node_type::none: break;
    }
    return "value";
}

// Fills one record from its table; every listed key must be there and be a string.
template <class Record>
std::optional<Failure> read_record(const toml::table& root, std::string_view table_name, Fields<Record> fields,
                                   Record& record) {
    // A null result means the name is absent from the root, which is told apart from a name that
    // is present with the wrong type.
    const toml::node* node = root.get(table_name);
    if (node == nullptr) return failure(fmt::format("missing table [{}]", table_name));
    // The cast gives null for every other type: `app = 1` ends as "expected a table for `app`,
    // found integer".
    const toml::table* table = node->as_table();
    if (table == nullptr)
        return failure(fmt::format("expected a table for `{}`, found {}", table_name, type_name(*node)));
    // The first bad key ends the read. Members filled before it keep their texts, so after a
    // failure the record is partly filled and must be dropped, as parse_language_file does by
    // returning only the error.
    for (const auto& [key, field] : fields) {
        const toml::node* value = table->get(key);
        if (value == nullptr) return failure(fmt::format("missing key `{}` in table [{}]", key, table_name));
        // No conversion takes place: a number or boolean is refused even though it could be
        // written out as text.
        const auto* text = value->as_string();
        if (text == nullptr)
            return failure(fmt::format("expected a string for `{}.{}`, found {}", table_name, key, type_name(*value)));
        // Copies the text, because the parsed tree is gone once parse_language_file returns. An
        // empty string passes: presence and type are checked, not content.
        record.*field = text->get();
    }
    // Here an empty optional means success and a value means failure, the reverse of
    // std::expected; callers test for it accordingly.
    return std::nullopt;
}

// A value of any type is kept: texts as they are, anything else as its TOML text.
std::string client_value(const toml::node& node) {
    // Strings are taken out first because the formatter would write them with their quotes. So
    // `"8080"` and the integer 8080 both become the four characters 8080.
    if (const auto* text = node.as_string()) return text->get();
    std::ostringstream out;
    out << toml::toml_formatter(node);
    return out.str();
}

}  // namespace

// All or nothing: the caller gets a record with every required text, or one message about the
// first problem. Checks run from cheapest to most specific: key depth, TOML syntax, the seven
// required tables, then the optional ones.
std::expected<LanguageResources, std::string> parse_language_file(std::string_view text) {
    // Must come before the parse, since each further part of a dotted key makes the parser nest
    // another table. It works on the raw text, and a key of exactly kMaxKeyParts parts is still
    // accepted.
    if (const DeepKey deep = longest_key(text); deep.parts > kMaxKeyParts) {
        return failure(fmt::format("a key of {} parts, more than {} (line {})", deep.parts, kMaxKeyParts, deep.line));
    }
    // Declared outside the try block because the reads below need the tree; the record readers
    // hold pointers into it.
    toml::table root;
    try {
        // toml++ reports bad syntax by throwing; the handler turns that into the same kind of
        // result as the other failures, so callers need to look only at the returned value.
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        // The start of the faulty region is reported, which is where someone editing the file
        // should look first.
        const auto& where = error.source().begin;
        return failure(fmt::format("{} (line {}, column {})", error.description(), where.line, where.column));
    }

    LanguageResources resources;
    // Dereferencing the optional yields the std::unexpected itself, which converts to the return
    // type. The tables are read in this order, so a file missing both [app] and [errors] is
    // reported for [app].
    if (auto e = read_record(root, "app", kAppFields, resources.app)) return *e;
    if (auto e = read_record(root, "navigation", kNavigationFields, resources.navigation)) return *e;
    if (auto e = read_record(root, "roles", kRolesFields, resources.roles)) return *e;
    if (auto e = read_record(root, "permissions", kPermissionsFields, resources.permissions)) return *e;
    if (auto e = read_record(root, "financial", kFinancialFields, resources.financial)) return *e;
    if (auto e = read_record(root, "documents", kDocumentsFields, resources.documents)) return *e;
    if (auto e = read_record(root, "errors", kErrorsFields, resources.errors)) return *e;

    // An absent table is no error and adds no entries. A name that is present but is not a table,
    // such as `client = "x"`, still fails the whole file.
    if (const toml::node* client = root.get("client")) {
        const toml::table* table = client->as_table();
        if (table == nullptr)
            return failure(fmt::format("expected a table for `client`, found {}", type_name(*client)));
        // The key is a view into the tree, so it is copied into its own string. TOML forbids
        // repeated keys in a table, so two entries of the file cannot compete for one name here.
        for (const auto& [key, value] : *table) resources.client.emplace(std::string(key.str()), client_value(value));
    }
    // Follows the same rules as [client] but fills a separate collection, so the same key may
    // appear in both tables with different values.
    if (const toml::node* viewer = root.get("viewer")) {
        const toml::table* table = viewer->as_table();
        if (table == nullptr)
            return failure(fmt::format("expected a table for `viewer`, found {}", type_name(*viewer)));
        for (const auto& [key, value] : *table) resources.viewer.emplace(std::string(key.str()), client_value(value));
    }
    return resources;
}

}  // namespace veltora
