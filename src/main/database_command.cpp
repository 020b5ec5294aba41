/*
 * Checks the target, runs the audit and then writes the database with the audit report as part of
 * the request. One InterruptSignals object spans both long steps: each gets its flag for
 * cancelling, and after each the command asks whether a signal came. FileProgress turns the
 * export's callback into redraws or plain lines on standard error, while the closing summary goes
 * to standard output.
 */
#include "main/database_command.hpp"

#include <chrono>
#include <ostream>

#include <fmt/ostream.h>

#include "analysis/audit/audit_checks.hpp"
#include "config/viewer_config.hpp"
#include "encoding/unicode.hpp"
#include "export/database_export.hpp"
#include "main/cnp_option.hpp"
#include "main/command_failure.hpp"
#include "main/interrupt_signals.hpp"
#include "platform/console.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;

int interrupted(const InterruptSignals& signals, std::ostream& err) {
    fmt::print(err, "Eroare: oprit de {}; baza de date nu a fost scrisă.\n", signals.signal_name());
    return signals.exit_status();
}

// Files done of files total on standard error: redrawn in place on a terminal (at most ten times
// a second), otherwise a line at every tenth of the way.
class FileProgress {
public:
    FileProgress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

    void report(std::uint64_t done, std::uint64_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (terminal_) {
            // Updates closer than 100 ms are dropped, except the last one, so the counter always
            // ends on the full total.
            if (done < total && now - last_ < std::chrono::milliseconds(100)) return;
            last_ = now;
            fmt::print(err_, "\rBaza de date: {} din {} fișiere", done, total);
            drawn_ = true;
            if (done == total) finish();
            return;
        }
        // With 250 files, 24 done is still tenth 0 and 25 done is tenth 1, which prints the next
        // line. A total of zero is kept out of the division.
        const std::uint64_t tenth = total == 0 ? 0 : done * 10 / total;
        if (tenth == last_tenth_ && done != total) return;
        last_tenth_ = tenth;
        fmt::print(err_, "Baza de date: {} din {} fișiere\n", done, total);
    }

    // Ends the line being redrawn. The drawn_ flag makes a second call do nothing, which matters
    // because report calls this at the full total and the command calls it again after the export.
    void finish() {
        if (drawn_) err_ << '\n';
        drawn_ = false;
    }

private:
    std::ostream& err_;
    bool terminal_ = false;
    bool drawn_ = false;
    // No tenth can equal this starting value, so the first report prints a line.
    std::uint64_t last_tenth_ = UINT64_MAX;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace

int run_database_command(const ConsoleState& state, const LaunchOptions& options, std::ostream& out,
                         std::ostream& err) {
    const auto chosen = chosen_cnp_policy(options);
    if (!chosen) return fail(err, chosen.error());
    const fs::path target = *options.export_db;
    const LegacyPlaces places{state.config, discover_woc_archives(state.woc_dir)};
    // A refused target costs no reading.
    if (auto checked = export_write_target(target, places, options.force); !checked)
        return fail(err, checked.error().message);

    // Both WorkControl values point at this object's flag, so it has to outlive the audit and the
    // export.
    InterruptSignals signals;
    FileProgress progress(err, platform::standard_error_is_terminal());
    const WorkControl audit_control{.cancel = &signals.flag()};
    fmt::print(err, "Baza de date: verificările de audit...\n");
    const audit::AuditReport report = audit::run_audit(state.woc_dir, places.archives, audit_control);
    // Asked before the report is used, so that an audit cut short by a signal does not go into the
    // database.
    if (signals.caught()) return interrupted(signals, err);

    // The request holds only a pointer to the report, which must stay alive until the export
    // returns.
    const DatabaseExportRequest request{.woc_dir = state.woc_dir,
                                        .fir_dir = resolve_fir_dir(state.config),
                                        .archives = places.archives,
                                        .cnp_policy = cnp_policy_for(CnpOutput::Database, *chosen),
                                        .audit = &report};
    const WorkControl control{.cancel = &signals.flag(), .progress = [&](std::uint64_t done, std::uint64_t total) {
                                  progress.report(done, total);
                              }};
    auto written =
        write_database_export(target, request, places, options.force, std::chrono::system_clock::now(), control);
    // A stopped or failed export may leave a half-drawn line; closing it puts the messages below
    // on their own line.
    progress.finish();
    // Asked before the write result, so a stopped export ends with the signal's status and not
    // with the 1 of fail.
    if (signals.caught()) return interrupted(signals, err);
    if (!written) return fail(err, written.error().message);

    fmt::print(out, "Bază de date scrisă: {}\n", unicode::sanitize_utf8(platform::utf8_from_path(target)));
    for (const auto& [table, rows] : written->provenance.record_counts)
        fmt::print(out, "  {}: {} rânduri\n", table, rows);
    fmt::print(out, "  fișiere: {} (necitite: {}), înregistrări necitite: {}\n", written->files, written->files_refused,
               written->records_skipped);
    fmt::print(out, "  CNP: {}\n", cnp_policy_text(request.cnp_policy));
    return 0;
}

}  // namespace veltora::console
