#include <ostream>

#include <fmt/ostream.h>

#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/database_export.hpp"
#include "export/provenance_source.hpp"
#include "export/sqlite_database.hpp"
#include "main/statement_command.hpp"

namespace veltora::console {
namespace {

// A database's `files` table, or the provenance block of any other output.
ExportResult<ProvenanceClaim> claim_of(const std::filesystem::path& file) {
    if (looks_like_sqlite_file(file)) return database_provenance_claim(file);
    auto text = provenance_text_of(file);
    if (!text) return std::unexpected(text.error());
    auto claim = parse_provenance(*text);
    if (!claim) return std::unexpected(ExportError{unicode::sanitize_utf8(file.string()) + " nu conține un bloc de proveniență"});
    return std::move(*claim);
}

}  // namespace

// Per file "identic" or what changed; status 0 only when every file is identical.
int run_verify_command(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    auto claim = claim_of(file);
    if (!claim) {
        fmt::print(err, "Eroare: {}\n", claim.error().message);
        return 1;
    }
    fmt::print(out, "Verificare proveniență: {}\nRădăcina arhivei: {}\n", unicode::sanitize_utf8(file.string()),
               unicode::sanitize_utf8(claim->archive_root.string()));
    bool all_identical = true;
    for (const FileVerdict& verdict : verify_claim(*claim)) {
        all_identical = all_identical && verdict.identical;
        if (verdict.identical) {
            fmt::print(out, "  {}: identic\n", verdict.relative_path);
        } else {
            for (const std::string& change : verdict.changes) fmt::print(out, "  {}: {}\n", verdict.relative_path, change);
        }
    }
    fmt::print(out, "{}\n", all_identical ? "Toate fișierele sunt identice." : "Arhiva s-a schimbat față de extras.");
    return all_identical ? 0 : 1;
}

}  // namespace veltora::console
