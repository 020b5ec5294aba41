/*
 * Builds one member's statement from the legacy files and flattens it into a single table for
 * export. build_statement reads the member, loans, guarantors, card and fund check into
 * StatementSources and notes the files it read; assemble_statement turns them into identity rows,
 * summary, sections and provenance. The section builders move texts out of the card, so each may
 * run once per card, while its totals and counts are still read later. statement_table then works
 * from the finished Statement alone, using the column ids that section_of stored beside the
 * captions.
 */
#include "export/statement.hpp"

#include <fmt/format.h>

#include "analysis/audit/member_fund_check.hpp"
#include "analysis/folder_scan.hpp"
#include "config/viewer_config.hpp"
#include "encoding/unicode.hpp"
#include "parsers/record_file.hpp"
#include "parsers/record_walk.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;

ExportCell text(std::string value) { return ExportCell(std::move(value)); }
// A missing date becomes an empty cell rather than a text, so nothing is shown for it.
ExportCell date_cell(const std::optional<LegacyDate>& date) {
    return date ? ExportCell(*date) : ExportCell(std::monostate{});
}

}  // namespace

// Bounds that are blank after trimming count as open: "2019" with no end gives "2019 – prezent",
// and two blank bounds give "toată perioada". The same text goes on the statement and into its
// provenance.
std::string period_text(const DateRange& range) {
    const std::string from = unicode::trim(range.start_text);
    const std::string to = unicode::trim(range.end_text);
    if (from.empty() && to.empty()) return "toată perioada";
    std::string text = fmt::format("{} – {}", from.empty() ? "început" : from, to.empty() ? "prezent" : to);
    // Lines and documents carry no date of their own: a bound inside a year takes whole folder months.
    if (folder_period_of(range).splits_a_year()) text += " (perioada se aplică pe lunile arhivelor)";
    return text;
}

namespace {

// Columns of the flattened table.
enum FlatColumn { Section, Date, Document, Description, Account, Sum, PaidIn, PaidOut, kFlatColumns };

// Cells other than the section start empty, and statement_table relies on that: it fills a target
// only while it still holds monostate.
std::vector<ExportCell> flat_row(std::string_view section) {
    std::vector<ExportCell> row(kFlatColumns);
    row[Section] = std::string(section);
    return row;
}

// Where a section's column lands in the flat table; the columns named nowhere here are joined
// into the description, so nothing is lost.
struct FlatPlacement {
    // The pair of table and column is the key, since the same column can be placed differently
    // from one section to another.
    StatementTable table;
    StatementColumn column;
    FlatColumn target;
};

// Within one table each target appears once; a second column aimed at a filled cell would fall
// back into the description. No entry may aim at Description, because statement_table overwrites
// that cell at the end of the row and the value would be lost.
constexpr FlatPlacement kFlatPlacements[] = {
    {StatementTable::Deposits, StatementColumn::ArchiveYear, Date},
    {StatementTable::Deposits, StatementColumn::Document, Document},
    {StatementTable::Deposits, StatementColumn::Account, Account},
    {StatementTable::Deposits, StatementColumn::LineAmount, Sum},
    {StatementTable::Aids, StatementColumn::ArchiveYear, Date},
    {StatementTable::Aids, StatementColumn::Document, Document},
    {StatementTable::Aids, StatementColumn::Account, Account},
    {StatementTable::Aids, StatementColumn::LineAmount, Sum},
    {StatementTable::CashFlows, StatementColumn::ArchiveYear, Date},
    {StatementTable::CashFlows, StatementColumn::Document, Document},
    {StatementTable::CashFlows, StatementColumn::DebitAccount, Account},
    {StatementTable::CashFlows, StatementColumn::PaidIn, PaidIn},
    {StatementTable::CashFlows, StatementColumn::PaidOut, PaidOut},
    {StatementTable::Receipts, StatementColumn::ReceiptDate, Date},
    {StatementTable::Receipts, StatementColumn::ReceiptNumber, Document},
    {StatementTable::Loans, StatementColumn::GrantedOn, Date},
    {StatementTable::Loans, StatementColumn::Contract, Document},
    {StatementTable::Loans, StatementColumn::PrincipalBalance, Sum},
    {StatementTable::Guarantors, StatementColumn::Contract, Document},
    {StatementTable::Journal, StatementColumn::ArchiveYear, Date},
    {StatementTable::Journal, StatementColumn::Document, Document},
    {StatementTable::Journal, StatementColumn::DebitAccount, Account},
    {StatementTable::Journal, StatementColumn::LineAmount, Sum},
};

// An empty result is no error: it sends the column into the description, as happens to the credit
// account of cash flows and journal lines.
std::optional<FlatColumn> flat_column_of(StatementTable table, StatementColumn column) {
    for (const FlatPlacement& placement : kFlatPlacements) {
        if (placement.table == table && placement.column == column) return placement.target;
    }
    return std::nullopt;
}

// Keeps an id next to its caption, so a builder cannot list the two in different orders.
struct SectionColumn {
    StatementColumn id;
    const char* caption;
};

// Captions and ids are appended together, so columns[i] identifies captions[i]. Each row and the
// totals that a builder adds must follow the same order and length, because later code pairs them
// by position.
StatementSection section_of(std::string title, StatementTable kind, std::initializer_list<SectionColumn> columns) {
    StatementSection s{.title = std::move(title), .kind = kind};
    for (const SectionColumn& column : columns) {
        s.table.captions.emplace_back(column.caption);
        s.columns.push_back(column.id);
    }
    return s;
}

// The fund deposits and the aids received: the same columns, one row per classified line.
template <class Line>
StatementSection classified_lines_section(std::string title, StatementTable kind, std::vector<Line>& lines,
                                          const Amount& total, std::uint64_t left_out) {
    using enum StatementColumn;
    // Six columns are declared here; the rows and the totals below follow this order, with the
    // amount at position 5.
    StatementSection s = section_of(std::move(title), kind,
                                    {{ArchiveYear, "An arhivă"},
                                     {Document, "Document"},
                                     {Explanation, "Explicație"},
                                     {CashDesk, "Casă"},
                                     {Account, "Cont"},
                                     {LineAmount, "Sumă"}});
    // The texts are moved, which leaves the card's lines without them; the amounts and document
    // numbers remain readable.
    for (auto& line : lines) {
        s.table.rows.push_back({text(std::move(line.archive_year)), number_or_text(line.document_number),
                                text(std::move(line.label)), text(std::move(line.cash_desk)),
                                text(std::move(line.account)), line.amount});
    }
    // The total comes from the card instead of being summed over the rows here, so it does not
    // depend on how many rows the card kept.
    s.totals = {text("Total"), {}, {}, {}, {}, total};
    s.rows_left_out = left_out;
    return s;
}

// Passes the card's own list by reference to be emptied of its texts, together with the total and
// left-out count that belong to that list.
StatementSection deposits_section(MemberCard& card) {
    return classified_lines_section("Depuneri la fondul social", StatementTable::Deposits, card.fund_deposits,
                                    card.total_fund_deposits, card.fund_deposits_left_out);
}

// Takes the same path as the deposits, but with its own table kind, so that the placements for
// Aids apply in the flat table.
StatementSection aids_section(MemberCard& card) {
    return classified_lines_section("Ajutoare primite", StatementTable::Aids, card.aids, card.total_aids,
                                    card.aids_left_out);
}

StatementSection cash_section(MemberCard& card) {
    using enum StatementColumn;
    // Money in and money out have separate columns, at positions 6 and 7, so each gets its own
    // total and no sign has to be read.
    StatementSection s = section_of("Încasări și plăți", StatementTable::CashFlows,
                                    {{ArchiveYear, "An arhivă"},
                                     {Document, "Document"},
                                     {Direction, "Sens"},
                                     {Explanation, "Explicație"},
                                     {DebitAccount, "Cont debit"},
                                     {CreditAccount, "Cont credit"},
                                     {PaidIn, "Încasat"},
                                     {PaidOut, "Plătit"}});
    for (auto& c : card.cash_flows) {
        s.table.rows.push_back({text(std::move(c.archive_year)), number_or_text(c.document_number),
                                text(std::move(c.direction)), text(std::move(c.explanation)),
                                text(std::move(c.debit_account)), text(std::move(c.credit_account)), c.paid_in,
                                c.paid_out});
    }
    // Five empty cells after the label bring the two totals under their columns; adding a column
    // before them means adding a cell here.
    s.totals = {text("Total"), {}, {}, {}, {}, {}, card.total_paid_in, card.total_paid_out};
    s.rows_left_out = card.cash_flows_left_out;
    return s;
}

StatementSection receipts_section(MemberCard& card) {
    using enum StatementColumn;
    StatementSection s = section_of("Chitanțe și acte", StatementTable::Receipts,
                                    {{ReceiptNumber, "Număr"},
                                     {ReceiptDate, "Data"},
                                     {ReceiptKind, "Tip"},
                                     {Operation, "Operațiune"},
                                     {Payer, "Plătitor"},
                                     {Cashier, "Casier"}});
    for (auto& v : card.receipts) {
        s.table.rows.push_back({number_or_text(v.receipt_number), date_or_text(v.date_text),
                                text(std::move(v.kind_label)), text(std::move(v.operation_text)),
                                text(std::move(v.payer_name)), text(std::move(v.cashier))});
    }
    // Receipts have no amount column, so the totals row carries a count in its label and the other
    // five cells stay empty.
    s.totals = {text(fmt::format("Total: {} acte", receipt_count(card))), {}, {}, {}, {}, {}};
    s.rows_left_out = card.receipts_left_out;
    return s;
}

// Works on a const list, so the loans remain intact for the count taken later in
// assemble_statement.
StatementSection loans_section(const std::vector<LoanRecord>& loans) {
    using enum StatementColumn;
    StatementSection s = section_of("Împrumuturi", StatementTable::Loans,
                                    {{Contract, "Contract"},
                                     {GrantedOn, "Acordat la"},
                                     {Installments, "Rate"},
                                     {PrincipalInitial, "Principal inițial"},
                                     {PrincipalRepaid, "Rambursat"},
                                     {PrincipalBalance, "Sold principal"},
                                     {InterestTotal, "Dobândă totală"},
                                     {InterestPaid, "Dobândă achitată"},
                                     {MonthlyInstallment, "Rată lunară"}});
    // Loans come without totals of their own, so the six amounts are summed while the rows are
    // built.
    Amount initial, repaid, balance, interest, interest_paid, monthly;
    for (const auto& l : loans) {
        s.table.rows.push_back({std::uint64_t{l.contract_number}, date_cell(l.start_date),
                                std::uint64_t{l.installment_count}, l.principal_initial, l.principal_repaid,
                                l.principal_balance, l.interest_total, l.interest_paid, l.monthly_installment});
        initial += l.principal_initial;
        repaid += l.principal_repaid;
        balance += l.principal_balance;
        interest += l.interest_total;
        interest_paid += l.interest_paid;
        monthly += l.monthly_installment;
    }
    // Contract number, start date and installment count are not summed, so the first amount stands
    // at position 3.
    s.totals = {text("Total"), {}, {}, initial, repaid, balance, interest, interest_paid, monthly};
    return s;
}

// The CNP is written under the request's policy, the same one that identity_of applies and the
// provenance records. Writing g.cnp directly would bypass that choice.
StatementSection guarantors_section(const std::vector<GuarantorRecord>& guarantors, CnpPolicy cnp_policy) {
    using enum StatementColumn;
    StatementSection s = section_of(
        "Giranți", StatementTable::Guarantors,
        {{Name, "Nume"}, {Contract, "Contract"}, {Cnp, "CNP"}, {Occupation, "Ocupație"}, {Workplace, "Loc de muncă"}});
    for (const auto& g : guarantors) {
        s.table.rows.push_back({text(g.name), std::uint64_t{g.contract_number}, text(cnp_as_written(g.cnp, cnp_policy)),
                                text(g.occupation), text(g.workplace)});
    }
    s.totals = {text(fmt::format("Total: {} giranți", guarantors.size())), {}, {}, {}, {}};
    return s;
}

StatementSection journal_section(MemberCard& card) {
    using enum StatementColumn;
    StatementSection s = section_of("Rânduri de jurnal", StatementTable::Journal,
                                    {{ArchiveYear, "An arhivă"},
                                     {Document, "Document"},
                                     {Partner, "Partener"},
                                     {DebitAccount, "Cont debit"},
                                     {CreditAccount, "Cont credit"},
                                     {LineAmount, "Sumă"}});
    // Summed here, line by line, because the card offers no journal total to take over.
    Amount total;
    for (auto& line : card.ledger_lines) {
        // The amount is added before the row is built; it is copied into the row, unlike the
        // texts, which are moved.
        total += line.amount;
        s.table.rows.push_back({text(std::move(line.archive_year)), number_or_text(line.document_number),
                                text(std::move(line.partner_text)), text(std::move(line.debit_account)),
                                text(std::move(line.credit_account)), line.amount});
    }
    // The card keeps no total of its journal lines: past the row cap this is the total of those kept.
    s.totals = {text(card.ledger_lines_left_out ? "Total (rânduri păstrate)" : "Total"), {}, {}, {}, {}, total};
    s.rows_left_out = card.ledger_lines_left_out;
    return s;
}

// The pairs are returned in the order they are to be shown. Three different numbers identify the
// member here: card number, member code and record index, the last counted from 0, so the first
// record reads "nr. 0".
std::vector<std::pair<std::string, std::string>> identity_of(const MemberRecord& m, CnpPolicy cnp_policy) {
    return {
        {"Nume și prenume", m.name},
        // The member's number is the card number ("fișa"); the code and the record's place are
        // other keys of the same member, named for what they are.
        {"Nr. membru (fișă)", std::to_string(m.card_number)},
        {"Cod membru", std::to_string(m.member_code)},
        {"Înregistrarea în BAZA.WOK", fmt::format("nr. {} (numărând de la 0)", m.record_index)},
        {"CNP", m.cnp.empty() ? "Nespecificat" : cnp_as_written(m.cnp, cnp_policy)},
        {"Act de identitate",
         fmt::format("CI seria {} nr. {} emis de {} la {}", m.id_series, m.id_number, m.id_issued_by, m.id_issued_on)},
        {"Adresă", fmt::format("{}, {}, Jud. {}", m.address_street, m.address_town, m.address_county)},
        {"Ocupație", m.occupation},
        {"Angajator", m.employer},
    };
}

// Guarantors of GIRANT.WOK naming this member; a missing or unreadable file gives none.
std::vector<GuarantorRecord> read_guarantors(const fs::path& woc_dir, const MemberRecord& member,
                                             std::vector<fs::path>& files_read) {
    // Guarantors are an optional part of the statement, so failing to open the file yields an
    // empty list instead of an error.
    auto file = open_record_file(woc_dir, kGuarantorsFile);
    if (!file) return {};
    // Noted as soon as the file opens, so the provenance lists it even when no guarantor turns out
    // to match.
    files_read.push_back(file->path());
    std::vector<GuarantorRecord> all;
    // The whole file is decoded first and the member's guarantors are picked out afterwards. A
    // record that cannot be read is skipped by the second callback, so one bad record does not
    // hide those after it.
    for_each_record(
        *file,
        [&](std::uint64_t index, std::span<const std::byte> record) {
            all.push_back(decode_guarantor(record, index));
            return WalkStep::Continue;
        },
        [](std::uint64_t, const LegacyError&) { return WalkStep::Continue; });
    return guarantors_of_member(all, member);
}

}  // namespace

// Only the members file and the member's record are indispensable among the reads here: failing
// either returns the error. Loans and guarantors may be absent, and the statement is then built
// without them.
LegacyResult<Statement> build_statement(const StatementRequest& request, std::chrono::system_clock::time_point now,
                                        const WorkControl& control, DigestCache* cache) {
    StatementSources sources;
    auto members = open_record_file(request.woc_dir, kMembersFile);
    if (!members) return std::unexpected(members.error());
    auto member = read_member(*members, request.member_index);
    if (!member) return std::unexpected(member.error());
    sources.member = std::move(*member);
    sources.files_read.push_back(members->path());

    // Loans are loaded even when their section is not wanted, because the summary shows the sum of
    // the contract balances. The file enters files_read only if the block could be loaded.
    if (path_exists(request.woc_dir / kLoansFile.name)) {
        if (auto block = load_member_loans(request.woc_dir, sources.member.record_index)) {
            sources.loans = std::move(block->loans);
            sources.files_read.push_back(request.woc_dir / kLoansFile.name);
        }
    }
    // Guarantors appear nowhere but in the section printed with the loans, so without it their
    // file is neither read nor listed.
    if (request.sections.loans)
        sources.guarantors = read_guarantors(request.woc_dir, sources.member, sources.files_read);

    sources.card = build_member_card(sources.member, request.range, request.archives);
    sources.files_read.insert(sources.files_read.end(), sources.card.files_read.begin(), sources.card.files_read.end());
    // A statement is never handed out over a fund balance its journal does not bear out.
    sources.fund_check = audit::check_member_fund(sources.member, request.woc_dir, request.archives);
    // The check can come back empty; then there are no journals to list and assemble_statement
    // reports no disagreement.
    if (sources.fund_check) {
        sources.files_read.insert(sources.files_read.end(), sources.fund_check->journals_read.begin(),
                                  sources.fund_check->journals_read.end());
    }
    // The sources are handed over by move, since assembling takes the card's texts and the file
    // list out of them.
    return assemble_statement(request, std::move(sources), now, control, cache);
}

// Does no reading of the legacy records itself, so a caller that already holds the sources can
// come in here. They are taken by value because the function empties them as it goes.
LegacyResult<Statement> assemble_statement(const StatementRequest& request, StatementSources sources,
                                           std::chrono::system_clock::time_point now, const WorkControl& control,
                                           DigestCache* cache) {
    // This pointer and the references below lead into the by-value parameter, which lives until
    // the function returns.
    const MemberRecord* member = &sources.member;
    const std::vector<LoanRecord>& loans = sources.loans;
    const std::vector<GuarantorRecord>& guarantors = sources.guarantors;
    // The sections take the card's texts over; its counts and totals stay.
    MemberCard& card = sources.card;
    const auto& fund_check = sources.fund_check;
    std::vector<fs::path> files_read = std::move(sources.files_read);

    // The member is copied into the statement, so the result does not depend on the sources once
    // they are gone.
    Statement statement{.member = *member,
                        .period = period_text(request.range),
                        .institution = clean_institution(request.institution),
                        .identity = identity_of(*member, request.cnp_policy)};
    // A disagreement needs both a check that was carried out and a difference other than zero; an
    // absent check is not reported as a mismatch.
    const bool fund_disagrees = fund_check && !fund_check->difference.is_zero();
    // A mismatch does not stop the statement. It adds a row to the identity here and an amount to
    // the summary below, so the reader sees it in both places.
    if (fund_disagrees) {
        statement.identity.emplace_back(
            "Verificare fond social",
            fmt::format("nu se potrivește: sold inițial + depuneri − retrageri din jurnalul anului {} = {}, "
                        "sold în BAZA.WOK = {}, diferență {} (verificarea membri.fond)",
                        fund_check->current_year, fund_check->expected.to_string(), fund_check->found.to_string(),
                        fund_check->difference.to_string()));
    }
    Amount loan_balance;
    // Adds up the balances of the contracts themselves. The summary shows this beside the balance
    // kept in the member's record, so a difference between the two sources stays visible.
    for (const auto& loan : loans) loan_balance += loan.principal_balance;
    // Uses the fund, loan and contribution figures of the member's record next to the period
    // totals of the card. These are present whichever sections were requested.
    statement.summary = {
        {"Sold fond social", member->fund_balance},
        {"Sold inițial fond social", member->fund_opening_balance},
        {"Cotizație lunară", member->monthly_contribution},
        {"Total depuneri în perioadă", card.total_fund_deposits},
        {"Total ajutoare în perioadă", card.total_aids},
        {"Total încasat în perioadă", card.total_paid_in},
        {"Total plătit în perioadă", card.total_paid_out},
        {"Împrumut aprobat", member->loan_approved},
        {"Sold principal rămas (fișa membrului)", member->loan_principal_balance},
        {"Sold dobândă neachitată", member->loan_interest_unpaid},
        {"Sold principal rămas (contracte)", loan_balance},
    };
    if (fund_disagrees) {
        // The year is named in the caption because the check covers the journal of that year, not
        // the period chosen for the statement.
        statement.summary.emplace_back("Abatere fond social față de jurnalul anului " + fund_check->current_year,
                                       fund_check->difference);
    }
    // The order of these tests is the order of the sections in the result, in the flat table too.
    const StatementSections& want = request.sections;
    if (want.deposits) statement.sections.push_back(deposits_section(card));
    if (want.aids) statement.sections.push_back(aids_section(card));
    if (want.cash) statement.sections.push_back(cash_section(card));
    if (want.receipts) statement.sections.push_back(receipts_section(card));
    // One switch controls two sections, so guarantors are printed exactly when loans are, even if
    // either list is empty.
    if (want.loans) {
        statement.sections.push_back(loans_section(loans));
        statement.sections.push_back(guarantors_section(guarantors, request.cnp_policy));
    }
    if (want.journal) statement.sections.push_back(journal_section(card));

    // A list cut at the card's row cap says so in the provenance too, with its counts.
    std::string cut;
    // For 1000 rows kept and 250 left out, a section adds "title: 1000 din 1250 rânduri"; further
    // cut sections follow after "; ". With nothing cut the text stays empty and no filter entry is
    // made.
    for (const StatementSection& section : statement.sections) {
        if (section.rows_left_out == 0) continue;
        cut += fmt::format("{}{}: {} din {} rânduri", cut.empty() ? "" : "; ", section.title, section.table.rows.size(),
                           section.table.rows.size() + section.rows_left_out);
    }
    // The record index comes from the member that was actually read, and is written beside the
    // card number, code and name so the numbers are not confused.
    std::vector<std::pair<std::string, std::string>> filters = {
        // "index N" is what --statement and --verify's readers take; the rest says what each number is.
        {"membru", fmt::format("index {} în BAZA.WOK ({}, cod membru {}, {})", member->record_index,
                               member_number_text(*member), member->member_code, member->name)}};
    // Recorded for each statement, since the policy decides how the CNP is written in both the
    // identity and the guarantors.
    filters.emplace_back(std::string(kCnpPolicyCaption), cnp_policy_text(request.cnp_policy));
    // The identity printed on every page, so the record says who issued the statement.
    if (const Institution& by = statement.institution;
        !by.name.empty() || !by.address.empty() || !by.fiscal_code.empty()) {
        // The entry is made when at least one of the three fields is filled; an empty address or
        // fiscal code then shows as "-".
        filters.emplace_back(
            "instituție", fmt::format("{}; adresa: {}; cod fiscal: {}", by.name, by.address.empty() ? "-" : by.address,
                                      by.fiscal_code.empty() ? "-" : by.fiscal_code));
    }
    if (!cut.empty()) filters.emplace_back("listă tăiată", "da: " + cut + "; totalurile le cuprind pe toate");

    // The records the printed sections used: a section left out counts nothing.
    std::vector<std::pair<std::string, std::uint64_t>> record_counts;
    // Counted with the card's counting functions rather than from the section's rows, which may
    // have been cut at the cap.
    if (want.deposits) record_counts.emplace_back("depuneri", fund_deposit_count(card));
    if (want.aids) record_counts.emplace_back("ajutoare", aid_count(card));
    if (want.cash) record_counts.emplace_back("încasări și plăți", cash_flow_count(card));
    if (want.receipts) record_counts.emplace_back("chitanțe și acte", receipt_count(card));
    if (want.loans) {
        // Loans and guarantors are plain vectors without a cap in this code, so their size is the
        // count.
        record_counts.emplace_back("împrumuturi", loans.size());
        record_counts.emplace_back("giranți", guarantors.size());
    }
    if (want.journal) record_counts.emplace_back("rânduri de jurnal", ledger_line_count(card));

    // The filters, counts and file list are moved in, so they must be complete by now. The period
    // is copied from the statement, so both show the same text.
    ProvenanceRequest provenance{
        .woc_dir = request.woc_dir,
        .fir_dir = request.fir_dir,
        .archive_root = archive_root_for(request.woc_dir),
        .period = statement.period,
        .filters = std::move(filters),
        .record_counts = std::move(record_counts),
        .scope = period_scope(request.range),
        .files = std::move(files_read),
    };
    // On its own, a statement hashes its files on several threads first (a batch has done so once
    // for all its statements), so the digests cost a fraction of reading every file in turn.
    DigestCache own_digests;
    // A cache given by the caller is used as it is, without hashing here. Otherwise the pointer is
    // aimed at own_digests, which is declared outside this block because collect_provenance still
    // reads it afterwards.
    if (cache == nullptr) {
        // The archive root passed here is the one stored in the request, so the hashing and the
        // collecting below work from the same files and the same root.
        digest_into_cache(provenance.files, provenance.archive_root, own_digests, control, folder_scan_threads());
        cache = &own_digests;
    }
    auto collected = collect_provenance(provenance, now, control, cache);
    // Without provenance there is no statement: the sections already built are dropped and the
    // error is returned.
    if (!collected) return std::unexpected(collected.error());
    statement.provenance = std::move(*collected);
    return statement;
}

// Shared wording for the card number, so that the provenance filter and other users name it alike.
std::string member_number_text(const MemberRecord& member) { return fmt::format("nr. membru {}", member.card_number); }

// statement_table puts this text in a row of its own after the section's rows, so a reader of the
// flat table learns that the list is incomplete.
std::string left_out_notice(std::uint64_t rows_left_out) {
    return fmt::format("Încă {} rânduri potrivite nu sunt listate; totalurile le cuprind.", rows_left_out);
}

// Rows follow a fixed order: institution, summary, the sections as they stand, then signatures.
// The sections' totals rows are not copied. Summary amounts share the "Sumă" column with the
// lines, so a sum over that column must first be filtered by "Secțiune".
ExportTable statement_table(const Statement& statement) {
    ExportTable flat{.captions = {"Secțiune", "Data", "Document", "Descriere", "Cont", "Sumă", "Încasat", "Plătit"}};
    // The issuing C.A.R. first, as on every page of the PDF; a field left empty is left out.
    for (const auto& [caption, value] :
         {std::pair{"Denumire", &Institution::name}, std::pair{"Adresă", &Institution::address},
          std::pair{"Cod fiscal", &Institution::fiscal_code}}) {
        // The loop pairs each caption with a pointer to member, and this expression picks that
        // field from the institution.
        const std::string& field = statement.institution.*value;
        if (field.empty()) continue;
        auto row = flat_row("Instituție");
        row[Description] = fmt::format("{}: {}", caption, field);
        flat.rows.push_back(std::move(row));
    }
    // The caption goes into the description and the amount into its own cell, so it remains a
    // number and not part of a text.
    for (const auto& [caption, amount] : statement.summary) {
        auto row = flat_row("Rezumat");
        row[Description] = caption;
        row[Sum] = amount;
        flat.rows.push_back(std::move(row));
    }
    for (const StatementSection& section : statement.sections) {
        const auto& captions = section.table.captions;
        // Each column's place in the flat table, found once for all the section's rows.
        std::vector<std::optional<FlatColumn>> targets(captions.size());
        // Both sizes are checked, so a caption without a matching id keeps an empty target and its
        // values go to the description.
        for (std::size_t i = 0; i < targets.size() && i < section.columns.size(); ++i) {
            targets[i] = flat_column_of(section.kind, section.columns[i]);
        }
        // Marks, per source column, whether its value got a cell of its own; what stays 0 is
        // gathered into the description.
        std::vector<char> used(captions.size());
        flat.rows.reserve(flat.rows.size() + section.table.rows.size());
        for (const auto& source : section.table.rows) {
            auto row = flat_row(section.title);
            // The vector is reused for the section's rows, so marks from the previous row have to
            // be cleared or values would be missing from this one.
            std::ranges::fill(used, 0);
            for (std::size_t at = 0; at < targets.size(); ++at) {
                const auto target = targets[at];
                // A column is skipped if it has no target or its target already holds a value, so
                // the first value wins and a later one goes to the description instead of
                // replacing it.
                if (!target || !std::holds_alternative<std::monostate>(row[*target])) continue;
                // A spreadsheet filters and sums archive years as numbers ("Curent" stays a text).
                const auto* year = *target == Date ? std::get_if<std::string>(&source[at]) : nullptr;
                // Only a text aimed at the date column is converted; a date cell, such as a loan's
                // start date, is copied unchanged.
                row[*target] = year ? year_date_or_text(*year) : source[at];
                // Set even when the copied cell is empty; nothing is lost, as empty values are
                // left out of the description too.
                used[at] = 1;
            }
            std::string description;
            // Captions go along with the values, since the flat table has no heading for them. A
            // deposit, whose explanation and cash desk have no place, gives "Explicație: X; Casă:
            // Y", and just "Casă: Y" if the explanation is empty.
            for (std::size_t i = 0; i < captions.size(); ++i) {
                if (used[i]) continue;
                const std::string value = cell_text(source[i]);
                if (value.empty()) continue;
                if (!description.empty()) description += "; ";
                description.append(captions[i]).append(": ").append(value);
            }
            // Assigned after the placements, so the description is built from the columns left
            // over and replaces whatever the cell held.
            row[Description] = std::move(description);
            flat.rows.push_back(std::move(row));
        }
        // The notice takes the section's title as its own section, so filtering by that title
        // keeps it together with the rows it speaks of.
        if (section.rows_left_out > 0) {
            auto notice = flat_row(section.title);
            notice[Description] = left_out_notice(section.rows_left_out);
            flat.rows.push_back(std::move(notice));
        }
    }
    // The signature area's pair of labelled rows, left blank for the hand that signs a printout.
    if (statement.signatures) {
        // One row for each caption of kSignatureCaptions, so the number of signers is set by that
        // list.
        for (std::string_view caption : kSignatureCaptions) {
            auto row = flat_row("Semnături");
            row[Description] = fmt::format("{}: nume, semnătură, ștampilă", caption);
            flat.rows.push_back(std::move(row));
        }
    }
    return flat;
}

// Card number first, then the name, so two members of the same name but different cards get
// different stems. An empty name leaves just the number, since the space after it is cut at the
// end.
std::string statement_file_stem(const MemberRecord& member) {
    const std::string stem =
        unicode::without_bidi_controls(fmt::format("{} {}", member.card_number, unicode::trim(member.name)));
    std::string safe;
    for (const char ch : stem) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and fail the
        // comparison below.
        const auto c = static_cast<unsigned char>(ch);
        // Bytes of multi-byte UTF-8 letters are kept, so "Ștefan" survives whole. Other ASCII
        // signs, path separators and dots included, become '_': card 12 with the name "Pop/Ion"
        // gives "12 Pop_Ion".
        const bool keep = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          c == '-' || c == '_' || c == ' ';
        safe += keep ? ch : '_';
    }
    while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
    return safe;
}

}  // namespace veltora
