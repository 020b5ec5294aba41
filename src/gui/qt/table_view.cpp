#include "gui/qt/table_view.hpp"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "gui/qt/qt_text.hpp"
#include "gui/table_order.hpp"
#include "gui/table_selection.hpp"

namespace veltora::gui::qt {

namespace {
// A row reads as a bordered box around its cells: padding above and below the texts plus the
// box's top and bottom lines, so a row is as tall as a header with the default padding.
constexpr int row_padding = 4;          // pixels above and below a row's texts
constexpr int edge_lines = 2;           // pixels: a row's or a header's top and bottom lines
constexpr int max_hint_height = 20000;  // pixels; a size hint, never a real widget size
}  // namespace

ElementTableView::ElementTableView(SharedDispatch dispatch, QWidget* parent)
    : QTableView(parent), dispatch_(std::move(dispatch)) {
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);  // Tab leaves the table for the next control; arrows move inside
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // A header click sorts; it must not also select the whole column (what QTableView does by default),
    // or the footer's sum and Ctrl+C would take every row after each sort.
    // (QTableView makes that connection with the string-based syntax, so it is undone the same way.)
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!fitting_) dragged_widths_[column] = width;
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (id_ == TableId::None || column < 0) return;
        const SharedDispatch keep_alive = dispatch_;  // the rebuild that follows may retire this view
        (*keep_alive)(msg::TableSortClicked{id_, static_cast<std::size_t>(column)});
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { report_selection(); });
    // A double click on a row of a table whose rows open; Enter is in keyPressEvent. Not through
    // `activated`, which some styles emit on a single click.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { open_row(index); });
    const auto count_change = [this] { ++model_changes_; };
    connect(&model_, &QAbstractItemModel::modelReset, this, count_change);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, count_change);
    connect(&model_, &QAbstractItemModel::dataChanged, this, count_change);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, count_change);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, count_change);
}

int ElementTableView::sizeHintForColumn(int column) const { return columnWidth(column); }

std::vector<CellBlock> ElementTableView::selected_blocks() const {
    std::vector<CellBlock> blocks;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.isValid()) continue;
        blocks.push_back({static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()),
                          static_cast<std::size_t>(range.left()), static_cast<std::size_t>(range.right())});
    }
    return blocks;
}

TableSelection ElementTableView::selection_summary() const {
    return summarise_selection(id_, model_.columns(), amount_sides_, selected_blocks(),
                               [this](std::size_t row, std::size_t column) {
                                   return model_.cell_text(static_cast<int>(row), static_cast<int>(column));
                               });
}

void ElementTableView::report_selection() {
    if (id_ == TableId::None) return;
    TableSelection summary = selection_summary();
    if (summary == reported_) return;
    reported_ = summary;
    const SharedDispatch dispatch = dispatch_;
    (*dispatch)(msg::TableSelectionChanged{std::move(summary)});
}

void ElementTableView::apply_text_size(int pixels, int cell_pixels, int header_padding) {
    if (pixels == text_size_ && cell_pixels == cell_text_size_ && header_padding == header_padding_) return;
    text_size_ = pixels;
    cell_text_size_ = cell_pixels;
    header_padding_ = header_padding;
    QFont table_font = font();
    table_font.setPixelSize(std::max(1, pixels));
    setFont(table_font);
    horizontalHeader()->setFont(table_font);
    const int line = QFontMetrics(table_font).height();
    QFont tallest_cell = table_font;
    tallest_cell.setPixelSize(std::max(1, cell_pixels));
    const int row_line = QFontMetrics(tallest_cell).height();
    verticalHeader()->setMinimumSectionSize(0);  // the style's least height must not outgrow small texts
    verticalHeader()->setDefaultSectionSize(row_line + 2 * row_padding + edge_lines);
    header_height_ = line + 2 * std::max(0, header_padding) + edge_lines;
    horizontalHeader()->setFixedHeight(header_height_);
}

void ElementTableView::set_table(const Table& table) {
    int cell_pixels = table.text_size;  // the largest text of any cell sets the row height
    for (const TableColumn& column : table.columns) cell_pixels = std::max(cell_pixels, column.cell_text_size);
    apply_text_size(table.text_size, cell_pixels, table.header_padding);
    if (model_.columns() != table.columns) dragged_widths_.clear();  // new columns start from the layout's widths
    id_ = table.id;
    rows_open_ = table.rows_open;
    context_actions_ = table.context_actions;
    const QString name = to_qstring(table.caption);
    if (accessibleName() != name) setAccessibleName(name);
    std::optional<AmountSides> sides;
    if (table.amount_sides) sides = *table.amount_sides;
    const bool sides_changed = amount_sides_ != sides;
    amount_sides_ = std::move(sides);
    QHeaderView& header = *horizontalHeader();
    header.setSectionsClickable(id_ != TableId::None);
    header.setSortIndicatorShown(table.sort.has_value());
    if (table.sort) {
        header.setSortIndicator(static_cast<int>(table.sort->column),
                                table.sort->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    fitting_ = true;  // sections the model adds or resets are not the operator's widths
    const std::uint64_t changes_before = model_changes_;
    model_.set_contents(table);
    fitting_ = false;
    const QString empty_message =
        QString::fromUtf8(table.empty_message.data(), static_cast<qsizetype>(table.empty_message.size()));
    if (empty_message != empty_message_) {
        empty_message_ = empty_message;
        viewport()->update();
    }
    // The painted message is read too: as the table's description while it has no rows.
    const QString description = model_.rowCount() == 0 ? empty_message_ : QString();
    if (accessibleDescription() != description) setAccessibleDescription(description);
    fit_columns();
    updateGeometry();
    apply_focus(table.focus);
    // The same cells may now hold other values (a new search, another order): the sum follows. A
    // redraw of the same cells for the same table keeps it.
    if (model_changes_ != changes_before || reported_.table != id_ || sides_changed) report_selection();
}

// Each request once: the row selected whole, made current and brought to the middle of the view.
void ElementTableView::apply_focus(const std::optional<TableRowFocus>& focus) {
    if (!focus || focus->request == focus_request_) return;
    focus_request_ = focus->request;
    const QModelIndex index = model_.index(static_cast<int>(focus->row), 0);
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void ElementTableView::fit_columns() {
    const std::vector<TableColumn>& columns = model_.columns();
    int declared = 0;  // pixels
    int stretching = 0;
    const auto dragged = [&](std::size_t c) { return dragged_widths_.find(static_cast<int>(c)); };
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (auto width = dragged(c); width != dragged_widths_.end()) {
            declared += width->second;
        } else {
            declared += columns[c].width;
            if (columns[c].stretch) ++stretching;
        }
    }
    // Whole pixels: the last stretching column takes what rounding left.
    const int room = viewport()->width();
    const int spare = stretching > 0 ? std::max(0, room - declared) : 0;
    // Short of room (a 1024-pixel screen), the layout's columns shrink in proportion, down to a
    // readable minimum, so the table needs no sideways scrolling; a dragged width stays as dragged.
    int layout_declared = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (dragged(c) == dragged_widths_.end()) layout_declared += columns[c].width;
    }
    const int overflow = room > 0 ? declared - room : 0;
    const double shrink =
        overflow > 0 && layout_declared > 0
            ? std::max(0.0, 1.0 - static_cast<double>(overflow) / static_cast<double>(layout_declared))
            : 1.0;
    constexpr int kNarrowest = 48;  // pixels
    std::vector<int> widths(columns.size(), 0);
    int total = 0;
    int shared = 0;
    int seen = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (auto user = dragged(c); user != dragged_widths_.end()) {
            total += user->second;
            continue;  // the operator's width stays
        }
        int width = columns[c].width;
        // A date cut short ("11.07.20…") reads as another date: date columns keep their width.
        const bool keeps_width = columns[c].kind == ColumnKind::Date;
        if (shrink < 1.0 && !keeps_width)
            width = std::max(std::min(width, kNarrowest), static_cast<int>(width * shrink));
        if (columns[c].stretch) {
            ++seen;
            const int share = seen == stretching ? spare - shared : spare / stretching;
            shared += share;
            width += share;
        }
        widths[c] = width;
        total += width;
    }
    // Columns held at the readable minimum leave the others a few pixels too wide: the widest give
    // them back, one pixel at a time, so the sum is the room exactly.
    for (int excess = room > 0 ? total - room : 0; excess > 0; --excess) {
        std::size_t widest = columns.size();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (dragged(c) != dragged_widths_.end() || widths[c] <= kNarrowest || columns[c].kind == ColumnKind::Date) {
                continue;
            }
            if (widest == columns.size() || widths[c] > widths[widest]) widest = c;
        }
        if (widest == columns.size()) break;  // every column at its least: the table scrolls sideways
        --widths[widest];
    }
    fitting_ = true;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (dragged(c) != dragged_widths_.end()) continue;
        const int column = static_cast<int>(c);
        if (columnWidth(column) != widths[c]) setColumnWidth(column, widths[c]);
    }
    fitting_ = false;
}

void ElementTableView::updateGeometries() {
    QTableView::updateGeometries();
    if (!fitting_) fit_columns();
}

void ElementTableView::copy_selection() const {
    const std::string text =
        selection_text(model_.columns(), selected_blocks(), [this](std::size_t row, std::size_t column) {
            return model_.cell_text(static_cast<int>(row), static_cast<int>(column));
        });
    if (text.empty()) return;
    QApplication::clipboard()->setText(to_qstring(text));
}

void ElementTableView::open_row(const QModelIndex& index) {
    if (!rows_open_ || id_ == TableId::None || !index.isValid()) return;
    const SharedDispatch keep_alive = dispatch_;  // the step it starts may retire this view
    (*keep_alive)(msg::TableRowOpened{id_, static_cast<std::size_t>(index.row())});
}

void ElementTableView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy_selection();
        event->accept();
        return;
    }
    if (rows_open_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        open_row(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QMenu* ElementTableView::make_context_menu(QWidget* parent, const QModelIndex& cell) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("table-context-menu"));
    for (const ContextAction& entry : context_actions_) {
        QAction* action = menu->addAction(to_qstring(entry.caption));
        std::optional<ViewerMessage> message = entry.message;
        if (entry.from_cell) {
            message.reset();
            if (cell.isValid()) {
                const std::string text = to_utf8(model_.data(cell, Qt::DisplayRole).toString());
                message = entry.from_cell(static_cast<std::size_t>(cell.column()), text);
            }
            action->setEnabled(message.has_value());
        }
        if (entry.copies_selection) {
            action->setEnabled(cell.isValid() || selectionModel()->hasSelection());
            connect(action, &QAction::triggered, this, [this, cell] {
                // The cell the menu was opened on is copied when it is not among the selected ones.
                if (cell.isValid() && !selectionModel()->isSelected(cell)) {
                    selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect);
                }
                copy_selection();
            });
            continue;
        }
        if (!message) continue;
        connect(action, &QAction::triggered, this, [this, message = *message] {
            const SharedDispatch keep_alive = dispatch_;  // the step it starts may retire this view
            (*keep_alive)(message);
        });
    }
    return menu;
}

void ElementTableView::contextMenuEvent(QContextMenuEvent* event) {
    if (context_actions_.empty()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    // From the keyboard (the menu key, Shift+F10) the menu is of the current cell.
    const QModelIndex cell = event->reason() == QContextMenuEvent::Mouse
                                 ? indexAt(viewport()->mapFromGlobal(event->globalPos()))
                                 : currentIndex();
    QMenu* menu = make_context_menu(this, cell);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void ElementTableView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    viewport()->update();
}

void ElementTableView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void ElementTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

void ElementTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    // The row the keys act on is framed in the highlight colour while the table has the focus: the
    // style's own mark of the current cell is a faint dotted line.
    if (hasFocus() && currentIndex().isValid() && model_.columnCount() > 0) {
        const int row = currentIndex().row();
        const QRect first = visualRect(model_.index(row, 0));
        const QRect last = visualRect(model_.index(row, model_.columnCount() - 1));
        QPainter painter(viewport());
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(first.united(last).adjusted(1, 1, -1, -1));
    }
    if (model_.rowCount() > 0 || empty_message_.isEmpty()) return;
    QPainter painter(viewport());
    const QRect room = viewport()->rect().adjusted(8, 0, -8, 0);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, empty_message_);
}

QSize ElementTableView::minimumSizeHint() const {
    // Narrower than its columns if need be: they shrink to the room (fit_columns).
    return {std::min(sizeHint().width(), 240), QTableView::minimumSizeHint().height()};
}

QSize ElementTableView::sizeHint() const {
    // As wide as its columns and as tall as all its rows: a layout gives it less when there is less
    // room, and the view then scrolls.
    const int frame = 2 * frameWidth();
    int width = frame + verticalScrollBar()->sizeHint().width();
    for (const TableColumn& column : model_.columns()) width += column.width;
    // An empty table with a message keeps one row's height for it.
    const qint64 shown_rows = model_.rowCount() == 0 && !empty_message_.isEmpty() ? 1 : model_.rowCount();
    const qint64 rows_height = shown_rows * verticalHeader()->defaultSectionSize();
    const qint64 height = frame + header_height_ + rows_height;
    return {width, static_cast<int>(std::min<qint64>(height, max_hint_height))};
}

}  // namespace veltora::gui::qt
