/*
 * Writes member statements to files, either one member's to a named file or every member's into a
 * folder. The entry point checks the options, starts watching for signals and hands over to one of
 * two paths. Both build a request from the same settings, check the target before any work, and
 * pass the signal flag down as a cancel flag. The batch path builds on several threads, collects
 * results in member order and flushes the files to disk together at the end.
 */
#include "main/statement_command.hpp"

#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>

#include <fmt/ostream.h>

#include "analysis/folder_scan.hpp"
#include "analysis/member_buckets.hpp"
#include "encoding/unicode.hpp"
#include "export/batch_file_names.hpp"
#include "export/csv_writer.hpp"
#include "export/export_table.hpp"
#include "export/statement_batch.hpp"
#include "export/statement_output.hpp"
#include "main/cnp_option.hpp"
#include "main/command_failure.hpp"
#include "main/interrupt_signals.hpp"
#include "main/statement_institution.hpp"
#include "main/statement_progress.hpp"
#include "parsers/record_walk.hpp"
#include "platform/atomic_replace.hpp"
#include "platform/console.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;

// A period bound: empty, or a real dd.mm.yyyy date.
bool valid_bound(const std::optional<std::string>& text) {
    return !text || std::holds_alternative<LegacyDate>(date_or_text(*text));
}

// Parses a decimal index with at most one leading plus: "+42" gives 42, while "+", "-1" and "4 2"
// give nothing. The limit of 19 digits makes overflow impossible, since the largest such number,
// 9999999999999999999, is below the 64-bit maximum of 18446744073709551615.
std::optional<std::uint64_t> member_index(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

StatementRequest request_for(const ConsoleState& state, const LaunchOptions& options,
                             const std::vector<ArchiveFolder>& archives, std::uint64_t index) {
    // The option was checked before any statement was built.
    const std::optional<CnpPolicy> chosen = chosen_cnp_policy(options).value_or(std::nullopt);
    // An absent period bound travels as empty text. The institution is loaded anew on each call,
    // so the batch builds its request once.
    return StatementRequest{.woc_dir = state.woc_dir,
                            .fir_dir = resolve_fir_dir(state.config),
                            .member_index = index,
                            .range = {options.period_from.value_or(""), options.period_to.value_or("")},
                            .archives = archives,
                            .cnp_policy = cnp_policy_for(CnpOutput::MemberStatement, chosen),
                            .institution = statement_institution(state)};
}

// The end of a run stopped by SIGINT or SIGTERM: what was unfinished is gone, the rest stands.
int interrupted(const InterruptSignals& signals, std::ostream& err) {
    fmt::print(err, "Eroare: oprit de {}; extrasul în lucru nu a fost scris.\n", signals.signal_name());
    return signals.exit_status();
}

// Refuses a bad target before the statement is built, so a wrong extension or an existing file
// costs no reading of the archive.
int one_statement(const ConsoleState& state, const LaunchOptions& options, std::uint64_t index, std::ostream& out,
                  std::ostream& err, const InterruptSignals& signals) {
    const WorkControl control{.cancel = &signals.flag()};
    const fs::path target = *options.out;
    const LegacyPlaces places{state.config, discover_woc_archives(state.woc_dir)};
    // A legacy place is refused as such, whatever its extension.
    if (auto checked = export_write_target(target, places, options.force); !checked)
        return fail(err, checked.error().message);
    const auto format = format_of_extension(target);
    if (!format) return fail(err, "formatul extrasului se alege după extensia lui --out: .pdf, .xlsx sau .csv");
    if (*format == OutputFormat::Pdf && !state.render_pdf) return fail(err, kNoPdfInThisBuild);
    if (auto checked = check_statement_target(target, *format, places, options.force); !checked) {
        return fail(err, checked.error().message);
    }
    auto statement =
        build_statement(request_for(state, options, places.archives, index), std::chrono::system_clock::now(), control);
    // Asked before the statement's own error: a cancelled build may come back as an error too, and
    // the operator should read of the interruption, with its exit status.
    if (signals.caught()) return interrupted(signals, err);
    if (!statement) return fail(err, statement.error().message());
    if (auto written = write_statement(target, *format, *statement, places, options.force, state.render_pdf,
                                       options.csv_separator, control);
        !written) {
        if (signals.caught()) return interrupted(signals, err);
        return fail(err, written.error().message);
    }
    fmt::print(out, "Extras scris: {}\n", unicode::sanitize_utf8(platform::utf8_from_path(target)));
    return 0;
}

// Runs in a fixed order: check folder and format, read the members, make the file names, build and
// write, flush, then report. One member that can't be built doesn't stop the run; one file that
// can't be written does.
int every_statement(const ConsoleState& state, const LaunchOptions& options, std::ostream& out, std::ostream& err,
                    const InterruptSignals& signals) {
    const WorkControl control{.cancel = &signals.flag()};
    const fs::path folder = *options.out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return fail(err, fmt::format("dosarul de ieșire nu există: {}",
                                     unicode::sanitize_utf8(platform::utf8_from_path(folder))));
    }
    const auto format = format_named(options.format.value_or("pdf"));
    if (!format) return fail(err, "--format acceptă pdf, xlsx sau csv");
    if (*format == OutputFormat::Pdf && !state.render_pdf) return fail(err, kNoPdfInThisBuild);
    LegacyPlaces places{state.config, discover_woc_archives(state.woc_dir)};
    // The folder itself must be one the program may write into: checked once with a probe name,
    // then each statement's own target only for what is its own (a legacy name, an existing file).
    if (auto checked = export_write_target(folder / "extras.probe", places, true); !checked) {
        return fail(err, checked.error().message);
    }
    std::error_code canonical_error;
    places.vetted_folder = fs::canonical(folder, canonical_error);
    // Without a canonical path no folder counts as vetted.
    if (canonical_error) places.vetted_folder.clear();

    auto members = open_record_file(state.woc_dir, kMembersFile);
    if (!members) return fail(err, members.error().message());
    std::vector<MemberRecord> all;  // handed to the batch once the names are made
    all.reserve(static_cast<std::size_t>(members->record_count()));
    // Unreadable records are passed over and don't count in the total. Positions in `all` can
    // therefore differ from record indexes: if record 5 is unreadable, record 6 takes its
    // position.
    for_each_record(
        *members,
        [&](std::uint64_t index, std::span<const std::byte> record) {
            all.push_back(decode_member(record, index));
            return WalkStep::Continue;
        },
        [](std::uint64_t, const LegacyError&) { return WalkStep::Continue; });

    // Unique within the batch, so no statement replaces another one of the same run.
    const std::vector<std::string> stems = batch_file_stems(all);
    BatchProgress progress(err, all.size(), platform::standard_error_is_terminal());
    // Taken before `all` is moved into the batch, which leaves the vector unfit for counting.
    const std::size_t total = all.size();
    // Carries what the batch shares, such as period, archives and CNP policy. The member is chosen
    // later, by position, in batch.statement.
    const StatementRequest period = request_for(state, options, places.archives, 0);
    const unsigned threads = statement_batch_threads();
    // One read of the archive for every statement; each statement then reads only its own records.
    const StatementBatch batch(period, std::move(all), control, threads);

    // Built and written on every core; what each gave is told here in member order. PDF pages are
    // drawn on every core while the drawing's application object (made here) is held, else here,
    // one at a time. The files reach the disk together once the batch is done.
    enum class Outcome { Written, Built, NotBuilt, NotWritten };
    // What a worker hands to the collecting step. Built carries a statement still to be written;
    // NotBuilt and NotWritten carry a message.
    struct Done {
        Outcome outcome = Outcome::Written;
        std::string message;
        std::optional<Statement> statement;  // built, for this thread to write
    };
    std::shared_ptr<void> drawing;  // held until the workers are done
    if (*format == OutputFormat::Pdf && state.hold_pdf_drawing) drawing = state.hold_pdf_drawing();
    // True only for PDF without a held drawing object. Workers then stop at the built statement
    // and the in-order step writes it; CSV and XLSX are always written by the workers.
    const bool written_here = *format == OutputFormat::Pdf && !drawing;
    // Workers raise this count and append to the list below at the same time, hence the atomic and
    // the mutex.
    std::atomic<std::uint64_t> written = 0;  // files that stand at the end
    std::mutex written_mutex;
    std::vector<fs::path> written_files;
    const auto target_of = [&](std::size_t i) {
        return folder / platform::path_from_utf8(stems[i] + std::string(extension_of(*format)));
    };
    // Returns the failure message, or nothing on success. Count and file list change only after a
    // successful write, so the later flush covers finished files alone. The provenance sidecar is
    // listed for formats other than XLSX.
    const auto write = [&](const fs::path& target, const Statement& statement) -> std::optional<std::string> {
        if (auto done = write_statement(target, *format, statement, places, options.force, state.render_pdf,
                                        options.csv_separator, control, FlushPolicy::ByCaller);
            !done) {
            return done.error().message;
        }
        ++written;
        std::lock_guard lock(written_mutex);
        written_files.push_back(target);
        if (*format != OutputFormat::Xlsx) written_files.push_back(provenance_sidecar_path(target));
        return std::nullopt;
    };
    std::uint64_t failed = 0;
    std::optional<std::string> write_failure;
    // The first callback runs on the workers, the second takes their results in order. Returning
    // false from the second ends the run. A signal caught during preparation leaves zero items to
    // scan.
    scan_folders_in_order<Done>(
        signals.caught() ? 0 : total, threads, control,
        [&](std::size_t i) {
            auto statement = batch.statement(i, std::chrono::system_clock::now(), control);
            if (!statement) return Done{Outcome::NotBuilt, statement.error().message(), std::nullopt};
            if (written_here) return Done{Outcome::Built, {}, std::move(*statement)};
            if (auto failure = write(target_of(i), *statement))
                return Done{Outcome::NotWritten, std::move(*failure), std::nullopt};
            return Done{};
        },
        [&](std::size_t i, Done done) {
            if (signals.caught()) return false;
            if (done.outcome == Outcome::Built) {
                if (auto failure = write(target_of(i), *done.statement)) {
                    // Recast as a worker's write failure, so the switch below handles both alike.
                    done = Done{Outcome::NotWritten, std::move(*failure), std::nullopt};
                }
            }
            switch (done.outcome) {
                case Outcome::NotBuilt:
                    ++failed;
                    // The record index comes from the batch's member, because position i may
                    // differ from it.
                    fmt::print(err, "Atenție: membrul {} nu a putut fi extras: {}\n", batch.members()[i].record_index,
                               done.message);
                    break;
                case Outcome::NotWritten:
                    // A full disk or a refused folder fails every later member too: stop at the first.
                    write_failure = std::move(done.message);
                    return false;
                case Outcome::Written:
                case Outcome::Built: break;
            }
            // Members that couldn't be built advance the bar too, so it can reach the total.
            progress.step();
            return true;
        });
    // Cancelling can itself make a write fail. Dropping that failure lets the run end as
    // interrupted, not as a disk error.
    if (signals.caught()) write_failure.reset();
    // Done even after a failure or a signal, because files already written stay in the folder and
    // were written with flushing left to the caller. A flush error is reported only if nothing
    // else ended the run.
    if (auto durable = platform::flush_folder_to_disk(folder, written_files);
        !durable && !write_failure && !signals.caught()) {
        write_failure = fmt::format("extrasele nu au putut fi scrise pe disc: {}", durable.error().message());
    }
    if (write_failure) {
        // Closes the progress line first, so the message starts on a line of its own.
        progress.finish();
        return fail(err, *write_failure);
    }
    progress.finish();
    fmt::print(out, "Extrase scrise: {} din {} în {}\n", written.load(), total,
               unicode::sanitize_utf8(platform::utf8_from_path(folder)));
    // The count is printed before this, so an interrupted run still tells how many files stand.
    if (signals.caught()) return interrupted(signals, err);
    // With 120 members of whom 2 can't be built, the run reports 118 of 120 and returns 1.
    return failed == 0 ? 0 : 1;
}

}  // namespace

// Expects options.statement to be set, as it is read without a check. The option checks come
// first, so a usage error reads no archive and writes no file.
int run_statement_command(const ConsoleState& state, const LaunchOptions& options, std::ostream& out,
                          std::ostream& err) {
    if (!options.out) return fail(err, "lipsește --out (fișierul extrasului sau, pentru „all”, dosarul)");
    if (!valid_bound(options.period_from) || !valid_bound(options.period_to)) {
        return fail(err, "perioada se dă ca ZZ.LL.AAAA (de exemplu --from 01.01.2020)");
    }
    // Both bounds are known to be dates by now, so std::get can't throw. Equal dates pass as a
    // period of one day, and a single bound needs no comparison.
    if (options.period_from && options.period_to) {
        const auto from = std::get<LegacyDate>(date_or_text(*options.period_from));
        const auto to = std::get<LegacyDate>(date_or_text(*options.period_to));
        if (from > to) {
            return fail(err, fmt::format("perioada este inversată: --from {} este după --to {}",
                                         unicode::single_line_text(*options.period_from),
                                         unicode::single_line_text(*options.period_to)));
        }
    }
    // request_for relies on this check: there a policy error would pass silently as no choice
    // made.
    if (auto chosen = chosen_cnp_policy(options); !chosen) return fail(err, chosen.error());
    // Lives until the chosen path returns, since the work holds a pointer to its flag.
    const InterruptSignals signals;
    if (*options.statement == "all") return every_statement(state, options, out, err, signals);
    const auto index = member_index(*options.statement);
    if (!index) return fail(err, "--statement primește indexul membrului (ca --member) sau „all”");
    return one_statement(state, options, *index, out, err, signals);
}

}  // namespace veltora::console
