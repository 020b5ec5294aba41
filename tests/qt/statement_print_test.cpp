// The print preview and the PDF of one statement: the same pages.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <string>

#include "gui/qt/statement_preview.hpp"
#include "gui/run_viewer.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

constexpr int kPatience = 60000;  // milliseconds: the machine may be loaded

// A statement long enough that a difference of a fraction of a line per page adds up to a page.
Statement long_statement(int rows) {
    // Fixed member, period and program texts keep the statement the same on each run; only the
    // number of journal rows varies with the argument.
    Statement s;
    s.member.name = "POPESCU ION";
    s.member.card_number = 4090;
    s.period = "01.01.2000 – 31.12.2029";
    s.identity = {{"Nume și prenume", "POPESCU ION"}};
    s.summary = {{"Sold fond social", Amount::parse("870")}};
    StatementSection journal{
        .title = "Rânduri de jurnal",
        .table = {.captions = {"An arhivă", "Document", "Partener", "Cont debit", "Cont credit", "Sumă"}}};
    for (int i = 0; i < rows; ++i) {
        std::string partner = "POPESCU ION cotizație " + std::to_string(i);
        // Rows 4, 13, 22 and so on get a much longer partner text, so the layout must also cope
        // with text that may not fit on one line.
        if (i % 9 == 4) partner += " reținută pe statul de plată al unității angajatoare";
        // The year cycles from 2000 to 2029, within the statement's period, while the document
        // number 100000 + i is different in each row.
        journal.table.rows.push_back({std::to_string(2000 + i % 30), std::uint64_t(100000 + i), partner,
                                      std::string("5311"), std::string("4621"), Amount::parse("50.25")});
    }
    // Totals need one entry per caption, hence the four empty ones between the label and the
    // amount. The amount is a fixed 1, not the sum of the rows, because the test compares page
    // counts only.
    journal.totals = {std::string("Total"), {}, {}, {}, {}, Amount::parse("1")};
    s.sections = {journal};
    s.provenance.program = "Veltora Legacy Viewer 0.1.0";
    s.provenance.archive_root = "/arhiva";
    return s;
}

int pdf_page_count(const std::string& pdf) {
    // Matches the type entry of a single page and not that of the page tree: a PDF with one "/Type
    // /Pages" and two "/Type /Page" gives 2.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    // Latin-1 turns each byte into one character, so binary streams in the PDF cannot upset the
    // conversion. The count relies on page dictionaries being written as plain text, not inside
    // compressed streams.
    return static_cast<int>(QString::fromLatin1(QByteArray::fromStdString(pdf)).count(page));
}

TEST(StatementPrint, PreviewHasAsManyPagesAsThePdf) {
    ::veltora::gui::qt::testing::test_application();
    // Both outputs are made from this one statement, so a difference in page count can only come
    // from the rendering.
    const auto statement = std::make_shared<const Statement>(long_statement(1500));
    const auto pdf = render_statement_pdf(*statement);
    ASSERT_TRUE(pdf.has_value()) << pdf.error();
    QWidget parent;
    QPrintPreviewDialog* preview = open_statement_preview(&parent, statement, QStringLiteral("Tipărește extrasul"));
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    // The preview lays out its pages while events are processed, so the count is read only once it
    // is above zero.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages->pageCount() > 0; }, kPatience));
    // A short document could hide a small difference in layout per page; over more than 20 pages
    // it can add up to a page.
    EXPECT_GT(pdf_page_count(*pdf), 20);
    EXPECT_EQ(pages->pageCount(), pdf_page_count(*pdf)) << preview->printer()->resolution();
    preview->close();
}

}  // namespace
}  // namespace veltora::gui::qt
