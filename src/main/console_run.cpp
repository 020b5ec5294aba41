#include "main/console_run.hpp"

#include <istream>
#include <optional>
#include <ostream>

#include "main/audit_command.hpp"
#include "main/database_command.hpp"
#include "main/prompt.hpp"
#include "main/reports/account_sheet.hpp"
#include "main/reports/chart_of_accounts.hpp"
#include "main/reports/file_summary.hpp"
#include "main/reports/member_card.hpp"
#include "main/reports/member_list.hpp"
#include "main/reports/member_search.hpp"
#include "main/reports/receipt_search.hpp"
#include "main/statement_command.hpp"
#include "main/terminal_safe_buf.hpp"

namespace veltora::console {
namespace {

constexpr std::uint64_t kFirstPageRows = 15;

// The first one-shot option in this order wins; without one, the interactive console runs.
LegacyResult<void> dispatch(ConsoleState& state, const LaunchOptions& options, std::istream& in, std::ostream& out,
                            std::ostream& err) {
    if (options.search) return print_member_search(out, state.woc_dir, *options.search);
    if (options.member) return print_member_card(out, state.woc_dir, *options.member);
    if (options.accounts) return print_chart_of_accounts(out, state.woc_dir);
    if (options.vouchers) return print_receipt_search(out, state.woc_dir, *options.vouchers);
    if (options.ledger) return print_account_sheet(out, err, state.woc_dir, *options.ledger, std::nullopt);

    if (auto summary = print_file_summary(out, state); !summary) return summary;
    if (auto list = print_member_list(out, state.woc_dir, 0, kFirstPageRows); !list) return list;
    out << '\n' << kCommandReminder << '\n';
    return run_prompt(state, in, out, err);
}

}  // namespace

int run_console(ConsoleState& state, const LaunchOptions& options, std::istream& in, std::ostream& out,
                std::ostream& err) {
    // Statements and verification write and report their own way (Romanian messages, status 1).
    if (options.verify) return run_verify_command(*options.verify, out, err);
    if (options.export_db) return run_database_command(state, options, out, err);
    if (options.audit) return run_audit_command(state, options, out, err);
    if (options.statement) return run_statement_command(state, options, out, err);
    auto result = dispatch(state, options, in, out, err);
    // A report that could not be written whole (a full disk, a closed pipe) is a failed run,
    // not an empty success; the report's own error, if any, is the one that counts.
    out.flush();
    if (result && !out) result = std::unexpected(output_error(out, 0));
    if (!result) {
        err << "Error: " << result.error().diagnostic() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace veltora::console
