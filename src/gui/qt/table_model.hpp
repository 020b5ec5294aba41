#pragma once
// Item model behind a Table element. Holds the rows as the view gave them; texts are converted
// to QString only for the cells the view asks for, so thousands of rows cost nothing until shown.
#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "gui/element.hpp"

namespace veltora::gui::qt {

class ElementTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ElementTableModel(QObject* parent = nullptr);

    // Replaces the contents, telling attached views only what changed: a new set of columns resets
    // the model; otherwise rows are changed, appended or removed in place, so the selection and the
    // scroll position survive a rebuild that keeps the same rows.
    void set_contents(const std::vector<TableColumn>& columns, const std::vector<std::vector<std::string>>& rows);

    const std::vector<TableColumn>& columns() const { return columns_; }
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::string* cell(int row, int column) const;  // null where a short row has no cell

    std::vector<TableColumn> columns_;
    std::vector<std::vector<std::string>> rows_;
};

}  // namespace veltora::gui::qt
