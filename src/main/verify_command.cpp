#include <ostream>

#include <fmt/ostream.h>

#include "config/whole_file.hpp"
#include "encoding/unicode.hpp"
#include "export/provenance_source.hpp"
#include "main/statement_command.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::console {

// Per file "identic" or what changed; status 0 only when every file is identical.
int run_verify_command(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    auto text = provenance_text_of(file);
    if (!text) {
        fmt::print(err, "Eroare: {}\n", text.error().message);
        return 1;
    }
    auto claim = parse_provenance(*text);
    if (!claim) {
        fmt::print(err, "Eroare: {} nu conține un bloc de proveniență\n", unicode::sanitize_utf8(platform::utf8_from_path(file)));
        return 1;
    }
    fmt::print(out, "Verificare proveniență: {}\nRădăcina arhivei: {}\n", unicode::sanitize_utf8(platform::utf8_from_path(file)),
               unicode::sanitize_utf8(platform::utf8_from_path(claim->archive_root)));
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
