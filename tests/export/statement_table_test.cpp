// The flat statement table (CSV, XLSX): each section's columns land by what they hold, whatever
// their captions say; the columns with no place of their own go into the description.
#include <gtest/gtest.h>

#include "export/statement.hpp"

namespace veltora {
namespace {

// The flat table's columns.
enum Flat { kSection, kDate, kDocument, kDescription, kAccount, kSum, kPaidIn, kPaidOut };

StatementSection section(StatementTable kind, std::vector<std::pair<StatementColumn, std::string>> columns,
                         std::vector<ExportCell> row) {
    StatementSection s{.title = "T", .kind = kind};
    for (auto& [id, caption] : columns) {
        s.columns.push_back(id);
        s.table.captions.push_back(std::move(caption));
    }
    s.table.rows.push_back(std::move(row));
    return s;
}

std::vector<ExportCell> only_row(const StatementSection& s) {
    Statement statement{.signatures = false};
    statement.sections.push_back(s);
    const ExportTable flat = statement_table(statement);
    EXPECT_EQ(flat.rows.size(), 1u);
    return flat.rows.empty() ? std::vector<ExportCell>{} : flat.rows.front();
}

TEST(StatementTable, ColumnsArePlacedByTheirTableAndKindNotByCaption) {
    using enum StatementColumn;
    const Amount five = Amount::parse("5.00");
    // Captions in another language: the journal's year, document, debit account and amount still land.
    const auto journal = only_row(section(StatementTable::Journal,
                                          {{ArchiveYear, "Year"},
                                           {Document, "Doc"},
                                           {Partner, "Who"},
                                           {DebitAccount, "Debit"},
                                           {CreditAccount, "Credit"},
                                           {LineAmount, "Amount"}},
                                          {std::string("2023"), std::string("D7"), std::string("ION 1"),
                                           std::string("5311.01"), std::string("113.01.01"), five}));
    EXPECT_EQ(journal[kDate], ExportCell(std::uint64_t{2023}));  // a year a spreadsheet can filter on
    EXPECT_EQ(journal[kDocument], ExportCell(std::string("D7")));
    EXPECT_EQ(journal[kAccount], ExportCell(std::string("5311.01")));
    EXPECT_EQ(journal[kSum], ExportCell(five));
    EXPECT_EQ(journal[kDescription], ExportCell(std::string("Who: ION 1; Credit: 113.01.01")));

    // A column is placed only where its own table places it: a guarantor's contract is the
    // document, a loan's principal balance the sum, but a guarantor has no sum.
    const auto loan = only_row(
        section(StatementTable::Loans, {{Contract, "C"}, {PrincipalBalance, "B"}}, {std::uint64_t{501}, five}));
    EXPECT_EQ(loan[kDocument], ExportCell(std::uint64_t{501}));
    EXPECT_EQ(loan[kSum], ExportCell(five));
    const auto guarantor = only_row(
        section(StatementTable::Guarantors, {{Contract, "C"}, {PrincipalBalance, "B"}}, {std::uint64_t{501}, five}));
    EXPECT_EQ(guarantor[kDocument], ExportCell(std::uint64_t{501}));
    EXPECT_EQ(guarantor[kSum], ExportCell(std::monostate{}));
    EXPECT_EQ(guarantor[kDescription], ExportCell(std::string("B: 5.00")));

    // The Romanian captions alone place nothing: a table of no known kind goes whole into the description.
    const auto other = only_row(section(StatementTable::Other, {{Other, "An arhivă"}, {Other, "Sumă"}, {Other, "Cont"}},
                                        {std::string("2021"), five, std::string("581")}));
    EXPECT_EQ(other[kDate], ExportCell(std::monostate{}));
    EXPECT_EQ(other[kSum], ExportCell(std::monostate{}));
    EXPECT_EQ(other[kAccount], ExportCell(std::monostate{}));
    EXPECT_EQ(other[kDescription], ExportCell(std::string("An arhivă: 2021; Sumă: 5.00; Cont: 581")));
}

}  // namespace
}  // namespace veltora
