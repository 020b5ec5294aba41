#pragma once
// Toolkit-neutral element tree returned by the views. Plain values; sizes are logical pixels.
// The Qt host turns a tree into widgets and reconciles each new tree with the widgets it has.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gui/messages.hpp"
#include "gui/table_source.hpp"

namespace veltora::gui {

enum class Look { Primary, Secondary };

struct Padding {
    int vertical = 0;    // top and bottom
    int horizontal = 0;  // left and right
    static Padding all(int p) { return {p, p}; }
    bool operator==(const Padding&) const = default;
};

// Width or height of an element: shrink to content, a fixed size, or a share of the free space.
struct Length {
    enum class Kind { Shrink, Fixed, Fill } kind = Kind::Shrink;
    int value = 0;  // pixels for Fixed, portion for Fill
    static Length shrink() { return {}; }
    static Length fixed(int px) { return {Kind::Fixed, px}; }
    static Length fill(int portion = 1) { return {Kind::Fill, portion}; }
    bool operator==(const Length&) const = default;
};

struct Element;

struct Column {
    std::vector<Element> children;
    int spacing = 0;
    Padding padding;
    Length width;
    Length height;
    bool center_x = false;  // children centred horizontally
};
struct Row {
    std::vector<Element> children;
    int spacing = 0;
    Padding padding;
    Length width;
    bool center_y = false;      // children vertically centred
    bool align_bottom = false;  // children against the bottom edge (a form row: labels above inputs)
    // Children that do not fit go on to the next line (the mode bar, the presets, the tab bar, the
    // summary cards) instead of making the window wider; a space that would open a line is dropped.
    bool wrap = false;
};
struct Text {
    std::string content;
    int size = 14;
    Length width;
    // In a row short of room, this text gives up its width, its middle replaced by "…", instead
    // of making the window wider. As a button's caption it does so only after the texts of the
    // row, and the row's eliding buttons share what is still missing.
    bool elide = false;
    // Drawn in the system's fixed-pitch font, so columns made of spaces line up (the receipt preview).
    bool fixed_pitch = false;
};
struct Button {
    std::vector<Element> content;  // exactly one element: a Text or a Row
    Look look = Look::Secondary;
    std::optional<ViewerMessage> on_press;  // none: shown but inactive
    Padding padding;
    Length width;
    // A call to action (apply, search, save): the primary look only gives it weight. Otherwise the
    // primary look marks the chosen one of a set (a tab, a preset), which a screen reader reads as
    // checked.
    bool action = false;
    // One of a set (a mode, a tab, a preset): checkable whether chosen or not, checked while in the
    // primary look, so a screen reader gives every button of the set the same role.
    bool choice = false;
    // What a screen reader says for the button instead of its face, and what it adds after it;
    // empty: the face's texts, nothing.
    std::string accessible_name;
    std::string accessible_description;
};
struct TextInput {
    std::string placeholder;
    std::string value;
    std::function<ViewerMessage(std::string)> on_edit;  // every edit
    std::optional<ViewerMessage> on_submit;             // Enter
    int size = 14;
    Padding padding;
    Length width;
    // The visible label the input stands under, which a screen reader names it by; empty: the placeholder.
    std::string label;
    // The input holds a folder path: Ctrl+F never puts the focus (and the operator's typing) there.
    bool holds_path = false;
};
struct Space {
    Length width;
    Length height;
};
struct Box {
    std::vector<Element> content;  // exactly one element
    bool bordered = false;
    Padding padding;
    Length width;
    Length height;
    bool center_x = false;
    bool center_y = false;
};
struct Scroll {
    std::vector<Element> content;  // exactly one element, scrolled vertically
    Length height;
    // Also scrolls sideways when the content is wider than the area; otherwise the content always
    // gets the area's width.
    bool sideways = false;
};
struct TableColumn {
    std::string title;
    int width = 100;                     // pixels; for a stretching column the least it gets
    bool align_right = false;            // title and cells against the right edge (amounts)
    bool stretch = false;                // takes the width the other columns leave, shared among stretching ones
    int cell_text_size = 0;              // pixels for this column's cells; 0: the table's text size
    ColumnKind kind = ColumnKind::Text;  // how a sort compares, and whether a selection sums the cells
    bool operator==(const TableColumn&) const = default;
};
// The row `row` (as shown) to select, asked by request number `request`.
struct TableRowFocus {
    std::size_t row = 0;
    std::uint64_t request = 0;
    bool operator==(const TableRowFocus&) const = default;
};
// An entry of a table's context menu: its caption and the message it sends, or the host's copy of
// the selected rows, or a message made from the cell the menu was opened on (its column and text;
// none: the entry is shown inactive for that cell).
struct ContextAction {
    std::string caption;
    std::optional<ViewerMessage> message;
    bool copies_selection = false;
    std::function<std::optional<ViewerMessage>(std::size_t column, const std::string& cell)> from_cell;
};
// Long lists: a virtualised view; every row stays reachable.
struct Table {
    std::vector<TableColumn> columns;
    std::vector<std::vector<std::string>> rows;
    // Instead of `rows` (which then stay empty): cells read on demand from a shared source, for the
    // tables too long to hold a string per cell (the account sheet of every line).
    std::optional<SourceRows> source;
    int text_size = 12;
    Length height;
    int header_padding = 4;  // pixels above and below the column titles
    // Which table this is: a header click sends TableSortClicked with it and a selection
    // TableSelectionChanged. None: not sortable, selection not reported.
    TableId id = TableId::None;
    std::optional<ColumnSort> sort;  // the order the rows are already in; the header shows its arrow
    // Shown inside the table's body, under the header, while it has no rows.
    std::string empty_message;
    // The table's context menu (the table export); none: the host offers no menu.
    std::vector<ContextAction> context_actions;
    // Enter or a double click on a row sends TableRowOpened{id, row} (the row as shown).
    bool rows_open = false;
    // The table's caption, which a screen reader names it by.
    std::string caption;
    // A row to select and bring into view (an audit finding opened here): the host does it once per
    // request, so the operator's own selection afterwards stays.
    std::optional<TableRowFocus> focus;
    // The selection's sum splits the amounts into debits and credits of one account; none: one sum
    // per amount column. Shared, so that every element (of which a tree may hold tens of
    // thousands) stays small.
    std::shared_ptr<const AmountSides> amount_sides;
};

// A long list of buttons (the member list): one virtualised view that paints only the entries in
// sight and builds nothing per entry. Each entry is a Button whose content is a Text, a Row of Texts
// and Spaces, or a Column of such Rows; its look, padding and message are the button's. Entries share
// one height, the first entry's.
// The entries of a long ButtonList made on demand, so that a redraw of tens of thousands of members
// holds no element per entry (an Element is some 260 bytes, an entry ten of them). Immutable once made:
// the host takes the same source (the same object) back as the same entries and keeps its model.
class ButtonSource {
public:
    virtual ~ButtonSource() = default;
    virtual std::size_t size() const = 0;
    virtual Button entry(std::size_t i) const = 0;  // i below size()
    // The first entry with the primary look, if any. A source that knows it should say so: this
    // one makes every entry.
    virtual std::optional<std::size_t> primary_entry() const {
        for (std::size_t i = 0; i < size(); ++i) {
            if (entry(i).look == Look::Primary) return i;
        }
        return std::nullopt;
    }
};

struct ButtonList {
    std::vector<Element> entries;                // Buttons, top to bottom
    std::shared_ptr<const ButtonSource> source;  // instead of `entries` (then empty)
    int spacing = 0;                             // pixels between entries
    Length height;
    std::string caption;  // which a screen reader names the list by
    // Enter or a double click on entry i sends open(i); none: the entries are only pressed.
    std::function<ViewerMessage(std::size_t)> open;
};

struct Element {
    using Node = std::variant<Column, Row, Text, Button, TextInput, Space, Box, Scroll, Table, ButtonList>;
    Node node;
    std::string key;  // stable identity among siblings, so the host keeps the right widget

    template <class T>
    Element(T n, std::string k = {}) : node(std::move(n)), key(std::move(k)) {}
    template <class T>
    const T* as() const {
        return std::get_if<T>(&node);
    }
    template <class T>
    T* as() {
        return std::get_if<T>(&node);
    }
};

// The rows a table shows, whether held or read from its source.
std::size_t shown_row_count(const Table& table);
// The text of shown row `row`, column `column`; none outside the table or past a short row.
std::optional<std::string> shown_cell(const Table& table, std::size_t row, std::size_t column);

// Small constructors the views use.
Element text(std::string content, int size);
Element fixed_space_w(int width);
Element fixed_space_h(int height);
Element fill_space();
Element button(std::string caption, int size, Look look, std::optional<ViewerMessage> on_press, Padding padding);

}  // namespace veltora::gui
