// The statement's pagination, checked on the laid-out items without drawing: a fixed measure (every
// character the same width) gives exact expectations, the real fonts on a PDF device show that
// nothing overlaps with true metrics either. Line breaking has its own table of cases.
#include <gtest/gtest.h>
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/qt/statement_fonts.hpp"
#include "gui/qt/statement_layout.hpp"
#include "gui/qt/text_lines.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

// Every character 2 units wide (3 in the title), lines 10 units high (14 for the title).
class FixedMeasure final : public TextMeasure {
public:
    double width(TextStyle style, const QString& text) const override {
        return static_cast<double>(text.size()) * (style == TextStyle::Title ? 3 : 2);
    }
    double line_height(TextStyle style) const override { return style == TextStyle::Title ? 14 : 10; }
};

constexpr double kEpsilon = 1e-6;
const PageGeometry kSmallPage{.width = 400, .height = 500, .dots_per_mm = 2, .top_margin_mm = 22};
const QString kLongLabel = QStringLiteral("Cotizație fond social lunar reținută pe stat de plată");

// Deposits of `rows` rows ("rând N" in the explanation, every seventh one long enough to wrap), a
// short aids table, and the rest of a statement around them.
Statement sample_statement(int rows) {
    Statement s;
    s.member.name = "POPESCU ION";
    s.member.card_number = 4090;
    s.period = "01.01.2020 – 31.12.2021";
    s.identity = {{"Nume și prenume", "POPESCU ION"},
                  {"CNP", "1850101123456"},
                  {"Adresă", "Aleea Teilor nr. 37, bl. 38, sc. D, ap. 30, Slănic Moldova, Jud. Bacău, cod 605500"}};
    s.summary = {{"Sold fond social", Amount::parse("870")}, {"Cotizație lunară", Amount::parse("50")}};
    StatementSection deposits{.title = "Depuneri la fondul social",
                              .table = {.captions = {"An arhivă", "Document", "Explicație", "Sumă"}}};
    Amount total;
    for (int i = 0; i < rows; ++i) {
        std::string label = "rând " + std::to_string(i);
        if (i % 7 == 3) label += " " + kLongLabel.toStdString();
        const Amount amount = Amount::parse(std::to_string(10 + (i % 5) * 1000) + ".25");
        deposits.table.rows.push_back({std::string("2020"), std::uint64_t(1000 + i), label, amount});
        total += amount;
    }
    deposits.totals = {std::string("Total"), {}, {}, total};
    StatementSection aids{.title = "Ajutoare primite", .table = {.captions = {"An arhivă", "Explicație", "Sumă"}}};
    aids.table.rows.push_back({std::string("2021"), std::string("Ajutor social"), Amount::parse("200")});
    aids.totals = {std::string("Total"), {}, Amount::parse("200")};
    s.sections = {deposits, aids};
    s.provenance.program = "Veltora Legacy Viewer 0.1.0";
    s.provenance.extracted_at = "2026-12-15 16:52:38 UTC";
    s.provenance.archive_root = "/arhiva";
    s.provenance.files = {{.relative_path = "2021/07/BAZA.WOK", .facts = {}}};
    return s;
}

const PageMarginTexts kMargins{.printed_at = QStringLiteral("15.12.2026 16:52:38 UTC"),
                               .program = QStringLiteral("Veltora Legacy Viewer 0.1.0")};

const PageText* find_text(const StatementPage& page, const QString& text) {
    const auto found = std::ranges::find(page.texts, text, &PageText::text);
    return found == page.texts.end() ? nullptr : &*found;
}

// The number N of a deposits row's "rând N" text, or -1.
int row_number(const PageText& text) {
    if (!text.text.startsWith(QStringLiteral("rând "))) return -1;
    return text.text.mid(5).section(QLatin1Char(' '), 0, 0).toInt();
}

// A document that is about no member (the audit report) has its own title, in the headers alone.
TEST(StatementLayout, ADocumentAboutNoMemberNamesOnlyItsTitle) {
    Statement statement = sample_statement(120);
    statement.title = "Verificări de audit";
    statement.about_member = false;
    const auto pages = lay_out_statement(statement, kSmallPage, FixedMeasure{}, kMargins);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NE(find_text(pages.front(), QStringLiteral("Verificări de audit")), nullptr);
    for (const StatementPage& page : pages) {
        EXPECT_EQ(find_text(page, QStringLiteral("Extras fișă membru — POPESCU ION — nr. membru 4090")), nullptr);
        EXPECT_NE(find_text(page, QStringLiteral("Verificări de audit")), nullptr);
    }
}

TEST(StatementLayout, LongTableRepeatsItsCaptionRowOnEveryPageAndEndsWithTheTotals) {
    const Statement statement = sample_statement(120);
    const auto pages = lay_out_statement(statement, kSmallPage, FixedMeasure{}, kMargins);
    ASSERT_GE(pages.size(), 4u);

    std::vector<int> seen;  // rows in the order placed, across pages
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const StatementPage& page = pages[p];
        double first_row_top = 1e9;
        for (const PageText& text : page.texts) {
            if (const int n = row_number(text); n >= 0) {
                seen.push_back(n);
                first_row_top = std::min(first_row_top, text.box.top());
            }
        }
        if (first_row_top < 1e9) {
            const PageText* caption = find_text(page, QStringLiteral("Explicație"));
            ASSERT_NE(caption, nullptr) << "a page of rows without the caption row";
            EXPECT_LT(caption->box.bottom(), first_row_top + kEpsilon);
            EXPECT_FALSE(page.shading.empty());
        }
        // Header and footer on every page, numbered.
        EXPECT_NE(find_text(page, QStringLiteral("Pagina %1 din %2").arg(p + 1).arg(pages.size())), nullptr);
        EXPECT_NE(find_text(page, QStringLiteral("Perioada: 01.01.2020 – 31.12.2021")), nullptr);
        EXPECT_NE(find_text(page, QStringLiteral("Extras fișă membru — POPESCU ION — nr. membru 4090")), nullptr);
        EXPECT_NE(find_text(page, QStringLiteral("Tipărit la 15.12.2026 16:52:38 UTC · Veltora Legacy Viewer 0.1.0")),
                  nullptr);
    }
    std::vector<int> expected(120);
    for (int i = 0; i < 120; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(seen, expected);

    // The totals row comes after the last row on the same page (the aids' "Total" comes later).
    const auto last = std::ranges::find_if(pages, [](const StatementPage& page) {
        return std::ranges::any_of(page.texts, [](const PageText& t) { return row_number(t) == 119; });
    });
    ASSERT_NE(last, pages.end());
    const PageText* total = find_text(*last, QStringLiteral("Total"));
    ASSERT_NE(total, nullptr);
    for (const PageText& text : last->texts) {
        if (row_number(text) >= 0) {
            EXPECT_LT(text.box.top(), total->box.top());
        }
    }
    // Content order: title first, provenance last.
    EXPECT_EQ(pages.front().texts.front().text, QStringLiteral("Extras fișă membru"));
    EXPECT_NE(find_text(pages.back(), QStringLiteral("Proveniență")), nullptr);
}

// Figures share their column's right edge (totals included); texts share its left edge; a long
// text goes on over further lines in its own column, every word kept.
TEST(StatementLayout, AmountsRightAlignedTextsLeftAlignedLongTextsWrapped) {
    const Statement statement = sample_statement(12);
    // Narrow enough that the long labels cannot stay on one line, tall enough for one page.
    const PageGeometry narrow{.width = 160, .height = 1000, .dots_per_mm = 2, .top_margin_mm = 22};
    const auto pages = lay_out_statement(statement, narrow, FixedMeasure{}, kMargins);
    ASSERT_EQ(pages.size(), 1u);
    const StatementPage& page = pages.front();
    const PageText* deposits = find_text(page, QStringLiteral("Depuneri la fondul social"));
    const PageText* aids = find_text(page, QStringLiteral("Ajutoare primite"));
    ASSERT_TRUE(deposits != nullptr && aids != nullptr);
    const QRegularExpression figure(QStringLiteral("^[0-9]+\\.[0-9]{2}$"));
    std::vector<double> amount_rights;
    std::vector<double> document_rights;
    std::vector<double> label_lefts;
    for (const PageText& text : page.texts) {
        if (text.box.top() < deposits->box.top() || text.box.top() > aids->box.top()) continue;
        if (figure.match(text.text).hasMatch()) amount_rights.push_back(text.box.right());
        if (text.text.startsWith(QStringLiteral("10")) && text.text.size() == 4)
            document_rights.push_back(text.box.right());
        if (row_number(text) >= 0) label_lefts.push_back(text.box.left());
    }
    ASSERT_EQ(amount_rights.size(), 13u);  // 12 rows and the total
    ASSERT_EQ(document_rights.size(), 12u);
    ASSERT_EQ(label_lefts.size(), 12u);
    for (const auto* column : {&amount_rights, &document_rights, &label_lefts}) {
        for (double x : *column) EXPECT_NEAR(x, column->front(), kEpsilon);
    }
    EXPECT_LT(document_rights.front(), label_lefts.front());
    EXPECT_GT(amount_rights.front(), label_lefts.front());

    // Row 3 carries the long label: its lines start at the label's left edge, one under the other,
    // and together say the whole label.
    const auto first = std::ranges::find_if(page.texts, [](const PageText& t) { return row_number(t) == 3; });
    ASSERT_NE(first, page.texts.end());
    QStringList words;
    for (auto it = first; it != page.texts.end() && std::abs(it->box.left() - first->box.left()) < kEpsilon; ++it) {
        EXPECT_NEAR(it->box.top(), first->box.top() + 10 * static_cast<double>(it - first), kEpsilon);
        words.push_back(it->text);
    }
    EXPECT_GT(words.size(), 1);
    EXPECT_EQ(words.join(QLatin1Char(' ')), QStringLiteral("rând 3 ") + kLongLabel);
}

// No text box crosses another, leaves the page's width, or (header and footer apart) the content
// area; every grid rule lies inside it too.
void expect_nothing_overlaps(const std::vector<StatementPage>& pages, const PageGeometry& geometry) {
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const auto& texts = pages[p].texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QRectF& box = texts[i].box;
            EXPECT_GE(box.left(), -kEpsilon) << texts[i].text.toStdString();
            EXPECT_LE(box.right(), geometry.width + kEpsilon) << texts[i].text.toStdString();
            if (texts[i].style != TextStyle::PageMargin) {
                EXPECT_GE(box.top(), -kEpsilon) << texts[i].text.toStdString();
                EXPECT_LE(box.bottom(), geometry.height + kEpsilon) << texts[i].text.toStdString();
            }
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF common = box.intersected(texts[j].box);
                EXPECT_FALSE(common.width() > kEpsilon && common.height() > kEpsilon)
                    << texts[i].text.toStdString() << " over " << texts[j].text.toStdString();
            }
        }
        for (const QLineF& rule : pages[p].rules) {
            EXPECT_GE(std::min(rule.x1(), rule.x2()), -kEpsilon);
            EXPECT_LE(std::max(rule.x1(), rule.x2()), geometry.width + kEpsilon);
        }
    }
}

TEST(StatementLayout, NothingOverlapsWithTheRealFontsOnAnA4Pdf) {
    ::veltora::gui::qt::testing::test_application();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 22, 15, 20),
                                     QPageLayout::Millimeter));
    const QRectF content = writer.pageLayout().paintRectPixels(writer.logicalDpiY());
    const PageGeometry geometry{.width = content.width(),
                                .height = content.height(),
                                .dots_per_mm = writer.logicalDpiY() / 25.4,
                                .top_margin_mm = 22};
    const StatementFonts fonts(&writer);
    const auto pages = lay_out_statement(sample_statement(150), geometry, fonts, kMargins);
    EXPECT_GE(pages.size(), 3u);
    expect_nothing_overlaps(pages, geometry);
}

// Whatever the page height, a section's title is never left alone at the bottom of a page: its
// caption row follows it on the same page.
TEST(StatementLayout, TitlesStayWithTheirTablesAtEveryPageHeight) {
    const Statement statement = sample_statement(30);
    for (double height = 200; height <= 420; height += 7) {
        SCOPED_TRACE(height);
        PageGeometry geometry = kSmallPage;
        geometry.height = height;
        const auto pages = lay_out_statement(statement, geometry, FixedMeasure{}, kMargins);
        expect_nothing_overlaps(pages, geometry);
        for (const StatementPage& page : pages) {
            for (const PageText& text : page.texts) {
                if (text.style != TextStyle::Heading || text.text == QStringLiteral("Situație sintetică") ||
                    text.text == QStringLiteral("Proveniență")) {
                    continue;
                }
                const bool caption_below = std::ranges::any_of(page.texts, [&](const PageText& t) {
                    return t.text == QStringLiteral("An arhivă") && t.box.top() > text.box.top();
                });
                EXPECT_TRUE(caption_below) << text.text.toStdString();
            }
        }
    }
}

// The issuing C.A.R. heads every page above the title: its name with the fiscal code at the right,
// then its address; a name too long for the line is cut with "…" and never runs into the code.
TEST(StatementLayout, EveryPageNamesTheInstitutionAboveTheTitle) {
    Statement statement = sample_statement(120);
    statement.institution = {
        .name = "C.A.R. Speranța Bacău", .address = "Str. Mărășești nr. 4, Bacău", .fiscal_code = "RO 4278321"};
    const auto pages = lay_out_statement(statement, kSmallPage, FixedMeasure{}, kMargins);
    ASSERT_GE(pages.size(), 4u);
    for (const StatementPage& page : pages) {
        const PageText* name = find_text(page, QStringLiteral("C.A.R. Speranța Bacău"));
        const PageText* code = find_text(page, QStringLiteral("Cod fiscal: RO 4278321"));
        const PageText* address = find_text(page, QStringLiteral("Adresa: Str. Mărășești nr. 4, Bacău"));
        const PageText* title = find_text(page, QStringLiteral("Extras fișă membru — POPESCU ION — nr. membru 4090"));
        ASSERT_TRUE(name && code && address && title);
        EXPECT_NEAR(code->box.right(), kSmallPage.width, kEpsilon);
        EXPECT_LT(name->box.bottom(), address->box.top() + kEpsilon);
        EXPECT_LT(address->box.bottom(), title->box.top() + kEpsilon);
        EXPECT_LT(title->box.bottom(), 0 + kEpsilon);  // all inside the top margin
    }

    statement.institution.name = std::string(400, 'W');
    const auto cut = lay_out_statement(statement, kSmallPage, FixedMeasure{}, kMargins);
    const auto name = std::ranges::find_if(cut.front().texts,
                                           [](const PageText& t) { return t.text.startsWith(QStringLiteral("WWW")); });
    ASSERT_NE(name, cut.front().texts.end());
    EXPECT_TRUE(name->text.endsWith(QStringLiteral("…")));
    const PageText* code = find_text(cut.front(), QStringLiteral("Cod fiscal: RO 4278321"));
    ASSERT_NE(code, nullptr);
    EXPECT_LT(name->box.right(), code->box.left());
}

// "Întocmit" and "Verificat" close the statement once, side by side on one page, after the last
// section and before the provenance, whatever the page height; the audit report has none.
TEST(StatementLayout, SignaturesCloseTheStatementOnOnePage) {
    const Statement statement = sample_statement(30);
    for (double height = 200; height <= 420; height += 11) {
        SCOPED_TRACE(height);
        PageGeometry geometry = kSmallPage;
        geometry.height = height;
        const auto pages = lay_out_statement(statement, geometry, FixedMeasure{}, kMargins);
        expect_nothing_overlaps(pages, geometry);
        int signature_pages = 0;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const PageText* made = find_text(pages[p], QStringLiteral("Întocmit,"));
            const PageText* checked = find_text(pages[p], QStringLiteral("Verificat,"));
            EXPECT_EQ(made == nullptr, checked == nullptr);
            if (!made) continue;
            ++signature_pages;
            EXPECT_DOUBLE_EQ(made->box.top(), checked->box.top());
            int seals = 0;
            double aids_total = -1;
            double provenance = 1e9;
            for (const PageText& text : pages[p].texts) {
                if (text.text == QStringLiteral("L.S.")) {
                    ++seals;
                    EXPECT_LE(text.box.bottom(), geometry.height + kEpsilon);
                }
                if (text.text == QStringLiteral("Ajutor social")) aids_total = text.box.top();
                if (text.text == QStringLiteral("Proveniență")) provenance = text.box.top();
            }
            EXPECT_EQ(seals, 2);
            EXPECT_LT(aids_total, made->box.top());
            EXPECT_GT(provenance, made->box.top());
        }
        EXPECT_EQ(signature_pages, 1);
    }
    Statement audit = statement;
    audit.signatures = false;
    for (const StatementPage& page : lay_out_statement(audit, kSmallPage, FixedMeasure{}, kMargins)) {
        EXPECT_EQ(find_text(page, QStringLiteral("Întocmit,")), nullptr);
    }
}

TEST(TextLines, WrapAtSpacesAndCutOnlyWordsWiderThanTheLine) {
    // One unit per UTF-16 unit: a surrogate pair is two units wide.
    const LineWidth measure = [](const QString& text) { return static_cast<double>(text.size()); };
    struct Case {
        const char* what;
        QString text;
        double width;
        QStringList lines;
    };
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const std::vector<Case> cases = {
        {"empty", QString(), 10, {}},
        {"only spaces", QStringLiteral("   "), 10, {}},
        {"fits", QStringLiteral("abc"), 10, {QStringLiteral("abc")}},
        {"fits exactly", QStringLiteral("ab cd"), 5, {QStringLiteral("ab cd")}},
        {"breaks at a space", QStringLiteral("ab cd ef"), 5, {QStringLiteral("ab cd"), QStringLiteral("ef")}},
        {"runs of spaces become one", QStringLiteral("  ab   cd "), 10, {QStringLiteral("ab cd")}},
        {"a long word is cut",
         QStringLiteral("abcdefgh"),
         3,
         {QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("gh")}},
        {"a cut word between others",
         QStringLiteral("ab abcdefgh c"),
         3,
         {QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("gh"),
          QStringLiteral("c")}},
        {"the rest of a cut word continues",
         QStringLiteral("abcdefg h"),
         5,
         {QStringLiteral("abcde"), QStringLiteral("fg h")}},
        {"no room at all: a character per line",
         QStringLiteral("abc"),
         0,
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a surrogate pair stays whole",
         QStringLiteral("a") + smile + QStringLiteral("b"),
         2,
         {QStringLiteral("a"), smile, QStringLiteral("b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wrap_text(c.text, c.width, measure), c.lines);
    }
}

}  // namespace
}  // namespace veltora::gui::qt
