// The archive database against the same rows written as CSV by the project's CSV writer, on the
// generated sample, page cache warm, both in the same run.
//
//   database_bench db --sample DIR --out FILE    the database writer alone (no audit pass)
//   database_bench csv --sample DIR --out DIR    one CSV per legacy file the database reads, its
//                                                rows with the same decoded fields and the raw bytes
//                                                as hex, written with write_csv_export
// Each prints "median write_ms X" over --runs N (default 3); run once more under bench-time for
// the peak memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "export/csv_writer.hpp"
#include "export/database_export.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "parsers/record_walk.hpp"
#include "parsers/registers.hpp"
#include "parsers/voucher_record.hpp"

namespace {

namespace fs = std::filesystem;
using namespace veltora;
using Clock = std::chrono::steady_clock;

// Reads the steady clock, so a change of the system time during a run can't distort the figure;
// the result keeps fractions of a millisecond.
double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes the values by copy and sorts the copy, so the caller's order stays. With an even count it
// picks the upper of the two middle values: four runs give index 2, the third smallest. The vector
// must not be empty, which main ensures by doing at least one run.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Finds an option by scanning word by word; the first match wins. The loop stops one word short of
// the end, so argv[i + 1] exists, and an option given last without a value yields the fallback.
std::string arg(int argc, char** argv, std::string_view name, std::string fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) return argv[i + 1];
    }
    return fallback;
}

// Writes two lower-case digits per byte, high half first, so the text is exactly twice as long as
// the input and an empty span gives an empty string.
std::string hex(std::span<const std::byte> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::byte b : bytes) {
        // For byte 0xaf the shift leaves 10, digit 'a', and the mask on the next line leaves 15,
        // digit 'f'.
        text += kDigits[std::to_integer<unsigned>(b) >> 4];
        text += kDigits[std::to_integer<unsigned>(b) & 15];
    }
    return text;
}

// Keeps "no number" apart from zero: an absent value becomes an empty cell, while a present 0
// stays the number 0. Present values are widened to the 64-bit type the other numeric cells use.
ExportCell optional_number(std::optional<std::uint32_t> value) {
    if (!value) return std::monostate{};
    return std::uint64_t{*value};
}

// The decoded fields of one record, as the database's row holds them, then the raw bytes.
std::vector<ExportCell> cells_of(const LegacyFileKind& kind, std::uint64_t index, std::span<const std::byte> bytes,
                                 const std::string& year, const std::string& folder) {
    // These four cells lead the row of every kind. The last is the record's index times the record
    // size: index 3 of a kind with 100-byte records gives 300.
    std::vector<ExportCell> cells{folder, year, std::uint64_t{index}, std::uint64_t{index * kind.record_size}};
    if (kind.name == kMembersFile.name) {
        const MemberRecord m = decode_member(bytes, index);
        cells.insert(cells.end(), {m.name,
                                   m.secondary_name,
                                   std::uint64_t{m.member_code},
                                   std::uint64_t{m.card_number},
                                   m.fund_balance,
                                   m.loan_approved,
                                   m.loan_principal_balance,
                                   m.loan_interest_total,
                                   m.loan_interest_unpaid,
                                   m.occupation,
                                   m.salary_section_code,
                                   m.address_street,
                                   m.id_series,
                                   std::uint64_t{m.id_number},
                                   m.id_issued_by,
                                   m.id_issued_on,
                                   m.address_town,
                                   m.address_county,
                                   m.cnp,
                                   m.employer,
                                   m.fund_opening_balance,
                                   std::to_string(m.loan_slot_offset),
                                   m.monthly_contribution});
    } else if (kind.name == kLoansFile.name) {
        // A loans record is a block of slots, and a slot that decodes to no loan adds no cells.
        // Row width therefore varies: two loans give 4 + 2 * 4 + 1 = 13 cells with the hex text,
        // an empty block gives 5. csv() evens the widths out afterwards.
        for (std::uint64_t slot = 0; slot < kLoanSlotsPerBlock; ++slot) {
            if (auto loan = decode_loan_slot(bytes.subspan(slot * kLoanSlotSize, kLoanSlotSize), slot, 0)) {
                cells.insert(cells.end(), {std::uint64_t{loan->contract_number}, loan->principal_initial,
                                           loan->principal_balance, loan->monthly_installment});
            }
        }
    } else if (kind.name == kAccountsFile.name) {
        const AccountRecord a = decode_account(bytes, index);
        cells.insert(cells.end(), {a.code, a.kind, a.name, a.opening_debit, a.opening_credit, a.turnover_debit,
                                   a.turnover_credit, a.closing_balance});
    } else if (kind.name == kGuarantorsFile.name) {
        const GuarantorRecord g = decode_guarantor(bytes, index);
        cells.insert(cells.end(), {g.name, std::uint64_t{g.contract_number}, std::uint64_t{g.member_ref}, g.occupation,
                                   g.workplace, g.cnp});
    } else if (kind.name == kVouchersFile.name) {
        const VoucherRecord v = decode_voucher(bytes, index);
        cells.insert(cells.end(),
                     {v.receipt_number, v.payer_name, v.card_reference, v.operation_text, v.date_text,
                      std::uint64_t{v.desk_code}, v.cashier, v.kind_label, optional_number(v.card_number)});
    } else {
        // The last branch takes whatever kind the tests above didn't match; from csv() that is the
        // journal. A new kind needs its own branch before this one, or its bytes would be decoded
        // as ledger lines.
        const LedgerLine l = decode_ledger_line(bytes, index, year);
        cells.insert(cells.end(), {l.document_number, l.partner_text, l.partner_name, optional_number(l.card_number),
                                   l.debit_account, l.credit_account, l.amount, l.cash_desk_label});
    }
    cells.push_back(hex(bytes));
    return cells;
}

// Both modes build their request here, so they start from the same folders and archive list. Each
// mode calls it inside its timed run, so archive discovery counts in both figures.
DatabaseExportRequest request_of(const fs::path& sample) {
    const fs::path woc = sample / "woc" / "2021" / "07";
    return {.woc_dir = woc, .fir_dir = sample / "FIR", .archives = discover_woc_archives(woc)};
}

// Holds one source file's rows in memory at a time: decode all records, even out the widths,
// write, then go on to the next file. Reading and decoding are thus part of the time main
// measures.
int csv(const fs::path& sample, const fs::path& out) {
    const DatabaseExportRequest request = request_of(sample);
    const fs::path root = archive_root_for(request.woc_dir);
    const Provenance provenance{.program = program_identity(),
                                .extracted_at = utc_text(std::chrono::system_clock::now())};
    std::size_t n = 0;
    for (const fs::path& path : database_source_files(request)) {
        const std::string name = path.filename().string();
        const LegacyFileKind* kind = nullptr;
        for (const LegacyFileKind* k :
             {&kMembersFile, &kLoansFile, &kAccountsFile, &kGuarantorsFile, &kVouchersFile, &kJournalFile}) {
            // Accepts the two spellings each kind declares and no other mix of case. The kind
            // found here sets both the record size for opening the file and the branch cells_of
            // takes.
            if (name == k->name || name == k->lower_case_name) kind = k;
        }
        auto file = open_legacy_path(path, kind->record_size);
        // A file that can't be opened is passed over, and the number n isn't used up, so the
        // output numbering has no gaps.
        if (!file) continue;
        const std::string folder = fs::relative(path.parent_path(), root).generic_string();
        // Takes the part before the first slash as the year: "2021/07" gives "2021". Without a
        // slash, find returns npos and the whole text is kept.
        const std::string year = folder.substr(0, folder.find('/'));
        ExportTable table;
        for_each_readable_record(*file, [&](std::uint64_t index, std::span<const std::byte> bytes) {
            table.rows.push_back(cells_of(*kind, index, bytes, year, folder));
            return WalkStep::Continue;
        });
        // The width is known only after all rows are decoded, hence separate passes. Loan blocks
        // with one and three loans have 9 and 17 cells; both end up with 17, under captions c0 to
        // c16.
        std::size_t widest = 0;
        for (const auto& row : table.rows) widest = std::max(widest, row.size());
        for (std::size_t c = 0; c < widest; ++c) table.captions.push_back(fmt::format("c{}", c));
        for (auto& row : table.rows) row.resize(widest);
        // The running number keeps files of the same name from different archive folders apart;
        // without it a later one would replace an earlier one. Numbering starts at 000 in each
        // run, so the next run reuses the same names.
        const fs::path target = out / fmt::format("{:03}-{}.csv", n++, name);
        if (auto written = write_csv_export(target, provenance_sidecar_path(target), table, provenance); !written) {
            std::fprintf(stderr, "database_bench: %s\n", written.error().message.c_str());
            return 1;
        }
    }
    return 0;
}

int database(const fs::path& sample, const fs::path& out) {
    const DatabaseExportRequest request = request_of(sample);
    const LegacyPlaces places{ViewerConfig{.woc_dir = request.woc_dir, .fir_dir = request.fir_dir}, request.archives};
    auto written = write_database_export(out, request, places, true, std::chrono::system_clock::now());
    if (!written) {
        std::fprintf(stderr, "database_bench: %s\n", written.error().message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: database_bench db|csv --sample DIR --out PATH [--runs N]\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path sample = arg(argc, argv, "--sample", ".");
    const fs::path out = arg(argc, argv, "--out", ".");
    // Text that isn't a number makes atoi return 0, which is raised to 1, so median gets at least
    // one value.
    const int runs = std::max(1, std::atoi(arg(argc, argv, "--runs", "3").c_str()));
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        // An unknown mode gives status 2 in the first pass and ends the program before a figure is
        // printed. Any other failure also stops at once, so the median covers complete runs only.
        const int status = mode == "db" ? database(sample, out) : mode == "csv" ? csv(sample, out) : 2;
        if (status != 0) return status;
        times.push_back(ms_since(start));
    }
    std::printf("median write_ms %.3f\n", median(times));
    return 0;
}
