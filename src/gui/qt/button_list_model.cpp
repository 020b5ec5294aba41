/*
 * Flattens buttons into plain ListEntry values and serves them to Qt's views as a flat list. The
 * rows come either from entries_, stored and compared one by one, or from source_, which makes an
 * entry each time one is asked for. count_ is what the views are told, and it changes only between
 * the matching begin and end calls, so row numbers stay consistent with the signals while the
 * contents are swapped.
 */
#include "gui/qt/button_list_model.hpp"

#include <QStringList>
#include <algorithm>

#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt {

namespace {

void add_piece(const Element& element, std::vector<FacePiece>& line) {
    if (const Text* text = element.as<Text>()) {
        line.push_back({FacePiece::Kind::Text, text->content, text->size, 0});
    } else if (const Space* space = element.as<Space>()) {
        // A space whose width is neither fill nor fixed adds no piece.
        if (space->width.kind == Length::Kind::Fill) {
            line.push_back({FacePiece::Kind::Fill, {}, 0, 0});
        } else if (space->width.kind == Length::Kind::Fixed) {
            line.push_back({FacePiece::Kind::Gap, {}, 0, space->width.value});
        }
    }
}

void add_line(const Element& element, ListEntry& entry) {
    std::vector<FacePiece> line;
    if (const Row* row = element.as<Row>()) {
        for (const Element& child : row->children) add_piece(child, line);
    } else {
        add_piece(element, line);
    }
    // An element that yields no piece leaves no line, so it takes up neither height nor line
    // spacing.
    if (!line.empty()) entry.lines.push_back(std::move(line));
}

}  // namespace

ListEntry list_entry_of(const Button& button) {
    ListEntry entry;
    entry.padding = button.padding;
    entry.primary = button.look == Look::Primary;
    entry.on_press = button.on_press;
    for (const Element& part : button.content) {
        if (const Column* column = part.as<Column>()) {
            // One spacing serves the whole entry: with several columns, the last one sets it.
            entry.line_spacing = column->spacing;
            for (const Element& child : column->children) add_line(child, entry);
        } else {
            add_line(part, entry);
        }
    }
    return entry;
}

ButtonListModel::ButtonListModel(QObject* parent) : QAbstractListModel(parent) {}

template <class Take>
void ButtonListModel::replace_all(int count, Take take) {
    // From 5 rows to 3, rows 3 to 4 are removed, take() runs and rows 0 to 2 are reported changed.
    // From 3 to 5, take() runs first, rows 0 to 2 are reported changed and rows 3 to 4 are
    // inserted.
    const int old_count = count_;
    if (count < old_count) {
        beginRemoveRows({}, count, old_count - 1);
        count_ = count;
        endRemoveRows();
    }
    take();
    const int kept = std::min(old_count, count);
    if (kept > 0) emit dataChanged(index(0), index(kept - 1));
    if (count > old_count) {
        beginInsertRows({}, old_count, count - 1);
        count_ = count;
        endInsertRows();
    }
}

void ButtonListModel::set_source(std::shared_ptr<const ButtonSource> source) {
    // Compares pointers, not contents: a source must be a new object for its changes to show. A
    // null source leaves the current rows in place.
    if (!source || source == source_) return;
    replace_all(static_cast<int>(source->size()), [&] {
        entries_.clear();
        source_ = std::move(source);
    });
}

void ButtonListModel::set_entries(std::vector<ListEntry> entries) {
    const int new_count = static_cast<int>(entries.size());
    // Entries made by a source are not stored, so there is nothing to compare with and the kept
    // rows are all reported as changed.
    if (source_) {
        replace_all(new_count, [&] {
            source_.reset();
            entries_ = std::move(entries);
        });
        return;
    }
    const int old_count = count_;
    const int kept = std::min(old_count, new_count);
    int first_changed = -1;
    int last_changed = -1;
    for (int row = 0; row < kept; ++row) {
        auto& current = entries_[static_cast<std::size_t>(row)];
        auto& next = entries[static_cast<std::size_t>(row)];
        if (current == next) continue;
        // Leaves a moved-from value in entries, which is harmless because the insertion below
        // starts at old_count, past the rows compared here.
        current = std::move(next);
        if (first_changed < 0) first_changed = row;
        last_changed = row;
    }
    // One signal spans the first to the last difference: if rows 2 and 5 differ, rows 2 to 5 are
    // reported, including the equal ones between.
    if (first_changed >= 0) emit dataChanged(index(first_changed), index(last_changed));
    if (new_count < old_count) {
        beginRemoveRows({}, new_count, old_count - 1);
        entries_.resize(static_cast<std::size_t>(new_count));
        count_ = new_count;
        endRemoveRows();
    } else if (new_count > old_count) {
        beginInsertRows({}, old_count, new_count - 1);
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin() + old_count),
                        std::make_move_iterator(entries.end()));
        count_ = new_count;
        endInsertRows();
    }
}

ListEntry ButtonListModel::entry(int row) const {
    // Built anew on each call, so a caller that needs several fields should keep the returned
    // entry. The row is not checked here and must lie below count_.
    if (source_) return list_entry_of(source_->entry(static_cast<std::size_t>(row)));
    return entries_[static_cast<std::size_t>(row)];
}

int ButtonListModel::primary_row() const {
    if (source_) {
        const std::optional<std::size_t> primary = source_->primary_entry();
        // A primary index beyond the rows shown counts as none, so the result can be passed to
        // index().
        return primary && *primary < static_cast<std::size_t>(count_) ? static_cast<int>(*primary) : -1;
    }
    const auto found = std::ranges::find_if(entries_, &ListEntry::primary);
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

// Entries have no children, so a valid parent has zero rows.
int ButtonListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

QVariant ButtonListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const ListEntry shown = entry(index.row());
    if (role == PrimaryRole) return shown.primary;
    if (role != Qt::DisplayRole) return {};
    QStringList lines;
    for (const auto& line : shown.lines) {
        QStringList texts;
        for (const FacePiece& piece : line) {
            // Gaps and fills add no text; a line made only of them still gives an empty line.
            if (piece.kind == FacePiece::Kind::Text) texts << display_qstring(piece.text);
        }
        lines << texts.join(QLatin1Char(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

Qt::ItemFlags ButtonListModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return Qt::NoItemFlags;
    // Not selectable: the primary look marks the chosen entry, the current index only the focus.
    return entry(index.row()).on_press ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace veltora::gui::qt
