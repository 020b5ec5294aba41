#include "gui/qt/element_widgets.hpp"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <vector>

#include "gui/qt/button_list_view.hpp"
#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt {

namespace {

constexpr int max_hint_height = 20000;  // pixels; a size hint, never a real widget size

// The column of buttons an area scrolls, in order; empty when it scrolls something else.
std::vector<ElementButton*> list_entries(const QScrollArea& area) {
    std::vector<ElementButton*> entries;
    // An area without content, or whose content has another kind of layout, gives an empty result;
    // children of the column that are not buttons are left out.
    QWidget* content = area.widget();
    auto* list = content ? qobject_cast<FlexLayout*>(content->layout()) : nullptr;
    if (!list || list->orientation() != Qt::Vertical) return entries;
    for (int i = 0; i < list->count(); ++i) {
        if (auto* entry = qobject_cast<ElementButton*>(list->itemAt(i)->widget())) entries.push_back(entry);
    }
    return entries;
}

// The widgets after (step 1) or before (step -1) `widget` in its parent's column, nearest first.
std::vector<QWidget*> column_siblings(const QWidget& widget, int step) {
    std::vector<QWidget*> siblings;
    auto* column = widget.parentWidget() ? qobject_cast<FlexLayout*>(widget.parentWidget()->layout()) : nullptr;
    if (!column || column->orientation() != Qt::Vertical) return siblings;
    // The start is one step away from the widget itself, so it is not part of the result; indexOf
    // takes a non-const pointer, hence the cast.
    for (int i = column->indexOf(const_cast<QWidget*>(&widget)) + step; i >= 0 && i < column->count(); i += step) {
        if (QWidget* sibling = column->itemAt(i)->widget()) siblings.push_back(sibling);
    }
    return siblings;
}

// isVisible is also false when an ancestor is hidden, so an entry on a hidden page does not count.
bool usable(const QWidget& widget) { return widget.isVisible() && widget.isEnabled(); }

// The first virtualised list of buttons below `input` in its column, before any scrolling area.
ElementButtonList* button_list_below(const QWidget& input) {
    for (QWidget* sibling : column_siblings(input, 1)) {
        // The first such list settles the search: when it is hidden or disabled the answer is
        // null, and no later list is tried.
        if (auto* list = qobject_cast<ElementButtonList*>(sibling)) return usable(*list) ? list : nullptr;
        if (qobject_cast<QAbstractScrollArea*>(sibling)) return nullptr;
    }
    return nullptr;
}

// The first scrolling area below `input` in its column, when it is a list of buttons.
QScrollArea* list_below(const QWidget& input) {
    for (QWidget* sibling : column_siblings(input, 1)) {
        // The nearest area decides even when it holds no buttons, so Down does not jump past it to
        // a list farther below.
        if (auto* area = qobject_cast<QScrollArea*>(sibling)) return list_entries(*area).empty() ? nullptr : area;
    }
    return nullptr;
}

// The search box above a list: the nearest line edit before the list's area in their column.
QLineEdit* input_above(const QScrollArea& area) {
    for (QWidget* sibling : column_siblings(area, -1)) {
        if (auto* input = qobject_cast<QLineEdit*>(sibling)) return usable(*input) ? input : nullptr;
    }
    return nullptr;
}

// Climbs through all ancestors, because a scroll area's content sits inside its viewport and the
// area is therefore not the direct parent.
QScrollArea* area_of(const QWidget& widget) {
    for (QWidget* ancestor = widget.parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(ancestor)) return area;
    }
    return nullptr;
}

}  // namespace

// Qt accepts only pixel sizes above zero, so smaller values become 1. Returning early for an equal
// size avoids a font change event, which would make labels measure themselves again.
void set_pixel_size(QWidget& widget, int pixels) {
    const int size = std::max(1, pixels);
    if (widget.font().pixelSize() == size) return;
    QFont font = widget.font();
    font.setPixelSize(size);
    widget.setFont(font);
}

ElementButton::ElementButton(SharedDispatch dispatch, QWidget* parent)
    : QPushButton(parent), dispatch_(std::move(dispatch)), content_layout_(new FlexLayout(Qt::Vertical, this)) {
    const int f = frame();
    content_layout_->setContentsMargins(f, f, f, f);
    connect(this, &QPushButton::clicked, this, &ElementButton::send_press);
    // A screen reader's toggle of a checkable button sets its check directly (QAbstractButton::toggle),
    // without a click: the check goes back to what the element says, and the toggle counts as a press.
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (applying_) return;
        applying_ = true;
        setChecked(!isChecked());
        applying_ = false;
        send_press();
    });
}

void ElementButton::send_press() {
    if (!on_press_) return;
    // Copies first: the rebuild that follows may retire this very button.
    const ViewerMessage message = *on_press_;
    const SharedDispatch keep_alive = dispatch_;
    (*keep_alive)(message);
}

// Steps over hidden, disabled and non-button items until it finds a usable button, and gives null
// at either end of the column or outside one.
ElementButton* ElementButton::neighbour(int step) const {
    auto* list = parentWidget() ? qobject_cast<FlexLayout*>(parentWidget()->layout()) : nullptr;
    if (!list || list->orientation() != Qt::Vertical) return nullptr;
    for (int i = list->indexOf(const_cast<ElementButton*>(this)) + step; i >= 0 && i < list->count(); i += step) {
        auto* candidate = qobject_cast<ElementButton*>(list->itemAt(i)->widget());
        if (candidate && candidate->isVisible() && candidate->isEnabled()) return candidate;
    }
    return nullptr;
}

void ElementButton::keyPressEvent(QKeyEvent* event) {
    const bool vertical_arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    ElementButton* next = vertical_arrow && event->modifiers() == Qt::NoModifier
                              ? neighbour(event->key() == Qt::Key_Up ? -1 : 1)
                              : nullptr;
    if (next) {
        event->accept();
        // The next entry is pressed only if this one was checked: from a chosen tab the choice
        // moves along, from an unchosen button only the focus does.
        next->enter(isChecked());
        return;
    }
    // Reached only when no neighbour took the key, so an Up here has no usable button above it in
    // the column.
    const bool leaves_upwards = event->key() == Qt::Key_Up && event->modifiers() == Qt::NoModifier;
    const QScrollArea* area = leaves_upwards ? area_of(*this) : nullptr;
    QLineEdit* input = area && list_entries(*area).front() == this ? input_above(*area) : nullptr;
    if (input) {
        event->accept();
        input->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Other keys, and arrows that found no target or came with a modifier, keep Qt's own handling.
    QPushButton::keyPressEvent(event);
}

void ElementButton::enter(bool press) {
    // The click can delete this button, so everything after it goes through the guarded pointer
    // and no member is touched directly.
    QPointer<ElementButton> target(this);
    setFocus(Qt::OtherFocusReason);
    if (press) click();  // may rebuild the view; this button is guarded
    if (!target || !target->isVisible()) return;
    // Focus is asked for a second time because the rebuild set off by the click may have moved it
    // elsewhere.
    target->setFocus(Qt::OtherFocusReason);
    if (QScrollArea* area = area_of(*target)) area->ensureWidgetVisible(target);
}

// Margins, size hints and caption_room all add this same width; using different values would make
// captions look elided when they fit, or the reverse.
int ElementButton::frame() const { return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this); }

void ElementButton::set_behaviour(const Button& button) {
    on_press_ = button.on_press;
    setEnabled(on_press_.has_value());
    // The primary look of a chosen tab or preset is the checked state (a screen reader reads it as
    // "checked"); a call to action is drawn the same way (initStyleOption) but is a plain button.
    // Turning checkability off clears the check without a repaint, so a button that loses the look
    // is repainted here; otherwise two presets would look chosen until the mouse passes over the old one.
    const bool primary = button.look == Look::Primary;
    const bool chosen = primary && !button.action;
    const bool was_primary = primary_;
    primary_ = primary;
    applying_ = true;
    if (isCheckable() != (chosen || button.choice)) setCheckable(chosen || button.choice);
    if (isChecked() != chosen) setChecked(chosen);
    applying_ = false;
    if (was_primary != primary) update();
    if (!(padding_ == button.padding)) {
        padding_ = button.padding;
        const int f = frame();
        content_layout_->setContentsMargins(padding_.horizontal + f, padding_.vertical + f, padding_.horizontal + f,
                                            padding_.vertical + f);
        updateGeometry();
    }
}

// "R&D" is stored as "R&&D", which Qt draws with one ampersand. The comparison uses the escaped
// form because that is what text() returns.
void ElementButton::set_caption(const QString& caption) {
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (text() != escaped) setText(escaped);
}

void ElementButton::set_elide(bool elide) {
    if (elide == elide_) return;
    elide_ = elide;
    update_tool_tip();
    // The least width depends on elide_, so the parent layout has to ask for the hints again.
    updateGeometry();
    update();
}

// Width 100 with padding 8 and frame 2 leaves 80 pixels; a very narrow button can give a negative
// number, which counts as no room.
int ElementButton::caption_room() const { return width() - 2 * (padding_.horizontal + frame()); }

bool ElementButton::elided() const {
    // Applies to captions only, as a button with nested content draws no text of its own. The
    // mnemonic flag makes "&&" measure as the single character that is drawn.
    return elide_ && content_layout_->count() == 0 &&
           fontMetrics().size(Qt::TextShowMnemonic, text()).width() > caption_room();
}

void ElementButton::update_tool_tip() {
    QString tip;
    if (elided()) {
        tip = text();
        // Undoes the escaping of set_caption, since a tool tip would show both ampersands.
        tip.replace(QStringLiteral("&&"), QStringLiteral("&"));
        tip = literal_tool_tip(tip);
    }
    if (toolTip() != tip) setToolTip(tip);
}

void ElementButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // Whether the caption fits depends on the width, so the tip is decided again after a resize.
    update_tool_tip();
}

void ElementButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    // State_On gives a call to action the checked look although the button is not checkable and
    // reports no checked state.
    if (primary_) option->state |= QStyle::State_On;
}

void ElementButton::paintEvent(QPaintEvent* event) {
    if (!elided()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the style option receives the shortened caption; text() stays whole, so elided() and
    // the tool tip keep working from the full string.
    option.text = fontMetrics().elidedText(text(), Qt::ElideMiddle, caption_room(), Qt::TextShowMnemonic);
    painter.drawControl(QStyle::CE_PushButton, option);
}

QSize ElementButton::sizeHint() const {
    if (content_layout_->count() > 0) return content_layout_->sizeHint();
    const QSize caption =
        text().isEmpty() ? QSize(0, fontMetrics().height()) : fontMetrics().size(Qt::TextShowMnemonic, text());
    const int f = frame();
    return {caption.width() + 2 * (padding_.horizontal + f), caption.height() + 2 * (padding_.vertical + f)};
}

QSize ElementButton::minimumSizeHint() const {
    if (content_layout_->count() > 0) return content_layout_->minimumSize();
    const QSize whole = sizeHint();
    if (!elide_) return whole;
    const int ellipsis = fontMetrics().horizontalAdvance(QStringLiteral("…"));
    // The smaller of the two widths, so a caption narrower than the ellipsis does not ask for more
    // than its whole size.
    return {std::min(whole.width(), ellipsis + 2 * (padding_.horizontal + frame())), whole.height()};
}

ElementLineEdit::ElementLineEdit(SharedDispatch dispatch, QWidget* parent)
    : QLineEdit(parent), dispatch_(std::move(dispatch)) {
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!on_edit_) return;
        // The message is built before it is dispatched, because the dispatch may lead to set_input
        // replacing on_edit_ or to this widget going away.
        const ViewerMessage message = on_edit_(to_utf8(text));
        // A second reference keeps the function alive for the length of the call, even if the call
        // destroys this widget along with its dispatch_ member.
        const SharedDispatch keep_alive = dispatch_;
        (*keep_alive)(message);
    });
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (!on_submit_) return;
        const ViewerMessage message = *on_submit_;
        const SharedDispatch keep_alive = dispatch_;
        (*keep_alive)(message);
    });
}

void ElementLineEdit::keyPressEvent(QKeyEvent* event) {
    const bool down = event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier;
    if (ElementButtonList* entries = down ? button_list_below(*this) : nullptr;
        entries && entries->list_model().rowCount() > 0) {
        event->accept();
        entries->enter_from_above();
        return;
    }
    QScrollArea* list = down ? list_below(*this) : nullptr;
    ElementButton* entry = nullptr;
    if (list) {
        const std::vector<ElementButton*> entries = list_entries(*list);
        const auto chosen =
            std::ranges::find_if(entries, [](ElementButton* e) { return e->isChecked() && usable(*e); });
        const auto first = std::ranges::find_if(entries, [](ElementButton* e) { return usable(*e); });
        if (chosen != entries.end()) {
            entry = *chosen;
        } else if (first != entries.end()) {
            entry = *first;
        }
    }
    if (!entry) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    entry->enter(!entry->isChecked());
}

void ElementLineEdit::set_input(const TextInput& input) {
    on_edit_ = input.on_edit;
    on_submit_ = input.on_submit;
    setReadOnly(!on_edit_);
    if (text_size_ != input.size) {
        text_size_ = input.size;
        set_pixel_size(*this, input.size);
    }
    if (!(padding_ == input.padding)) {
        padding_ = input.padding;
        setTextMargins(padding_.horizontal, padding_.vertical, padding_.horizontal, padding_.vertical);
    }
    const QString placeholder = to_qstring(input.placeholder);
    if (placeholderText() != placeholder) setPlaceholderText(placeholder);
    // A screen reader names the input by the label it stands under (else by what the placeholder
    // asks for); its value is read apart.
    const QString name = input.label.empty() ? placeholder : to_qstring(input.label);
    if (accessibleName() != name) setAccessibleName(name);
    holds_path_ = input.holds_path;
    const QString value = to_qstring(input.value);
    if (text() != value) {
        const int cursor = cursorPosition();
        setText(value);
        setCursorPosition(std::min(cursor, static_cast<int>(value.size())));
    }
}

ElementLabel::ElementLabel(QWidget* parent) : QLabel(parent) {
    // Without this QLabel would guess the format, and content that looks like markup would be
    // rendered instead of shown.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    keep_room_for_accents();
}

void ElementLabel::set_content(const QString& content) {
    if (text() == content) return;
    // The text is set first, since both the measuring and the tool tip read it back through
    // text().
    setText(content);
    measure_longest_word();
    update_tool_tip();
}

// Finds the width below which wrapping would have to cut a word; minimumSizeHint is built on it.
// Text without words gives 0.
void ElementLabel::measure_longest_word() {
    const QFontMetrics metrics = fontMetrics();
    int longest = 0;
    for (const QString& word : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        longest = std::max(longest, metrics.horizontalAdvance(word));
    }
    // A new text with an equally wide longest word leaves the least width as it was, so nothing
    // more is announced from here.
    if (longest == longest_word_) return;
    longest_word_ = longest;
    updateGeometry();
}

// Accents on capitals (Ă, Â, Î) reach above the font's ascent, the top of a line as the label lays
// it out; a label exactly one line tall would cut them off. The label keeps that many pixels free
// above its first line.
void ElementLabel::keep_room_for_accents() {
    const QFontMetrics metrics = fontMetrics();
    const QRect ink = metrics.tightBoundingRect(QStringLiteral("ĂÂÎÁÉÓÚȘȚ"));
    // The ink rectangle is measured from the baseline, with negative values above it: a top of -15
    // and an ascent of 12 give 3 free pixels.
    const int above = std::max(0, -ink.top() - metrics.ascent());
    const QMargins margins(0, above, 0, 0);
    if (contentsMargins() != margins) setContentsMargins(margins);
}

void ElementLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // Both measurements depend on the font, so setFont calls from set_pixel_size and
    // set_fixed_pitch are followed up here without the callers doing anything.
    if (event->type() == QEvent::FontChange) {
        measure_longest_word();
        keep_room_for_accents();
    }
}

void ElementLabel::set_fixed_pitch(bool fixed) {
    if (fixed == fixed_pitch_) return;
    fixed_pitch_ = fixed;
    const int pixels = font().pixelSize();
    // A named family the program installs (fonts-dejavu-core) and ships (the Windows zip), so the
    // preview does not depend on which monospace font fontconfig or Windows would pick.
    QFont chosen = fixed ? QFont(QString::fromUtf8(kFixedPitchFamily)) : QFont();
    chosen.setPixelSize(std::max(1, pixels));
    if (fixed) {
        chosen.setStyleHint(QFont::Monospace);
        chosen.setFixedPitch(true);
    }
    setFont(chosen);
    // A layout made of spaces is never broken into other lines: it is shown whole or not at all.
    setWordWrap(!fixed && !elide_);
    updateGeometry();
}

void ElementLabel::set_elide(bool elide) {
    if (elide == elide_) return;
    elide_ = elide;
    // Same condition as in set_fixed_pitch, so the two setters can be called in either order with
    // the same result.
    setWordWrap(!elide && !fixed_pitch_);
    update_tool_tip();
    updateGeometry();
    update();
}

bool ElementLabel::elided() const {
    const QMargins m = contentsMargins();
    // Compares the whole text as one line with the width left inside the contents margins and
    // QLabel's own margin on both sides.
    return elide_ && fontMetrics().horizontalAdvance(text()) > width() - m.left() - m.right() - 2 * margin();
}

void ElementLabel::update_tool_tip() {
    // An empty tip clears the old one as soon as the text fits again.
    const QString tip = elided() ? literal_tool_tip(text()) : QString();
    if (toolTip() != tip) setToolTip(tip);
}

void ElementLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    update_tool_tip();
}

void ElementLabel::paintEvent(QPaintEvent* event) {
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // contentsRect already leaves out the room kept for accents; only QLabel's margin remains to
    // be removed.
    const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    // QLabel cannot elide by itself, so the style draws the shortened text with the label's
    // alignment, palette and enabled state, matching a normal label.
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

QSize ElementLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    // One pixel more than the unbroken lines, so rounding never breaks a line that fits.
    const QSize lines = fontMetrics().size(0, text()) + QSize(1, 0);
    return lines + QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

QSize ElementLabel::minimumSizeHint() const {
    // A fixed-pitch text is not wrapped, so its least size is its full size.
    if (fixed_pitch_) return sizeHint();
    const QMargins m = contentsMargins();
    const int frame = 2 * margin();
    // A longest word of 40 pixels without margins needs 41. An eliding label may shrink to
    // nothing, and the height covers one line, as further lines come from the height-for-width
    // calculation.
    const int least = elide_ ? 0 : longest_word_ + 1 + m.left() + m.right() + frame;  // +1 as in sizeHint
    return {least, fontMetrics().height() + m.top() + m.bottom() + frame};
}

// Only Fixed lengths reach the hint; a Fill counts as 0 here and gets its room from the stretch in
// the layout. As both hints return this size, a fixed gap asks for the same amount when space is
// short.
void SpaceWidget::set_space(const Space& space) {
    const QSize hint(space.width.kind == Length::Kind::Fixed ? space.width.value : 0,
                     space.height.kind == Length::Kind::Fixed ? space.height.value : 0);
    if (hint == hint_) return;
    hint_ = hint;
    updateGeometry();
}

ElementScroll::ElementScroll(QWidget* parent) : QScrollArea(parent) {
    // Not a control of its own: Tab goes straight to the controls inside; a click still gives it
    // the keys that scroll it.
    setFocusPolicy(Qt::ClickFocus);
    // The content follows the viewport's width, so texts inside wrap to it instead of keeping
    // their own size.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize ElementScroll::sizeHint() const {
    const int frame = 2 * frameWidth();
    const QSize content = widget() ? widget()->sizeHint() : QSize(0, 0);
    // The vertical bar's width is counted even while the bar is hidden, so its appearance does not
    // take room from the content. Content 50000 pixels tall asks for 20000.
    return {content.width() + frame + verticalScrollBar()->sizeHint().width(),
            std::min(content.height() + frame, max_hint_height)};
}

void ElementScroll::set_sideways(bool sideways) {
    if (sideways == sideways_) return;
    sideways_ = sideways;
    setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // minimumSizeHint differs between the two modes, so the parent has to ask again.
    updateGeometry();
}

QSize ElementScroll::minimumSizeHint() const {
    if (sideways_) return QScrollArea::minimumSizeHint();
    const int content = widget() ? widget()->minimumSizeHint().width() : 0;
    return {content + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
            QScrollArea::minimumSizeHint().height()};
}

}  // namespace veltora::gui::qt
