#pragma once
// A thin owner of libsqlite3's C API handles: one connection and its prepared statements. Plain C
// API only (no extensions, no loadable modules), so every platform's SQLite build serves.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace veltora {

// SQLite's error text, with the statement or step that met it.
struct SqliteError {
    int code = 0;
    std::string message;
};

template <class T>
using SqliteResult = std::expected<T, SqliteError>;

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Parameters are numbered from 1, as SQLite numbers them.
    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);  // UTF-8; copied by SQLite
    void bind(int index, std::span<const std::byte> blob);
    void bind_null(int index);
    template <class T>
    void bind(int index, const std::optional<T>& value) {
        if (value)
            bind(index, *value);
        else
            bind_null(index);
    }

    int parameter_count() const;

    // One step of an INSERT (done: true) or a SELECT (true while a row is there).
    SqliteResult<bool> step();
    // Ready for the next row: bindings cleared, the statement reset.
    void reset();

    // Columns of the current row, numbered from 0.
    std::int64_t column_int(int column) const;
    std::string column_text(int column) const;  // empty for NULL
    bool column_null(int column) const;

private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

class SqliteDatabase {
public:
    // A new or empty database file, opened for writing.
    static SqliteResult<SqliteDatabase> create(const std::filesystem::path& path);
    // An existing database, read-only (its file is never changed, not even its journal).
    static SqliteResult<SqliteDatabase> open_read_only(const std::filesystem::path& path);

    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    SqliteResult<void> execute(std::string_view sql);  // one or more statements, no rows wanted
    SqliteResult<SqliteStatement> prepare(std::string_view sql);
    // Closes the connection now (the file is complete on disk afterwards); the error of a close
    // that fails.
    SqliteResult<void> close();

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

// The first bytes of every SQLite database file ("SQLite format 3" and a NUL).
bool looks_like_sqlite_file(const std::filesystem::path& path);

}  // namespace veltora
