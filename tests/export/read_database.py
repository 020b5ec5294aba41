#!/usr/bin/env python3
"""Reads a database written by --export-db with nothing but Python's standard sqlite3 module and
prints what the tests compare, one fact per line. Decodes the raw bytes of sample rows itself (the
legacy layouts written out again here, independently of the program) and fails when a row's
fields are not what its bytes say."""
import sqlite3
import struct
import sys
from decimal import ROUND_HALF_EVEN, Decimal


def text(raw, offset, width):
    field = raw[offset:offset + width]
    start = 0
    while start < len(field) and field[start] in (0, 1):
        start += 1
    field = field[start:]
    end = field.find(b"\0")
    if end >= 0:
        field = field[:end]
    # The sample's texts are windows-1250 without byte-order marks.
    return field.decode("cp1250", errors="replace").strip()


def bani(raw, offset):
    (value,) = struct.unpack_from("<d", raw, offset)
    if value != value or value in (float("inf"), float("-inf")):
        return 0
    # The shortest decimal that gives back the double, then half to even at two decimals.
    cents = Decimal(repr(value)).quantize(Decimal("0.01"), rounding=ROUND_HALF_EVEN)
    return int(cents * 100)


def cnp(raw, offset):
    (value,) = struct.unpack_from("<d", raw, offset)
    if not (1e12 <= value <= 9e12):
        return ""
    return "%d" % round(value)


def u32(raw, offset):
    return struct.unpack_from("<I", raw, offset)[0]


def check(table, row, expected):
    for column, value in expected.items():
        if row[column] != value:
            sys.exit(f"{table} row {row['file_id']}/{row['record_index']}: {column} is {row[column]!r}, "
                     f"its bytes say {value!r}")


def main():
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    db.row_factory = sqlite3.Row
    print("integrity", db.execute("PRAGMA integrity_check").fetchone()[0])
    print("foreign_key_violations", len(db.execute("PRAGMA foreign_key_check").fetchall()))
    print("strict_tables", db.execute("SELECT count(*) FROM pragma_table_list WHERE strict = 1").fetchone()[0])
    for key in ("cnp_policy", "schema_version"):
        print("meta", key, db.execute("SELECT value FROM meta WHERE key = ?", (key,)).fetchone()[0])
    for table in ("members", "loans", "accounts", "guarantors", "documents", "journal_lines"):
        total = db.execute(f"SELECT count(*) FROM {table}").fetchone()[0]
        woc = db.execute(f"SELECT count(*) FROM {table} t JOIN files f USING (file_id) WHERE f.in_woc_dir = 1").fetchone()[0]
        print("rows", table, total, woc)
    for row in db.execute("SELECT path, record_count, rows_written, records_skipped, skip_reason FROM files ORDER BY file_id"):
        print("file", row["path"], row["record_count"], row["rows_written"], row["records_skipped"], row["skip_reason"] or "-")
    for row in db.execute("SELECT year_label, record_count, debit_bani, credit_bani FROM control_totals "
                          "WHERE source = 'audit' AND scope = 'year' ORDER BY year_label"):
        print("audit_year", *row)
    for row in db.execute("SELECT year_label, count(*), sum(amount_bani) FROM journal_lines GROUP BY year_label ORDER BY 1"):
        print("rows_year", row[0], row[1], row[2], row[2])
    for row in db.execute("SELECT year_label, account, debit_bani, credit_bani FROM trial_balance ORDER BY 1, 2"):
        print("trial", *row)

    checked = 0
    for m in db.execute("SELECT * FROM members LIMIT 25"):
        raw = m["raw"]
        expected = {"name": text(raw, 0, 26), "card_number": u32(raw, 56), "fund_balance_bani": bani(raw, 193),
                    "employer": text(raw, 676, 31), "monthly_contribution_bani": bani(raw, 1001)}
        if db.execute("SELECT value FROM meta WHERE key = 'cnp_policy'").fetchone()[0] == "full":
            expected["cnp"] = cnp(raw, 625)
        check("members", m, expected)
        checked += 1
    for j in db.execute("SELECT * FROM journal_lines LIMIT 200"):
        raw = j["raw"]
        check("journal_lines", j, {"document_number": text(raw, 2, 12).strip("\0\1 "), "partner_text": text(raw, 14, 32),
                                   "debit_account": text(raw, 46, 14), "credit_account": text(raw, 60, 14),
                                   "amount_bani": bani(raw, 74), "file_offset": j["record_index"] * 82})
        checked += 1
    for loan in db.execute("SELECT * FROM loans LIMIT 50"):
        raw = loan["raw"]
        check("loans", loan, {"contract_number": u32(raw, 8), "principal_initial_bani": bani(raw, 25),
                              "monthly_installment_bani": bani(raw, 81)})
        checked += 1
    print("raw_rows_checked", checked)
    for row in db.execute("SELECT cnp, hex(substr(raw, 626, 8)) FROM members WHERE cnp <> '' ORDER BY record_index LIMIT 1"):
        print("first_cnp", row[0], row[1])


main()
