#pragma once
// The receipts trace: the documents (ACTE.WOK) of the archive folders that match a search, each
// with its folder and the amount its folder's journal books under its number.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parsers/archive_discovery.hpp"
#include "parsers/skipped_source.hpp"
#include "parsers/voucher_record.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

struct TracedReceipt {
    VoucherRecord voucher;       // with its journal_amount
    std::string folder;          // relative to the archive root: "2019/07"
    std::string year;            // the folder's year label
    std::string documents_file;  // relative to the archive root: "2019/07/ACTE.WOK"
};

struct ReceiptTraceQuery {
    std::string text;                  // trimmed and lower-cased: receipt_matches' key
    std::optional<std::uint8_t> desk;  // the documents' desk code; none: every desk
    std::optional<std::string> year;   // a folder year label; none: every folder
};

struct ReceiptTrace {
    std::vector<TracedReceipt> receipts;  // the first `limit` matches, in folder order then file order
    std::uint64_t total = 0;              // every match, kept or not
    std::vector<SkippedSource> skipped;
    // The document files searched and the journals read for the kept matches' amounts, in folder
    // order: what an export of the trace names in its provenance.
    std::vector<std::filesystem::path> files_read;
};

// Every document of `folders` (those with an ACTE.WOK; in their order, newest first) matching the
// query; the journal of a folder is read only for the matches it keeps. `control` hears the folders
// searched; cancelled work returns what it had.
ReceiptTrace trace_receipts(const std::vector<ArchiveFolder>& folders, const std::filesystem::path& root,
                            const ReceiptTraceQuery& query, std::size_t limit, const WorkControl& control = {});

}  // namespace veltora
