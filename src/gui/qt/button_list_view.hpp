#pragma once
// The widget of a ButtonList element: one virtualised QListView whose delegate paints each entry
// as a push button of the current style (checked for the primary look) with its lines of texts.
// Only the entries in sight are painted; no widget exists per entry, so refiltering a long list
// costs the changed values and one repaint.
//
// Keyboard: Up and Down move along the entries, and leaving the chosen (primary) entry presses the
// next one, so the choice follows the keyboard; Up from the first entry returns to the search box
// above the list; Enter or Space presses the current entry. A click presses the entry clicked.
#include <QListView>

#include "gui/element.hpp"
#include "gui/qt/button_list_model.hpp"
#include "gui/qt/element_widgets.hpp"

namespace veltora::gui::qt {

class ElementButtonList : public QListView {
    Q_OBJECT
public:
    ElementButtonList(SharedDispatch dispatch, QWidget* parent);

    void set_list(const ButtonList& list);
    ButtonListModel& list_model() { return model_; }
    int spacing_below() const { return spacing_; }  // pixels under every entry

    // Takes the keyboard focus from the input above: onto the chosen entry, or onto the first one,
    // which is then pressed as a click would.
    void enter_from_above();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // A double click (and Enter on the chosen entry) opens the entry: ButtonList::open.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Makes `row` current and in view; `press` also sends its message (which may rebuild the view).
    void move_to(int row, bool press);
    void press(int row);

    void open(int row);

    SharedDispatch dispatch_;
    std::function<ViewerMessage(std::size_t)> open_;  // ButtonList::open
    ButtonListModel model_;
    int spacing_ = 0;  // pixels
};

}  // namespace veltora::gui::qt
