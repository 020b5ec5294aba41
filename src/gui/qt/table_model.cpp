/*
 * Feeds a table view from one of two stores, plain rows held as text or an ordered source whose
 * cells are read on demand, and turns each new table into the smallest Qt change signal that
 * describes it. Both setters compare the new contents with the held ones, then reset, move,
 * change, append or trim rows. Whether source_ is set decides which store row counts and cell
 * texts come from. A source being replaced is first copied, so that its last reference is not
 * dropped while views are being told of the change.
 */
#include "gui/qt/table_model.hpp"

#include <QFont>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "gui/qt/qt_text.hpp"
#include "parsers/task_pool.hpp"

namespace veltora::gui::qt {

namespace {

// Shared by the cells and the header, so a column's title lines up with its values.
Qt::Alignment alignment_of(const TableColumn& column) {
    return (column.align_right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The rows a table gave up may hold the last reference to their lines (the sheet of every line: a
// million lines, some 250 MB in millions of blocks). Freeing them takes tens of milliseconds, so the
// reference is dropped on a pool thread rather than in the redraw. Sources are immutable, so no
// thread can see them change meanwhile.
void release_off_the_ui_thread(std::optional<SourceRows> rows) {
    if (!rows || !rows->cells) return;
    // The task owns the reference after the move, and assigning an empty SourceRows lets go of it
    // as the task runs. The lambda is mutable because it changes its own capture.
    worker_pool().queue(std::make_shared<PoolTask>([rows = std::move(*rows)]() mutable { rows = SourceRows{}; }));
}

}  // namespace

ElementTableModel::ElementTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ElementTableModel::reset_to(const std::vector<TableColumn>& columns, std::vector<std::vector<std::string>> rows,
                                 std::optional<SourceRows> source) {
    // The copy also keeps the old lines referenced when source_ is overwritten below, so that
    // assignment cannot be what frees them.
    std::optional<SourceRows> given_up = source_;  // a copy: the model stays whole until reset
    beginResetModel();
    columns_ = columns;
    rows_ = std::move(rows);
    source_ = std::move(source);
    endResetModel();
    release_off_the_ui_thread(std::move(given_up));
}

void ElementTableModel::set_contents(const Table& table) {
    if (table.source) {
        set_source(table.columns, *table.source);
    } else {
        set_contents(table.columns, table.rows);
    }
}

void ElementTableModel::set_source(const std::vector<TableColumn>& columns, const SourceRows& source) {
    // Coming from plain rows also takes a reset, even with equal columns: there is no earlier
    // source to compare orders with.
    if (columns_ != columns || !source_) {
        reset_to(columns, {}, source);
        return;
    }
    if (source_->same_as(source)) return;
    std::optional<SourceRows> given_up = source_;
    const std::size_t before = source_->shown;
    // With an equal row count no row is inserted or removed, so a layout change covers both a new
    // order and wholly different lines.
    if (source.shown == before) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Source row numbers can be matched only within the same set of cells. With another
        // identity the persistent indexes stay at their row numbers. This must run before source_
        // is overwritten, as the old order is read through it.
        if (source.cells->identity() == source_->cells->identity()) follow_lines(*source_, source);
        source_ = source;
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        release_off_the_ui_thread(std::move(given_up));
        return;
    }
    // Fewer or more rows: the rows both have show new cells, the rest go or come.
    SourceRows kept = source;
    // Going from 3 rows to 5 keeps 3 and announces rows 3 to 4 as inserted; going from 5 to 3
    // keeps 3 and announces rows 3 to 4 as removed.
    kept.shown = std::min(before, source.shown);
    if (source.shown < before) {
        beginRemoveRows({}, static_cast<int>(source.shown), static_cast<int>(before) - 1);
        source_ = source;
        endRemoveRows();
    } else {
        source_ = kept;  // the rows there were, until the new ones are announced
        beginInsertRows({}, static_cast<int>(before), static_cast<int>(source.shown) - 1);
        source_ = source;
        endInsertRows();
    }
    // Rows come or go only at the end, so the kept ones need their own signal, as they may show
    // other lines now. With no kept row or no column the bottom right index would be invalid.
    if (kept.shown > 0 && !columns_.empty()) {
        emit dataChanged(index(0, 0), index(static_cast<int>(kept.shown) - 1, static_cast<int>(columns_.size()) - 1));
    }
    release_off_the_ui_thread(std::move(given_up));
}

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Where each row of `before` is shown in `after` when `after` holds the very same rows in another
// order (a re-sort); none when any row differs. Equal rows keep their order among themselves.
std::optional<std::vector<int>> rows_moved(const Rows& before, const Rows& after) {
    if (before.size() != after.size()) return std::nullopt;
    const auto by_cells = [](const Rows& rows) {
        std::vector<std::size_t> order(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return rows[a] < rows[b]; });
        return order;
    };
    // Both lists are sorted by cell texts as row numbers, without moving the rows, so the k-th
    // entries must name equal rows. For before {b, a} and after {a, b} the orders are {1, 0} and
    // {0, 1}, which gives moved = {1, 0}: row 0 is now shown at 1 and row 1 at 0.
    const std::vector<std::size_t> old_order = by_cells(before);
    const std::vector<std::size_t> new_order = by_cells(after);
    std::vector<int> moved(before.size());
    for (std::size_t k = 0; k < old_order.size(); ++k) {
        if (before[old_order[k]] != after[new_order[k]]) return std::nullopt;
        moved[old_order[k]] = static_cast<int>(new_order[k]);
    }
    return moved;
}

}  // namespace

void ElementTableModel::set_contents(const std::vector<TableColumn>& columns,
                                     const std::vector<std::vector<std::string>>& rows) {
    // A model that was reading from a source has no rows_ to compare with, so it starts over from
    // a reset.
    if (columns_ != columns || source_) {
        reset_to(columns, rows, std::nullopt);
        return;
    }
    if (rows_ == rows) return;
    // The same rows in another order: a layout change whose persistent indexes (the selection)
    // follow their rows, as a source's lines do.
    if (const std::optional<std::vector<int>> moved = rows_moved(rows_, rows)) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList held = persistentIndexList();
        QModelIndexList to;
        to.reserve(held.size());
        for (const QModelIndex& index : held) {
            to.push_back(createIndex((*moved)[static_cast<std::size_t>(index.row())], index.column()));
        }
        // Persistent indexes have to be changed between the two layout signals: views may save
        // their state at the first and read it back at the second.
        changePersistentIndexList(held, to);
        rows_ = rows;
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }
    const std::size_t common = std::min(rows_.size(), rows.size());
    // Starting at common means no difference was found. One signal spans the first to the last
    // changed row, so changes in rows 1 and 3 also report row 2, which costs a repaint but stays a
    // single signal.
    std::size_t first_changed = common;
    std::size_t last_changed = 0;
    for (std::size_t i = 0; i < common; ++i) {
        if (rows_[i] != rows[i]) {
            first_changed = std::min(first_changed, i);
            last_changed = i;
            rows_[i] = rows[i];
        }
    }
    if (first_changed < common && !columns_.empty()) {
        emit dataChanged(index(static_cast<int>(first_changed), 0),
                         index(static_cast<int>(last_changed), static_cast<int>(columns_.size()) - 1));
    }
    // rows_ still has its old length here, which the begin calls need: the new rows may be added,
    // or the surplus ones dropped, only after they are announced.
    if (rows.size() > rows_.size()) {
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(rows.size()) - 1);
        rows_.insert(rows_.end(), rows.begin() + static_cast<std::ptrdiff_t>(common), rows.end());
        endInsertRows();
    } else if (rows.size() < rows_.size()) {
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(rows_.size()) - 1);
        rows_.resize(rows.size());
        endRemoveRows();
    }
}

// Both arguments must read the same set of cells, since a source row number found through one is
// looked up in a list sized by the other. Call it only between the two layout signals.
void ElementTableModel::follow_lines(const SourceRows& before, const SourceRows& after) {
    const QModelIndexList held = persistentIndexList();
    if (held.isEmpty()) return;
    // Where each source row is shown after: the inverse of the new order, over the rows shown.
    std::vector<std::uint32_t> shown_at(after.cells->row_count(), std::numeric_limits<std::uint32_t>::max());
    // If after shows source rows 2 and 0, shown_at[2] is 0 and shown_at[0] is 1, while source row
    // 1 keeps the maximum as its mark for not shown. An index held on that line becomes invalid
    // and so leaves the selection.
    for (std::size_t r = 0; r < after.shown; ++r) shown_at[after.source_row(r)] = static_cast<std::uint32_t>(r);
    QModelIndexList moved;
    moved.reserve(held.size());
    for (const QModelIndex& index : held) {
        const std::uint32_t row = shown_at[before.source_row(static_cast<std::size_t>(index.row()))];
        moved.push_back(row == std::numeric_limits<std::uint32_t>::max()
                            ? QModelIndex()
                            : createIndex(static_cast<int>(row), index.column()));
    }
    changePersistentIndexList(held, moved);
}

int ElementTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and cells have no rows beneath them.
    if (parent.isValid()) return 0;
    return static_cast<int>(source_ ? source_->shown : rows_.size());
}

int ElementTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The pointer leads into rows_ and lasts only until the rows change. With a source set rows_ is
// empty, so the result is null.
const std::string* ElementTableModel::cell(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

std::string ElementTableModel::cell_text(int row, int column) const {
    if (source_) {
        // The source's column limit is the declared columns, whereas a plain row is limited by its
        // own length.
        if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= source_->shown ||
            static_cast<std::size_t>(column) >= columns_.size()) {
            return {};
        }
        return source_->cell(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    }
    const std::string* text = cell(row, column);
    return text ? *text : std::string();
}

QVariant ElementTableModel::data(const QModelIndex& index, int role) const {
    // Past this check the row and column lie within the model, so the roles below index columns_
    // without testing again.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    switch (role) {
        case Qt::DisplayRole: {
            if (source_) return QVariant(display_qstring(cell_text(index.row(), index.column())));
            const std::string* text = cell(index.row(), index.column());
            // A short row's missing cell gives an empty string rather than an invalid value.
            return text ? QVariant(display_qstring(*text)) : QVariant(QString());
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(alignment_of(columns_[static_cast<std::size_t>(index.column())]));
        case Qt::FontRole: {
            // Only the size is set: the view's font gives everything else.
            const int size = columns_[static_cast<std::size_t>(index.column())].cell_text_size;
            // With no size of its own the column returns no font, and the view's is used
            // unchanged.
            if (size <= 0) return {};
            QFont font;
            font.setPixelSize(size);
            return font;
        }
        default: return {};
    }
}

QVariant ElementTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size()) {
        // Vertical headers and sections out of range get Qt's default, which numbers sections from
        // 1 for display.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const TableColumn& column = columns_[static_cast<std::size_t>(section)];
    switch (role) {
        case Qt::DisplayRole: return to_qstring(column.title);
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignment_of(column));
        default: return {};
    }
}

Qt::ItemFlags ElementTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Cells are not editable, and the last flag spares views from asking about children.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace veltora::gui::qt
