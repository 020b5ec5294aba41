// 6. Documents against the journal of their folder, both ways.
#include "analysis/audit/audit_checks.hpp"

namespace veltora::audit {

// The matching itself is already done: each digest carries the entries left without a counterpart,
// and this turns them into findings, first the documents and then the cash lines of each folder.
AuditCheck check_documents_against_journal(const AuditData& data) {
    AuditCheck check{.id = "documente.jurnal",
                     .title = "Documentele față de jurnal",
                     .compares =
                         "În fiecare dosar cu ACTE.WOK și ARHCONT.WOK: documentele al căror număr nu apare pe "
                         "nicio linie de jurnal a dosarului, și liniile de casă (cont 5311… pe o parte) al "
                         "căror număr de document nu este al niciunui document al dosarului, cu suma lor. "
                         "Se compară numerele, nu sumele: documentele nu au sume."};
    bool compared = false;
    for (const FolderDigest& folder : data.folders) {
        // With one of the two files not read, there is nothing to match against, and the folder
        // says nothing either way.
        if (folder.documents_file.empty() || folder.journal_file.empty()) continue;
        // Set even when the folder has no leftovers, so that full agreement is not taken for a
        // check that could not be made.
        compared = true;
        for (const DocumentRef& d : folder.documents_without_lines) {
            check.findings.push_back({.kind = "document fără linie de jurnal",
                                      .key = folder.name + " · nr. " + d.number,
                                      .places = {{folder.documents_file, d.record}},
                                      .expected = std::string("cel puțin o linie"),
                                      .found = std::uint64_t{0}});
        }
        for (const LineEntry& line : folder.unmatched_cash_lines) {
            // The difference is the line's whole amount, not a subtraction, since a document has
            // no sum to set against it. The found side names both accounts, as in "5311 / 113".
            check.findings.push_back({.kind = "linie de casă fără document",
                                      .key = folder.name + " · nr. " + line.document_number,
                                      .places = {{folder.journal_file, line.record}},
                                      .expected = std::string("un document cu acest număr"),
                                      .found = line.debit_account + " / " + line.credit_account,
                                      .difference = line.amount});
        }
    }
    if (!compared) return unavailable(std::move(check), "niciun dosar cu ACTE.WOK și ARHCONT.WOK");
    settle(check);
    return check;
}

}  // namespace veltora::audit
