#pragma once
// Small builders shared by the views, so each view reads as the layout it draws.
// Sizes are logical pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "encoding/amount.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element column(std::vector<Element> children, int spacing = 0);
Element row(std::vector<Element> children, int spacing = 0);
// A row whose children are vertically centred.
Element centered_row(std::vector<Element> children, int spacing = 0);
// The toolkit's standard bordered container.
Element bordered(Element content, Padding padding, Length width = Length::shrink(), Length height = Length::shrink());
// An unbordered container that only pads its content.
Element plain_box(Element content, Padding padding);
// `content` in the middle of all the space it is given (a message or a panel alone in its pane).
Element centered_in_space(Element content, Padding padding = {});
Element text_w(std::string content, int size, int width);
// A button whose face is a composed element (usually a row of icon and caption).
Element button_with(Element face, Look look, std::optional<ViewerMessage> on_press, Padding padding);
Element vertical_scroll(Element content, Length height = Length::fill());
Element table(std::vector<TableColumn> columns, std::vector<std::vector<std::string>> rows, int text_size = 11);
// A column of sums: the figures line up on the right, as an operator reads money.
TableColumn amount_column(std::string title, int width);
// The column after a table's fill: it takes the width the others leave (at least `min_width`
// pixels) and keeps its title and cells against the right edge.
TableColumn edge_column(std::string title, int min_width);

// A button in the primary look that starts something (apply, search, save) rather than being the
// chosen one of a set.
Element call_to_action(Element button);
// A button of a set (a mode, a tab, a preset): the primary look marks the chosen one, and every one
// of them is a checkable button, so a screen reader reads the same role for each.
Element choice(Element button);

// The chosen tab, preset or filter has the primary look.
Look look_for(bool selected);
// "▶ label" for the chosen one, the bare label otherwise.
std::string selectable_caption(const std::string& label, bool selected);

// Gives an element a stable identity among its siblings.
Element keyed(Element element, std::string key);

// A card number in decimal, or "-" when the record names none.
std::string card_number_text(const std::optional<std::uint32_t>& card_number);
// "{:.2} RON"
std::string ron(const Amount& amount);

}  // namespace veltora::gui
