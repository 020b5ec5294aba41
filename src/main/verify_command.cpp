#include <ostream>

#include <fmt/ostream.h>

#include "encoding/unicode.hpp"
#include "export/database_export.hpp"
#include "export/provenance_source.hpp"
#include "export/sqlite_database.hpp"
#include "main/statement_command.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {
namespace {

// "identic", or one line per change; whether the file is identical.
bool print_verdict(std::ostream& out, const FileVerdict& verdict) {
    if (verdict.identical) {
        fmt::print(out, "  {}: identic\n", verdict.relative_path);
    } else {
        for (const std::string& change : verdict.changes) fmt::print(out, "  {}: {}\n", verdict.relative_path, change);
    }
    return verdict.identical;
}

// A database's sources: its `files` table against the archive as it is now. A database carries
// no digest of its own rows (SQLite rewrites pages as it likes); its files are what it proves.
int verify_database(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    auto claim = database_provenance_claim(file);
    if (!claim) {
        fmt::print(err, "Eroare: {}\n", claim.error().message);
        return 1;
    }
    if (claim->files.empty()) {
        fmt::print(err, "Eroare: {}: tabelul files nu numește niciun fișier\n",
                   unicode::single_line_text(platform::utf8_from_path(file)));
        return 1;
    }
    fmt::print(out, "Verificare proveniență: {}\nRădăcina arhivei: {}\n",
               unicode::single_line_text(platform::utf8_from_path(file)),
               unicode::single_line_text(platform::utf8_from_path(claim->archive_root)));
    bool all_identical = true;
    for (const ClaimedFile& claimed : claim->files) {
        all_identical = print_verdict(out, verify_claimed_file(claim->archive_root, claimed)) && all_identical;
    }
    fmt::print(out, "{}\n", all_identical ? "Toate fișierele sunt identice." : "Arhiva s-a schimbat față de extras.");
    return all_identical ? 0 : 1;
}

// The output's own data against the digest its provenance carries: "identic", or why not.
struct ContentVerdict {
    bool identical = false;
    std::string text;
};

ContentVerdict content_verdict(const std::filesystem::path& file, const OutputEvidence& evidence,
                               const ProvenanceClaim& claim) {
    if (claim.content_sha256.empty()) return {false, "proveniența nu are amprenta conținutului, nu se poate verifica"};
    std::optional<std::string> now = evidence.content_sha256;
    if (!now && !claim.output_name.empty()) {
        auto digest = output_named_by(file, claim.output_name);
        if (!digest) return {false, digest.error().message};
        now = std::move(*digest);
    }
    if (!now)
        return {false, "o copie a textului proveniența nu dovedește conținutul; verificați fișierul PDF, XLSX sau CSV"};
    if (*now != claim.content_sha256)
        return {false, "diferit: rezultatul a fost modificat sau tăiat după ce a fost scris"};
    return {true, "identic"};
}

}  // namespace

// Per file "identic" or what changed, the output's own content, and the sources that would now
// contribute; status 0 only when everything is as it was written.
int run_verify_command(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    if (looks_like_sqlite_file(file)) return verify_database(file, out, err);
    const std::string shown_file = unicode::single_line_text(platform::utf8_from_path(file));
    auto evidence = read_output_evidence(file);
    if (!evidence) {
        fmt::print(err, "Eroare: {}\n", evidence.error().message);
        return 1;
    }
    auto claim = parse_provenance(evidence->provenance_text);
    if (!claim) {
        fmt::print(err, "Eroare: {}: {}\n", shown_file, claim.error().message);
        return 1;
    }
    const std::filesystem::path root = claimed_root(*claim);
    fmt::print(out, "Verificare proveniență: {}\nRădăcina arhivei: {}\n", shown_file,
               unicode::single_line_text(platform::utf8_from_path(root)));
    const ContentVerdict content = content_verdict(file, *evidence, *claim);
    fmt::print(out, "  Conținut (SHA-256): {}\n", content.text);

    bool all_identical = true;
    for_each_claimed_file(evidence->provenance_text, [&](const ClaimedFile& claimed) {
        all_identical = print_verdict(out, verify_claimed_file(root, claimed)) && all_identical;
    });
    const std::vector<std::string> added = new_sources(*claim, evidence->provenance_text);
    for (const std::string& source : added) fmt::print(out, "  {}: sursă nouă\n", source);
    all_identical = all_identical && added.empty();

    if (!content.identical) fmt::print(out, "Rezultatul nu mai este cel scris.\n");
    fmt::print(out, "{}\n", all_identical ? "Toate fișierele sunt identice." : "Arhiva s-a schimbat față de extras.");
    return all_identical && content.identical ? 0 : 1;
}

}  // namespace veltora::console
