#include "gui/qt/button_list_view.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt {

namespace {

constexpr int max_hint_height = 20000;  // pixels; a size hint, never a real widget size

QFont sized(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(std::max(1, pixels));
    return font;
}

// Pixels: the tallest text of the line; a line of spacers only is as tall as the base font.
int line_height(const std::vector<FacePiece>& line, const QFont& base) {
    int height = 0;
    for (const FacePiece& piece : line) {
        if (piece.kind == FacePiece::Kind::Text)
            height = std::max(height, QFontMetrics(sized(base, piece.size)).height());
    }
    return height > 0 ? height : QFontMetrics(base).height();
}

int button_frame(const QWidget* widget) {
    return widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
}

// Pixels from the top of an entry's button to the bottom, without the list's spacing.
int button_height(const ListEntry& entry, const QFont& base, const QWidget* widget) {
    int height = 2 * (button_frame(widget) + entry.padding.vertical);
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
        height += line_height(entry.lines[i], base) + (i > 0 ? entry.line_spacing : 0);
    }
    return height;
}

// One line laid out in `room`: texts and gaps take their natural widths, fills share what is left.
// When the room is short, the widest text gives up the difference and ends in "…".
void paint_line(QPainter& painter, const std::vector<FacePiece>& line, const QRect& room, const QFont& base,
                const QStyleOptionButton& button, const QWidget* widget) {
    std::vector<QString> texts(line.size());
    std::vector<int> widths(line.size(), 0);
    int used = 0;
    int fills = 0;
    int widest = -1;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const FacePiece& piece = line[i];
        if (piece.kind == FacePiece::Kind::Text) {
            texts[i] = display_qstring(piece.text);
            widths[i] = QFontMetrics(sized(base, piece.size)).horizontalAdvance(texts[i]);
            if (widest < 0 || widths[i] > widths[static_cast<std::size_t>(widest)]) widest = static_cast<int>(i);
        } else if (piece.kind == FacePiece::Kind::Gap) {
            widths[i] = piece.width;
        } else {
            ++fills;
        }
        used += widths[i];
    }
    const int spare = room.width() - used;
    if (spare < 0 && widest >= 0) {
        const auto w = static_cast<std::size_t>(widest);
        widths[w] = std::max(0, widths[w] + spare);
        texts[w] = QFontMetrics(sized(base, line[w].size)).elidedText(texts[w], Qt::ElideRight, widths[w]);
    }
    int fill_left = std::max(0, spare);
    int x = room.left();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i].kind == FacePiece::Kind::Fill) {
            const int share = fill_left / fills--;  // whole pixels; the last fill takes the rest
            fill_left -= share;
            x += share;
            continue;
        }
        if (line[i].kind == FacePiece::Kind::Text) {
            painter.setFont(sized(base, line[i].size));
            const QRect where(x, room.top(), widths[i], room.height());
            widget->style()->drawItemText(&painter, where, Qt::AlignLeft | Qt::AlignVCenter, button.palette,
                                          button.state & QStyle::State_Enabled, texts[i], QPalette::ButtonText);
        }
        x += widths[i];
    }
}

class EntryDelegate : public QStyledItemDelegate {
public:
    explicit EntryDelegate(ElementButtonList& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ListEntry entry = list_.list_model().entry(index.row());
        return {0, button_height(entry, option.font, &list_) + list_.spacing_below()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& item, const QModelIndex& index) const override {
        const ListEntry entry = list_.list_model().entry(index.row());
        // What QPushButton gives the style for the same button: raised, checked when primary.
        QStyleOptionButton button;
        button.initFrom(&list_);
        button.rect = item.rect.adjusted(0, 0, 0, -list_.spacing_below());
        button.state = QStyle::State_Raised | (entry.primary ? QStyle::State_On : QStyle::State_Off);
        if (entry.on_press && list_.isEnabled()) button.state |= QStyle::State_Enabled;
        button.state |= item.state & (QStyle::State_MouseOver | QStyle::State_HasFocus);
        if (!(button.state & QStyle::State_Enabled)) button.palette.setCurrentColorGroup(QPalette::Disabled);
        painter->save();
        list_.style()->drawControl(QStyle::CE_PushButton, &button, painter, &list_);

        const int inset = button_frame(&list_);
        QRect room = button.rect.adjusted(inset + entry.padding.horizontal, inset + entry.padding.vertical,
                                          -(inset + entry.padding.horizontal), -(inset + entry.padding.vertical));
        for (std::size_t i = 0; i < entry.lines.size(); ++i) {
            const int height = line_height(entry.lines[i], item.font);
            paint_line(*painter, entry.lines[i], QRect(room.left(), room.top(), room.width(), height), item.font,
                       button, &list_);
            room.setTop(room.top() + height + entry.line_spacing);
        }
        painter->restore();
    }

private:
    ElementButtonList& list_;
};

// The nearest line edit before `widget` in its parent's column: the search box above a list.
QWidget* input_above(const QWidget& widget) {
    auto* column = widget.parentWidget() ? qobject_cast<FlexLayout*>(widget.parentWidget()->layout()) : nullptr;
    if (!column || column->orientation() != Qt::Vertical) return nullptr;
    for (int i = column->indexOf(const_cast<QWidget*>(&widget)) - 1; i >= 0; --i) {
        QWidget* sibling = column->itemAt(i)->widget();
        if (auto* input = qobject_cast<QLineEdit*>(sibling)) {
            return input->isVisible() && input->isEnabled() ? input : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

ElementButtonList::ElementButtonList(SharedDispatch dispatch, QWidget* parent)
    : QListView(parent), dispatch_(std::move(dispatch)) {
    setModel(&model_);
    setItemDelegate(new EntryDelegate(*this));
    setUniformItemSizes(true);  // one entry measured for all: entries of a list share their layout
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // The panel behind shows through, as behind a column of buttons.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { press(index.row()); });
}

// Not QAbstractItemView::doubleClicked: the first click of the two chose the entry and the list was
// given its new entries, which forgets the pressed entry that signal needs.
void ElementButtonList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && open_) {
        event->accept();
        open(index.row());
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void ElementButtonList::open(int row) {
    if (!open_ || row < 0 || row >= model_.rowCount()) return;
    const ViewerMessage message = open_(static_cast<std::size_t>(row));
    const SharedDispatch dispatch = dispatch_;  // the rebuild that follows may retire this very list
    (*dispatch)(message);
}

void ElementButtonList::set_list(const ButtonList& list) {
    open_ = list.open;
    const QString name = to_qstring(list.caption);
    if (accessibleName() != name) setAccessibleName(name);
    if (spacing_ != list.spacing) {
        spacing_ = list.spacing;
        scheduleDelayedItemsLayout();
    }
    const int count_before = model_.rowCount();
    const int chosen_before = model_.primary_row();
    if (list.source) {
        // Made when painted: a redraw that hands back the same source costs nothing here.
        model_.set_source(list.source);
    } else {
        std::vector<ListEntry> entries;
        entries.reserve(list.entries.size());
        for (const Element& element : list.entries) {
            if (const Button* button = element.as<Button>()) entries.push_back(list_entry_of(*button));
        }
        model_.set_entries(std::move(entries));
    }
    const int chosen = model_.primary_row();
    if (model_.rowCount() != count_before) updateGeometry();
    // A new choice (a click, a key, a search that chose its first match) becomes the current entry
    // and is brought into view.
    if (chosen >= 0 && (chosen != chosen_before || model_.rowCount() != count_before)) {
        executeDelayedItemsLayout();  // rows were added or removed: positions first
        setCurrentIndex(model_.index(chosen));
        scrollTo(model_.index(chosen));
    }
}

void ElementButtonList::press(int row) {
    if (row < 0 || row >= model_.rowCount() || !model_.entry(row).on_press) return;
    // Copies first: the rebuild that follows may retire this very list.
    const ViewerMessage message = *model_.entry(row).on_press;
    const SharedDispatch dispatch = dispatch_;
    (*dispatch)(message);
}

void ElementButtonList::move_to(int row, bool press_it) {
    QPointer<ElementButtonList> self(this);
    setCurrentIndex(model_.index(row));
    if (press_it) press(row);
    if (!self || row >= model_.rowCount()) return;
    scrollTo(model_.index(row));
}

void ElementButtonList::enter_from_above() {
    const int chosen = model_.primary_row();
    if (chosen < 0 && model_.rowCount() == 0) return;
    setFocus(Qt::OtherFocusReason);
    move_to(chosen >= 0 ? chosen : 0, chosen < 0);
}

void ElementButtonList::keyPressEvent(QKeyEvent* event) {
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const bool leaving_chosen = current >= 0 && model_.entry(current).primary;
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Up:
                event->accept();
                if (current > 0) {
                    move_to(current - 1, leaving_chosen);
                } else if (QWidget* input = input_above(*this)) {
                    input->setFocus(Qt::OtherFocusReason);
                }
                return;
            case Qt::Key_Down:
                event->accept();
                if (current + 1 < model_.rowCount()) move_to(current + 1, leaving_chosen);
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter on the chosen entry opens it, as a double click does.
                if (current >= 0 && open_ && model_.entry(current).primary) {
                    event->accept();
                    open(current);
                    return;
                }
                [[fallthrough]];
            case Qt::Key_Space:
                if (current < 0) break;
                event->accept();
                press(current);
                return;
            default: break;
        }
    }
    QListView::keyPressEvent(event);
}

void ElementButtonList::focusInEvent(QFocusEvent* event) {
    // The keys start from the chosen entry, wherever the focus came from.
    if (!currentIndex().isValid() && model_.rowCount() > 0) {
        setCurrentIndex(model_.index(std::max(0, model_.primary_row())));
    }
    QListView::focusInEvent(event);
}

QSize ElementButtonList::sizeHint() const {
    // As tall as all its entries: a layout gives it less when there is less room, and it scrolls.
    const int frame = 2 * frameWidth();
    const int rows = model_.rowCount();
    const int entry = rows > 0 ? sizeHintForRow(0) : 0;
    const qint64 height = frame + static_cast<qint64>(rows) * entry;
    return {frame + verticalScrollBar()->sizeHint().width(),
            static_cast<int>(std::min<qint64>(height, max_hint_height))};
}

QSize ElementButtonList::minimumSizeHint() const {
    return {2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 0};
}

}  // namespace veltora::gui::qt
