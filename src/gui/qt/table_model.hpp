#pragma once
// Item model behind a Table element. Holds the rows as the view gave them, or for a table read
// from a source (Table::source) only the source and its order; texts are made (and converted to
// QString) only for the cells the view asks for, so a million rows cost nothing until shown.
#include <QAbstractTableModel>
#include <optional>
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
    // The same for a table read from a source. The same cells in the same order (SourceRows::same_as)
    // change nothing and signal nothing; another order of the same number of rows is a layout change
    // whose persistent indexes (the selection) follow their lines when the lines are the same ones;
    // other rows change in place like above,
    // without reading a single cell.
    void set_source(const std::vector<TableColumn>& columns, const SourceRows& source);
    // Either form, as the element says.
    void set_contents(const Table& table);

    const std::vector<TableColumn>& columns() const { return columns_; }
    const std::vector<std::vector<std::string>>& rows() const { return rows_; }
    // The text of a cell as shown; empty outside the table or past a short row.
    std::string cell_text(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::string* cell(int row, int column) const;  // null where a short row has no cell
    // Moves the persistent indexes from the rows of `before` to where `after` shows the same lines.
    void follow_lines(const SourceRows& before, const SourceRows& after);
    void reset_to(const std::vector<TableColumn>& columns, std::vector<std::vector<std::string>> rows,
                  std::optional<SourceRows> source);

    std::vector<TableColumn> columns_;
    std::vector<std::vector<std::string>> rows_;
    std::optional<SourceRows> source_;  // set: the rows are read from it and rows_ is empty
};

}  // namespace veltora::gui::qt
