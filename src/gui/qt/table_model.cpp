#include "gui/qt/table_model.hpp"

#include <QFont>
#include <algorithm>

#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt {

namespace {

Qt::Alignment alignment_of(const TableColumn& column) {
    return (column.align_right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

ElementTableModel::ElementTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ElementTableModel::set_contents(const std::vector<TableColumn>& columns,
                                     const std::vector<std::vector<std::string>>& rows) {
    if (columns_ != columns) {
        beginResetModel();
        columns_ = columns;
        rows_ = rows;
        endResetModel();
        return;
    }
    const std::size_t common = std::min(rows_.size(), rows.size());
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

int ElementTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ElementTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const std::string* ElementTableModel::cell(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

QVariant ElementTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    switch (role) {
    case Qt::DisplayRole: {
        const std::string* text = cell(index.row(), index.column());
        return text ? QVariant(to_qstring(*text)) : QVariant(QString());
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment_of(columns_[static_cast<std::size_t>(index.column())]));
    case Qt::FontRole: {
        // Only the size is set: the view's font gives everything else.
        const int size = columns_[static_cast<std::size_t>(index.column())].cell_text_size;
        if (size <= 0) return {};
        QFont font;
        font.setPixelSize(size);
        return font;
    }
    default:
        return {};
    }
}

QVariant ElementTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= columns_.size()) {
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
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

}  // namespace veltora::gui::qt
