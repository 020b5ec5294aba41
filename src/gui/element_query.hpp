#pragma once
// Read-only queries over an element tree, used by the view tests and the Qt host tests:
// find elements by what the operator sees and read the message a press or an edit sends.
// Walks are depth-first in child order, so "first" means first on screen reading order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/element.hpp"

namespace veltora::gui {

// Calls `visit` for the root and every descendant, parents before children.
void walk(const Element& root, const std::function<void(const Element&)>& visit);

// Every element of kind T, in tree order.
template <class T>
std::vector<const T*> find_all(const Element& root) {
    std::vector<const T*> found;
    walk(root, [&](const Element& e) {
        if (const T* node = e.as<T>()) found.push_back(node);
    });
    return found;
}

// Contents of every Text element, in tree order (table titles and cells are not Text elements).
std::vector<std::string> all_texts(const Element& root);
// The first Text element whose content equals `content` exactly.
const Text* find_text(const Element& root, std::string_view content);
// The first Text element whose content starts with `prefix`.
const Text* find_text_starting_with(const Element& root, std::string_view prefix);

// A button's caption: the concatenated contents of the Text elements inside it.
std::string caption_of(const Button& button);
std::vector<const Button*> find_buttons_by_caption(const Element& root, std::string_view caption);
const Button* find_button_by_caption(const Element& root, std::string_view caption);

const TextInput* find_input_by_placeholder(const Element& root, std::string_view placeholder);

// The first table that has a column titled `title`.
const Table* find_table_with_column(const Element& root, std::string_view title);
// The cell of `row` under the column titled `title`; nothing when either is missing.
std::optional<std::string> table_cell(const Table& table, std::size_t row, std::string_view title);

// The element holding `target` (compared by address) and every ancestor, innermost first.
std::vector<const Element*> ancestors_of(const Element& root, const void* target);
// The innermost ancestor of `target` that is of kind T.
template <class T>
const T* enclosing(const Element& root, const void* target) {
    for (const Element* e : ancestors_of(root, target)) {
        if (const T* node = e->as<T>(); node && static_cast<const void*>(node) != target) return node;
    }
    return nullptr;
}

// What pressing a button or editing an input would send.
std::optional<ViewerMessage> press(const Button& button);
std::optional<ViewerMessage> edit(const TextInput& input, std::string new_text);
std::optional<ViewerMessage> submit(const TextInput& input);

}  // namespace veltora::gui
