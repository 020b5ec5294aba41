#pragma once
// The database's tables as data: every column with its SQL type, its meaning and, for a decoded
// field, where it lies in the legacy record. The CREATE statements, the INSERT statements and the
// schema_notes table are all made from these lists, so the notes cannot drift from the columns.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltora::database {

inline constexpr std::int64_t kSchemaVersion = 1;

struct ColumnSpec {
    std::string_view name;
    std::string_view type;                // "INTEGER NOT NULL", "TEXT", ...
    std::string_view meaning;             // English, for the people who query the file
    std::optional<std::uint32_t> offset;  // bytes from the start of the legacy record (or slot)
    std::optional<std::uint32_t> width;   // bytes
    std::string_view encoding;            // "text", "amount", "u32", ...; empty for columns of ours
    std::string_view generated;           // expression of a generated column (never inserted)
};

struct TableSpec {
    std::string_view name;
    std::string_view meaning;
    std::vector<ColumnSpec> columns;
    std::string_view constraints;  // PRIMARY KEY and FOREIGN KEY clauses
};

// In creation order: files first (every record table refers to it), then the record tables.
const std::vector<TableSpec>& table_specs();
const TableSpec& table_spec(std::string_view name);

std::string create_table_sql(const TableSpec& table);
// "INSERT INTO t(c1, ...) VALUES(?, ...)" over the columns that are not generated, in their order.
std::string insert_sql(const TableSpec& table);
int inserted_column_count(const TableSpec& table);

// Indexes and views, created after the rows are in (building an index once is faster than
// keeping it up to date row by row).
std::string_view index_sql();
std::string_view view_sql();

}  // namespace veltora::database
