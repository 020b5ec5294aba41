/*
 * Checks the receipt search over archive folders against the simpler filter on decoded documents,
 * then checks its limit. Both tests write the same four documents to disk as encoded records and
 * search them through ArchiveFolder entries. The first compares receipt numbers in order, so both
 * the selection and the sequence must agree. The second uses two folders, so that the limit falls
 * inside the second one.
 */
#include "analysis/receipt_trace.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/searches.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

using fixtures::FixtureArchive;
using fixtures::VoucherFields;

// Documents with Romanian letters in every text field the search reads.
const std::vector<VoucherFields> kDocuments = {
    {.receipt_number = "1471031",
     .payer_name = "POPESCU ION",
     .card_reference = "101",
     .operation_text = "INC. COTIZATIE",
     .desk_code = 1,
     .cashier = "dmr"},
    {.receipt_number = "DP12",
     .payer_name = "ȘERBAN ANA",
     .card_reference = "202",
     .operation_text = "PL. AJUTOR",
     .desk_code = 2,
     .cashier = "AI"},
    {.receipt_number = "7", .payer_name = "ION ŞTEFAN", .operation_text = "ÎNCASARE ÎMPRUMUT", .desk_code = 1},
    {.receipt_number = "X9",
     .payer_name = "Ionescu Mărioara",
     .operation_text = "inc. taxa",
     .desk_code = 3,
     .cashier = "Ăna"},
};

// The trace over one folder holds exactly what filter_receipts keeps of its decoded documents, for
// ASCII keys (which it refuses on the raw bytes first) and others alike, with and without a desk.
TEST(ReceiptTrace, FindsWhatTheReceiptRuleFinds) {
    FixtureArchive archive;
    archive.write("woc/2021/07", "ACTE.WOK", fixtures::encode_records(kDocuments));
    const std::vector<ArchiveFolder> folders{
        {.path = archive.path("woc/2021/07"), .year_label = "2021", .month_label = "07", .has_vouchers = true}};
    // The reference list takes its own route: each document is encoded and decoded in memory,
    // without the file the trace reads.
    std::vector<VoucherRecord> decoded;
    for (std::size_t i = 0; i < kDocuments.size(); ++i)
        decoded.push_back(decode_voucher(fixtures::encode_voucher(kDocuments[i]), i));
    // The keys hold ș with a comma and ş with a cedilla, since the documents use both letters.
    // What each should find is not written down here but taken from filter_receipts.
    for (const char* key : {"", "ion", "inc. ", "ș", "ş", "șer", "dp1", "101", "ăna", "î", "a", "zzz", "dmr"}) {
        for (const std::optional<std::uint8_t> desk : {std::optional<std::uint8_t>{}, std::optional<std::uint8_t>{1}}) {
            std::vector<std::string> want;
            for (const VoucherRecord& v : filter_receipts(decoded, key, std::nullopt)) {
                // The desk is applied by hand, after the text rule. Desk 1 can leave only
                // documents 1471031 and 7, the two that carry that code.
                if (!desk || v.desk_code == *desk) want.push_back(v.receipt_number);
            }
            // The limit of 100 is far above the four documents, so nothing is cut and the total
            // must equal the size of the list.
            const ReceiptTrace trace = trace_receipts(folders, archive.path("woc"), {.text = key, .desk = desk}, 100);
            std::vector<std::string> got;
            for (const TracedReceipt& r : trace.receipts) got.push_back(r.voucher.receipt_number);
            EXPECT_EQ(got, want) << "'" << key << "' desk " << (desk ? int(*desk) : -1);
            EXPECT_EQ(trace.total, want.size()) << key;
        }
    }
}

// Past the limit the trace counts every match and keeps the first, in folder order.
TEST(ReceiptTrace, KeepsTheFirstMatchesInFolderOrderAndCountsThemAll) {
    FixtureArchive archive;
    std::vector<ArchiveFolder> folders;
    // July is given before June, so the expected order is that of the folder list and not a sorted
    // one.
    for (const char* month : {"07", "06"}) {
        archive.write(std::string("woc/2021/") + month, "ACTE.WOK", fixtures::encode_records(kDocuments));
        folders.push_back({.path = archive.path(std::string("woc/2021/") + month),
                           .year_label = "2021",
                           .month_label = month,
                           .has_vouchers = true});
    }
    // Both keys match all four documents. For DP12 the only i is in the cashier AI, so that field
    // has to be searched and letter case ignored.
    for (const char* key : {"", "i"}) {
        const ReceiptTrace trace = trace_receipts(folders, archive.path("woc"), {.text = key}, 5);
        EXPECT_EQ(trace.total, 8u) << key;
        ASSERT_EQ(trace.receipts.size(), 5u) << key;
        // Positions 0 to 3 are the four documents of the first folder, and position 4 is the first
        // document of the second, where the limit of 5 stops the keeping but not the counting.
        EXPECT_EQ(trace.receipts[3].folder, "2021/07");
        EXPECT_EQ(trace.receipts[4].folder, "2021/06");
        // The file is named relative to the root passed as the second argument, with the month
        // folder included.
        EXPECT_EQ(trace.receipts[4].documents_file, "2021/06/ACTE.WOK");
        EXPECT_EQ(trace.receipts[4].voucher.receipt_number, "1471031");
    }
}

}  // namespace
}  // namespace veltora
