/*
 * Arranges child widgets along one axis as a row or column, or in left-to-right lines when
 * wrapping is on. Children without stretch get the size they ask for, and stretching ones share
 * what remains. The parent negotiates through sizeHint, minimumSize and heightForWidth, then
 * setGeometry places the children. The last two take their sizes from the same helpers, main_sizes
 * or, when wrapping, wrapped_lines, so the height announced matches what is placed. Children whose
 * item is empty, such as hidden widgets, take neither room nor spacing. Changes to the entries or
 * flags end in invalidate, which drops the remembered height.
 */
#include "gui/qt/flex_layout.hpp"

#include <QWidget>
#include <algorithm>

namespace veltora::gui::qt {

FlexLayout::FlexLayout(Qt::Orientation orientation, QWidget* parent) : QLayout(parent), orientation_(orientation) {
    // Without explicit zeros QLayout would take its margins and spacing from the style.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

FlexLayout::~FlexLayout() {
    // The entries own their layout items, so these are deleted here; the widgets behind them are
    // not, as they belong to their parent widget.
    for (Entry& entry : entries_) delete entry.item;
}

// An index outside the list is clamped: a negative one inserts at the front, one past the end
// appends. The new entry starts without stretch, alignment or yielding, so set_placement and
// set_yield come afterwards, with the index the entry then has.
void FlexLayout::insert_widget(int index, QWidget* widget) {
    addChildWidget(widget);
    const auto position = entries_.begin() + std::clamp(index, 0, count());
    entries_.insert(position, Entry{new QWidgetItemV2(widget), {}, Yield::None});
    invalidate();
}

// The index is not checked, here or in set_yield, so it must name an existing entry.
void FlexLayout::set_placement(int index, const Placement& placement) {
    entries_[static_cast<std::size_t>(index)].placement = placement;
    invalidate();
}

void FlexLayout::set_yield(int index, Yield yield) {
    entries_[static_cast<std::size_t>(index)].yield = yield;
    invalidate();
}

void FlexLayout::set_center_main(bool center) {
    // Setting the same value again returns early, so a repeated update does not cause a new layout
    // pass.
    if (center_main_ == center) return;
    center_main_ = center;
    invalidate();
}

void FlexLayout::set_wrap(bool wrap) {
    if (wrap_ == wrap) return;
    wrap_ = wrap;
    invalidate();
}

// Takes ownership of the item, which is then deleted with the layout unless takeAt hands it out
// first.
void FlexLayout::addItem(QLayoutItem* item) {
    entries_.push_back(Entry{item, {}, Yield::None});
    invalidate();
}

// Qt walks a layout by raising the index until it gets null, so an index out of range must give
// null rather than fail.
QLayoutItem* FlexLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item : nullptr;
}

// Ownership of the item passes to the caller. The later entries move down by one, so indexes held
// elsewhere for them are no longer right.
QLayoutItem* FlexLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = entries_[static_cast<std::size_t>(index)].item;
    entries_.erase(entries_.begin() + index);
    invalidate();
    return item;
}

int FlexLayout::main_of(const QSize& size) const {
    return orientation_ == Qt::Horizontal ? size.width() : size.height();
}

int FlexLayout::cross_of(const QSize& size) const {
    return orientation_ == Qt::Horizontal ? size.height() : size.width();
}

// The inverse of main_of and cross_of: turns a main and cross pair back into width and height.
QSize FlexLayout::oriented(int main, int cross) const {
    return orientation_ == Qt::Horizontal ? QSize(main, cross) : QSize(cross, main);
}

// Adds the sizes along the main axis and takes the largest across it, then adds spacing between
// shown children and the margins.
QSize FlexLayout::total(bool minimum) const {
    int main = 0;
    int cross = 0;
    int shown = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        const QSize size = minimum ? entry.item->minimumSize() : entry.item->sizeHint();
        // A row gives every child that does not fill its asked width (see main_sizes), so that is
        // also the least it needs.
        const bool given_hint =
            minimum && orientation_ == Qt::Horizontal && entry.placement.stretch == 0 && entry.yield == Yield::None;
        main += given_hint ? main_of(entry.item->sizeHint()) : main_of(size);
        cross = std::max(cross, cross_of(size));
        ++shown;
    }
    if (shown > 1) main += spacing() * (shown - 1);
    const QMargins m = contentsMargins();
    return oriented(main, cross) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlexLayout::sizeHint() const { return total(false); }

QSize FlexLayout::minimumSize() const {
    if (!wrap_) return total(true);
    // Any one child on a line of its own; eliding ones only their least, and so do those that trade
    // width for height (wrapped texts, wrapping rows inside), which a narrow line makes taller.
    int widest = 0;
    // Only the tallest child counts, not the stack of lines, because the number of lines depends
    // on the width; heightForWidth gives the real height.
    int tallest = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        const bool keeps_natural_width =
            entry.yield == Yield::None && entry.placement.stretch == 0 && !entry.item->hasHeightForWidth();
        const QSize asked = keeps_natural_width ? entry.item->sizeHint() : entry.item->minimumSize();
        widest = std::max(widest, asked.width());
        tallest = std::max(tallest, entry.item->minimumSize().height());
    }
    const QMargins m = contentsMargins();
    return QSize(widest + m.left() + m.right(), tallest + m.top() + m.bottom());
}

// Lines keep 4 pixels between them even when the children have no spacing.
int FlexLayout::line_gap() const { return spacing() > 0 ? spacing() : 4; }

// Fills lines greedily from the asked widths, then widens stretching children, then measures
// heights. With width 100, spacing 10 and hints 40, 40 and 30, the first two use 90; the third
// would need 130 and starts a second line. The result holds at least one line, possibly empty.
std::vector<FlexLayout::Line> FlexLayout::wrapped_lines(int width) const {
    std::vector<Line> lines(1);
    int used = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.item->isEmpty()) continue;
        const QSize hint = entry.item->sizeHint();
        // A child wider than the whole line is cut to the line's width, so it fits on a line of
        // its own.
        const int asked = std::min(hint.width(), std::max(0, width));
        // An item without height or stretch counts as a gap, which matters only between two
        // children on the same line.
        const bool spacer = hint.height() == 0 && entry.placement.stretch == 0;
        Line* line = &lines.back();
        const int needed = line->items.empty() ? asked : used + spacing() + asked;
        if (!line->items.empty() && needed > width) {
            if (spacer) continue;  // a gap at the end of a line is not carried to the next
            lines.emplace_back();
            line = &lines.back();
            used = 0;
        }
        // A gap at the start of a line would only indent it, so it is dropped.
        if (line->items.empty() && spacer) continue;
        used = line->items.empty() ? asked : used + spacing() + asked;
        line->items.push_back(i);
        line->widths.push_back(asked);
    }
    // Here a stretching child keeps its asked width and gets its share on top, unlike in
    // main_sizes, where it starts from nothing. Each line shares out its own remainder.
    for (Line& line : lines) {
        int taken = 0;
        int portions = 0;
        for (std::size_t k = 0; k < line.items.size(); ++k) {
            taken += line.widths[k];
            portions += entries_[line.items[k]].placement.stretch;
        }
        taken += spacing() * std::max<int>(0, static_cast<int>(line.items.size()) - 1);
        const int left_over = std::max(0, width - taken);
        int given = 0;
        int placed = 0;
        for (std::size_t k = 0; k < line.items.size() && portions > 0; ++k) {
            const int stretch = entries_[line.items[k]].placement.stretch;
            if (stretch == 0) continue;
            placed += stretch;
            // The last stretching child takes what rounding left: 10 pixels among three equal
            // stretches become 3, 3 and 4.
            const int share = placed == portions ? left_over - given : left_over * stretch / portions;
            given += share;
            line.widths[k] += share;
        }
        // Heights are measured only once the widths are final, since a wrapped text gets lower as
        // it gets wider.
        for (std::size_t k = 0; k < line.items.size(); ++k) {
            line.height = std::max(line.height, item_height(*entries_[line.items[k]].item, line.widths[k]));
        }
    }
    return lines;
}

Qt::Orientations FlexLayout::expandingDirections() const {
    Qt::Orientations directions;
    const Qt::Orientation cross = orientation_ == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    for (const Entry& entry : entries_) {
        if (entry.placement.stretch > 0) directions |= orientation_;
        // A child without an alignment across the axis fills that direction, so the layout can use
        // more room there.
        if (!(entry.placement.alignment &
              (cross == Qt::Horizontal ? Qt::AlignHorizontal_Mask : Qt::AlignVertical_Mask))) {
            directions |= cross;
        }
    }
    return directions;
}

bool FlexLayout::hasHeightForWidth() const {
    if (wrap_) return true;
    return std::ranges::any_of(entries_, [](const Entry& entry) { return entry.item->hasHeightForWidth(); });
}

void FlexLayout::invalidate() {
    // No real width equals -1, so the next heightForWidth computes afresh. Skipping this after a
    // change would return the height of the old content.
    cached_width_ = -1;
    QLayout::invalidate();
}

int FlexLayout::item_height(const QLayoutItem& item, int width) const {
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

// The size across the axis. Without an alignment there, the child fills the room up to its
// maximum. Otherwise a row child gets the height its width needs, even beyond the room, while a
// column child gets its asked width, cut to the room. `main` matters only in a row, so columns may
// pass 0 before heights are known.
int FlexLayout::cross_size(const Entry& entry, int main, int cross_room) const {
    const bool horizontal = orientation_ == Qt::Horizontal;
    const Qt::Alignment cross_mask = horizontal ? Qt::AlignVertical_Mask : Qt::AlignHorizontal_Mask;
    const QSize most = entry.item->maximumSize();
    if (!(entry.placement.alignment & cross_mask)) return std::min(cross_room, cross_of(most));
    if (horizontal) return std::min(item_height(*entry.item, main), most.height());
    return std::min({entry.item->sizeHint().width(), most.width(), std::max(0, cross_room)});
}

// Returns one main-axis size per entry, 0 for empty ones, so indexes match entries_. Fixed
// children are measured first, a row that is too narrow then takes width back from yielding ones,
// and stretching children divide the remainder.
std::vector<int> FlexLayout::main_sizes(int main_room, int cross_room) const {
    const bool horizontal = orientation_ == Qt::Horizontal;
    std::vector<int> sizes(entries_.size(), 0);
    int shown = 0;
    int asked = 0;  // main-axis pixels taken by children that do not fill
    int portions = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.item->isEmpty()) continue;
        ++shown;
        if (entry.placement.stretch > 0) {
            portions += entry.placement.stretch;
        } else if (horizontal) {
            sizes[i] = entry.item->sizeHint().width();
        } else {
            // A text narrower than its line wraps, and its height follows.
            sizes[i] = item_height(*entry.item, cross_size(entry, 0, cross_room));
        }
        asked += sizes[i];
    }
    const int room_for_children = main_room - spacing() * std::max(0, shown - 1);
    // What was given up is subtracted from `asked`. If the children cannot give enough, left_over
    // becomes 0 and the row runs past its room.
    if (horizontal && asked > room_for_children) asked -= give_up_width(sizes, asked - room_for_children);
    int left_over = std::max(0, room_for_children - asked);
    // Side by side, a filling child whose share is less than its least width (a print layout shown
    // whole) gets that width, and the others share what is left; repeated until every share holds.
    std::vector<bool> held(entries_.size(), false);
    // With 300 pixels, two equal stretches and least widths 200 and 50, the first share of 150 is
    // too small, so that child is held at 200 and the other gets 100. Holding a child shrinks the
    // shares already checked, hence the new pass. It ends because each repeat holds at least one
    // more child. The test on portions prevents a division by zero once all are held.
    for (bool again = horizontal; again;) {
        again = false;
        for (std::size_t i = 0; i < entries_.size() && portions > 0; ++i) {
            const Entry& entry = entries_[i];
            if (entry.item->isEmpty() || entry.placement.stretch == 0 || held[i]) continue;
            const int least = entry.item->minimumSize().width();
            if (left_over * entry.placement.stretch / portions >= least) continue;
            held[i] = true;
            sizes[i] = least;
            left_over = std::max(0, left_over - least);
            portions -= entry.placement.stretch;
            again = true;
        }
    }
    int portions_placed = 0;
    int fill_given = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.item->isEmpty() || entry.placement.stretch == 0 || held[i]) continue;
        // Whole pixels: the last fill child takes what rounding left.
        portions_placed += entry.placement.stretch;
        const int share =
            portions_placed == portions ? left_over - fill_given : left_over * entry.placement.stretch / portions;
        // The share is counted before the child's maximum cuts it, so pixels above that maximum
        // stay empty and are not passed on.
        fill_given += share;
        sizes[i] = std::min(share, main_of(entry.item->maximumSize()));
    }
    return sizes;
}

// Shrinks `sizes` in place by up to `missing` pixels and returns how many were really given, which
// is less when the yielding children reach their minimum widths. Children marked Yield::First give
// first, from the last entry backwards; Yield::Shared ones make up the rest.
int FlexLayout::give_up_width(std::vector<int>& sizes, int missing) const {
    auto spare = [&](std::size_t i) {
        const Entry& entry = entries_[i];
        if (entry.item->isEmpty() || entry.placement.stretch > 0) return 0;
        return std::max(0, sizes[i] - entry.item->minimumSize().width());
    };
    int given = 0;
    for (std::size_t i = entries_.size(); i-- > 0 && given < missing;) {
        if (entries_[i].yield != Yield::First) continue;
        const int part = std::min(missing - given, spare(i));
        sizes[i] -= part;
        given += part;
    }
    // Then the eliding buttons, the widest first: all of them are held to one width, the largest
    // that makes up what is missing, so the narrow ones keep their whole captions.
    const int needed = missing - given;
    if (needed <= 0) return given;
    auto least = [&](std::size_t i) { return sizes[i] - spare(i); };
    // The pixels gained if no shared child were wider than `cap`. This never grows as the cap
    // rises, which the binary search below relies on.
    auto taken_at = [&](int cap) {
        int taken = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].yield != Yield::Shared) continue;
            taken += sizes[i] - std::max(least(i), std::min(sizes[i], cap));
        }
        return taken;
    };
    int low = 0;  // taken_at(low) >= needed unless nothing can give that much
    int high = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) high = std::max(high, sizes[i]);
    while (low < high) {
        // Rounding up is needed because low = middle must make progress: with low 3 and high 4,
        // rounding down would pick 3 forever.
        const int middle = (low + high + 1) / 2;
        if (taken_at(middle) >= needed) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    // Widths 100, 80 and 40 with 49 missing give a cap of 65, which frees 50; the one pixel too
    // many goes back to the first child, now 66. When the children cannot give enough, low ends at
    // 0 and they drop to their least widths.
    int over = std::max(0, taken_at(low) - needed);  // pixels given back, one to each held child
    int taken = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].yield != Yield::Shared) continue;
        int width = std::max(least(i), std::min(sizes[i], low));
        if (over > 0 && width == low && width < sizes[i]) {
            ++width;
            --over;
        }
        taken += sizes[i] - width;
        sizes[i] = width;
    }
    return given + taken;
}

int FlexLayout::heightForWidth(int width) const {
    // Qt may ask for the same width repeatedly, so the last answer is kept until invalidate.
    if (width == cached_width_) return cached_height_;
    const QMargins m = contentsMargins();
    const int inner = std::max(0, width - m.left() - m.right());
    int height = 0;
    if (wrap_) {
        const std::vector<Line> lines = wrapped_lines(inner);
        for (const Line& line : lines) height += line.height;
        height += line_gap() * std::max(0, static_cast<int>(lines.size()) - 1);
    } else if (orientation_ == Qt::Horizontal) {
        // The cross room plays no part in a row's widths, so an unlimited one is passed.
        const std::vector<int> sizes = main_sizes(inner, QWIDGETSIZE_MAX);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& entry = entries_[i];
            if (entry.item->isEmpty()) continue;
            // A child that fills the height has no height of its own here: its content decides.
            height = std::max(height, item_height(*entry.item, sizes[i]));
        }
    } else {
        int shown = 0;
        for (const Entry& entry : entries_) {
            if (entry.item->isEmpty()) continue;
            ++shown;
            // A child that fills the height takes what the others leave; its own content would
            // otherwise make the whole window as tall as a long list.
            height += entry.placement.stretch > 0 ? entry.item->minimumSize().height()
                                                  : item_height(*entry.item, cross_size(entry, 0, inner));
        }
        height += spacing() * std::max(0, shown - 1);
    }
    cached_width_ = width;
    cached_height_ = height + m.top() + m.bottom();
    return cached_height_;
}

void FlexLayout::setGeometry(const QRect& rect) {
    // The base class stores the rectangle that contentsRect reads next, so this call must come
    // first.
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    if (wrap_) {
        int top = area.y();
        for (const Line& line : wrapped_lines(area.width())) {
            int left = area.x();
            for (std::size_t k = 0; k < line.items.size(); ++k) {
                const Entry& entry = entries_[line.items[k]];
                const int width = line.widths[k];
                const int height = std::min(item_height(*entry.item, width), line.height);
                const int free = line.height - height;
                const int offset = entry.placement.alignment & Qt::AlignVCenter  ? free / 2
                                   : entry.placement.alignment & Qt::AlignBottom ? free
                                                                                 : 0;
                const bool stretches = !(entry.placement.alignment & Qt::AlignVertical_Mask);
                entry.item->setGeometry(
                    QRect(left, top + (stretches ? 0 : offset), width, stretches ? line.height : height));
                left += width + spacing();
            }
            top += line.height + line_gap();
        }
        // Spaces dropped from the lines take no room.
        std::vector<bool> placed(entries_.size(), false);
        for (const Line& line : wrapped_lines(area.width())) {
            for (std::size_t i : line.items) placed[i] = true;
        }
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // Without this a dropped space would keep the geometry of an earlier layout.
            if (!placed[i] && !entries_[i].item->isEmpty())
                entries_[i].item->setGeometry(QRect(area.topLeft(), QSize(0, 0)));
        }
        return;
    }
    const bool horizontal = orientation_ == Qt::Horizontal;
    const int main_room = horizontal ? area.width() : area.height();
    const int cross_room = horizontal ? area.height() : area.width();
    const std::vector<int> sizes = main_sizes(main_room, cross_room);

    int used = 0;
    bool fills = false;
    int shown = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].item->isEmpty()) continue;
        used += sizes[i];
        fills = fills || entries_[i].placement.stretch > 0;
        ++shown;
    }
    used += spacing() * std::max(0, shown - 1);
    // Centering applies only when nothing stretches, as a stretching child takes up the free room.
    // With 200 pixels of room and 120 used, the first child starts at 40; when the children
    // overflow, they start at the edge.
    int position = center_main_ && !fills ? std::max(0, (main_room - used) / 2) : 0;

    const Qt::Alignment cross_center = horizontal ? Qt::AlignVCenter : Qt::AlignHCenter;
    const Qt::Alignment cross_end = horizontal ? Qt::AlignBottom : Qt::AlignRight;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.item->isEmpty()) continue;
        const int main = sizes[i];
        const int cross = cross_size(entry, main, cross_room);
        // A child larger than the room starts at the near edge instead of at a negative offset.
        const int free_cross = std::max(0, cross_room - cross);
        const int cross_offset = entry.placement.alignment & cross_center ? free_cross / 2
                                 : entry.placement.alignment & cross_end  ? free_cross
                                                                          : 0;
        const QPoint origin = horizontal ? QPoint(area.x() + position, area.y() + cross_offset)
                                         : QPoint(area.x() + cross_offset, area.y() + position);
        entry.item->setGeometry(QRect(origin, oriented(main, cross)));
        position += main + spacing();
    }
}

}  // namespace veltora::gui::qt
