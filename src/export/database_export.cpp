/*
 * Builds one SQLite database from the legacy files of the WOC directory and the other archive
 * folders. write_database_export gives the atomic writer a callback that creates the database at a
 * temporary path and runs DatabaseBuilder: tables and insert statements first, then each existing
 * file, then totals, notes, indexes and metadata, all in one transaction. Reading order matters,
 * because links between rows come from maps filled by earlier files: cards from the WOC members,
 * contracts from the loans of the same folder. An unreadable file or record is noted in the
 * database and the work goes on, while a database error, a changed file or a cancel ends it as a
 * BuildStop.
 */
#include "export/database_export.hpp"

#include <cerrno>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "analysis/audit/audit_data.hpp"
#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/database_audit.hpp"
#include "export/database_rows.hpp"
#include "export/database_schema.hpp"
#include "export/file_digest.hpp"
#include "export/write_failure.hpp"
#include "parsers/record_walk.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using namespace database;

constexpr std::uint64_t kCancelCheckRows = 4096;  // rows between two looks at the cancel flag

// is_woc is set on exactly one folder, the first in the list; only its members feed the card links
// used by all folders.
struct FolderToRead {
    ArchiveFolder folder;
    bool is_woc = false;
};

// The kinds of file read in every folder, in this order: a folder's members before its loans
// (a loan names its member), its loans before its guarantors (a guarantor names its loan).
enum class RecordTable { Members, Loans, Accounts, Guarantors, Documents, JournalLines };
// The table name selects the insert statement and the row counter; the id selects the branch in
// write_record.
struct KindToRead {
    LegacyFileKind kind;
    std::string_view table;
    RecordTable id;
};
// The table names must match those of table_specs(), because insert() looks them up without a
// check.
constexpr KindToRead kKinds[] = {
    {kMembersFile, "members", RecordTable::Members},      {kLoansFile, "loans", RecordTable::Loans},
    {kAccountsFile, "accounts", RecordTable::Accounts},   {kGuarantorsFile, "guarantors", RecordTable::Guarantors},
    {kVouchersFile, "documents", RecordTable::Documents}, {kJournalFile, "journal_lines", RecordTable::JournalLines}};

// equivalent() compares the folders on disk, so two spellings of one directory match. Given an
// error code it returns false instead of throwing, and the lexical comparison then still matches
// "a/./b" with "a/b" when the folder does not exist.
bool same_folder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) || a.lexically_normal() == b.lexically_normal();
}

// The WOC directory first (it is usually an archive folder too), then every other archive folder
// in the discovery's order.
std::vector<FolderToRead> folders_to_read(const DatabaseExportRequest& request) {
    std::vector<FolderToRead> folders;
    std::optional<ArchiveFolder> woc;
    for (const ArchiveFolder& folder : request.archives) {
        if (!woc && same_folder(folder.path, request.woc_dir)) woc = folder;
    }
    // A WOC directory the discovery did not list is still read, under the year label "Curent".
    folders.push_back({woc.value_or(ArchiveFolder{.path = request.woc_dir, .year_label = "Curent"}), true});
    for (const ArchiveFolder& folder : request.archives) {
        // Every entry that is the WOC directory is dropped, not only the one used above, so its
        // files are not read twice.
        if (!same_folder(folder.path, request.woc_dir)) folders.push_back({folder, false});
    }
    return folders;
}

// A sum outside 64 bits gives nullopt rather than a wrapped number: 9223372036854775807 is kept,
// one more is not.
std::optional<std::int64_t> bani_of_sum(__int128 sum) {
    if (sum > INT64_MAX || sum < INT64_MIN) return std::nullopt;
    return static_cast<std::int64_t>(sum);
}

// Figures of one year label, added up over all folders that carry it. The sum is 128 bits wide so
// that adding 64-bit amounts does not overflow on the way; the range is checked once, when it is
// written.
struct YearTotals {
    std::uint64_t lines = 0;
    __int128 amount_bani = 0;
    std::uint64_t documents = 0;
};

// Why the build stopped: cancelled, or a message for the operator.
struct BuildStop {
    bool cancelled = false;
    std::string message;
};

// SQLite errors are turned into a BuildStop by stop_of at the point where they leave the row
// writers, so the build steps share one error type.
template <class T>
using Built = std::expected<T, BuildStop>;

BuildStop stop_of(const SqliteError& error) { return {false, "baza de date nu a putut fi scrisă: " + error.message}; }

// Good for one build(): finish() drops the statements and closes the connection, and the summary
// is moved out. The database, request and control are held by reference and must outlive the
// builder.
class DatabaseBuilder {
public:
    DatabaseBuilder(SqliteDatabase& db, const DatabaseExportRequest& request, std::chrono::system_clock::time_point now,
                    const WorkControl& control)
        : db_(db), request_(request), root_(archive_root_for(request.woc_dir)), now_(now), control_(control) {}

    Built<DatabaseExportSummary> build() {
        if (auto ready = prepare(); !ready) return std::unexpected(ready.error());
        // The file list below keeps pointers into this vector, so it must not change once filled.
        const std::vector<FolderToRead> folders = folders_to_read(request_);
        std::vector<std::pair<const FolderToRead*, const KindToRead*>> files;
        for (const FolderToRead& folder : folders) {
            for (const KindToRead& kind : kKinds) {
                std::error_code ec;
                // A missing file is simply not listed and gets no row in the files table. With the
                // error code, a path that cannot be examined counts as missing instead of
                // throwing.
                if (fs::exists(archive_file_path(folder.folder.path, kind.kind), ec))
                    files.emplace_back(&folder, &kind);
            }
        }
        const FolderToRead* current = nullptr;
        for (std::size_t i = 0; i < files.size(); ++i) {
            // Looked at before each file as well as every few thousand records, so a run of small
            // files also reacts to a cancel.
            if (control_.cancelled()) return std::unexpected(BuildStop{true, {}});
            // The files of a folder stand next to each other, so the state is reset once per
            // folder. Without the reset, a loan could be linked to the member at the same index of
            // the previous folder.
            if (files[i].first != current) {
                current = files[i].first;
                folder_ = FolderState{};
            }
            if (auto done = read_file(*current, *files[i].second); !done) return std::unexpected(done.error());
            control_.report(i + 1, files.size());
        }
        if (auto done = finish(); !done) return std::unexpected(done.error());
        return std::move(summary_);
    }

private:
    // What the records of one folder tell the later files of the same folder.
    struct FolderState {
        // Stays empty when the folder's members file is missing or refused; its loans then get no
        // member link.
        std::optional<std::int64_t> members_file;
        // False for a record that could not be read, so that no loan points to a member row that
        // was never inserted.
        std::vector<bool> member_written;                                            // by record index
        std::unordered_map<std::uint32_t, std::optional<LoanKey>> loan_of_contract;  // nullopt: several
    };

    Built<void> prepare() {
        // Nobody else sees this file until it is renamed into place, and a failure removes it: no
        // journal, no syncs (the finished file is flushed once, by the atomic writer).
        for (const char* pragma :
             {"PRAGMA page_size = 16384", "PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF",
              "PRAGMA locking_mode = EXCLUSIVE", "PRAGMA cache_size = -16384", "PRAGMA foreign_keys = OFF"}) {
            if (auto done = db_.execute(pragma); !done) return std::unexpected(stop_of(done.error()));
        }
        if (auto done = db_.execute("BEGIN"); !done) return std::unexpected(stop_of(done.error()));
        for (const TableSpec& table : table_specs()) {
            if (auto done = db_.execute(create_table_sql(table)); !done) return std::unexpected(stop_of(done.error()));
            // SQLite compiles a statement against the existing schema, so each table has to be
            // created before its insert is prepared.
            auto insert = db_.prepare(insert_sql(table));
            if (!insert) return std::unexpected(stop_of(insert.error()));
            inserts_.emplace(std::string(table.name), std::move(*insert));
        }
        return {};
    }

    // The table must be one that prepare() went through; an unknown name is not checked for. The
    // reference stays valid until finish() clears the map, since map nodes do not move.
    SqliteStatement& insert(std::string_view table) { return inserts_.find(std::string(table))->second; }

    // Gives nullopt both for a card no WOC member has and for one that several share.
    std::optional<MemberKey> woc_member_of(std::uint32_t card) const {
        auto found = woc_member_of_card_.find(card);
        return found == woc_member_of_card_.end() ? std::nullopt : found->second;
    }

    // Hashes the file, opens it, checks that both saw the same file, walks its records and writes
    // its files row last, when the counts are known. A file that cannot be hashed or opened still
    // gets a row with the reason, and the export continues; an error is returned only when the
    // whole build must stop.
    Built<void> read_file(const FolderToRead& folder, const KindToRead& kind) {
        const fs::path path = archive_file_path(folder.folder.path, kind.kind);
        const std::string relative = audit::relative_name(path, root_);
        // "2019/01/x" gives the folder "2019/01"; a file directly in the root gives an empty
        // folder.
        const std::size_t slash = relative.rfind('/');
        // The id is used up even if the file is refused, so ids follow the reading order without
        // gaps.
        const RecordPlace place{.file_id = next_file_id_++,
                                .folder = slash == std::string::npos ? std::string() : relative.substr(0, slash),
                                .year_label = folder.folder.year_label,
                                .month_label = folder.folder.month_label};
        FileRow row{.place = place,
                    .path = relative,
                    .name = platform::utf8_from_path(path.filename()),
                    .in_woc = folder.is_woc,
                    .kind = kind};
        ++summary_.files;

        // Only the cancel flag is passed on: progress is counted in whole files by build(), and
        // the hashing must not report into it.
        auto facts = digest_legacy_file(path, WorkControl{.cancel = control_.cancel});
        if (!facts) {
            // A cancelled digest also arrives as an error, so the flag is asked first; otherwise a
            // cancel would be recorded as an unreadable file.
            if (control_.cancelled()) return std::unexpected(BuildStop{true, {}});
            row.reason = facts.error().message();
            ++summary_.files_refused;
            return write_file_row(row);
        }
        row.facts = *facts;
        // Entered before the file is opened, so a file that hashes but is then refused as a record
        // file is in the provenance too.
        summary_.provenance.files.push_back({relative, *facts});
        auto file = open_legacy_path(path, kind.kind.record_size);
        if (!file) {
            row.reason = file.error().message();
            ++summary_.files_refused;
            return write_file_row(row);
        }
        // The rows must be those of the bytes hashed: a file replaced or changed in between stops the export.
        auto stamp = file->stamp();
        if (!stamp || stamp->size != facts->size || stamp->modified_s != facts->modified_s ||
            stamp->modified_ns != facts->modified_ns) {
            return std::unexpected(BuildStop{false, fmt::format("{} s-a schimbat în timpul exportului; "
                                                                "nimic nu a fost scris, exportul se poate relua",
                                                                unicode::sanitize_utf8(relative))});
        }
        row.record_count = file->record_count();
        if (kind.id == RecordTable::Members) {
            folder_.members_file = place.file_id;
            // One flag for each record, all false until write_record has inserted the member.
            folder_.member_written.assign(row.record_count, false);
        }

        // The walk's callbacks can only say stop or continue, so the reason for stopping is
        // carried out through this variable.
        std::optional<BuildStop> stop;
        __int128 amount_sum = 0;
        // This creates the year's entry even if nothing is added to it; finish() leaves out years
        // without figures.
        YearTotals& year = year_totals_[place.year_label];
        // Looked up once per file, not per row.
        RecordWriter writer{.table = kind.id,
                            .insert = insert(kind.table),
                            .rows = table_rows_[std::string(kind.table)],
                            .place = place,
                            .in_woc = folder.is_woc,
                            .member_of = [this](std::uint32_t card) { return woc_member_of(card); },
                            .loan_of = [this](std::uint32_t contract) -> std::optional<LoanKey> {
                                auto found = folder_.loan_of_contract.find(contract);
                                return found == folder_.loan_of_contract.end() ? std::nullopt : found->second;
                            }};
        // The counter runs over all files of the table, so this file's share is a difference: 100
        // before and 130 after means 30 rows.
        const std::uint64_t rows_before = writer.rows;
        auto visit = [&](std::uint64_t index, std::span<const std::byte> bytes) {
            auto written = write_record(writer, index, bytes, amount_sum);
            if (!written) {
                stop = stop_of(written.error());
                return WalkStep::Stop;
            }
            // Counts records visited, not rows: a loan block with several filled slots adds one.
            // The count carries over from file to file.
            if (++rows_since_check_ >= kCancelCheckRows) {
                rows_since_check_ = 0;
                if (control_.cancelled()) {
                    stop = BuildStop{true, {}};
                    return WalkStep::Stop;
                }
            }
            return WalkStep::Continue;
        };
        // An unreadable record is kept as a row with its index and message, and the walk goes on.
        // Only a failure to write that row stops the build.
        auto failed = [&](std::uint64_t index, const LegacyError& error) {
            ++row.skipped;
            SqliteStatement& skipped = insert("skipped_records");
            RowWriter skip(skipped);
            skip.integer(place.file_id).integer(static_cast<std::int64_t>(index)).text(error.message());
            if (auto done = skip.finish(); !done) {
                stop = stop_of(done.error());
                return WalkStep::Stop;
            }
            // The first error stands for the file, so a file that was read can have a reason as
            // well as rows.
            if (!row.reason) row.reason = "înregistrări necitite: " + error.message();
            return WalkStep::Continue;
        };
        for_each_record(*file, visit, failed);
        // Checked before any totals are added or the files row is written, as the counts are
        // incomplete after a stop.
        if (stop) return std::unexpected(*stop);
        row.rows_written = writer.rows - rows_before;
        summary_.records_skipped += row.skipped;
        if (kind.id == RecordTable::JournalLines) {
            // Set for journals only: a journal without lines shows 0, any other kind of file shows
            // no amount.
            row.amount_bani = amount_sum;
            year.lines += row.rows_written;
            year.amount_bani += amount_sum;
        } else if (kind.id == RecordTable::Documents) {
            year.documents += row.rows_written;
        }
        return write_file_row(row);
    }

    // One file's table and what its rows link to.
    struct RecordWriter {
        RecordTable table;
        SqliteStatement& insert;
        // The table's running total across files, raised directly by write_record.
        std::uint64_t& rows;
        const RecordPlace& place;
        bool in_woc = false;
        std::function<std::optional<MemberKey>(std::uint32_t)> member_of;
        std::function<std::optional<LoanKey>(std::uint32_t)> loan_of;
    };

    // Inserts one record and counts its rows. A loan block counts its slots itself and returns
    // early; the other kinds leave the switch and add one row at the end.
    SqliteResult<void> write_record(RecordWriter& w, std::uint64_t index, std::span<const std::byte> bytes,
                                    __int128& amount_sum) {
        switch (w.table) {
            case RecordTable::Members: {
                auto card = write_member(w.insert, w.place, index, bytes, request_.cnp_policy);
                if (!card) return std::unexpected(card.error());
                // Marked only after the insert has succeeded; the index must be below the record
                // count that sized the vector.
                folder_.member_written[index] = true;
                // The WOC folder is read first, and its members before its other files, so the
                // card map is complete when the first document or journal line asks for a card.
                if (w.in_woc) {
                    const MemberKey key{w.place.file_id, static_cast<std::int64_t>(index)};
                    // The first member with a card stores its key, the second empties it and a
                    // third leaves it empty, so a shared card never regains a link.
                    auto [it, fresh] = woc_member_of_card_.try_emplace(*card, key);
                    if (!fresh) it->second.reset();  // two members share the card: no link is made
                }
                break;
            }
            case RecordTable::Loans: {
                std::optional<MemberKey> member;
                // Loan block 7 belongs to member record 7 of the same folder. The link is made
                // only if that member was written.
                if (folder_.members_file && index < folder_.member_written.size() && folder_.member_written[index]) {
                    member = MemberKey{*folder_.members_file, static_cast<std::int64_t>(index)};
                }
                // Each slot is a fixed slice of the block, so the record must hold at least
                // kLoanSlotsPerBlock times kLoanSlotSize bytes.
                for (std::uint64_t slot = 0; slot < kLoanSlotsPerBlock; ++slot) {
                    auto written = write_loan_slot(w.insert, w.place, index, slot,
                                                   bytes.subspan(slot * kLoanSlotSize, kLoanSlotSize), member);
                    if (!written) return std::unexpected(written.error());
                    // A slot for which no contract number comes back is neither counted nor
                    // linked.
                    if (!*written) continue;
                    ++w.rows;
                    const LoanKey key{w.place.file_id, static_cast<std::int64_t>(index),
                                      static_cast<std::int64_t>(slot)};
                    // Guarantors of this folder find their loan through this map, which is why
                    // loans are read before them.
                    auto [it, fresh] = folder_.loan_of_contract.try_emplace(**written, key);
                    if (!fresh) it->second.reset();  // the contract is in several slots: no link is made
                }
                // Leaving the switch instead would count one row too many for each block.
                return {};
            }
            case RecordTable::Accounts:
                if (auto done = write_account(w.insert, w.place, index, bytes); !done) return done;
                break;
            case RecordTable::Guarantors:
                // loan_of sees only the contracts of the current folder, unlike member_of, which
                // searches the WOC members for every folder.
                if (auto done = write_guarantor(w.insert, w.place, index, bytes, request_.cnp_policy, w.loan_of);
                    !done) {
                    return done;
                }
                break;
            case RecordTable::Documents:
                if (auto done = write_document(w.insert, w.place, index, bytes, w.member_of); !done) return done;
                break;
            case RecordTable::JournalLines: {
                Amount amount;
                if (auto done = write_journal_line(w.insert, w.place, index, bytes, w.member_of, amount); !done)
                    return done;
                // An amount that has no value in bani adds 0 to the sum, yet its line is still
                // counted.
                amount_sum += amount_bani(amount).value_or(0);
                break;
            }
        }
        ++w.rows;
        return {};
    }

    struct FileRow {
        RecordPlace place;
        std::string path;
        std::string name;
        bool in_woc = false;
        KindToRead kind;
        // Empty when hashing failed; the four columns taken from it are then NULL.
        std::optional<FileFacts> facts;
        std::uint64_t record_count = 0;
        std::uint64_t rows_written = 0;
        std::uint64_t skipped = 0;
        std::optional<std::string> reason;
        std::optional<__int128> amount_bani;  // journals: the sum of their lines
    };

    // Values are bound by position, so their order here must follow the columns of the files
    // table. Each file also gets its control total, a refused one with a count of 0.
    Built<void> write_file_row(const FileRow& f) {
        RowWriter row(insert("files"));
        row.integer(f.place.file_id).text(f.path).text(f.place.folder).text(f.name).text(f.place.year_label);
        row.text(f.place.month_label)
            .integer(f.in_woc ? 1 : 0)
            .integer(static_cast<std::int64_t>(f.kind.kind.record_size));
        if (f.facts) {
            row.integer(static_cast<std::int64_t>(f.facts->size)).text(modified_text(*f.facts));
            // Seconds and nanoseconds become one integer: 2 s and 5 ns give 2000000005.
            row.integer(f.facts->modified_s * 1'000'000'000 + f.facts->modified_ns).text(f.facts->sha256);
        } else {
            // One null for each column of the other branch, to keep the values after them in their
            // places.
            row.null().null().null().null();
        }
        row.integer(static_cast<std::int64_t>(f.record_count)).integer(static_cast<std::int64_t>(f.rows_written));
        row.integer(static_cast<std::int64_t>(f.skipped)).text(f.reason);
        if (auto done = row.finish(); !done) return std::unexpected(stop_of(done.error()));

        std::optional<std::int64_t> amount;
        if (f.amount_bani) amount = bani_of_sum(*f.amount_bani);
        // The same sum serves as debit and credit, because a journal line yields a single amount.
        return control_total("export", "file", f.kind.table, f.place.file_id, std::nullopt, std::nullopt,
                             f.rows_written, amount, amount);
    }

    // The scope decides which of file, year and account are filled; the others are passed as
    // nullopt. The source "export" sets these rows apart from the ones write_audit_tables adds to
    // the same table under "audit".
    Built<void> control_total(std::string_view source, std::string_view scope, std::string_view table,
                              std::optional<std::int64_t> file_id, std::optional<std::string> year,
                              std::optional<std::string> account, std::uint64_t count,
                              std::optional<std::int64_t> debit, std::optional<std::int64_t> credit) {
        RowWriter row(insert("control_totals"));
        row.text(source).text(scope).text(table).integer(file_id).text(std::move(year)).text(std::move(account));
        row.integer(static_cast<std::int64_t>(count)).integer(debit).integer(credit);
        if (auto done = row.finish(); !done) return std::unexpected(stop_of(done.error()));
        return {};
    }

    // Closes the build in a fixed order: totals and notes, then indexes and views, then the
    // metadata, which needs the finished provenance, and last the commit and the closing of the
    // connection.
    Built<void> finish() {
        for (const auto& [year, totals] : year_totals_) {
            // Years are kept for every file read, so those with neither lines nor an amount are
            // passed over.
            if (totals.lines > 0 || totals.amount_bani != 0) {
                const auto amount = bani_of_sum(totals.amount_bani);
                if (auto done = control_total("export", "year", "journal_lines", std::nullopt, year, std::nullopt,
                                              totals.lines, amount, amount);
                    !done) {
                    return done;
                }
            }
            // Documents are only counted; no amount is summed for them.
            if (totals.documents > 0) {
                if (auto done = control_total("export", "year", "documents", std::nullopt, year, std::nullopt,
                                              totals.documents, std::nullopt, std::nullopt);
                    !done) {
                    return done;
                }
            }
        }
        // The audit is optional; without it the audit tables exist but stay empty.
        if (request_.audit != nullptr) {
            auto written = write_audit_tables(*request_.audit, request_.cnp_policy, insert("audit_checks"),
                                              insert("audit_findings"), insert("control_totals"));
            if (!written) return std::unexpected(stop_of(written.error()));
        }
        if (auto done = write_schema_notes(insert("schema_notes")); !done)
            return std::unexpected(stop_of(done.error()));
        // Created after the rows are in, so that SQLite builds each index once instead of updating
        // it on every insert.
        if (auto done = db_.execute(index_sql()); !done) return std::unexpected(stop_of(done.error()));
        if (auto done = db_.execute(view_sql()); !done) return std::unexpected(stop_of(done.error()));

        // The list of files was filled while reading; the remaining fields are set here, before
        // provenance_text() uses them.
        Provenance& p = summary_.provenance;
        p.program = program_identity();
        p.extracted_at = utc_text(now_);
        p.woc_dir = request_.woc_dir;
        p.fir_dir = request_.fir_dir;
        p.archive_root = root_;
        p.period = "toată arhiva";
        p.filters = {{"Format", "bază de date SQLite"},
                     {std::string(kCnpPolicyCaption), cnp_policy_text(request_.cnp_policy)}};
        // Goes through all kinds, so a table that had no file is reported with 0 rows, and the
        // order is that of kKinds.
        for (const KindToRead& kind : kKinds) {
            const std::uint64_t rows = table_rows_[std::string(kind.table)];
            summary_.rows[std::string(kind.table)] = rows;
            p.record_counts.emplace_back(std::string(kind.table), rows);
        }
        // The texts are made here, after the loop above, because the provenance entry is to
        // include the record counts. database_provenance_claim reads the archive_root entry back.
        const std::vector<std::pair<std::string, std::string>> meta{
            {"program", p.program},
            {"version", VELTORA_VERSION},
            {"schema_version", std::to_string(kSchemaVersion)},
            {"extracted_at", p.extracted_at},
            {"woc_dir", unicode::sanitize_utf8(platform::utf8_from_path(p.woc_dir))},
            {"fir_dir", unicode::sanitize_utf8(platform::utf8_from_path(p.fir_dir))},
            {"archive_root", unicode::sanitize_utf8(platform::utf8_from_path(p.archive_root))},
            {"cnp_policy", std::string(cnp_policy_name(request_.cnp_policy))},
            {"cnp_policy_text", cnp_policy_text(request_.cnp_policy)},
            {"provenance", provenance_text(p)},
        };
        for (const auto& [key, value] : meta) {
            RowWriter row(insert("meta"));
            row.text(key).text(value);
            if (auto done = row.finish(); !done) return std::unexpected(stop_of(done.error()));
        }
        // Committing comes before the statements are dropped and the connection closed: an open
        // transaction would be rolled back on closing, and SQLite refuses to close while
        // statements remain.
        if (auto done = db_.execute("COMMIT"); !done) return std::unexpected(stop_of(done.error()));
        inserts_.clear();  // finalised before the connection closes
        if (auto done = db_.close(); !done) return std::unexpected(stop_of(done.error()));
        return {};
    }

    SqliteDatabase& db_;
    const DatabaseExportRequest& request_;
    fs::path root_;
    std::chrono::system_clock::time_point now_;
    const WorkControl& control_;
    // Keyed by table name; empty before prepare() and again after finish().
    std::map<std::string, SqliteStatement> inserts_;
    std::map<std::string, std::uint64_t> table_rows_;
    std::map<std::string, YearTotals> year_totals_;
    // Filled from the WOC members only and kept for the whole build, unlike folder_, which is
    // replaced with each folder.
    std::unordered_map<std::uint32_t, std::optional<MemberKey>> woc_member_of_card_;  // nullopt: several
    FolderState folder_;
    std::int64_t next_file_id_ = 1;
    std::uint64_t rows_since_check_ = 0;
    DatabaseExportSummary summary_;
};

}  // namespace

// Uses the same folder list, kinds and existence test as build(), so it names the files an export
// would read, in the same order, as long as the folders do not change in between.
std::vector<fs::path> database_source_files(const DatabaseExportRequest& request) {
    std::vector<fs::path> files;
    for (const FolderToRead& folder : folders_to_read(request)) {
        for (const KindToRead& kind : kKinds) {
            const fs::path path = archive_file_path(folder.folder.path, kind.kind);
            std::error_code ec;
            if (fs::exists(path, ec)) files.push_back(path);
        }
    }
    return files;
}

// The target is checked before anything is created. The database is then built at a temporary path
// and takes the target's place only if the callback succeeds; any stop comes back as an
// ExportError.
ExportResult<DatabaseExportSummary> write_database_export(const fs::path& target, const DatabaseExportRequest& request,
                                                          const LegacyPlaces& places, bool overwrite,
                                                          std::chrono::system_clock::time_point now,
                                                          const WorkControl& control) {
    auto resolved = export_write_target(target, places, overwrite);
    if (!resolved) return std::unexpected(resolved.error());
    // The callback can return nothing but an error code, so the summary and the operator's message
    // leave it through these two variables.
    std::optional<DatabaseExportSummary> summary;
    std::optional<std::string> stopped;
    // The first argument is ignored, since SQLite opens the file by its path.
    auto written = replace_file_atomically_with(
        *resolved, [&](int, const fs::path& temporary) -> std::expected<void, std::error_code> {
            auto db = SqliteDatabase::create(temporary);
            if (!db) {
                stopped = "baza de date nu a putut fi creată: " + db.error().message;
                return std::unexpected(std::make_error_code(std::errc::io_error));
            }
            DatabaseBuilder builder(*db, request, now, control);
            auto built = builder.build();
            if (!built) {
                // A cancel leaves no message in stopped, so the code below reports it from its
                // error code.
                if (built.error().cancelled)
                    return std::unexpected(std::make_error_code(std::errc::operation_canceled));
                stopped = built.error().message;
                return std::unexpected(std::make_error_code(std::errc::io_error));
            }
            // The last look before the rename: after a cancel nothing reaches the target.
            if (control.cancelled()) return std::unexpected(std::make_error_code(std::errc::operation_canceled));
            summary = std::move(*built);
            return {};
        });
    if (!written) {
        // The builder's own message goes first, as the io_error that came with it says nothing
        // specific. Cancels and failures of the atomic writer itself have no message and are
        // worded by write_failure.
        if (stopped) return std::unexpected(ExportError{*stopped});
        return std::unexpected(write_failure(target, written.error()));
    }
    // Success means the callback ran to its end, so the summary is set.
    return std::move(*summary);
}

}  // namespace veltora
