#pragma once
// One row of each record table from a legacy record's bytes: the record decoded by the parsers'
// own decoders, then bound to the table's INSERT in the order of its column list
// (database_schema.cpp).
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "encoding/amount.hpp"
#include "export/cnp_policy.hpp"
#include "export/sqlite_database.hpp"

namespace veltora::database {

// Binds the parameters of one INSERT in order and steps it; the count of values bound is
// checked against the statement's parameters, so a row that does not match its table fails loudly.
class RowWriter {
public:
    explicit RowWriter(SqliteStatement& statement) : statement_(statement), columns_(statement.parameter_count()) {}
    RowWriter& integer(std::int64_t value);
    RowWriter& integer(std::optional<std::int64_t> value);
    RowWriter& text(std::string_view value);
    // An optional text: NULL when empty.
    template <class Optional>
    requires std::same_as<std::remove_cvref_t<Optional>, std::optional<std::string>> RowWriter& text(Optional&& value) {
        if (value) return text(std::string_view(*value));
        return null();
    }
    RowWriter& amount(const Amount& value);  // hundredths; NULL when past a 64-bit integer
    RowWriter& blob(std::span<const std::byte> value);
    RowWriter& null();
    SqliteResult<void> finish();

private:
    SqliteStatement& statement_;
    int columns_ = 0;
    int next_ = 1;
};

// Hundredths of a leu, when the amount is a whole number of them that a 64-bit integer holds.
std::optional<std::int64_t> amount_bani(const Amount& amount);

// Where a record comes from: its file's row in `files` and the folder's labels.
struct RecordPlace {
    std::int64_t file_id = 0;
    std::string folder;  // relative to the archive root
    std::string year_label;
    std::optional<std::string> month_label;
};

// A member of some BAZA.WOK: (file_id, record_index), the key of `members`.
struct MemberKey {
    std::int64_t file_id = 0;
    std::int64_t record_index = 0;
};

struct LoanKey {
    std::int64_t file_id = 0;
    std::int64_t record_index = 0;
    std::int64_t slot_index = 0;
};

// "YYYY-MM-DD" for a dd.mm.yyyy text naming a real calendar date.
std::optional<std::string> iso_of_legacy_date_text(std::string_view text);

// The member's card number once written.
SqliteResult<std::uint32_t> write_member(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                         std::span<const std::byte> record, CnpPolicy cnp_policy);
// One slot of a block: nothing when the slot is not used, else its contract number once written.
// `member` is the block's member when the folder's BAZA.WOK holds one.
SqliteResult<std::optional<std::uint32_t>> write_loan_slot(SqliteStatement& insert, const RecordPlace& place,
                                                           std::uint64_t index, std::uint64_t slot,
                                                           std::span<const std::byte> bytes,
                                                           std::optional<MemberKey> member);
SqliteResult<void> write_account(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                 std::span<const std::byte> record);
SqliteResult<void> write_guarantor(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                   std::span<const std::byte> record, CnpPolicy cnp_policy,
                                   const std::function<std::optional<LoanKey>(std::uint32_t contract)>& loan_of);
SqliteResult<void> write_document(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                  std::span<const std::byte> record,
                                  const std::function<std::optional<MemberKey>(std::uint32_t card)>& member_of);
SqliteResult<void> write_journal_line(SqliteStatement& insert, const RecordPlace& place, std::uint64_t index,
                                      std::span<const std::byte> record,
                                      const std::function<std::optional<MemberKey>(std::uint32_t card)>& member_of,
                                      Amount& amount_out);  // the line's amount, for the control totals

// One row per table and one per column of every table (database_schema.hpp).
SqliteResult<void> write_schema_notes(SqliteStatement& insert);

}  // namespace veltora::database
