/*
 * Builds the elements and table columns the views are composed of. The container builders take
 * their children by value and move them into a new node, so a caller can nest calls without
 * copying whole subtrees. The modifiers keyed, choice and call_to_action take a finished element,
 * change it and hand it back, so they wrap around a builder call. The remaining helpers choose a
 * look or format short texts.
 */
#include "gui/shared/layout.hpp"

#include <fmt/format.h>

namespace veltora::gui {

Element column(std::vector<Element> children, int spacing) {
    Column c;
    c.children = std::move(children);
    c.spacing = spacing;
    return Element(std::move(c));
}

Element row(std::vector<Element> children, int spacing) {
    Row r;
    r.children = std::move(children);
    r.spacing = spacing;
    return Element(std::move(r));
}

Element centered_row(std::vector<Element> children, int spacing) {
    Row r;
    r.children = std::move(children);
    r.spacing = spacing;
    r.center_y = true;
    return Element(std::move(r));
}

Element bordered(Element content, Padding padding, Length width, Length height) {
    // What is not set here keeps the Box defaults, so the content is not centred.
    Box b;
    b.content.push_back(std::move(content));
    b.bordered = true;
    b.padding = padding;
    b.width = width;
    b.height = height;
    return Element(std::move(b));
}

Element plain_box(Element content, Padding padding) {
    Box b;
    b.content.push_back(std::move(content));
    b.padding = padding;
    return Element(std::move(b));
}

Element centered_in_space(Element content, Padding padding) {
    Box b;
    b.content.push_back(std::move(content));
    b.padding = padding;
    // Filling both directions gives the box room to centre in; a box shrunk to its content would
    // have none to spare.
    b.width = Length::fill();
    b.height = Length::fill();
    b.center_x = true;
    b.center_y = true;
    return Element(std::move(b));
}

Element text_w(std::string content, int size, int width) {
    return Element(Text{std::move(content), size, Length::fixed(width)});
}

Element button_with(Element face, Look look, std::optional<ViewerMessage> on_press, Padding padding) {
    Button b;
    b.content.push_back(std::move(face));
    b.look = look;
    b.on_press = std::move(on_press);
    b.padding = padding;
    return Element(std::move(b));
}

Element vertical_scroll(Element content, Length height) {
    Scroll s;
    s.content.push_back(std::move(content));
    s.height = height;
    return Element(std::move(s));
}

Element table(std::vector<TableColumn> columns, std::vector<std::vector<std::string>> rows, int text_size) {
    Table t;
    t.columns = std::move(columns);
    t.rows = std::move(rows);
    t.text_size = text_size;
    // The table takes the height its parent leaves, so it needs a parent with a bounded height.
    t.height = Length::fill();
    return Element(std::move(t));
}

TableColumn amount_column(std::string title, int width) {
    return TableColumn{.title = std::move(title), .width = width, .align_right = true, .kind = ColumnKind::Amount};
}

TableColumn edge_column(std::string title, int min_width) {
    // With `stretch` set, `width` serves as the minimum. The kind stays at its default, so a
    // column of sums made here is not marked as Amount.
    return TableColumn{.title = std::move(title), .width = min_width, .align_right = true, .stretch = true};
}

Element keyed(Element element, std::string key) {
    element.key = std::move(key);
    return element;
}

Element choice(Element button) {
    // as<Button>() yields null for another kind of element, which is then returned unchanged.
    if (Button* b = button.as<Button>()) b->choice = true;
    return button;
}

Element call_to_action(Element button) {
    if (Button* b = button.as<Button>()) {
        // Replaces whatever look the button was built with, so a look given to button_with does
        // not survive this call.
        b->look = Look::Primary;
        b->action = true;
    }
    return button;
}

Look look_for(bool selected) { return selected ? Look::Primary : Look::Secondary; }

std::string selectable_caption(const std::string& label, bool selected) {
    return selected ? fmt::format("▶ {}", label) : label;
}

std::string card_number_text(const std::optional<std::uint32_t>& card_number) {
    // Tests for presence, not for zero: a card number of 0 shows as "0".
    return card_number ? std::to_string(*card_number) : "-";
}

std::string ron(const Amount& amount) { return fmt::format("{} RON", amount.to_string()); }

}  // namespace veltora::gui
