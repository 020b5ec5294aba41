#pragma once
// The widget of a Table element: one virtualised QTableView over an ElementTableModel.
// Rows have one fixed height and columns the widths the view asked for, so Qt never measures
// contents and thousands of rows scroll smoothly. Ctrl+C copies the selected rows.
#include <QTableView>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/qt/table_model.hpp"

namespace veltora::gui::qt {

// Tab-separated text of the header and the given rows, cells exactly as shown, lines joined by
// "\n" with no trailing line break.
QString tab_separated(const ElementTableModel& model, const std::vector<int>& rows);

class ElementTableView : public QTableView {
    Q_OBJECT
public:
    explicit ElementTableView(QWidget* parent = nullptr);

    void set_table(const Table& table);
    ElementTableModel& table_model() { return model_; }

    // Copies the selected rows (with the header row) to the clipboard.
    void copy_selection() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void apply_text_size(int pixels);

    ElementTableModel model_;
    int text_size_ = 0;  // pixels; 0 until the first table is set
};

}  // namespace veltora::gui::qt
