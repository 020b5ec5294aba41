/*
 * Finds elements in a tree and reads back the messages they would send, without changing anything.
 * The typed searches go through find_all() and so walk(), which descends by children_of(); the
 * ancestor search descends by the same function but keeps the path it took. Results point into the
 * tree passed in, so they last only as long as it does.
 */
#include "gui/element_query.hpp"

#include <algorithm>

namespace veltora::gui {
namespace {

// Returns null for the leaves: Text, TextInput, Space and Table. A container kind left out here
// would hide its whole subtree from both walk() and ancestors_of().
const std::vector<Element>* children_of(const Element& e) {
    if (const auto* c = e.as<Column>()) return &c->children;
    if (const auto* r = e.as<Row>()) return &r->children;
    if (const auto* b = e.as<Button>()) return &b->content;
    if (const auto* b = e.as<Box>()) return &b->content;
    if (const auto* s = e.as<Scroll>()) return &s->content;
    if (const auto* l = e.as<ButtonList>()) return &l->entries;
    return nullptr;
}

// The address of the alternative held inside the variant, the same one as<T>() returns, so a
// pointer from find_all() can be matched to its Element.
const void* node_address(const Element& e) {
    return std::visit([](const auto& node) { return static_cast<const void*>(&node); }, e.node);
}

// On success `path` runs from the root to the target's element; on failure it is left as it was on
// entry.
bool collect_path(const Element& e, const void* target, std::vector<const Element*>& path) {
    path.push_back(&e);
    // A target may be given as the Element or as the node inside it.
    if (&e == target || node_address(e) == target) return true;
    if (const auto* children = children_of(e)) {
        for (const Element& child : *children) {
            if (collect_path(child, target, path)) return true;
        }
    }
    // The target is not below this element, so it must not remain among the ancestors.
    path.pop_back();
    return false;
}

}  // namespace

void walk(const Element& root, const std::function<void(const Element&)>& visit) {
    visit(root);
    if (const auto* children = children_of(root)) {
        for (const Element& child : *children) walk(child, visit);
    }
}

std::vector<std::string> all_texts(const Element& root) {
    std::vector<std::string> texts;
    for (const Text* t : find_all<Text>(root)) texts.push_back(t->content);
    return texts;
}

const Text* find_text(const Element& root, std::string_view content) {
    for (const Text* t : find_all<Text>(root)) {
        if (t->content == content) return t;
    }
    return nullptr;
}

const Text* find_text_starting_with(const Element& root, std::string_view prefix) {
    for (const Text* t : find_all<Text>(root)) {
        if (t->content.starts_with(prefix)) return t;
    }
    return nullptr;
}

// Texts are joined without a separator: a Row holding "Loans" and "3" gives "Loans3", which is
// what the caption searches compare with.
std::string caption_of(const Button& button) {
    std::string caption;
    for (const Element& part : button.content) {
        for (const Text* t : find_all<Text>(part)) caption += t->content;
    }
    return caption;
}

std::vector<const Button*> find_buttons_by_caption(const Element& root, std::string_view caption) {
    std::vector<const Button*> found;
    for (const Button* b : find_all<Button>(root)) {
        if (caption_of(*b) == caption) found.push_back(b);
    }
    return found;
}

const Button* find_button_by_caption(const Element& root, std::string_view caption) {
    auto found = find_buttons_by_caption(root, caption);
    return found.empty() ? nullptr : found.front();
}

const TextInput* find_input_by_placeholder(const Element& root, std::string_view placeholder) {
    for (const TextInput* input : find_all<TextInput>(root)) {
        if (input->placeholder == placeholder) return input;
    }
    return nullptr;
}

const Table* find_table_with_column(const Element& root, std::string_view title) {
    for (const Table* table : find_all<Table>(root)) {
        auto has_title = [&](const TableColumn& c) { return c.title == title; };
        if (std::ranges::any_of(table->columns, has_title)) return table;
    }
    return nullptr;
}

// With repeated titles the first such column is read. The row is checked by shown_cell(), which
// also handles tables with a source.
std::optional<std::string> table_cell(const Table& table, std::size_t row, std::string_view title) {
    auto column = std::ranges::find_if(table.columns, [&](const TableColumn& c) { return c.title == title; });
    if (column == table.columns.end()) return std::nullopt;
    return shown_cell(table, row, static_cast<std::size_t>(column - table.columns.begin()));
}

// The target's own element comes first and the root last; a target outside the tree gives an empty
// list.
std::vector<const Element*> ancestors_of(const Element& root, const void* target) {
    std::vector<const Element*> path;
    if (!collect_path(root, target, path)) return {};
    std::ranges::reverse(path);
    return path;
}

std::optional<ViewerMessage> press(const Button& button) { return button.on_press; }

std::optional<ViewerMessage> edit(const TextInput& input, std::string new_text) {
    // Calling an empty std::function would throw, so an input without a handler sends nothing.
    if (!input.on_edit) return std::nullopt;
    return input.on_edit(std::move(new_text));
}

std::optional<ViewerMessage> submit(const TextInput& input) { return input.on_submit; }

}  // namespace veltora::gui
