#pragma once
// The layout of columns, rows, boxes and button faces. Children get the size they ask for (their
// size hint, or their fixed size); Fill children share what is left by their portions. Nothing is
// squeezed: a row's least width is what its children ask for, so a scroll area around it scrolls
// sideways instead of cutting a row whose buttons do not fit; only a parent of fixed width cuts
// what runs past its edge. The exception are children that elide (see Yield): they give up width
// first. A column asks for the height of all its children, so a scroll area
// around it scrolls through every one, except that a child filling the column's height (a list
// that scrolls itself) asks only for its least height.
#include <QLayout>
#include <vector>

#include "gui/qt/element_lengths.hpp"

namespace veltora::gui::qt {

// How a child of a row short of room gives up width before the row asks its parents for more:
// eliding texts first (the last one first), then eliding buttons, the widest first.
enum class Yield { None, Shared, First };

class FlexLayout : public QLayout {
    Q_OBJECT
public:
    FlexLayout(Qt::Orientation orientation, QWidget* parent);
    ~FlexLayout() override;

    Qt::Orientation orientation() const { return orientation_; }
    void insert_widget(int index, QWidget* widget);
    Placement placement(int index) const { return entries_[static_cast<std::size_t>(index)].placement; }
    void set_placement(int index, const Placement& placement);
    Yield yield(int index) const { return entries_[static_cast<std::size_t>(index)].yield; }
    void set_yield(int index, Yield yield);
    // Only for a single child that does not fill: centre it along the layout's direction.
    void set_center_main(bool center);
    // Only for a row: children that do not fit the width go on to further lines (see wrapped_lines).
    void set_wrap(bool wrap);
    bool wraps() const { return wrap_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(entries_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void invalidate() override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        Placement placement;
        Yield yield = Yield::None;
    };
    int main_of(const QSize& size) const;
    int cross_of(const QSize& size) const;
    QSize oriented(int main, int cross) const;
    QSize total(bool minimum) const;
    // Main-axis size of every item (hidden ones get 0) when the contents are `main_room` long;
    // for a column this needs the width, to measure wrapped texts.
    std::vector<int> main_sizes(int main_room, int cross_room) const;
    // A row `missing` pixels short: takes width from the children that yield; gives the pixels taken.
    int give_up_width(std::vector<int>& sizes, int missing) const;
    int cross_size(const Entry& entry, int main, int cross_room) const;
    int item_height(const QLayoutItem& item, int width) const;
    // A wrapping row's lines for `width` pixels: each the indices of its items and their widths.
    // Every child keeps its asked width (a fill child at least that, plus its share of what its line
    // leaves); a child wider than the row gets the row's width; a space that would open a line
    // (no height of its own) is dropped from it.
    struct Line {
        std::vector<std::size_t> items;
        std::vector<int> widths;
        int height = 0;
    };
    std::vector<Line> wrapped_lines(int width) const;
    int line_gap() const;

    Qt::Orientation orientation_;
    std::vector<Entry> entries_;
    bool center_main_ = false;
    bool wrap_ = false;
    mutable int cached_width_ = -1;  // the last heightForWidth question and its answer
    mutable int cached_height_ = -1;
};

}  // namespace veltora::gui::qt
