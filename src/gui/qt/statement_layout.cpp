/*
 * Turns a statement into pages of positioned texts, ruled lines and shaded rectangles, without
 * drawing them. Layouter keeps a cursor, y_, on its last page: blocks check that they fit, place
 * their texts at the cursor and move it down, and a block that does not fit opens a new page.
 * Headers and footers are added afterwards, when the number of pages is known. Text sizes come
 * from TextMeasure and fixed distances from the page's dots per millimetre, so both must use the
 * same device units.
 */
#include "gui/qt/statement_layout.hpp"

#include <algorithm>
#include <numeric>

#include "gui/qt/qt_text.hpp"
#include "gui/qt/text_lines.hpp"

namespace veltora::gui::qt {
namespace {

// Millimetres.
constexpr double kCellPadX = 0.7;     // inside a cell, left and right
// Row heights and text positions both use this padding, so changing it keeps them consistent.
constexpr double kCellPadY = 0.35;    // inside a cell, above and below
constexpr double kMaxWholeWord = 35;  // a longer word in a text column may be cut between characters
constexpr double kListPadY = 0.4;     // above and below an identity or summary line
constexpr double kGapAfterTitle = 2.5;
constexpr double kGapBeforeHeading = 4;
constexpr double kGapAfterHeading = 1;
constexpr double kIdentityGap = 3;        // between an identity caption and its value
constexpr double kSummaryGap = 6;         // between a summary caption and its figure
// Counted from the paper's edge, unlike the distances below that start at the content area; finish
// converts it.
constexpr double kHeaderTextFromTop = 6;  // page header's top, from the page's top edge
constexpr double kHeaderRule = 3;         // above the content area
constexpr double kFooterRule = 2;         // below the content area
constexpr double kFooterText = 4;
constexpr double kHeaderGap = 4;  // between the institution's name and its fiscal code
constexpr double kGapBeforeSignatures = 8;
constexpr double kSignatureLine = 6;   // from one signature line to the next
constexpr double kStampSide = 22;      // the square left for the stamp
constexpr double kSignatureInset = 8;  // the signature lines end short of the column's edge

// Amounts and whole numbers line up at the right so their digits can be compared; other cells stay
// at the left.
bool right_aligned(const ExportCell& cell) {
    return std::holds_alternative<Amount>(cell) || std::holds_alternative<std::uint64_t>(cell);
}

struct Cell {
    QString text;
    bool right = false;
};

using Row = std::vector<Cell>;

// The result has exactly `columns` cells: missing ones stay empty and surplus ones are dropped.
// Later code indexes rows by column without checking and relies on this.
Row row_of(const std::vector<ExportCell>& cells, std::size_t columns) {
    Row row(columns);
    for (std::size_t c = 0; c < columns && c < cells.size(); ++c) {
        row[c] = {to_qstring(cell_text(cells[c])), right_aligned(cells[c])};
    }
    return row;
}

// One row cut into lines per column, ready to be placed.
struct RowLines {
    // One list of lines for each column; the height is that of the column with the most lines,
    // padding included.
    std::vector<QStringList> columns;
    double height = 0;
};

// Lays out one statement: call statement once, then finish once, which gives the pages away. It
// keeps references to the page geometry and the measure, so both must outlive it. The constructor
// opens the first page, so current always has a page to return.
class Layouter {
public:
    Layouter(const PageGeometry& page, const TextMeasure& measure) : page_(page), measure_(measure) { new_page(); }

    void statement(const Statement& s) {
        text_line(TextStyle::Title, to_qstring(s.title), 0);
        y_ += mm(kGapAfterTitle);
        identity(s);
        summary(s);
        for (const StatementSection& section : s.sections) table(section);
        // The signatures close what the statement attests; the provenance after them is its record.
        if (s.signatures) signatures();
        provenance(s.provenance);
    }

    std::vector<StatementPage> finish(const Statement& s, const PageMarginTexts& margins) {
        // Used in the header only when the statement is about a member; otherwise the title stands
        // alone.
        const QString member =
            QStringLiteral("%1 — %2").arg(to_qstring(s.member.name), to_qstring(member_number_text(s.member)));
        const QString left_header =
            s.about_member ? to_qstring(s.title) + QStringLiteral(" — ") + member : to_qstring(s.title);
        const QString right_header = QStringLiteral("Perioada: ") + to_qstring(s.period);
        const QString left_footer = QStringLiteral("Tipărit la %1 · %2").arg(margins.printed_at, margins.program);
        const std::vector<HeaderLine> institution = institution_lines(s.institution);
        // Heights count from the top of the content area, so the header lies at negative ones.
        // With a top margin of 25 mm the header starts at 6 - 25 = -19 mm.
        const double header_top = mm(kHeaderTextFromTop - page_.top_margin_mm);
        // The title line moves down by one line for each institution line: with a name and an
        // address it is the third line of the header.
        const double title_top = header_top + static_cast<double>(institution.size()) * line(TextStyle::PageMargin);
        const double footer_top = page_.height + mm(kFooterText);
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            StatementPage& page = pages_[p];
            page.rules.emplace_back(0, -mm(kHeaderRule), page_.width, -mm(kHeaderRule));
            page.rules.emplace_back(0, page_.height + mm(kFooterRule), page_.width, page_.height + mm(kFooterRule));
            for (std::size_t i = 0; i < institution.size(); ++i) {
                const double top = header_top + static_cast<double>(i) * line(TextStyle::PageMargin);
                if (!institution[i].left.isEmpty()) place(page, TextStyle::PageMargin, institution[i].left, 0, top);
                if (!institution[i].right.isEmpty()) {
                    place_right(page, TextStyle::PageMargin, institution[i].right, page_.width, top);
                }
            }
            place(page, TextStyle::PageMargin, left_header, 0, title_top);
            place_right(page, TextStyle::PageMargin, right_header, page_.width, title_top);
            place(page, TextStyle::PageMargin, left_footer, 0, footer_top);
            // The total is needed here, which is why the margins wait until the content has been
            // laid out.
            place_right(page, TextStyle::PageMargin, QStringLiteral("Pagina %1 din %2").arg(p + 1).arg(pages_.size()),
                        page_.width, footer_top);
        }
        return std::move(pages_);
    }

private:
    double mm(double millimetres) const { return millimetres * page_.dots_per_mm; }
    double line(TextStyle style) const { return measure_.line_height(style); }
    double width(TextStyle style, const QString& text) const { return measure_.width(style, text); }
    // Breaks a text with the widths of the style it will be drawn in; wrapping in one style and
    // drawing in another could run past the room.
    QStringList wrap(TextStyle style, const QString& text, double room) const {
        return wrap_text(text, room, [&](const QString& t) { return measure_.width(style, t); });
    }

    // `text` whole when it fits `room`, else its longest beginning that fits with "…" after it.
    QString fitted(TextStyle style, const QString& text, double room) const {
        if (width(style, text) <= room) return text;
        const QString ellipsis = QStringLiteral("…");
        // Halves the range between a length taken to fit and one known to be too long. For 10
        // characters with room for 6: 5 fits, 7 does not, 6 fits, and the search stops at 6. If
        // not even one character fits, the result is the ellipsis alone.
        qsizetype fits = 0;
        qsizetype too_long = text.size();
        while (too_long - fits > 1) {
            const qsizetype middle = (fits + too_long) / 2;
            if (width(style, text.left(middle) + ellipsis) <= room)
                fits = middle;
            else
                too_long = middle;
        }
        if (fits > 0 && text.at(fits - 1).isHighSurrogate()) --fits;  // never half a character
        return text.left(fits) + ellipsis;
    }

    // Either side may be empty; finish then places nothing there.
    struct HeaderLine {
        QString left;
        QString right;
    };
    // The issuing C.A.R. above the title on every page: its name with the fiscal code at the right,
    // then its address; each on one line, cut with "…" rather than run into the other.
    std::vector<HeaderLine> institution_lines(const Institution& institution) const {
        std::vector<HeaderLine> lines;
        const QString name = to_qstring(institution.name);
        const QString code = institution.fiscal_code.empty()
                                 ? QString()
                                 : QStringLiteral("Cod fiscal: ") + to_qstring(institution.fiscal_code);
        if (!name.isEmpty() || !code.isEmpty()) {
            // The code is fitted first and may take at most half the width, so a long code cannot
            // push the name out. On a page 180 mm wide, a code of 40 mm leaves the name 180 - 40 -
            // 4 = 136 mm; without a code the name has the whole line.
            const QString shown_code = fitted(TextStyle::PageMargin, code, page_.width / 2);
            const double code_width =
                shown_code.isEmpty() ? 0 : width(TextStyle::PageMargin, shown_code) + mm(kHeaderGap);
            lines.push_back({fitted(TextStyle::PageMargin, name, page_.width - code_width), shown_code});
        }
        // The address has a line to itself, so it may use the full width.
        if (!institution.address.empty()) {
            lines.push_back({fitted(TextStyle::PageMargin, QStringLiteral("Adresa: ") + to_qstring(institution.address),
                                    page_.width),
                             QString()});
        }
        return lines;
    }

    StatementPage& current() { return pages_.back(); }
    // Only the cursor and the page change here. A table must draw its grid before calling this,
    // because its lines go on the current page.
    void new_page() {
        pages_.emplace_back();
        y_ = 0;
    }
    // Starts a new page unless `height` still fits below, or nothing is on this page yet (an item
    // taller than a whole page is placed anyway rather than never).
    void room_for(double height) {
        if (y_ > 0 && y_ + height > page_.height) new_page();
    }

    // Neither checks the room nor moves the cursor; callers do both, which lets several texts
    // share one line.
    void place(StatementPage& page, TextStyle style, const QString& text, double x, double top) {
        page.texts.push_back({QRectF(x, top, width(style, text), line(style)), text, style});
    }
    // `right` is the text's right edge, so figures of different widths end at the same place.
    void place_right(StatementPage& page, TextStyle style, const QString& text, double right, double top) {
        const double w = width(style, text);
        page.texts.push_back({QRectF(right - w, top, w, line(style)), text, style});
    }
    void text_line(TextStyle style, const QString& text, double x) {
        room_for(line(style));
        place(current(), style, text, x, y_);
        y_ += line(style);
    }

    // `keep_with` is the height of what follows and should stay on the same page, so that a
    // heading is not left alone at the bottom.
    void heading(const QString& title, double keep_with) {
        const double height = mm(kGapBeforeHeading) + line(TextStyle::Heading) + mm(kGapAfterHeading);
        room_for(height + keep_with);
        // The gap separates the heading from what is above it, so it is left out at the top of a
        // page. The room reserved above includes it either way, which can only reserve too much.
        if (y_ > 0) y_ += mm(kGapBeforeHeading);
        place(current(), TextStyle::Heading, title, 0, y_);
        y_ += line(TextStyle::Heading) + mm(kGapAfterHeading);
    }

    // Caption and value rows; a value too long for its room goes on over further lines.
    void identity(const Statement& s) {
        std::vector<std::pair<QString, QString>> rows;
        for (const auto& [caption, value] : s.identity) rows.emplace_back(to_qstring(caption), to_qstring(value));
        rows.emplace_back(QStringLiteral("Perioada"), to_qstring(s.period));
        // The widest caption decides where all values start, so they form one column.
        double captions = 0;
        for (const auto& row : rows) captions = std::max(captions, width(TextStyle::Bold, row.first));
        const double value_x = captions + mm(kIdentityGap);
        for (const auto& [caption, value] : rows) {
            const QStringList lines = wrap(TextStyle::Body, value, page_.width - value_x);
            // An empty value still counts as one line, so its caption does not collide with the
            // next row. The row is kept whole: room is asked for all its lines at once.
            const double height =
                static_cast<double>(std::max<qsizetype>(lines.size(), 1)) * line(TextStyle::Body) + 2 * mm(kListPadY);
            room_for(height);
            const double top = y_ + mm(kListPadY);
            place(current(), TextStyle::Bold, caption, 0, top);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                place(current(), TextStyle::Body, lines[i], value_x,
                      top + static_cast<double>(i) * line(TextStyle::Body));
            }
            y_ += height;
        }
    }

    // Captions, then the figures right-aligned in a column of their own.
    void summary(const Statement& s) {
        if (s.summary.empty()) return;
        heading(QStringLiteral("Situație sintetică"), line(TextStyle::Body));
        double captions = 0;
        double figures = 0;
        std::vector<std::pair<QString, QString>> rows;
        for (const auto& [caption, amount] : s.summary) {
            rows.emplace_back(to_qstring(caption), to_qstring(amount.to_string()) + QStringLiteral(" RON"));
            captions = std::max(captions, width(TextStyle::Body, rows.back().first));
            figures = std::max(figures, width(TextStyle::Body, rows.back().second));
        }
        // The figures sit close to their captions rather than at the page's edge. Captions of 60
        // mm and figures of 25 mm end at 60 + 6 + 25 = 91 mm; the page width is the upper limit.
        const double right = std::min(page_.width, captions + mm(kSummaryGap) + figures);
        const double height = line(TextStyle::Body) + 2 * mm(kListPadY);
        for (const auto& [caption, figure] : rows) {
            room_for(height);
            place(current(), TextStyle::Body, caption, 0, y_ + mm(kListPadY));
            place_right(current(), TextStyle::Body, figure, right, y_ + mm(kListPadY));
            y_ += height;
        }
    }

    // The widest word of `text`, when it is wider than `least` (a narrower one changes nothing).
    double widest_word(const QString& text, double whole, double least) const {
        // `whole` is the text's width, already measured by the caller. No word can be wider than
        // the text, so a text within `least` needs no splitting, which spares measuring every word
        // of every cell.
        if (whole <= least) return 0;
        if (!text.contains(QLatin1Char(' '))) return whole;
        double widest = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            widest = std::max(widest, width(TextStyle::Body, word));
        }
        return widest;
    }

    // Column widths: a column of amounts, dates or numbers is as wide as its widest entry. Text
    // columns whose widest entry fits a fair share of the room left get that width, the others
    // share the rest in proportion to their widest entries; a text column is never narrower than
    // its longest word (up to kMaxWholeWord: an account number or a date is not cut), nor than its
    // caption's. Whatever room is still left widens the text columns.
    std::vector<double> column_widths(const StatementSection& section, const Row& captions,
                                      const std::vector<Row>& rows, const Row& totals) const {
        const std::size_t n = captions.size();
        const double pad = 2 * mm(kCellPadX);
        // `least` is the width a column should not go below, `natural` the width at which none of
        // its texts has to wrap. Both include the padding on the two sides, while text measures do
        // not.
        std::vector<double> least(n, 0);
        std::vector<double> natural(n, 0);
        std::vector<bool> fixed(n, false);
        for (std::size_t c = 0; c < n; ++c) {
            fixed[c] = column_kind(section.table, c) != ColumnKind::Text;
            double longest_word = 0;
            // Captions may wrap between words but not inside one, so the longest word sets the
            // floor.
            for (const QString& word : captions[c].text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                longest_word = std::max(longest_word, width(TextStyle::Bold, word));
            }
            least[c] = longest_word + pad;
            natural[c] = std::max(least[c], width(TextStyle::Bold, captions[c].text) + pad);
        }
        for (const Row& row : rows) {
            for (std::size_t c = 0; c < n; ++c) {
                if (row[c].text.isEmpty()) continue;
                const double w = width(TextStyle::Body, row[c].text) + pad;
                natural[c] = std::max(natural[c], w);
                if (fixed[c]) {
                    // Raising the floor to the widest entry keeps amounts, dates and numbers on
                    // one line.
                    least[c] = std::max(least[c], w);
                } else {
                    // The padding is taken off both values because words are measured without it.
                    const double word = widest_word(row[c].text, w - pad, least[c] - pad);
                    // A word of 50 mm counts as 35 mm, so with the padding the column's floor is
                    // 36.4 mm and the word may be cut.
                    least[c] = std::max(least[c], std::min(word, mm(kMaxWholeWord)) + pad);
                }
            }
        }
        for (std::size_t c = 0; c < n; ++c) {
            if (totals.empty() || totals[c].text.isEmpty()) continue;
            // Totals are drawn in bold, so they are measured in bold; body widths could be too
            // small.
            const double w = width(TextStyle::Bold, totals[c].text) + pad;
            natural[c] = std::max(natural[c], w);
            // A total's figure never wraps; its caption ("Total: 190 acte") only when very long.
            least[c] = std::max(least[c], totals[c].right ? w : std::min(w, mm(kMaxWholeWord) + pad));
        }
        std::vector<double> widths(n, 0);
        std::vector<std::size_t> open;  // text columns not yet given a width
        double room = page_.width;
        for (std::size_t c = 0; c < n; ++c) {
            // The totals can raise the floor, so natural is brought back to at least that before
            // widths are handed out.
            natural[c] = std::max(natural[c], least[c]);
            if (fixed[c]) {
                widths[c] = least[c];
                room -= least[c];
            } else {
                open.push_back(c);
            }
        }
        const std::vector<std::size_t> text_columns = open;
        // Repeats while some column fits, because a column that takes less than its share leaves
        // more for the rest. With room 100 and natural widths 20, 50 and 60, the share is 33.3 and
        // the first gets 20; then the share of 80 is 40, nothing fits, and the other two stay
        // open. Each further pass needs a column to have been removed, so the loop ends.
        for (bool settled = true; settled && !open.empty();) {
            settled = false;
            const double fair = room / static_cast<double>(open.size());
            for (auto it = open.begin(); it != open.end();) {
                if (natural[*it] <= fair) {
                    widths[*it] = natural[*it];
                    room -= natural[*it];
                    it = open.erase(it);
                    settled = true;
                } else {
                    ++it;
                }
            }
        }
        double open_least = 0;
        double open_natural = 0;
        for (std::size_t c : open) {
            open_least += least[c];
            open_natural += natural[c];
        }
        // Here the floors together exceed the page, or the fixed columns alone do. If the widths
        // add up to 240 mm on a page of 180 mm, each is multiplied by 0.75 and the table fills the
        // page exactly.
        if (open_least > room || room < 0) {
            // Too many columns for the page: everything shrinks alike and long entries are cut.
            for (std::size_t c : open) widths[c] = least[c];
            const double wanted = std::accumulate(widths.begin(), widths.end(), 0.0);
            for (double& w : widths) w *= page_.width / wanted;
            return widths;
        }
        if (!open.empty()) {
            // Each open column gets its floor plus a part of the spare room, in proportion to how
            // far its natural width lies above that floor. With room 80, floors 20 and 30 and
            // natural widths 50 and 60, the spare 30 is split evenly into 35 and 45. The widths
            // add up to the room; the equal split avoids dividing by zero.
            const double give = open_natural - open_least;
            for (std::size_t c : open) {
                widths[c] = least[c] + (give > 0 ? (room - open_least) * (natural[c] - least[c]) / give
                                                 : (room - open_least) / static_cast<double>(open.size()));
            }
            return widths;
        }
        // Room to spare: the text columns take it in proportion to their widths, or every column
        // alike when there is no text column.
        std::vector<std::size_t> widened = text_columns;
        // Without text columns, every column index is taken, so the table still reaches the page's
        // width.
        if (widened.empty()) {
            widened.resize(n);
            std::iota(widened.begin(), widened.end(), std::size_t{0});
        }
        double widened_total = 0;
        for (std::size_t c : widened) widened_total += widths[c];
        // Widths of 40 and 60 with 20 to spare become 48 and 72. The check avoids dividing by
        // zero.
        if (widened_total > 0) {
            for (std::size_t c : widened) widths[c] += room * widths[c] / widened_total;
        }
        return widths;
    }

    // Cuts a row into lines before anything is placed, so its height is known when the page break
    // is decided. The widths and style must be those later given to place_row.
    RowLines row_lines(const Row& row, const std::vector<double>& widths, TextStyle style) const {
        RowLines lines;
        lines.columns.resize(widths.size());
        // Starting from one gives a row with only empty cells the height of a line.
        qsizetype most = 1;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            lines.columns[c] = wrap(style, row[c].text, widths[c] - 2 * mm(kCellPadX));
            most = std::max(most, lines.columns[c].size());
        }
        lines.height = static_cast<double>(most) * line(style) + 2 * mm(kCellPadY);
        return lines;
    }

    // Places a row at the cursor without checking the room; the caller has to have done so. Lines
    // start at the top of their cell, and each is aligned by its own width, so a wrapped caption
    // is centred line by line.
    void place_row(const RowLines& lines, const std::vector<double>& widths, const Row& row, TextStyle style,
                   bool centred) {
        double x = 0;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const QStringList& column = lines.columns[c];
            for (qsizetype i = 0; i < column.size(); ++i) {
                const double top = y_ + mm(kCellPadY) + static_cast<double>(i) * line(style);
                const double w = width(style, column[i]);
                double left = x + mm(kCellPadX);
                // Centring ignores the cell's own alignment; it is used for the caption row.
                if (centred)
                    left = x + (widths[c] - w) / 2;
                else if (row[c].right)
                    left = x + widths[c] - mm(kCellPadX) - w;
                current().texts.push_back({QRectF(left, top, w, line(style)), column[i], style});
            }
            x += widths[c];
        }
        // The cursor moves by the height of the tallest cell, which keeps the next row clear of
        // all columns.
        y_ += lines.height;
    }

    // The grid of the part of a table on the current page, from `top` to the current line.
    void close_grid(double top, const std::vector<double>& row_edges, const std::vector<double>& widths) {
        // Must run while the page holding these rows is still the current one. `row_edges` holds
        // the line under the captions and the bottom of each row; the top edge is added here, and
        // n columns get n + 1 vertical lines.
        StatementPage& page = current();
        const double right = std::accumulate(widths.begin(), widths.end(), 0.0);
        page.rules.emplace_back(0, top, right, top);
        for (double edge : row_edges) page.rules.emplace_back(0, edge, right, edge);
        double x = 0;
        page.rules.emplace_back(x, top, x, y_);
        for (double w : widths) {
            x += w;
            page.rules.emplace_back(x, top, x, y_);
        }
    }

    void table(const StatementSection& section) {
        const std::size_t n = section.table.captions.size();
        // A table without captions has no columns, so not even its heading is placed.
        if (n == 0) return;
        Row captions(n);
        for (std::size_t c = 0; c < n; ++c) captions[c].text = to_qstring(section.table.captions[c]);
        std::vector<Row> rows;
        rows.reserve(section.table.rows.size());
        for (const auto& cells : section.table.rows) rows.push_back(row_of(cells, n));
        const Row totals = section.totals.empty() ? Row{} : row_of(section.totals, n);
        // Widths are computed once from all rows and the totals, so the columns stay the same on
        // every page the table covers.
        const std::vector<double> widths = column_widths(section, captions, rows, totals);

        const RowLines caption_lines = row_lines(captions, widths, TextStyle::Bold);
        // The first row, or the totals when there are no rows, is measured ahead so that the
        // heading, the captions and that row can be kept together.
        const RowLines first = !rows.empty()     ? row_lines(rows.front(), widths, TextStyle::Body)
                               : !totals.empty() ? row_lines(totals, widths, TextStyle::Bold)
                                                 : RowLines{};
        heading(to_qstring(section.title), caption_lines.height + first.height);

        double top = 0;
        std::vector<double> edges;
        // Opens the part of the table on the current page, with the captions repeated. The shading
        // takes the cursor's position before place_row moves it, and the edges start again with
        // the line under the captions.
        const auto start_grid = [&] {
            top = y_;
            current().shading.emplace_back(0, y_, std::accumulate(widths.begin(), widths.end(), 0.0),
                                           caption_lines.height);
            place_row(caption_lines, widths, captions, TextStyle::Bold, true);
            edges.assign(1, y_);
        };
        const auto add_row = [&](const RowLines& lines, const Row& row, TextStyle style) {
            // More than one edge means that a row already stands under the captions. Without that
            // test, a row taller than a page would open new pages holding only captions; with it,
            // the row is placed on a page of its own even though it runs over.
            if (y_ + lines.height > page_.height && edges.size() > 1) {
                // The order matters: the grid closes on the old page, then the new page opens,
                // then the captions go on it.
                close_grid(top, edges, widths);
                new_page();
                start_grid();
            }
            place_row(lines, widths, row, style, false);
            edges.push_back(y_);
        };
        start_grid();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // The first row was already cut into lines for the heading, so that result is used
            // again.
            add_row(r == 0 ? first : row_lines(rows[r], widths, TextStyle::Body), rows[r], TextStyle::Body);
        }
        if (!totals.empty()) add_row(row_lines(totals, widths, TextStyle::Bold), totals, TextStyle::Bold);
        // Closes the last part; the earlier ones were closed at their page breaks.
        close_grid(top, edges, widths);
        if (section.rows_left_out > 0) {
            y_ += mm(kGapAfterHeading);
            const QString note = to_qstring(left_out_notice(section.rows_left_out));
            // Each line asks for its own room, so a long notice may continue on the next page.
            for (const QString& l : wrap(TextStyle::Italic, note, page_.width)) text_line(TextStyle::Italic, l, 0);
        }
    }

    // Two columns, "Întocmit" and "Verificat", each with a line for the name and one for the
    // signature and a square for the stamp ("L.S."), kept together on one page.
    void signatures() {
        const double caption = line(TextStyle::Bold) + mm(kListPadY);
        const double lines = 2 * mm(kSignatureLine);
        // The whole block is reserved at once, stamp squares included, so neither column can be
        // split between pages.
        const double height = mm(kGapBeforeSignatures) + caption + lines + mm(kStampSide);
        room_for(height);
        if (y_ > 0) y_ += mm(kGapBeforeSignatures);
        // The page is divided evenly among the captions, so the positions follow from their
        // number.
        const double column = page_.width / static_cast<double>(kSignatureCaptions.size());
        for (std::size_t i = 0; i < kSignatureCaptions.size(); ++i) {
            const double x = column * static_cast<double>(i);
            place(current(), TextStyle::Bold, to_qstring(kSignatureCaptions[i]) + QStringLiteral(","), x, y_);
            double top = y_ + caption;
            for (const QString& label : {QStringLiteral("Nume și prenume:"), QStringLiteral("Semnătura:")}) {
                place(current(), TextStyle::Body, label, x, top);
                // This is the bottom of the label's line; the rule to write on runs there, from
                // just after the label to 8 mm before the column's end.
                const double baseline = top + line(TextStyle::Body);
                current().rules.emplace_back(x + width(TextStyle::Body, label) + mm(kIdentityGap), baseline,
                                             x + column - mm(kSignatureInset), baseline);
                // The step is fixed rather than taken from the text height, so after both labels
                // `top` has moved by exactly the `lines` reserved above.
                top += mm(kSignatureLine);
            }
            // The square is smaller than the space reserved for it: 22 - 2 x 0.4 = 21.2 mm on each
            // side, with 0.4 mm free above and below.
            const QRectF stamp(x, top + mm(kListPadY), mm(kStampSide) - mm(kListPadY) * 2,
                               mm(kStampSide) - mm(kListPadY) * 2);
            current().rules.emplace_back(stamp.topLeft(), stamp.topRight());
            current().rules.emplace_back(stamp.topRight(), stamp.bottomRight());
            current().rules.emplace_back(stamp.bottomRight(), stamp.bottomLeft());
            current().rules.emplace_back(stamp.bottomLeft(), stamp.topLeft());
            const QString seal = QStringLiteral("L.S.");
            // Half the text's width and height are taken off the centre because place expects the
            // top left corner.
            place(current(), TextStyle::Body, seal, stamp.center().x() - width(TextStyle::Body, seal) / 2,
                  stamp.center().y() - line(TextStyle::Body) / 2);
        }
        // The columns stand side by side, so the cursor moves once, after both are placed.
        y_ += caption + lines + mm(kStampSide);
    }

    // Entries may break across pages line by line; only the heading is held together with the line
    // that follows it.
    void provenance(const Provenance& p) {
        heading(QStringLiteral("Proveniență"), line(TextStyle::Provenance));
        for (const std::string& entry : printed_provenance_lines(p)) {
            const QStringList lines = wrap(TextStyle::Provenance, to_qstring(entry), page_.width);
            // An entry that wraps to no lines still takes a blank line, which keeps the spacing
            // between its neighbours.
            if (lines.isEmpty()) y_ += line(TextStyle::Provenance);
            for (const QString& l : lines) text_line(TextStyle::Provenance, l, 0);
        }
    }

    const PageGeometry& page_;
    const TextMeasure& measure_;
    std::vector<StatementPage> pages_;
    // Distance from the top of the content area to the next free position on the last page, in
    // device units; 0 means that nothing is on that page yet.
    double y_ = 0;
};

}  // namespace

// `page` and `measure` must describe the same device. The layouter lives only for this call, so
// its references to them stay valid, and the pages are moved out to the caller.
std::vector<StatementPage> lay_out_statement(const Statement& statement, const PageGeometry& page,
                                             const TextMeasure& measure, const PageMarginTexts& margins) {
    Layouter layouter(page, measure);
    layouter.statement(statement);
    return layouter.finish(statement, margins);
}

}  // namespace veltora::gui::qt
