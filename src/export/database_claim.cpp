// --verify of a database: the `files` table read back as a provenance claim.
#include "encoding/unicode.hpp"
#include "export/database_export.hpp"
#include "export/sqlite_database.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {

// Each SQLite failure, from opening to the last step, ends in the same refusal naming the
// database. A claim is returned only after the whole table was read, so a partial file list never
// gets out.
ExportResult<DatabaseClaim> database_provenance_claim(const std::filesystem::path& database) {
    const std::string shown = unicode::sanitize_utf8(platform::utf8_from_path(database));
    auto refused = [&](const SqliteError& error) {
        return std::unexpected(ExportError{shown + " nu poate fi citită ca bază de date a arhivei: " + error.message});
    };
    auto db = SqliteDatabase::open_read_only(database);
    if (!db) return refused(db.error());
    auto root = db->prepare("SELECT value FROM meta WHERE key = 'archive_root'");
    if (!root) return refused(root.error());
    auto has_root = root->step();
    if (!has_root) return refused(has_root.error());
    // The query worked but found no row, which calls for its own message: without a root the
    // relative paths below have nothing to stand on.
    if (!*has_root) return std::unexpected(ExportError{shown + " nu spune rădăcina arhivei (meta.archive_root)"});
    DatabaseClaim claim{.archive_root = root->column_text(0)};

    // Files the export could not hash have a NULL sha256 and are left out; file_id keeps the order
    // in which they were read.
    auto files =
        db->prepare("SELECT path, size_bytes, modified, sha256 FROM files WHERE sha256 IS NOT NULL ORDER BY file_id");
    if (!files) return refused(files.error());
    for (;;) {
        auto row = files->step();
        if (!row) return refused(row.error());
        if (!*row) break;
        claim.files.push_back({.relative_path = files->column_text(0),
                               .size = static_cast<std::uint64_t>(files->column_int(1)),
                               .modified = files->column_text(2),
                               .sha256 = files->column_text(3)});
    }
    return claim;
}

}  // namespace veltora
