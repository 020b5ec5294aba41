#pragma once
// The widget of a Table element: one virtualised QTableView over an ElementTableModel.
// Rows have one fixed height (the largest cell text, padding 4 above and below, the two border
// lines) and columns the widths the view asked for, so Qt never measures contents and thousands
// of rows scroll smoothly. Stretching columns share whatever width the
// others leave (never less than their own), so the last column can stand at the right edge.
// The operator may drag a column wider or narrower; that width then stays until the table's
// columns change. Nothing is ever sized to its contents (a double click on a divider included).
// A table with an id sorts by a header click: the click is sent as TableSortClicked and the rows
// come back sorted from the view, with the header's arrow on the sorted column. Selecting cells
// sends their count and the sum of the amounts among them (TableSelectionChanged).
// Ctrl+C copies the selected cells (whole rows with the header when whole rows are selected), in
// the order shown; a new order of the same lines keeps the same lines selected. The context menu
// holds the table's actions (Table::context_actions: "Copiază", "Filtrează după această valoare",
// "Exportă tabelul…"), each sending its message or copying.
#include <QTableView>

class QMenu;
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gui/element.hpp"
#include "gui/qt/element_widgets.hpp"
#include "gui/qt/table_model.hpp"
#include "gui/table_selection.hpp"

namespace veltora::gui::qt {

class ElementTableView : public QTableView {
    Q_OBJECT
public:
    explicit ElementTableView(SharedDispatch dispatch, QWidget* parent = nullptr);

    void set_table(const Table& table);
    ElementTableModel& table_model() { return model_; }

    // Copies the selection (selection_text) to the clipboard.
    void copy_selection() const;

    // The selected cells as the footer is told them.
    TableSelection selection_summary() const;

    TableId table_id() const { return id_; }
    // The context menu as the operator would get it (empty: the table offers none), owned by the caller.
    // `cell` is the one it was opened on (invalid: none), for the entries made from a cell.
    QMenu* make_context_menu(QWidget* parent, const QModelIndex& cell = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Header height: one line of the table's text and its padding above and below, in pixels.
    int header_height() const { return header_height_; }

    // The table's message while it has no rows (see Table::empty_message).
    const QString& empty_message() const { return empty_message_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A column's own width: Qt asks this to size a column to its contents, which never happens here.
    int sizeHintForColumn(int column) const override;
    void paintEvent(QPaintEvent* event) override;
    // The current row's frame (paintEvent) spans the row: the whole viewport is drawn again.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Runs whenever the viewport may have changed size (resize, scroll bars shown or hidden).
    void updateGeometries() override;

private:
    void apply_text_size(int pixels, int cell_pixels, int header_padding);
    void fit_columns();
    void report_selection();
    std::vector<CellBlock> selected_blocks() const;
    void open_row(const QModelIndex& index);
    void apply_focus(const std::optional<TableRowFocus>& focus);

    SharedDispatch dispatch_;
    ElementTableModel model_;
    TableId id_ = TableId::None;
    bool rows_open_ = false;             // Enter or a double click sends TableRowOpened
    std::uint64_t focus_request_ = 0;    // the last Table::focus request applied
    std::map<int, int> dragged_widths_;  // column -> pixels the operator dragged it to
    TableSelection reported_;            // the selection last sent
    std::optional<AmountSides> amount_sides_;
    // Changes the model has signalled: a redraw that changed no cell keeps the selection's sum,
    // which over a million selected lines would otherwise be summed again for every message.
    std::uint64_t model_changes_ = 0;
    int text_size_ = 0;        // pixels; 0 until the first table is set
    int cell_text_size_ = 0;   // pixels: the largest text of any cell
    int header_padding_ = -1;  // pixels
    int header_height_ = 0;    // pixels
    bool fitting_ = false;     // fit_columns is setting widths; their echoes change nothing
    QString empty_message_;
    std::vector<ContextAction> context_actions_;
};

}  // namespace veltora::gui::qt
