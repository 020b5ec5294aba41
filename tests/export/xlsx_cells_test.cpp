// The XLSX writer's numbers and dates, read back by a real reader (python3-openpyxl): an amount's
// cell holds exactly the number its two-decimal text names, a date's cell the day it names, across
// scales, signs, sizes and the spreadsheet's odd first months of 1900.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "export/output_digest.hpp"
#include "export/xlsx_reader.hpp"
#include "export/xlsx_writer.hpp"
#include "reliability/process_run.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using reliability::command_output;

Amount amount(bool negative, Amount::Mantissa mantissa, std::uint8_t scale) {
    return Amount::from_parts(negative, mantissa, scale);
}

TEST(XlsxCells, AmountsAndDatesReadBackAsTheTextsTheyShow) {
    if (command_output("/usr/bin/python3 -c 'import openpyxl; print(1)'").empty()) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    const std::vector<Amount> amounts = {
        Amount::parse("0"),
        Amount::parse("-15.25"),
        Amount::parse("1787.5"),
        Amount::parse("0.1"),
        Amount::parse("0.07"),
        Amount::parse("1200"),
        Amount::parse("-0.01"),
        Amount::parse("123456789012.34"),
        amount(false, 5, 3),  // 0.005: two decimals by half to even, 0.00
        amount(true, 15, 3),  // -0.015 → -0.02
        amount(false, 123456789, 4),
        amount(false, Amount::Mantissa{1} << 53, 2),       // hundredths past the exact doubles
        amount(true, (Amount::Mantissa{1} << 53) - 1, 2),  // the last exact one
        // Past 2^53 hundredths and 15 digits long: the cell holds what the text names. (A figure
        // of more digits loses the 17th: libxlsxwriter prints 16 significant ones.)
        Amount::parse("123456789012345000000"),
    };
    const std::vector<LegacyDate> dates = {
        {1900, 1, 1},   {1900, 1, 15}, {1900, 2, 28}, {1900, 3, 1}, {1904, 2, 29},  {1970, 1, 1},
        {1999, 12, 31}, {2000, 2, 29}, {2021, 7, 6},  {2100, 3, 1}, {9999, 12, 31},
    };
    ExportTable table{.captions = {"Sumă", "Text sumă", "Data", "Text dată"}};
    for (std::size_t i = 0; i < std::max(amounts.size(), dates.size()); ++i) {
        std::vector<ExportCell> row(4);
        if (i < amounts.size()) {
            row[0] = amounts[i];
            row[1] = amounts[i].to_string();
        }
        if (i < dates.size()) {
            row[2] = dates[i];
            row[3] = cell_text(dates[i]);
        }
        table.rows.push_back(std::move(row));
    }
    const reliability::TempDir folder("veltora-xlsx-cells");
    const fs::path target = folder.path() / "celule.xlsx";
    ASSERT_TRUE(write_xlsx_export(target, table, Provenance{}).has_value());

    const std::string script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1])['Date']\n"
        "for row in ws.iter_rows(min_row=2):\n"
        "    a,at,d,dt=row\n"
        "    if at.value is not None:\n"
        "        ok=float(a.value)==float(at.value) and a.number_format=='0.00'\n"
        "        print('amount', at.value, 'ok' if ok else 'DIFFERS %r' % (a.value,))\n"
        "    if dt.value is not None:\n"
        "        ok=d.value.strftime('%d.%m.%Y')==dt.value and d.number_format=='dd.mm.yyyy'\n"
        "        print('date', dt.value, 'ok' if ok else 'DIFFERS %r' % (d.value,))\n";
    reliability::write_text(folder.path() / "read.py", script);
    const std::string shown =
        command_output("/usr/bin/python3 '" + (folder.path() / "read.py").string() + "' '" + target.string() + "'");
    for (const Amount& a : amounts) EXPECT_THAT(shown, HasSubstr("amount " + a.to_string() + " ok\n"));
    for (const LegacyDate& d : dates) EXPECT_THAT(shown, HasSubstr("date " + cell_text(d) + " ok\n"));
}

// Texts a spreadsheet would evaluate are string cells in the XLSX, never formulas.
TEST(XlsxCells, FormulaLikeTextsAreStrings) {
    if (command_output("/usr/bin/python3 -c 'import openpyxl; print(1)'").empty()) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    const std::vector<std::string> texts = {"=1+2", "+1+1", "-1+1", "@SUM(A1)", "=HYPERLINK(\"http://x\")"};
    ExportTable table{.captions = {"Text"}};
    for (const auto& text : texts) table.rows.push_back({text});
    const reliability::TempDir folder("veltora-xlsx-formula");
    const fs::path target = folder.path() / "texte.xlsx";
    ASSERT_TRUE(write_xlsx_export(target, table, Provenance{}).has_value());
    const std::string script =
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1])['Date']\n"
        "for (c,) in ws.iter_rows(min_row=2):\n"
        "    print(c.data_type, c.value)\n";
    reliability::write_text(folder.path() / "read.py", script);
    const std::string shown =
        command_output("/usr/bin/python3 '" + (folder.path() / "read.py").string() + "' '" + target.string() + "'");
    for (const auto& text : texts) EXPECT_THAT(shown, HasSubstr("s " + text + "\n"));
    EXPECT_THAT(shown, ::testing::Not(HasSubstr("f ")));
}

// Past the row limit of a sheet the rows go on in "Date 2", ... with the caption row again and an
// autofilter on each; the provenance says so, and the content digest covers every data sheet.
TEST(XlsxCells, RowsPastTheSheetLimitContinueOnFurtherSheets) {
    if (command_output("/usr/bin/python3 -c 'import openpyxl; print(1)'").empty()) {
        GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    ExportTable table{.captions = {"An", "Sumă"}};
    for (int i = 0; i < 7; ++i)
        table.rows.push_back({year_date_or_text(i == 6 ? "Curent" : "2021"), Amount::parse(std::to_string(i))});
    const reliability::TempDir folder("veltora-xlsx-sheets");
    const fs::path target = folder.path() / "lung.xlsx";
    ASSERT_TRUE(write_xlsx_export(target, table, Provenance{}, {}, XlsxLimits{.max_sheet_rows = 3}).has_value());
    const std::string script =
        "import openpyxl,sys\n"
        "wb=openpyxl.load_workbook(sys.argv[1])\n"
        "print('sheets', wb.sheetnames)\n"
        "for name in wb.sheetnames[:-1]:\n"
        "    ws=wb[name]\n"
        "    print(name, '|', ws.auto_filter.ref, [[c.value for c in r] for r in ws.iter_rows()])\n"
        "print([r[0].value for r in wb['Proveniență'].iter_rows()])\n";
    reliability::write_text(folder.path() / "read.py", script);
    const std::string shown =
        command_output("/usr/bin/python3 '" + (folder.path() / "read.py").string() + "' '" + target.string() + "'");
    EXPECT_THAT(shown, HasSubstr("sheets ['Date', 'Date 2', 'Date 3', 'Date 4', 'Proveniență']"));
    EXPECT_THAT(shown, HasSubstr("Date | A1:B3 [['An', 'Sumă'], [2021, 0], [2021, 1]]"));
    EXPECT_THAT(shown, HasSubstr("Date 4 | A1:B2 [['An', 'Sumă'], ['Curent', 6]]"));
    EXPECT_THAT(shown, HasSubstr("Filtru foi de date: 4 foi („Date” … „Date 4”), câte cel mult 2 rânduri"));

    const std::string bytes = reliability::read_text(target);
    auto digest = xlsx_content_digest(bytes);
    ASSERT_TRUE(digest.has_value()) << digest.error().message;
    EXPECT_THAT(*xlsx_sheet_text(bytes, "Proveniență"), HasSubstr("SHA-256 conținut: " + *digest));
}

}  // namespace
}  // namespace veltora
