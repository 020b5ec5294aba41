#pragma once
// The widgets that carry an element's behaviour: a button that sends its message, a line edit
// that sends the operator's edits, an empty spacer, and a scroll area sized to its content.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <optional>

#include "gui/element.hpp"
#include "gui/qt/flex_layout.hpp"

namespace veltora::gui::qt {

using Dispatch = std::function<void(const ViewerMessage&)>;
using SharedDispatch = std::shared_ptr<const Dispatch>;

void set_pixel_size(QWidget& widget, int pixels);

// Primary look: the style's checked state, its own highlight; secondary: a plain button.
// Content is either a caption (drawn by the style, so every style colours it correctly) or a
// widget tree placed in content_layout(). Padding is the room between the frame and the content.
class ElementButton : public QPushButton {
    Q_OBJECT
public:
    ElementButton(SharedDispatch dispatch, QWidget* parent);

    void set_behaviour(const Button& button);
    void set_caption(const QString& caption);  // "&" is shown as is, never a mnemonic
    // A caption that may shrink to "…" in its middle; the whole caption is then the tool tip.
    void set_elide(bool elide);
    bool elided() const;  // the caption is drawn shortened right now
    FlexLayout& content_layout() { return *content_layout_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Takes the keyboard focus as an entry of a list, scrolled into view; `press` also presses it.
    void enter(bool press);

protected:
    void initStyleOption(QStyleOptionButton* option) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The look follows the element alone: a click sends the message and never toggles the look.
    void nextCheckState() override {}
    // Up and Down move along a column of buttons (a list); leaving the chosen (primary) entry
    // presses the next one, so the choice follows the keyboard. Up from the first entry goes back
    // to the search box above the list, if there is one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int frame() const;
    int caption_room() const;  // pixels between the paddings
    void update_tool_tip();
    ElementButton* neighbour(int step) const;
    void send_press();

    SharedDispatch dispatch_;
    bool applying_ = false;  // the element's check state is being set, not the operator's
    std::optional<ViewerMessage> on_press_;
    bool primary_ = false;  // drawn in the primary look, chosen or a call to action
    Padding padding_;
    FlexLayout* content_layout_;
    bool elide_ = false;
};

// Sends on_edit for the operator's edits only (textEdited), never for text set by a rebuild.
// Down moves into the list of buttons below it in its column (the member list under its search
// box): onto the chosen entry, or onto the first one, which is then pressed as a click would.
class ElementLineEdit : public QLineEdit {
    Q_OBJECT
public:
    ElementLineEdit(SharedDispatch dispatch, QWidget* parent);

    // Replaces the text only when it differs, keeping the cursor where it was.
    void set_input(const TextInput& input);
    // A folder path field, which Ctrl+F passes over.
    bool holds_path() const { return holds_path_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    SharedDispatch dispatch_;
    bool holds_path_ = false;
    std::function<ViewerMessage(std::string)> on_edit_;
    std::optional<ViewerMessage> on_submit_;
    Padding padding_;
    int text_size_ = 0;
};

// The family of fixed-pitch texts (the receipt preview).
inline constexpr const char* kFixedPitchFamily = "DejaVu Sans Mono";

// Plain text on as many lines as its width allows: it asks for its lines unbroken, and wraps at
// word boundaries when a column gives it less room than that, but never less than its longest
// word. An eliding label stays on one line and, when narrower than its text, shows the text's two
// ends around "…" (the whole text becomes its tool tip); text() is always the whole text.
class ElementLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElementLabel(QWidget* parent);
    void set_content(const QString& content);
    void set_elide(bool elide);
    // The system's fixed-pitch font, or back to the inherited one; the pixel size is set after.
    void set_fixed_pitch(bool fixed);
    bool elided() const;  // the text is drawn shortened right now
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void update_tool_tip();
    void measure_longest_word();
    void keep_room_for_accents();

    bool elide_ = false;
    bool fixed_pitch_ = false;
    int longest_word_ = 0;  // pixels
};

class SpaceWidget : public QWidget {
    Q_OBJECT
public:
    explicit SpaceWidget(QWidget* parent) : QWidget(parent) {}
    void set_space(const Space& space);
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return hint_; }

private:
    QSize hint_{0, 0};
};

// Vertical scrolling; asks for as much room as its content, so a short list takes little and a
// long one takes what its parent can give. Unless it also scrolls sideways, it needs at least the
// width of its content.
class ElementScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit ElementScroll(QWidget* parent);
    // Sideways too: the content keeps at least its least width and the area scrolls over it.
    void set_sideways(bool sideways);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool sideways_ = false;
};

}  // namespace veltora::gui::qt
