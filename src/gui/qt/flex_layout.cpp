#include "gui/qt/flex_layout.hpp"

#include <QWidget>
#include <algorithm>

namespace veltora::gui::qt {

FlexLayout::FlexLayout(Qt::Orientation orientation, QWidget* parent) : QLayout(parent), orientation_(orientation) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

FlexLayout::~FlexLayout() {
    for (Entry& entry : entries_) delete entry.item;
}

void FlexLayout::insert_widget(int index, QWidget* widget) {
    addChildWidget(widget);
    const auto position = entries_.begin() + std::clamp(index, 0, count());
    entries_.insert(position, Entry{new QWidgetItemV2(widget), {}});
    invalidate();
}

void FlexLayout::set_placement(int index, const Placement& placement) {
    entries_[static_cast<std::size_t>(index)].placement = placement;
    invalidate();
}

void FlexLayout::set_center_main(bool center) {
    if (center_main_ == center) return;
    center_main_ = center;
    invalidate();
}

void FlexLayout::addItem(QLayoutItem* item) {
    entries_.push_back(Entry{item, {}});
    invalidate();
}

QLayoutItem* FlexLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[static_cast<std::size_t>(index)].item : nullptr;
}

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

QSize FlexLayout::oriented(int main, int cross) const {
    return orientation_ == Qt::Horizontal ? QSize(main, cross) : QSize(cross, main);
}

QSize FlexLayout::total(bool minimum) const {
    int main = 0;
    int cross = 0;
    int shown = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        const QSize size = minimum ? entry.item->minimumSize() : entry.item->sizeHint();
        main += main_of(size);
        cross = std::max(cross, cross_of(size));
        ++shown;
    }
    if (shown > 1) main += spacing() * (shown - 1);
    // A row cuts what does not fit rather than asking its parents for more width.
    if (minimum && orientation_ == Qt::Horizontal) main = 0;
    const QMargins m = contentsMargins();
    return oriented(main, cross) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlexLayout::sizeHint() const { return total(false); }

QSize FlexLayout::minimumSize() const { return total(true); }

Qt::Orientations FlexLayout::expandingDirections() const {
    Qt::Orientations directions;
    const Qt::Orientation cross = orientation_ == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
    for (const Entry& entry : entries_) {
        if (entry.placement.stretch > 0) directions |= orientation_;
        if (!(entry.placement.alignment & (cross == Qt::Horizontal ? Qt::AlignHorizontal_Mask : Qt::AlignVertical_Mask))) {
            directions |= cross;
        }
    }
    return directions;
}

void FlexLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const bool horizontal = orientation_ == Qt::Horizontal;
    const int main_room = horizontal ? area.width() : area.height();
    const int cross_room = horizontal ? area.height() : area.width();

    int shown = 0;
    int asked = 0;  // main-axis pixels taken by children that do not fill
    int portions = 0;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        ++shown;
        if (entry.placement.stretch > 0) {
            portions += entry.placement.stretch;
        } else {
            asked += main_of(entry.item->sizeHint());
        }
    }
    if (shown == 0) return;
    const int left_over = std::max(0, main_room - spacing() * (shown - 1) - asked);

    int position = 0;
    if (center_main_ && portions == 0) position = left_over / 2;
    int portions_placed = 0;
    int fill_given = 0;
    const Qt::Alignment cross_mask = horizontal ? Qt::AlignVertical_Mask : Qt::AlignHorizontal_Mask;
    const Qt::Alignment cross_center = horizontal ? Qt::AlignVCenter : Qt::AlignHCenter;
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty()) continue;
        const QSize hint = entry.item->sizeHint();
        const QSize most = entry.item->maximumSize();
        int main = main_of(hint);
        if (entry.placement.stretch > 0) {
            // Whole pixels: the last fill child takes what rounding left.
            portions_placed += entry.placement.stretch;
            const int share = portions_placed == portions ? left_over - fill_given
                                                          : left_over * entry.placement.stretch / portions;
            fill_given += share;
            main = std::min(share, main_of(most));
        }
        int cross = cross_room;
        int cross_offset = 0;
        const Qt::Alignment alignment = entry.placement.alignment & cross_mask;
        if (alignment) {
            cross = std::min(cross_of(hint), cross_of(most));
            if (alignment & cross_center) cross_offset = std::max(0, (cross_room - cross) / 2);
        } else {
            cross = std::min(cross, cross_of(most));
        }
        const QPoint origin = horizontal ? QPoint(area.x() + position, area.y() + cross_offset)
                                         : QPoint(area.x() + cross_offset, area.y() + position);
        entry.item->setGeometry(QRect(origin, oriented(main, cross)));
        position += main + spacing();
    }
}

}  // namespace veltora::gui::qt
