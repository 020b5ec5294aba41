/*
 * Describes the export database as data: one TableSpec per table, holding its columns in order,
 * their meaning, their place in the legacy record and the table's constraints. The CREATE TABLE
 * and INSERT statements and the rows of schema_notes are all produced from these specs, so they
 * cannot disagree with one another. The order of the columns is a contract with the writers in
 * database_rows.cpp, which bind values by position. Indexes and views are fixed SQL text that
 * names tables and columns directly, so renaming a column means changing that text too.
 */
#include "export/database_schema.hpp"

#include <stdexcept>

#include <fmt/format.h>

namespace veltora::database {
namespace {

using Columns = std::vector<ColumnSpec>;

// For a column with no single place in the legacy record: a position, a link, a label or a value
// worked out from other fields. Offset, width and encoding are left unset.
ColumnSpec ours(std::string_view name, std::string_view type, std::string_view meaning) {
    return {.name = name, .type = type, .meaning = meaning};
}

// Offset, width and encoding are documentation that reaches schema_notes. They do not steer the
// decoding, which the parsers do on their own, so a wrong number here shows up only in the notes.
ColumnSpec field(std::string_view name, std::string_view type, std::string_view meaning, std::uint32_t offset,
                 std::uint32_t width, std::string_view encoding) {
    return {.name = name, .type = type, .meaning = meaning, .offset = offset, .width = width, .encoding = encoding};
}

// The columns every record table starts with: where the record lies.
Columns record_place(std::string_view index_meaning) {
    // Six columns in the order place_columns() binds them. Only the meaning of record_index
    // differs between tables, because a record is a member, a block of loans, an account or a line
    // depending on the file.
    return {ours("file_id", "INTEGER NOT NULL", "the legacy file (files.file_id)"),
            ours("folder", "TEXT NOT NULL", "the file's folder relative to the archive root ('' for the root itself)"),
            ours("year_label", "TEXT NOT NULL", "the folder's year label: four digits, or 'Curent'"),
            ours("month_label", "TEXT", "the folder's two-digit month label, NULL when it has none"),
            ours("record_index", "INTEGER NOT NULL", index_meaning),
            ours("file_offset", "INTEGER NOT NULL", "byte offset of the record in its file")};
}

// A money field: exact hundredths of a leu, and the same in lei for reading (sums use _bani).
void add_amount(Columns& columns, std::string_view bani, std::string_view lei, std::string_view meaning,
                std::uint32_t offset) {
    // The integer column is the one that is bound. It may be NULL, because amount_bani() gives no
    // value for an amount it cannot hold exactly.
    columns.push_back(
        field(bani, "INTEGER", meaning, offset, 8, "amount: binary64, rounded half to even to 0.01, as hundredths"));
    // Naming the source column in generated marks this one as computed: create_table_sql() derives
    // it and insert_sql() leaves it out. 1250 in the _bani column reads as 12.5 here, and a NULL
    // stays NULL.
    columns.push_back({.name = lei,
                       .type = "REAL",
                       .meaning = "the amount in lei (for reading; exact sums use the _bani column)",
                       .generated = bani});
}

// In each record table this is the last column, matching the blob the writers bind last. It keeps
// the bytes that no other column decodes.
ColumnSpec raw(std::string_view meaning) { return ours("raw", "BLOB NOT NULL", meaning); }

TableSpec files_table() {
    return {
        "files",
        "every legacy file the export looked at, with what it held and what was skipped",
        {ours("file_id", "INTEGER NOT NULL", "this file's number in the database"),
         ours("path", "TEXT NOT NULL", "the file relative to the archive root, '/'-separated"),
         ours("folder", "TEXT NOT NULL", "its folder relative to the archive root"),
         ours("file_name", "TEXT NOT NULL", "its name as found (BAZA.WOK, arhcont.wok, ...)"),
         ours("year_label", "TEXT NOT NULL", "the folder's year label"),
         ours("month_label", "TEXT", "the folder's month label"),
         ours("in_woc_dir", "INTEGER NOT NULL", "1 when the file lies in the configured WOC directory"),
         ours("record_size", "INTEGER NOT NULL", "bytes per record of this kind of file"),
         ours("size_bytes", "INTEGER", "length in bytes as hashed; NULL when the file could not be read"),
         ours("modified", "TEXT", "modification time, 'YYYY-MM-DD HH:MM:SS.nnnnnnnnn UTC'"),
         ours("modified_unix_ns", "INTEGER", "modification time in nanoseconds since 1970-01-01 UTC"),
         ours("sha256", "TEXT", "SHA-256 of the file's bytes, lower-case hex"),
         ours("record_count", "INTEGER NOT NULL", "whole records the file holds (0 when refused)"),
         ours("rows_written", "INTEGER NOT NULL", "rows this file gave to its record table"),
         ours("records_skipped", "INTEGER NOT NULL", "records that could not be read (listed in skipped_records)"),
         ours("skip_reason", "TEXT", "why the whole file or some of its records were left out; NULL when nothing was")},
        "PRIMARY KEY (file_id), UNIQUE (path)"};
}

// Explains gaps in record_index. If record 7 of a file cannot be read, its table goes from 6 to 8
// and the reason for 7 stands here. The key allows one reason per record.
TableSpec skipped_records_table() {
    return {"skipped_records",
            "each record that could not be read; its row is absent, never guessed",
            {ours("file_id", "INTEGER NOT NULL", "the file (files.file_id)"),
             ours("record_index", "INTEGER NOT NULL", "the record's position"),
             ours("reason", "TEXT NOT NULL", "the error, in Romanian as the program reports it")},
            "PRIMARY KEY (file_id, record_index), FOREIGN KEY (file_id) REFERENCES files(file_id)"};
}

TableSpec members_table() {
    // record_index is also what ties a member to the loans, as the block with the same index in
    // the folder's IMPRUMUT.WOK belongs to this record.
    Columns c = record_place("the record's position in BAZA.WOK (0 first); the member's index for --member");
    c.push_back(field("name", "TEXT NOT NULL", "surname and given names", 0, 26, "text"));
    c.push_back(field("secondary_name", "TEXT NOT NULL", "second name line", 26, 26, "text"));
    c.push_back(field("member_code", "INTEGER NOT NULL", "the member's code", 52, 4, "u32"));
    // Not declared unique, so two records of one file may share a card number. The links from
    // documents and journal lines are therefore filled only when a single member matches.
    c.push_back(field("card_number", "INTEGER NOT NULL",
                      "the member's card number (fișa), the key of journal lines and documents", 56, 4, "u32"));
    // The five amounts are not contiguous in the record: the first lies at 193, the other four run
    // from 249 in steps of 8 bytes up to 280.
    add_amount(c, "fund_balance_bani", "fund_balance_lei", "current social fund balance", 193);
    add_amount(c, "loan_approved_bani", "loan_approved_lei", "approved amount of the current loan", 249);
    add_amount(c, "loan_principal_balance_bani", "loan_principal_balance_lei", "principal still to repay", 257);
    add_amount(c, "loan_interest_total_bani", "loan_interest_total_lei", "contracted interest", 265);
    add_amount(c, "loan_interest_unpaid_bani", "loan_interest_unpaid_lei", "interest not yet paid", 273);
    c.push_back(field("occupation", "TEXT NOT NULL", "occupation or job title", 441, 24, "text"));
    c.push_back(field("salary_section_code", "TEXT NOT NULL", "payroll section code", 465, 7, "text"));
    c.push_back(field("address_street", "TEXT NOT NULL", "street address", 472, 68, "text"));
    c.push_back(field("id_series", "TEXT NOT NULL", "identity card series", 540, 3, "text"));
    c.push_back(field("id_number", "INTEGER NOT NULL", "identity card number", 543, 4, "u32"));
    c.push_back(field("id_issued_by", "TEXT NOT NULL", "identity card issuing authority", 547, 21, "text"));
    c.push_back(
        field("id_issued_on", "TEXT NOT NULL", "identity card date of issue, as the legacy text", 568, 11, "text"));
    // Filled by iso_of_legacy_date_text(), and NULL when the text is no date. The text beside it
    // stays as the legacy program wrote it, so nothing is lost.
    c.push_back(ours("id_issued_on_iso", "TEXT", "the same as YYYY-MM-DD when the text is a real dd.mm.yyyy date"));
    c.push_back(field("address_town", "TEXT NOT NULL", "town or commune", 579, 22, "text"));
    c.push_back(field("address_county", "TEXT NOT NULL", "county", 601, 13, "text"));
    // Stored as text although the legacy field is a number, which leaves room for '' and for the
    // masked form. A binary64 holds whole numbers exactly up to 2^53, about 9.0e15, so 13 digits
    // come through unchanged.
    c.push_back(field("cnp", "TEXT NOT NULL",
                      "personal numeric code: 13 digits, '' when none, masked under meta cnp_policy 'masked'", 625, 8,
                      "binary64 integer in [1e12, 9e12]"));
    c.push_back(field("employer", "TEXT NOT NULL", "employer or unit", 676, 31, "text"));
    add_amount(c, "fund_opening_balance_bani", "fund_opening_balance_lei",
               "social fund balance at the start of the year", 841);
    // Kept as read and not tied to loans by a foreign key. The declared link runs the other way,
    // from a loan to its member.
    c.push_back(field("loan_slot_offset", "INTEGER NOT NULL",
                      "byte offset of the member's loan slot in IMPRUMUT.WOK; negative: none", 908, 4, "i32"));
    add_amount(c, "monthly_contribution_bani", "monthly_contribution_lei", "agreed monthly fund contribution", 1001);
    c.push_back(raw("the 2048 record bytes as read (under cnp_policy 'masked' the 8 CNP bytes at 625 are zero)"));
    // A record index repeats in every BAZA.WOK, so only the pair with file_id identifies a member
    // row.
    return {"members", "BAZA.WOK: one row per member record", std::move(c),
            "PRIMARY KEY (file_id, record_index), FOREIGN KEY (file_id) REFERENCES files(file_id)"};
}

TableSpec loans_table() {
    Columns c =
        record_place("the block's position in IMPRUMUT.WOK: the member's record index in the same folder's BAZA.WOK");
    // Part of the primary key, since one block can give several rows that share file_id and
    // record_index. Unused slots leave gaps: a block with slots 0 and 2 in use has no row for 1.
    c.push_back(ours("slot_index", "INTEGER NOT NULL",
                     "the slot's position in its block, 0..23; only used slots (initial principal > 0) are rows"));
    // Differs from the row's own file_id, which names IMPRUMUT.WOK. Both link columns are NULL
    // when the folder has no member record for the block.
    c.push_back(
        ours("member_file_id", "INTEGER", "the same folder's BAZA.WOK when it holds the member record of this block"));
    c.push_back(ours("member_record_index", "INTEGER", "that member's record_index (NULL with member_file_id)"));
    c.push_back(field("contract_number", "INTEGER NOT NULL", "loan contract number", 8, 4, "u32"));
    // The day is at 12, the month at 13 and the year at 14, low byte first: bytes 05 03 DC 07 read
    // as 05.03.2012, since 0x07DC is 2012.
    c.push_back(field("start_date_text", "TEXT NOT NULL", "grant date as the legacy triple, dd.mm.yyyy", 12, 4,
                      "day u8, month u8, year u16"));
    // The year window is narrower than for the dates kept as text elsewhere. A grant date outside
    // it leaves NULL here and stays readable in start_date_text.
    c.push_back(ours("start_date", "TEXT", "grant date YYYY-MM-DD when a real date of 1990..2030"));
    c.push_back(field("installment_count", "INTEGER NOT NULL", "number of monthly instalments", 16, 1, "u8"));
    add_amount(c, "principal_balance_bani", "principal_balance_lei", "principal still owed", 17);
    add_amount(c, "principal_initial_bani", "principal_initial_lei", "principal granted", 25);
    add_amount(c, "principal_repaid_bani", "principal_repaid_lei", "principal repaid", 33);
    add_amount(c, "interest_total_bani", "interest_total_lei", "total interest", 41);
    add_amount(c, "interest_paid_bani", "interest_paid_lei", "interest paid", 49);
    // Bytes 57 to 80 and 89 to 108 of the slot have no column of their own; they can be read only
    // from raw.
    add_amount(c, "monthly_installment_bani", "monthly_installment_lei", "monthly instalment", 81);
    c.push_back(field("end_date_text", "TEXT NOT NULL", "final due date as the legacy triple, dd.mm.yyyy", 109, 4,
                      "day u8, month u8, year u16"));
    c.push_back(ours("end_date", "TEXT", "final due date YYYY-MM-DD when a real date of 1990..2035"));
    c.push_back(raw("the 128 slot bytes as read (offsets of this table are from the start of the slot)"));
    // The link to members is a two-column foreign key. SQLite asks for no parent row when a part
    // of such a key is NULL, so loans without a member are accepted.
    return {"loans", "IMPRUMUT.WOK: one row per used loan slot", std::move(c),
            "PRIMARY KEY (file_id, record_index, slot_index), FOREIGN KEY (file_id) REFERENCES files(file_id), "
            "FOREIGN KEY (member_file_id, member_record_index) REFERENCES members(file_id, record_index)"};
}

TableSpec accounts_table() {
    Columns c = record_place("the record's position in CONTURI.WOK");
    c.push_back(field("code", "TEXT NOT NULL", "account symbol, e.g. 5311.01", 0, 14, "text"));
    // A single byte turned into a character, unlike the code and name around it, which go through
    // the text decoding.
    c.push_back(
        field("kind", "TEXT NOT NULL", "account type letter, the byte taken as Latin-1", 14, 1, "byte as character"));
    c.push_back(field("name", "TEXT NOT NULL", "account name", 15, 31, "text"));
    // The five amounts lie side by side, 8 bytes each, from 46 to 85. The last 6 of the 92 bytes
    // are only in raw.
    add_amount(c, "opening_debit_bani", "opening_debit_lei", "opening debit balance", 46);
    add_amount(c, "opening_credit_bani", "opening_credit_lei", "opening credit balance", 54);
    add_amount(c, "turnover_debit_bani", "turnover_debit_lei", "debit turnover", 62);
    add_amount(c, "turnover_credit_bani", "turnover_credit_lei", "credit turnover", 70);
    add_amount(c, "closing_balance_bani", "closing_balance_lei", "final balance", 78);
    c.push_back(raw("the 92 record bytes as read"));
    return {"accounts", "CONTURI.WOK: the chart of accounts with the year's balances", std::move(c),
            "PRIMARY KEY (file_id, record_index), FOREIGN KEY (file_id) REFERENCES files(file_id)"};
}

TableSpec guarantors_table() {
    Columns c = record_place("the record's position in GIRANT.WOK");
    c.push_back(field("name", "TEXT NOT NULL", "guarantor's name", 0, 26, "text"));
    c.push_back(field("contract_number", "INTEGER NOT NULL", "the guaranteed loan contract", 26, 4, "u32"));
    // Because the number can be of two kinds, it gets no link column; a join on it has to decide
    // which kind it takes it for.
    c.push_back(field("member_ref", "INTEGER NOT NULL", "number of the member concerned (card number or member code)",
                      30, 4, "u32"));
    c.push_back(field("occupation", "TEXT NOT NULL", "guarantor's occupation", 52, 14, "text"));
    c.push_back(field("workplace", "TEXT NOT NULL", "guarantor's workplace", 66, 19, "text"));
    c.push_back(field("cnp", "TEXT NOT NULL", "guarantor's personal numeric code: 13 digits or ''", 267, 8,
                      "binary64 integer in [1e12, 9e12]"));
    // No slot or more than one slot with the contract number leaves all three loan columns NULL,
    // so an ambiguous contract is never tied to one of its candidates. The search stays within the
    // folder, as the same contract can appear in the files of several years.
    c.push_back(ours("loan_file_id", "INTEGER",
                     "the same folder's IMPRUMUT.WOK when exactly one used slot there carries contract_number"));
    c.push_back(ours("loan_record_index", "INTEGER", "that slot's block"));
    c.push_back(ours("loan_slot_index", "INTEGER", "that slot"));
    c.push_back(raw("the 324 record bytes as read (under cnp_policy 'masked' the 8 CNP bytes at 267 are zero)"));
    // The last foreign key follows the three-part primary key of loans in the same column order.
    return {"guarantors", "GIRANT.WOK: who guarantees which loan contract", std::move(c),
            "PRIMARY KEY (file_id, record_index), FOREIGN KEY (file_id) REFERENCES files(file_id), "
            "FOREIGN KEY (loan_file_id, loan_record_index, loan_slot_index) REFERENCES loans(file_id, record_index, "
            "slot_index)"};
}

// Member columns of documents and journal lines: the WOC directory's member with that card number.
void add_member_link(Columns& c) {
    // The lookup goes to the WOC directory's members whatever folder the row comes from, so lines
    // of old years gather under one member row. If two members there share the card number both
    // columns are NULL, and card_number still tells which card was meant.
    c.push_back(ours("member_file_id", "INTEGER",
                     "the WOC directory's BAZA.WOK when exactly one member there has card_number"));
    c.push_back(ours("member_record_index", "INTEGER", "that member's record_index"));
}

TableSpec documents_table() {
    Columns c = record_place("the record's position in ACTE.WOK");
    c.push_back(field("receipt_number", "TEXT NOT NULL", "document number", 2, 10, "text"));
    c.push_back(field("payer_name", "TEXT NOT NULL", "payer or member name", 12, 25, "text"));
    c.push_back(
        field("card_reference", "TEXT NOT NULL", "reference text, usually the member's card number", 37, 8, "text"));
    c.push_back(field("operation_text", "TEXT NOT NULL", "description of the operation", 45, 20, "text"));
    // Offset and width describe the first choice only, and the encoding text mentions the fallback
    // at 65. When both fail the text is '-', which is not ten characters long, so the date column
    // below is NULL.
    c.push_back(field("date_text", "TEXT NOT NULL",
                      "date dd.mm.yyyy from the triple at 111, else the one at 65; '-' when neither", 111, 4,
                      "day u8, month u8, year u16 (fallback at 65)"));
    c.push_back(ours("date", "TEXT", "the same as YYYY-MM-DD when it is a real calendar date"));
    c.push_back(field("desk_code", "INTEGER NOT NULL", "cash desk code: 1 cash desk, 2 bank, other: other settlement",
                      76, 1, "u8"));
    // The stored code is one of the two inputs of kind_label, so a doubtful label can be checked
    // against it.
    c.push_back(field("document_code", "TEXT NOT NULL", "legacy document type code", 105, 3, "text"));
    c.push_back(field("cashier", "TEXT NOT NULL", "cashier's stamp", 123, 3, "text"));
    c.push_back(ours(
        "kind_label", "TEXT NOT NULL",
        "Chitanță Încasare, Dispoziție de Plată or Voucher / Notă Contabilă, from document_code and operation_text"));
    // Can be filled even when card_reference holds no number, because the end of payer_name is
    // tried next.
    c.push_back(ours("card_number", "INTEGER", "card number found in card_reference, else at the end of payer_name"));
    add_member_link(c);
    c.push_back(raw("the 157 record bytes as read"));
    // Both this table and journal_lines point at members, so a member row has to exist before a
    // linked row satisfies the constraint.
    return {"documents", "ACTE.WOK: documents issued at the cash desks", std::move(c),
            "PRIMARY KEY (file_id, record_index), FOREIGN KEY (file_id) REFERENCES files(file_id), "
            "FOREIGN KEY (member_file_id, member_record_index) REFERENCES members(file_id, record_index)"};
}

TableSpec journal_lines_table() {
    // The decoded fields run without a gap from byte 2 to the end of the 82-byte record, and none
    // is a date. A line's time is known only from its folder, which is why the views group by
    // year_label.
    Columns c = record_place("the line's position in ARHCONT.WOK");
    c.push_back(field("document_number", "TEXT NOT NULL", "number of the accounting document", 2, 12, "text"));
    c.push_back(
        field("partner_text", "TEXT NOT NULL", "partner as written, usually name and card number", 14, 32, "text"));
    // Split from partner_text: a text ending in a card number, such as "NAME 1234", gives "NAME"
    // here and 1234 in card_number.
    c.push_back(ours("partner_name", "TEXT NOT NULL", "partner_text without its trailing card number"));
    c.push_back(ours("card_number", "INTEGER", "the trailing number of partner_text"));
    c.push_back(field("debit_account", "TEXT NOT NULL", "debit account symbol", 46, 14, "text"));
    c.push_back(field("credit_account", "TEXT NOT NULL", "credit account symbol", 60, 14, "text"));
    add_amount(c, "amount_bani", "amount_lei", "the movement's amount", 74);
    c.push_back(ours("cash_desk_label", "TEXT NOT NULL", "the cash desk or bank the movement went through"));
    // The views test these label columns for NULL, not for their wording, so a label must be NULL,
    // not '', when it does not apply.
    c.push_back(ours("fund_deposit", "TEXT", "fund deposit label when the credit account begins with 113"));
    c.push_back(ours("aid", "TEXT", "aid label (debit 114/116, or AJ./AJUTOR in the partner text)"));
    // write_journal_line() stores exactly 'in' or 'out', and member_card_totals compares against
    // these two words. Changing them means changing the view.
    c.push_back(
        ours("cash_direction", "TEXT", "'in' or 'out' when either side is a cash or bank account (5311, 5121)"));
    add_member_link(c);
    c.push_back(raw("the 82 record bytes as read"));
    return {"journal_lines", "ARHCONT.WOK: one row per debit/credit movement", std::move(c),
            "PRIMARY KEY (file_id, record_index), FOREIGN KEY (file_id) REFERENCES files(file_id), "
            "FOREIGN KEY (member_file_id, member_record_index) REFERENCES members(file_id, record_index)"};
}

TableSpec control_totals_table() {
    // Three scopes share one table, and the key columns a scope does not use are NULL, so there is
    // no primary key. The same journal line counts in its file's row and in its year's row; filter
    // on source and scope before summing.
    return {"control_totals",
            "counts and totals to check an import against: per file and per year from the rows written, "
            "per year and per year and account from the audit's summary",
            {ours("source", "TEXT NOT NULL", "'export': counted over the rows written; 'audit': the audit's summary"),
             ours("scope", "TEXT NOT NULL", "'file', 'year' or 'year_account'"),
             ours("table_name", "TEXT NOT NULL", "the record table the figures are about"),
             ours("file_id", "INTEGER", "the file, for scope 'file'"),
             ours("year_label", "TEXT", "the year, for scopes 'year' and 'year_account'"),
             ours("account", "TEXT", "the account symbol, for scope 'year_account'"),
             ours("record_count", "INTEGER NOT NULL", "rows (journal lines naming the account, for 'year_account')"),
             ours("debit_bani", "INTEGER",
                  "total debit: journal amounts (the account on the debit side, for 'year_account')"),
             ours("credit_bani", "INTEGER",
                  "total credit: journal amounts (the account on the credit side, for 'year_account')")},
            "FOREIGN KEY (file_id) REFERENCES files(file_id)"};
}

TableSpec audit_checks_table() {
    // Stays empty when the export request carries no audit report. Findings refer to a check by
    // position, while check_id is the name that is stable to query by.
    return {
        "audit_checks",
        "the audit's checks over the same archive (docs/audit.md)",
        {ours("position", "INTEGER NOT NULL", "the check's number, 1 first"),
         ours("check_id", "TEXT NOT NULL", "stable identifier, e.g. plan.rulaj"),
         ours("title", "TEXT NOT NULL", "Romanian title"), ours("compares", "TEXT NOT NULL", "what the check compared"),
         ours("status", "TEXT NOT NULL", "'clean', 'differences', 'unavailable' or 'summary'"),
         ours("status_text", "TEXT NOT NULL", "the status as the console writes it"),
         ours("figure_captions", "TEXT NOT NULL", "the summary's figure captions, ' | '-separated")},
        "PRIMARY KEY (position), UNIQUE (check_id)"};
}

TableSpec audit_findings_table() {
    // The text columns serve any kind of finding, and the _bani columns are filled only for money.
    // Figures have no names of their own: the n-th part between the ' | ' marks belongs to the
    // n-th part of the check's figure_captions.
    return {
        "audit_findings",
        "every finding of every audit check (the summary's rows too)",
        {ours("check_position", "INTEGER NOT NULL", "the check (audit_checks.position)"),
         ours("finding_index", "INTEGER NOT NULL", "the finding's position in its check"),
         ours("kind", "TEXT NOT NULL", "what was found"),
         ours("key", "TEXT NOT NULL", "member card, account, document number, desk or year"),
         ours("expected", "TEXT", "expected value as text"), ours("found", "TEXT", "found value as text"),
         ours("difference", "TEXT", "difference as text"),
         ours("expected_bani", "INTEGER", "expected value in hundredths when money"),
         ours("found_bani", "INTEGER", "found value in hundredths when money"),
         ours("difference_bani", "INTEGER", "difference in hundredths when money"),
         ours("figures", "TEXT NOT NULL",
              "a summary row's figures, ' | '-separated, under audit_checks.figure_captions"),
         ours("places", "TEXT NOT NULL", "files and records, 'path#record, ...'")},
        "PRIMARY KEY (check_position, finding_index), FOREIGN KEY (check_position) REFERENCES audit_checks(position)"};
}

TableSpec meta_table() {
    // One text value per key, numbers and times included. cnp_policy tells a reader whether the
    // cnp columns and the CNP bytes inside raw hold the code or were masked.
    return {
        "meta",
        "the export itself: program, version, time, folders, CNP policy, provenance",
        {ours("key", "TEXT NOT NULL",
              "program, version, schema_version, extracted_at, woc_dir, fir_dir, archive_root, cnp_policy, provenance"),
         ours("value", "TEXT NOT NULL", "its value")},
        "PRIMARY KEY (key)"};
}

TableSpec schema_notes_table() {
    // Filled by write_schema_notes() from these same specs, this table included. The note on a
    // table uses '' as its column name, which cannot clash with a column in the primary key.
    return {"schema_notes",
            "this schema documented: every column's meaning and, for decoded fields, its place in the legacy record",
            {ours("table_name", "TEXT NOT NULL", "the table"),
             ours("column_name", "TEXT NOT NULL", "the column; '' for a note on the table itself"),
             ours("meaning", "TEXT NOT NULL", "what it holds"),
             ours("legacy_offset", "INTEGER",
                  "bytes from the start of the legacy record (or loan slot); NULL for columns of ours"),
             ours("legacy_width", "INTEGER", "bytes"), ours("legacy_encoding", "TEXT", "how the bytes are decoded")},
            "PRIMARY KEY (table_name, column_name)"};
}

std::vector<TableSpec> all_tables() {
    // Parents stand before the tables that refer to them: files first, members before loans,
    // documents and journal lines, loans before guarantors, audit_checks before audit_findings.
    // The notes are written in this order too.
    return {files_table(),          skipped_records_table(), members_table(),        loans_table(),
            accounts_table(),       guarantors_table(),      documents_table(),      journal_lines_table(),
            control_totals_table(), audit_checks_table(),    audit_findings_table(), meta_table(),
            schema_notes_table()};
}

}  // namespace

const std::vector<TableSpec>& table_specs() {
    // Built once, on the first call, and kept until the program ends, so references into it stay
    // valid. C++ makes the initialisation of a local static run once even when threads arrive
    // together.
    static const std::vector<TableSpec> tables = all_tables();
    return tables;
}

const TableSpec& table_spec(std::string_view name) {
    for (const TableSpec& table : table_specs()) {
        if (table.name == name) return table;
    }
    // A name that is not in the list is a mistake in the program and not in the data, so it is
    // thrown instead of returned as an export error.
    throw std::logic_error(fmt::format("no table {}", name));
}

std::string create_table_sql(const TableSpec& table) {
    std::string sql = fmt::format("CREATE TABLE {} (\n", table.name);
    for (const ColumnSpec& column : table.columns) {
        // A column is stored or computed, never both; an empty generated is what tells them apart
        // here, in insert_sql() and in inserted_column_count().
        if (column.generated.empty()) {
            sql += fmt::format("  {} {},\n", column.name, column.type);
        } else {
            // The divisor is 100.0 because SQLite divides two integers as integers, and 1250 / 100
            // would give 12 instead of 12.5. VIRTUAL computes the value when it is read, so the
            // column takes no room in the file.
            sql += fmt::format("  {} {} GENERATED ALWAYS AS ({} / 100.0) VIRTUAL,\n", column.name, column.type,
                               column.generated);
        }
    }
    // The column lines above all end in a comma, so a table needs some constraint text for the
    // statement to parse. STRICT makes SQLite refuse a value that does not fit the column's type,
    // which catches some binding mistakes that the count check in finish() cannot see.
    sql += fmt::format("  {}\n) STRICT;\n", table.constraints);
    return sql;
}

std::string insert_sql(const TableSpec& table) {
    std::string names;
    std::string marks;
    for (const ColumnSpec& column : table.columns) {
        // SQLite rejects an INSERT that names a generated column. For accounts, 20 columns are
        // declared and 15 are listed here, one '?' for each.
        if (!column.generated.empty()) continue;
        // Both strings grow together, so testing one of them is enough to place the separators in
        // both.
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += column.name;
        marks += '?';
    }
    return fmt::format("INSERT INTO {}({}) VALUES({})", table.name, names, marks);
}

int inserted_column_count(const TableSpec& table) {
    int count = 0;
    // Counts by the same rule insert_sql() uses, so the result equals the number of '?' marks in
    // that statement.
    for (const ColumnSpec& column : table.columns) count += column.generated.empty() ? 1 : 0;
    return count;
}

std::string_view index_sql() {
    // Several statements in one string, apart from the table definitions, so they can run after
    // the rows are loaded; filling a table with its indexes in place costs more. None is unique,
    // because card, contract and document numbers may repeat. Lookups by file and record need no
    // entry here, as the primary keys cover them.
    return R"sql(
CREATE INDEX members_card ON members(card_number);
CREATE INDEX members_cnp ON members(cnp);
CREATE INDEX loans_contract ON loans(contract_number);
CREATE INDEX loans_member ON loans(member_file_id, member_record_index);
CREATE INDEX accounts_code ON accounts(code);
CREATE INDEX guarantors_contract ON guarantors(contract_number);
CREATE INDEX guarantors_cnp ON guarantors(cnp);
CREATE INDEX guarantors_loan ON guarantors(loan_file_id, loan_record_index, loan_slot_index);
CREATE INDEX documents_number ON documents(receipt_number);
CREATE INDEX documents_card ON documents(card_number);
CREATE INDEX documents_year ON documents(year_label);
CREATE INDEX journal_debit ON journal_lines(debit_account);
CREATE INDEX journal_credit ON journal_lines(credit_account);
CREATE INDEX journal_document ON journal_lines(document_number);
CREATE INDEX journal_card ON journal_lines(card_number);
CREATE INDEX journal_year ON journal_lines(year_label);
)sql";
}

// trial_balance reads from account_sheet, so the order of the statements shows how they build on
// each other. A line of 10000 bani with debit 5311 and credit 1131 gives two sheet rows, and the
// year's balance moves by +10000 for 5311 and by -10000 for 1131.
std::string_view view_sql() {
    // member_card_totals sums lines and documents in separate subqueries before joining. Joined
    // directly, a member with 3 lines and 2 documents would give 6 rows, and the sums would
    // double. The left joins keep members without movements, and coalesce turns their missing
    // totals into 0. In account_sheet the second SELECT takes its column names from the first, so
    // both lists must keep the same order. UNION ALL matters too, because a plain UNION would
    // compare all the rows to drop duplicates.
    return R"sql(
-- Each member of the WOC directory with the totals of the journal lines and documents linked to
-- the member's card, over every archive folder (one pass over each table, no index needed).
CREATE VIEW member_card_totals AS
SELECT m.record_index AS member_index, m.card_number, m.name, m.cnp, m.fund_balance_bani,
       coalesce(j.lines, 0) AS journal_lines, coalesce(j.fund_deposits_bani, 0) AS fund_deposits_bani,
       coalesce(j.aids_bani, 0) AS aids_bani, coalesce(j.paid_in_bani, 0) AS paid_in_bani,
       coalesce(j.paid_out_bani, 0) AS paid_out_bani, coalesce(d.documents, 0) AS documents
FROM members m
JOIN files f ON f.file_id = m.file_id AND f.in_woc_dir = 1
LEFT JOIN (SELECT member_file_id, member_record_index, count(*) AS lines,
                  sum(CASE WHEN fund_deposit IS NOT NULL THEN amount_bani ELSE 0 END) AS fund_deposits_bani,
                  sum(CASE WHEN aid IS NOT NULL THEN amount_bani ELSE 0 END) AS aids_bani,
                  sum(CASE WHEN cash_direction = 'in' THEN amount_bani ELSE 0 END) AS paid_in_bani,
                  sum(CASE WHEN cash_direction = 'out' THEN amount_bani ELSE 0 END) AS paid_out_bani
           FROM journal_lines WHERE member_file_id IS NOT NULL
           GROUP BY member_file_id, member_record_index) j
  ON j.member_file_id = m.file_id AND j.member_record_index = m.record_index
LEFT JOIN (SELECT member_file_id, member_record_index, count(*) AS documents
           FROM documents WHERE member_file_id IS NOT NULL
           GROUP BY member_file_id, member_record_index) d
  ON d.member_file_id = m.file_id AND d.member_record_index = m.record_index;

-- Every journal line once per side: the account sheet of any account is
-- SELECT * FROM account_sheet WHERE account = '5311' ORDER BY year_label DESC, folder, record_index.
CREATE VIEW account_sheet AS
SELECT j.year_label, j.month_label, j.folder, j.record_index, j.document_number, j.partner_name, j.card_number,
       j.debit_account AS account, 'debit' AS side, j.credit_account AS counter_account,
       j.amount_bani AS debit_bani, 0 AS credit_bani
FROM journal_lines j
UNION ALL
SELECT j.year_label, j.month_label, j.folder, j.record_index, j.document_number, j.partner_name, j.card_number,
       j.credit_account, 'credit', j.debit_account, 0, j.amount_bani
FROM journal_lines j;

-- The trial balance of each year from its journal lines: per account the debit and credit
-- turnovers and the debit balance.
CREATE VIEW trial_balance AS
SELECT year_label, account, count(*) AS lines, sum(debit_bani) AS debit_bani, sum(credit_bani) AS credit_bani,
       sum(debit_bani) - sum(credit_bani) AS balance_bani
FROM account_sheet
GROUP BY year_label, account;
)sql";
}

}  // namespace veltora::database
