/*
 * Wraps a SQLite connection and its prepared statements in move-only owners that release their
 * handles on destruction. A caller opens a SqliteDatabase, prepares a SqliteStatement from it,
 * then repeats bind, step and reset for each row. A statement keeps a bare pointer to its
 * connection for error texts, so it must be finalised before close is called. Failures travel as
 * SqliteError values, except those of the bind calls, which return nothing.
 */
#include "export/sqlite_database.hpp"

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <utility>

namespace veltora {
namespace {

// The connection's message is more specific than the generic text for the code, but it describes
// the latest failed call, so this must run before another call on the same connection. The generic
// text serves when SQLite could not even allocate a handle.
SqliteError error_of(sqlite3* db, int code, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return SqliteError{code, std::move(message)};
}

SqliteResult<sqlite3*> open_with(const std::filesystem::path& path, int flags) {
    // SQLite takes file names as UTF-8 on every platform (a Windows path is wide text).
    const std::u8string utf8 = path.u8string();
    const std::string name(utf8.begin(), utf8.end());
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        // The message belongs to the handle, so it is copied out before the handle is closed.
        SqliteError error = error_of(db, code, "deschiderea bazei de date");
        sqlite3_close(db);  // a handle is given even on failure
        return std::unexpected(std::move(error));
    }
    // From here on codes carry the detail, for example SQLITE_IOERR_READ instead of plain
    // SQLITE_IOERR. Code comparing against a primary code must mask with 0xff.
    sqlite3_extended_result_codes(db, 1);
    return db;
}

}  // namespace

// The source is left with null handles, so its destructor finalises nothing.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is released before the new one is taken over; finalising null
        // does nothing.
        sqlite3_finalize(statement_);
        db_ = std::exchange(other.db_, nullptr);
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// Bind errors (a wrong index, no memory) surface at the next step, which fails with the
// connection's error; the inserts check that step.
void SqliteStatement::bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go away
// before step. A view with a null data pointer binds NULL, not an empty text.
void SqliteStatement::bind(int index, std::string_view text) {
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Copied like the text; an empty span with a null pointer likewise binds NULL.
void SqliteStatement::bind(int index, std::span<const std::byte> blob) {
    sqlite3_bind_blob64(statement_, index, blob.data(), blob.size(), SQLITE_TRANSIENT);
}

void SqliteStatement::bind_null(int index) { sqlite3_bind_null(statement_, index); }

int SqliteStatement::parameter_count() const { return sqlite3_bind_parameter_count(statement_); }

// The bool tells whether a row is there, not whether the step succeeded: a plain INSERT that
// worked gives false. Success is tested on the expected itself.
SqliteResult<bool> SqliteStatement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    return std::unexpected(error_of(db_, code, sqlite3_sql(statement_)));
}

// Resetting alone would keep the old bindings, so a parameter not bound for the next row would
// repeat the previous value.
void SqliteStatement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteStatement::column_int(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteStatement::column_text(int column) const {
    // The text is fetched before its length, because fetching may convert the value to UTF-8 and
    // the byte count must describe the converted form. Using that count also keeps embedded NULs.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

bool SqliteStatement::column_null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

SqliteResult<SqliteDatabase> SqliteDatabase::create(const std::filesystem::path& path) {
    // SQLITE_OPEN_CREATE makes a missing file but opens an existing one as it is. With
    // SQLITE_OPEN_NOMUTEX, a connection must not be used by two threads at the same time.
    auto db = open_with(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (!db) return std::unexpected(db.error());
    return SqliteDatabase(*db);
}

SqliteResult<SqliteDatabase> SqliteDatabase::open_read_only(const std::filesystem::path& path) {
    auto db = open_with(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (!db) return std::unexpected(db.error());
    return SqliteDatabase(*db);
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        // Unlike sqlite3_close, this accepts a connection with statements still open and frees it
        // once the last is finalised, so destruction order cannot leak it.
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

SqliteResult<void> SqliteDatabase::execute(std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
    const std::string text(sql);
    const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (code == SQLITE_OK) return {};
    SqliteError error{code, message != nullptr ? std::string(message) : std::string(sqlite3_errstr(code))};
    // The message was allocated by SQLite and has to be freed by it, after the copy above; freeing
    // null is harmless.
    sqlite3_free(message);
    return std::unexpected(std::move(error));
}

SqliteResult<SqliteStatement> SqliteDatabase::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed, so the view needs no terminator. Just the first statement of the text
    // is compiled, as the tail pointer is not asked for; execute is the one for several
    // statements.
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    if (code != SQLITE_OK) return std::unexpected(error_of(db_, code, sql));
    return SqliteStatement(db_, statement);
}

SqliteResult<void> SqliteDatabase::close() {
    // Statements are finalised by their owners first; sqlite3_close refuses while one is open.
    const int code = sqlite3_close(db_);
    // On failure db_ is kept, so the connection stays usable and the destructor still releases it.
    if (code != SQLITE_OK) return std::unexpected(error_of(db_, code, "închiderea bazei de date"));
    db_ = nullptr;
    return {};
}

bool looks_like_sqlite_file(const std::filesystem::path& path) {
    // The explicit length of 16 takes in the final NUL, where a view built from the bare literal
    // would stop at 15.
    static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
    std::ifstream in(path, std::ios::binary);
    std::array<char, 16> head{};
    // A missing file or one shorter than 16 bytes ends here, including the empty file of a
    // database nothing was written to yet.
    if (!in.read(head.data(), head.size())) return false;
    return std::string_view(head.data(), head.size()) == kMagic;
}

}  // namespace veltora
