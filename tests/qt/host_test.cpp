// The reconciler on hand-made trees: widgets kept across rebuilds, messages sent by controls,
// the sizes the elements ask for.
#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "gui/qt/element_host.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/table_view.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

using testing::test_application;

// An input whose two kinds of message can be told apart in a test: an edit sends
// MemberSearchChanged with the text passed to on_edit, Enter sends ApplyRange. The key stays empty
// unless given, so a lone input is matched by its place in the tree.
Element text_input(std::string value, std::string key = {}) {
    TextInput input;
    input.placeholder = "Căutare";
    input.value = std::move(value);
    input.on_edit = [](std::string t) { return ViewerMessage(msg::MemberSearchChanged{std::move(t)}); };
    input.on_submit = ViewerMessage(msg::ApplyRange{});
    return Element(std::move(input), std::move(key));
}

Element column(std::vector<Element> children, int spacing = 0) {
    Column c;
    c.children = std::move(children);
    c.spacing = spacing;
    return Element(std::move(c));
}

Element row(std::vector<Element> children) {
    Row r;
    r.children = std::move(children);
    return Element(std::move(r));
}

// For elements whose builder takes no key, such as button(). The element is taken by value, so the
// caller's copy keeps its old key.
Element with_key(Element element, std::string key) {
    element.key = std::move(key);
    return element;
}

Element keyed_text(std::string content, std::string key) {
    return Element(Text{std::move(content), 12, {}}, std::move(key));
}

// A tiny program: a search box and one row per character typed so far, rebuilt after every message.
struct TypingProgram {
    // UTF-8 bytes, so size() counts a letter such as Ș as two.
    std::string search;
    std::vector<ViewerMessage> received;
    // Declared last, so the host is destroyed first, while search and received, which its callback
    // writes to, still exist. The callback holds this, so the program must stay where it was
    // built.
    ElementHost host{[this](const ViewerMessage& m) { apply(m); }};

    // The rows are counted in bytes of search: after typing "abc" there are three rows, "a", "ab"
    // and "abc", with keys "0" to "2". An earlier row keeps its key while the text grows at its
    // end, so its label can be kept and one is added.
    Element view() const {
        std::vector<Element> rows;
        for (std::size_t i = 0; i < search.size(); ++i)
            rows.push_back(keyed_text(search.substr(0, i + 1), std::to_string(i)));
        return column({text(std::string("Membri"), 16), text_input(search), column(std::move(rows))});
    }
    // The new view is rendered before this returns, so the host is rebuilt from inside its own
    // callback, while the input that sent the message may still be handling the key. That is the
    // situation in which replacing the input would lose focus and cursor.
    void apply(const ViewerMessage& m) {
        received.push_back(m);
        if (auto* edit = std::get_if<msg::MemberSearchChanged>(&m)) search = edit->text;
        host.render(view());
    }
};

// Gives null for several inputs as well as for none. Comparing the result with a remembered
// pointer therefore proves two things at once: the input was kept, and no second one stands beside
// it.
QLineEdit* only_line_edit(QWidget& root) {
    auto edits = root.findChildren<QLineEdit*>();
    return edits.size() == 1 ? edits.front() : nullptr;
}

class HostTest : public ::testing::Test {
protected:
    // Qt widgets need a QApplication before the first of them is built, so it is asked for here,
    // ahead of the test body.
    void SetUp() override { test_application(); }
};

TEST_F(HostTest, TypingKeepsTheSameLineEditWithFocusAndCursor) {
    TypingProgram program;
    program.host.render(program.view());
    program.host.show();
    // A widget has keyboard focus only in the active window, so the hasFocus() checks below would
    // fail if typing began before the window was activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.host));
    QLineEdit* edit = only_line_edit(program.host);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();

    const QString typed = QStringLiteral("Ionescu Ștefan");
    for (QChar c : typed) {
        testing::type_character(edit, c);
        EXPECT_EQ(only_line_edit(program.host), edit);  // same widget after every rebuild
        EXPECT_TRUE(edit->hasFocus());
        // Rebuilding passes the typed text back into the input as its value. If that were applied
        // as a plain setText, or to a new widget, focus or cursor could be lost between two
        // characters.
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    }
    EXPECT_EQ(to_utf8(edit->text()), "Ionescu Ștefan");
    EXPECT_EQ(program.search, "Ionescu Ștefan");
    // One message per character, 14 here, though the search text is 15 bytes long.
    EXPECT_EQ(program.received.size(), static_cast<std::size_t>(typed.size()));
    // The heading plus one row per byte: 1 + 15 = 16 labels. No wait for deletions is needed,
    // because the rows only grew in number up to here.
    EXPECT_EQ(program.host.findChildren<QLabel*>().size(), 1 + static_cast<qsizetype>(program.search.size()));

    // Typing in the middle leaves the cursor after the inserted character.
    edit->setCursorPosition(3);
    // The cursor stood after "Ion", so X becomes the fourth character and the cursor must end at
    // 4. A rebuild that moved it to the end of the text would go unnoticed while typing at the
    // end, but not here.
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_EQ(program.search, "IonXescu Ștefan");
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_TRUE(edit->hasFocus());

    // Enter sends the submit message.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(program.received.back(), ViewerMessage(msg::ApplyRange{}));
}

// The view's value must reach the input without coming back as an edit. Otherwise a render would
// cause a message, and a program that renders after each message would answer itself.
TEST_F(HostTest, ValueSetByTheViewSendsNoMessageAndKeepsTheCursor) {
    std::vector<ViewerMessage> received;
    ElementHost host([&](const ViewerMessage& m) { received.push_back(m); });
    host.render(column({text_input("woc/2021/07")}));
    QLineEdit* edit = only_line_edit(host);
    ASSERT_NE(edit, nullptr);
    // After "woc/", away from both ends, so a cursor sent to the start or the end is noticed.
    edit->setCursorPosition(4);

    // QLineEdit::setText puts the cursor at the end, here 11, so position 4 survives only if it is
    // put back after the new value is set.
    host.render(column({text_input("woc/2021/08")}));
    EXPECT_EQ(only_line_edit(host), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("woc/2021/08"));
    EXPECT_EQ(edit->cursorPosition(), 4);

    // The new text has two characters, so the old position 4 is cut down to its end, 2.
    host.render(column({text_input("ab")}));
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_TRUE(received.empty());
}

TEST_F(HostTest, GrowingOrShrinkingSiblingsKeepTheInputAbove) {
    ElementHost host([](const ViewerMessage&) {});
    // The input has no key and stays the first child whatever the number of rows, so it must be
    // matched by its place although the column after it changes.
    auto tree = [](int rows) {
        std::vector<Element> list;
        for (int i = 0; i < rows; ++i) list.push_back(keyed_text("rând " + std::to_string(i), std::to_string(i)));
        return column({text_input("x"), column(std::move(list))});
    };
    host.render(tree(3));
    QLineEdit* edit = only_line_edit(host);
    ASSERT_NE(edit, nullptr);
    // Starting from 3 rows this covers growing, emptying, filling again from nothing and shrinking
    // to a single row.
    for (int rows : {10, 0, 120, 1}) {
        host.render(tree(rows));
        EXPECT_EQ(only_line_edit(host), edit) << rows << " rows";
        // A widget released with deleteLater remains a child of its parent until this event is
        // delivered. Without the flush the count below could include labels that were already
        // dropped from the tree.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(host.findChildren<QLabel*>().size(), rows) << rows << " rows";
    }
}

TEST_F(HostTest, KeyedSiblingsFollowTheirKeysAndKindChangesRecreate) {
    ElementHost host([](const ViewerMessage&) {});
    host.render(column({keyed_text("B", "b"), keyed_text("C", "c")}));
    auto labels = host.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // The order in which findChildren lists the labels is not relied on; the one showing B is
    // picked by its text.
    QLabel* b = labels[0]->text() == QStringLiteral("B") ? labels[0] : labels[1];

    // Matched by place, the label that showed B would now become A. Matched by key, it moves down
    // one place and takes the text B2.
    host.render(column({keyed_text("A", "a"), keyed_text("B2", "b"), keyed_text("C", "c")}));
    EXPECT_EQ(b->text(), QStringLiteral("B2"));  // the widget of key "b" was updated in place
    auto* layout = host.root_widget()->layout();
    // The kept widget must also be moved in the layout: A was created later but belongs before it,
    // so the label of key "b" goes from index 0 to 1.
    EXPECT_EQ(layout->indexOf(b), 1);

    // Same place, another kind: a new widget.
    host.render(column({keyed_text("A", "a"), with_key(button("B", 12, Look::Secondary, std::nullopt, {}), "b")}));
    // The label of key "b" gave way to a button and the one of key "c" left the tree, so after the
    // deletions only the label A may remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.findChildren<QLabel*>().size(), 1);
    EXPECT_EQ(host.findChildren<QPushButton*>().size(), 1);
}

TEST_F(HostTest, ButtonsSendTheirMessagesAndShowTheirLook) {
    std::vector<ViewerMessage> received;
    ElementHost host([&](const ViewerMessage& m) { received.push_back(m); });
    // The chosen mode decides which of the two tabs is primary. The third button has no message to
    // send, which is what makes it disabled further down.
    auto tree = [](ViewMode chosen) {
        std::vector<Element> tabs;
        for (ViewMode mode : {ViewMode::Members, ViewMode::AccountSheets}) {
            tabs.push_back(button(mode == ViewMode::Members ? "Fișă Membru" : "Fișă de Cont & Căutare Arhive", 13,
                                  mode == chosen ? Look::Primary : Look::Secondary, msg::ModeSelected{mode}, {6, 14}));
        }
        tabs.push_back(button("inactiv", 12, Look::Secondary, std::nullopt, {}));
        return row(std::move(tabs));
    };
    host.render(tree(ViewMode::Members));
    host.show();
    // Direct children only: the row is the root, so its buttons are taken in the order they were
    // created, which on this first render is the order of the tree.
    auto buttons = host.root_widget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 3);
    QPushButton* members = buttons[0];
    QPushButton* sheets = buttons[1];
    QPushButton* inactive = buttons[2];
    EXPECT_TRUE(members->isChecked());
    EXPECT_FALSE(sheets->isChecked());
    EXPECT_EQ(sheets->text(), QStringLiteral("Fișă de Cont && Căutare Arhive"));  // "&" shown, not a mnemonic
    EXPECT_EQ(members->font().pixelSize(), 13);
    EXPECT_FALSE(inactive->isEnabled());

    // The callback only records, so the view is not rebuilt by this click and the tree still has
    // the members tab as primary.
    QTest::mouseClick(sheets, Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], ViewerMessage(msg::ModeSelected{ViewMode::AccountSheets}));

    // Pressing a primary button that stays primary leaves it checked once the view is rebuilt.
    QTest::mouseClick(members, Qt::LeftButton);
    // This tree equals the one rendered before. A host that skipped elements without a change
    // would leave the check state the click produced, so the state has to be set again from the
    // look.
    host.render(tree(ViewMode::Members));
    EXPECT_TRUE(members->isChecked());
    host.render(tree(ViewMode::AccountSheets));
    EXPECT_FALSE(members->isChecked());
    EXPECT_TRUE(sheets->isChecked());

    QTest::mouseClick(inactive, Qt::LeftButton);
    // Still the two clicks on the tabs; the disabled button adds nothing.
    EXPECT_EQ(received.size(), 2u);
}

// A screen reader hears a chosen tab as checked and a call to action (apply, search, save) as a
// plain button, though both are drawn in the primary look.
TEST_F(HostTest, ChosenTabIsCheckedForAScreenReaderACallToActionIsAPlainButton) {
    // The element must hold a Button, since the pointer from as<Button>() is used unchecked.
    const auto call_to_action = [](Element e) {
        e.as<Button>()->action = true;
        return e;
    };
    ElementHost host([](const ViewerMessage&) {});
    // The three cases that matter: primary without the action flag, secondary, and primary with
    // the flag. Only the first may be read out as checked.
    host.render(row({button("Depuneri", 12, Look::Primary, msg::DetailTabSelected{DetailTab::FundDeposits}, {}),
                     button("Ajutoare", 12, Look::Secondary, msg::DetailTabSelected{DetailTab::AidsReceived}, {}),
                     call_to_action(button("Filtrează", 12, Look::Primary, msg::ApplyRange{}, {}))}));
    host.show();
    const auto buttons = host.root_widget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), 3);
    struct Expected {
        QAccessible::Role role;
        bool checked;
    };
    // In the order of the row. The tab that is not chosen reads as a plain button, so look and
    // role change together when a tab is chosen.
    const Expected expected[] = {
        {QAccessible::CheckBox, true}, {QAccessible::Button, false}, {QAccessible::Button, false}};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const Expected& want = expected[static_cast<std::size_t>(i)];
        // Qt keeps the interface in its own cache and owns it, so the test must not delete it.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(buttons[i]);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), want.role) << to_utf8(buttons[i]->text());
        EXPECT_EQ(static_cast<bool>(read->state().checked), want.checked) << to_utf8(buttons[i]->text());
        // These captions contain no ampersand, so the button's text has no doubled one and can be
        // compared directly with the name read out.
        EXPECT_EQ(read->text(QAccessible::Name), buttons[i]->text());
    }
    // Drawn alike: the same caption as a chosen tab and as a call to action gives the same pixels.
    ElementHost pair([](const ViewerMessage&) {});
    pair.render(row({button("Filtrează", 12, Look::Primary, msg::ApplyRange{}, {}),
                     call_to_action(button("Filtrează", 12, Look::Primary, msg::ApplyRange{}, {}))}));
    pair.show();
    // Showing and laying out are finished before the pictures are taken; a button grabbed earlier
    // could still have another size.
    QCoreApplication::processEvents();
    const auto twins = pair.root_widget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(twins.size(), 2);
    ASSERT_EQ(twins[0]->size(), twins[1]->size());
    // Compares pixel by pixel, so even a one pixel difference in frame or caption between the two
    // kinds fails.
    EXPECT_EQ(twins[0]->grab().toImage(), twins[1]->grab().toImage());
}

TEST_F(HostTest, ButtonWithRichContentTakesClicksOnItsLabels) {
    std::vector<ViewerMessage> received;
    ElementHost host([&](const ViewerMessage& m) { received.push_back(m); });
    // The content is a row of labels instead of a single caption. The fill space between name and
    // amount takes the spare width, so the labels stand at both ends of the button.
    Button b;
    b.content.push_back(
        row({text("#0007", 12), fixed_space_w(6), text("POPESCU ION", 13), fill_space(), text("12.50 lei", 11)}));
    b.look = Look::Primary;
    b.on_press = msg::MemberSelected{4};
    // Above and below first, then left and right: 5 and 10.
    b.padding = {5, 10};
    b.width = Length::fill();
    host.render(column({Element(std::move(b))}));
    host.resize(400, 200);
    host.show();
    QCoreApplication::processEvents();

    auto* button = host.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->width(), 400);  // fills the width
    QLabel* name = nullptr;
    for (QLabel* label : button->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("POPESCU ION")) name = label;
    }
    ASSERT_NE(name, nullptr);
    // The middle of the name label in the button's own coordinates, as the click below is
    // addressed to the button.
    const QPoint on_name = name->mapTo(button, name->rect().center());
    QTest::mouseClick(button, Qt::LeftButton, {}, on_name);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], ViewerMessage(msg::MemberSelected{4}));
    // No render follows the click, since the callback only records. The primary button must
    // therefore stay checked by itself and not be switched off by being pressed.
    EXPECT_TRUE(button->isChecked());
    // The labels sit in a layout inside the button, so its size hint has to come from them: at
    // least the name's height plus 5 above and 5 below.
    EXPECT_GE(button->sizeHint().height(), name->sizeHint().height() + 2 * 5);
}

TEST_F(HostTest, ElementsAskForTheirSizesPaddingsAndFrames) {
    ElementHost host([](const ViewerMessage&) {});
    // The width of 150 is asked for by the text itself; the fill space after it, not the label,
    // takes what is left of the 600.
    Text fixed{"Nume și Prenume:", 11, Length::fixed(150)};
    Box box;
    box.bordered = true;
    box.padding = {4, 10};
    box.content.push_back(text("STRICT READ-ONLY (O_RDONLY)", 11));
    host.render(
        column({row({Element(fixed), fill_space(), text("dreapta", 12)}), Element(std::move(box)), fixed_space_h(20)}));
    host.resize(600, 300);
    host.show();
    QCoreApplication::processEvents();

    QLabel* label = nullptr;
    QLabel* right = nullptr;
    for (QLabel* l : host.findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("Nume și Prenume:")) label = l;
        if (l->text() == QStringLiteral("dreapta")) right = l;
    }
    ASSERT_TRUE(label && right);
    EXPECT_EQ(label->width(), 150);
    EXPECT_EQ(label->font().pixelSize(), 11);
    // The point at the label's own width is its right edge; mapped to the host it must lie at 600,
    // the window's width.
    EXPECT_EQ(right->mapTo(&host, QPoint(right->width(), 0)).x(), 600);  // pushed to the edge by the fill

    auto* frame = host.findChild<QFrame*>(QString(), Qt::FindChildrenRecursively);
    QFrame* bordered = nullptr;
    // QLabel is a QFrame too, so this loop also meets the labels; the StyledPanel shape singles
    // out the bordered box.
    for (QFrame* f : host.findChildren<QFrame*>()) {
        if (f->frameShape() == QFrame::StyledPanel) bordered = f;
    }
    (void)frame;
    ASSERT_NE(bordered, nullptr);
    // QMargins counts left, top, right, bottom, so the padding {4, 10} becomes 10, 4, 10, 4.
    EXPECT_EQ(bordered->layout()->contentsMargins(), QMargins(10, 4, 10, 4));
    EXPECT_LT(bordered->width(), 600);  // a shrink box keeps to its content
}

TEST_F(HostTest, ScrollHoldsItsContentInAScrollArea) {
    ElementHost host([](const ViewerMessage&) {});
    std::vector<Element> rows;
    for (int i = 0; i < 200; ++i) rows.push_back(keyed_text("rând " + std::to_string(i), std::to_string(i)));
    Scroll scroll;
    scroll.content.push_back(column(std::move(rows), 3));
    // Without a fill height the area would have no claim on the room below the input, which the
    // first check on its height needs.
    scroll.height = Length::fill();
    host.render(column({text_input(""), Element(std::move(scroll))}));
    host.resize(300, 400);
    host.show();
    QCoreApplication::processEvents();
    auto* area = host.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->height(), 300);  // fills what the input leaves
    // The content keeps its full height and is not squeezed into the viewport; that difference is
    // what there is to scroll.
    EXPECT_GT(area->widget()->height(), area->viewport()->height());
    // Here a row is a widget of its own, even when it is out of sight, unlike the rows of a table,
    // which the view draws from its model.
    EXPECT_EQ(area->widget()->findChildren<QLabel*>().size(), 200);
}

// Row i shows the number i + 1, the text "Depunere fond i" and the amount i * 10, so row 2 reads
// "3", "Depunere fond 2", "20.00". The third value of a column aligns it right. With 0 rows it
// still gives the three columns, which some tests use alone.
Table numbered_table(int rows) {
    Table table;
    table.columns = {{"Nr.", 60, true}, {"Explicație", 240, false}, {"Suma", 90, true}};
    for (int i = 0; i < rows; ++i) {
        table.rows.push_back(
            {std::to_string(i + 1), "Depunere fond " + std::to_string(i), std::to_string(i * 10) + ".00"});
    }
    table.height = Length::fill();
    return table;
}

TEST_F(HostTest, ThousandsOfRowsAreOneTableViewWithEveryRowReachable) {
    ElementHost host([](const ViewerMessage&) {});
    host.render(column({text("Jurnal", 14), Element(numbered_table(3000))}));
    host.resize(800, 600);
    host.show();
    QCoreApplication::processEvents();

    auto views = host.findChildren<QTableView*>();
    ASSERT_EQ(views.size(), 1);
    QTableView* view = views.front();
    ASSERT_EQ(view->model()->rowCount(), 3000);
    // The columns ask for 60 + 240 + 90 = 390, which fits in the window of 800, so none is shrunk
    // and the widths can be compared exactly.
    EXPECT_EQ(view->columnWidth(0), 60);
    EXPECT_EQ(view->columnWidth(1), 240);
    // Masked, since the role may carry a vertical alignment as well.
    EXPECT_EQ(
        view->model()->data(view->model()->index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
        Qt::AlignRight);

    const QModelIndex last = view->model()->index(2999, 1);
    view->scrollTo(last);
    QCoreApplication::processEvents();
    // The whole cell must be inside the viewport, so a last row cut at the bottom edge fails.
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(last)));
    EXPECT_EQ(view->model()->data(last).toString(), QStringLiteral("Depunere fond 2999"));

    // A rebuild with the same rows keeps the scroll position and the selection.
    const int scrolled = view->verticalScrollBar()->value();
    // The row above the last one, already in view after the scroll, so selecting it does not
    // disturb the scroll value just read.
    view->selectRow(2998);
    // A new table with equal contents, not the same object. The host has to notice that nothing
    // changed; resetting the model instead would clear the selection and could move the view.
    host.render(column({text("Jurnal", 14), Element(numbered_table(3000))}));
    EXPECT_EQ(host.findChildren<QTableView*>().front(), view);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
}

TEST_F(HostTest, StretchingColumnTakesTheRemainingWidthAndTheHeaderItsPadding) {
    ElementHost host([](const ViewerMessage&) {});
    auto tree = [](int header_padding) {
        Table table;
        // The fourth value marks the column that stretches. The first two take 90 + 100 = 190, and
        // its own 80 brings the sum to 270, the width below which the columns have to shrink.
        table.columns = {{"Data", 90}, {"Suma", 100, true}, {"Operator", 80, true, true}};
        table.rows = {{"01.02.2020", "100.00", "dmr"}, {"05.03.2020", "-2.50", "ana"}};
        table.text_size = 11;
        table.header_padding = header_padding;
        table.height = Length::fill();
        return column({Element(std::move(table))});
    };
    host.render(tree(4));
    host.resize(600, 300);
    host.show();
    QCoreApplication::processEvents();
    auto* view = host.findChild<ElementTableView*>();
    ASSERT_NE(view, nullptr);
    // Measured on the viewport, not the window, because the table's frame and a vertical scroll
    // bar would take part of the 600.
    const int room = view->viewport()->width();
    EXPECT_EQ(view->columnWidth(0), 90);
    EXPECT_EQ(view->columnWidth(1), 100);
    EXPECT_EQ(view->columnWidth(2), room - 190);  // up to the right edge
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    const int line = QFontMetrics(view->font()).height();
    // One line of text, the padding of 4 above and below, and 2 for the border lines.
    EXPECT_EQ(view->horizontalHeader()->height(), line + 2 * 4 + 2);

    // Wider window: the column follows; narrower than the columns: they shrink in proportion (never
    // below a readable minimum) so the table needs no sideways scrolling.
    host.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->columnWidth(2), view->viewport()->width() - 190);
    host.resize(240, 300);
    QCoreApplication::processEvents();
    const int narrow = view->viewport()->width();
    // Makes sure the window is narrower than the 270 the columns ask for; otherwise the checks on
    // shrinking would test nothing.
    ASSERT_LT(narrow, 270);
    EXPECT_LT(view->columnWidth(0), 90);
    EXPECT_GT(view->columnWidth(0), view->columnWidth(2));  // the proportions of the layout stay
    // At most the room, not exactly: widths are whole pixels, so shrinking in proportion may leave
    // a few over.
    EXPECT_LE(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), narrow);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);

    // A header with more room (the template fields table) is taller by exactly that room.
    host.render(tree(6));
    // The padding changed on the same view, so the header must be measured again on an update and
    // not only when the view is created.
    EXPECT_EQ(host.findChild<ElementTableView*>(), view);
    EXPECT_EQ(view->horizontalHeader()->height(), line + 2 * 6 + 2);
}

// A row reads as a bordered box around its cells: padding 4 above and below the largest cell text
// plus the two border lines, whatever the style would pick.
TEST_F(HostTest, RowsAreAsTallAsTheLargestCellTextWithItsPaddingAndBorder) {
    ElementHost host([](const ViewerMessage&) {});
    // The text size of the first column's cells; 0 leaves them at the table's own size, 11.
    auto tree = [](int number_size) {
        Table table;
        table.columns = {{.title = "Nr. Chitanță", .width = 110, .cell_text_size = number_size}, {"Data", 90}};
        table.rows = {{"1471031", "01.02.2020"}, {"1471032", "05.03.2020"}};
        table.text_size = 11;
        table.height = Length::fill();
        return column({Element(std::move(table))});
    };
    host.render(tree(0));
    host.resize(400, 300);
    host.show();
    QCoreApplication::processEvents();
    auto* view = host.findChild<ElementTableView*>();
    ASSERT_NE(view, nullptr);
    // Measures a line in the view's font at the wanted size, so the expected heights hold
    // whichever font the platform supplies.
    auto line_of = [&](int pixels) {
        QFont font = view->font();
        font.setPixelSize(pixels);
        return QFontMetrics(font).height();
    };
    EXPECT_EQ(view->rowHeight(0), line_of(11) + 2 * 4 + 2);
    EXPECT_EQ(view->rowHeight(1), line_of(11) + 2 * 4 + 2);
    // An invalid value means the model names no font and the view's own is used; a font is given
    // only for cells that differ from it.
    EXPECT_FALSE(view->model()->index(0, 0).data(Qt::FontRole).isValid());

    // A column of larger numbers: its cells get their size, every row the height they need.
    host.render(tree(16));
    EXPECT_EQ(host.findChild<ElementTableView*>(), view);
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::FontRole).value<QFont>().pixelSize(), 16);
    EXPECT_FALSE(view->model()->index(0, 1).data(Qt::FontRole).isValid());
    // The second row is checked too, and the date beside the number is still small: the height
    // comes from the column with the largest text, not from the cell at hand.
    EXPECT_EQ(view->rowHeight(1), line_of(16) + 2 * 4 + 2);
    EXPECT_EQ(view->horizontalHeader()->height(), line_of(11) + 2 * 4 + 2);  // titles keep the table's size
}

TEST_F(HostTest, TableModelPassesTheModelTesterThroughUpdates) {
    ElementTableModel model;
    // Watches the model's signals and stops the test run as soon as an update breaks the rules of
    // QAbstractItemModel, such as rows added without being announced. It is declared after the
    // model, so it is gone before the model is.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Table table = numbered_table(5);
    model.set_contents(table.columns, table.rows);
    EXPECT_EQ(model.rowCount(), 5);

    // A changed cell and an added row in one update: the model must report both, the change in
    // place and the row at the end.
    table.rows[2][1] = "schimbat";
    table.rows.push_back({"6", "nou", "1.00"});
    model.set_contents(table.columns, table.rows);
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("schimbat"));

    table.rows.resize(1);
    model.set_contents(table.columns, table.rows);
    EXPECT_EQ(model.rowCount(), 1);

    // Fewer columns and other rows together. The second row has one cell for two columns, so index
    // (1, 1) exists in the model without a value behind it and must read as an empty string.
    table.columns.pop_back();
    table.rows = {{"1", "doar două"}, {"2"}};  // a short row shows empty cells
    model.set_contents(table.columns, table.rows);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Explicație"));

    model.set_contents(table.columns, {});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(HostTest, TableModelSelectionFollowsItsRowsThroughANewOrderOfTheSameRows) {
    using Rows = std::vector<std::vector<std::string>>;
    // Receipts 1 and 3 share name and amount and differ only in the first cell, so rows have to be
    // compared whole to find where each went.
    const Rows before{{"1", "POPA", "5.00"}, {"2", "ANA", "1.00"}, {"3", "POPA", "5.00"}, {"4", "DAN", "9.00"}};
    // For "reversed" the old row 1 is found at 3 - 1 = 2 and the old row 2 at 1. For "sorted by
    // name" the order is 2, 4, 1, 3, so they land at 0 and 3. In the last case one amount differs,
    // so nothing is followed and they remain 1 and 2.
    struct Case {
        const char* what;
        Rows after;
        std::vector<int> selected_after;  // where rows 1 and 2 (ANA, receipt 3 of POPA) are then shown
    } cases[] = {
        {"reversed", {before[3], before[2], before[1], before[0]}, {2, 1}},
        {"sorted by name", {before[1], before[3], before[0], before[2]}, {0, 3}},
        // Not the same rows: positions stay, as for any change in place.
        {"a row changed", {before[3], before[2], before[1], {"1", "POPA", "6.00"}}, {1, 2}},
    };
    for (const Case& c : cases) {
        ElementTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        Table table = numbered_table(0);
        model.set_contents(table.columns, before);
        QItemSelectionModel selection(&model);
        // The two cells lie in different columns on purpose. When reversed, rows 1 and 2 swap
        // places, and with equal columns a selection that had not moved at all would look the same
        // as one that followed its rows.
        selection.select(model.index(1, 1), QItemSelectionModel::Select);
        selection.select(model.index(2, 0), QItemSelectionModel::Select);
        model.set_contents(table.columns, c.after);
        EXPECT_TRUE(selection.isSelected(model.index(c.selected_after[0], 1))) << c.what;
        EXPECT_TRUE(selection.isSelected(model.index(c.selected_after[1], 0))) << c.what;
        // Nothing may stay selected at the old places beside the new ones.
        EXPECT_EQ(selection.selectedIndexes().size(), 2) << c.what;
    }
}

// A legacy name with a right-to-left override is shown isolated, so it cannot reverse the row or
// the list around it; a label shows it the same way, and a plain name is left as it is.
TEST_F(HostTest, BidiControlsFromLegacyTextsAreIsolatedWhereShown) {
    // U+202E is the right-to-left override: what follows it is drawn backwards. The escape takes
    // exactly four digits, so the f after it belongs to the text.
    const std::string forged = "POPESCU \u202Efdp.exe";
    // The whole text stands between U+2068, which opens an isolate, and U+2069, which closes it.
    // The override itself is kept, but its effect ends with the isolate.
    const QString isolated = QStringLiteral("\u2068POPESCU \u202Efdp.exe\u2069");
    ElementTableModel model;
    Table table = numbered_table(2);
    table.rows[0][1] = forged;
    model.set_contents(table.columns, table.rows);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), isolated);
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QString::fromStdString(table.rows[1][1]));

    ElementHost host([](const ViewerMessage&) {});
    host.render(column({text(forged, 13)}));
    const auto labels = host.findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(labels, [&](const QLabel* label) { return label->text() == isolated; }));
}

TEST_F(HostTest, CtrlCCopiesSelectedRowsAsTabSeparatedTextWithHeader) {
    ElementHost host([](const ViewerMessage&) {});
    Table table;
    table.columns = {{"Data", 90, false}, {"Suma", 80, true}};
    table.rows = {{"01.02.2020", "100.00"}, {"05.03.2020", "-2.50"}, {"\"citat\"", "0.00"}};
    // The table is the root itself, with no column around it.
    host.render(Element(table));
    host.show();
    auto* view = host.findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();

    auto* selection = view->selectionModel();
    // Row 2 is selected before row 0, yet the copied text must follow the order of the table. The
    // Rows flag extends the selection from the one cell given to its whole row.
    selection->select(view->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The header titles come first, row 1 is left out, quotes are copied as they are without
    // doubling, and no line break follows the last row.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Data\tSuma\n01.02.2020\t100.00\n\"citat\"\t0.00"));
}

}  // namespace
}  // namespace veltora::gui::qt

namespace veltora::gui::qt {
namespace {

// A list of rows in a scroll area, the chosen one primary, as the member list is.
struct ListProgram {
    // Position of the chosen row. It follows the messages even when with_choice is off; the view
    // just does not show it then.
    std::size_t chosen = 0;
    // When false no row is primary, which is how the list looks before anything was chosen.
    bool with_choice = true;
    std::vector<ViewerMessage> received;
    // Records the message, moves the choice, then renders, so the look follows a key press before
    // the next one is sent. Other messages are recorded and rendered but leave the choice alone.
    // Declared last, so it is destroyed before the fields its callback uses.
    ElementHost host{[this](const ViewerMessage& m) {
        received.push_back(m);
        if (auto* selected = std::get_if<msg::MemberSelected>(&m)) chosen = selected->position;
        host.render(view());
    }};

    // Rows are keyed by position and their number is fixed at 40, so a new choice changes looks
    // but not widgets, and the focused button keeps its focus.
    Element view() const {
        std::vector<Element> rows;
        for (std::size_t i = 0; i < 40; ++i) {
            const bool primary = with_choice && i == chosen;
            rows.push_back(with_key(button("rând " + std::to_string(i), 12, primary ? Look::Primary : Look::Secondary,
                                           msg::MemberSelected{i}, {5, 10}),
                                    std::to_string(i)));
        }
        Scroll scroll;
        scroll.content.push_back(column(std::move(rows), 3));
        scroll.height = Length::fill();
        return column({text_input(""), Element(std::move(scroll))});
    }
    // Looked up by caption on each call, so no pointer is kept across a render. Gives null outside
    // 0 to 39, which the tests below do not check before using it.
    QPushButton* row(int i) {
        for (QPushButton* b : host.findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("rând %1").arg(i)) return b;
        }
        return nullptr;
    }
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { testing::test_application(); }
};

TEST_F(KeyboardTest, ArrowsCarryTheChoiceAlongAListOfButtons) {
    ListProgram list;
    list.host.render(list.view());
    list.host.resize(300, 200);
    list.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list.host));
    list.row(0)->setFocus();
    // The focus widget is read again for each press, because the press before moved the focus on
    // by one row.
    for (int i = 0; i < 30; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list.chosen, 30u);
    EXPECT_EQ(QApplication::focusWidget(), list.row(30));
    EXPECT_TRUE(list.row(30)->isChecked());
    // The focused row was scrolled into view.
    auto* area = list.host.findChild<QScrollArea*>();
    const QRect seen = area->viewport()->rect();
    // Overlap is enough here: the focused row has to be reached by the scrolling but may be cut at
    // the edge.
    EXPECT_TRUE(seen.intersects(QRect(list.row(30)->mapTo(area->viewport(), QPoint(0, 0)), list.row(30)->size())));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(list.chosen, 29u);
    // One message per press: 30 down and 1 up. Moving the focus and pressing the button must not
    // both send one.
    EXPECT_EQ(list.received.size(), 31u);
}

TEST_F(KeyboardTest, ArrowsOnlyMoveFocusWhenNothingIsChosen) {
    ListProgram list;
    list.with_choice = false;
    list.host.render(list.view());
    list.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list.host));
    list.row(5)->setFocus();
    QTest::keyClick(list.row(5), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list.row(6));
    EXPECT_TRUE(list.received.empty());
    // With no choice to carry along, the user picks the focused row by pressing it, here with the
    // space bar.
    QTest::keyClick(list.row(6), Qt::Key_Space);
    ASSERT_EQ(list.received.size(), 1u);
    EXPECT_EQ(list.received[0], ViewerMessage(msg::MemberSelected{6}));
}

TEST_F(KeyboardTest, DownFromTheSearchBoxEntersTheListAndUpFromTheTopLeavesIt) {
    ListProgram list;
    // Not the first row, so the test can tell entering at the choice from entering at the top.
    list.chosen = 7;
    list.host.render(list.view());
    list.host.resize(300, 200);
    list.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list.host));
    auto* search = list.host.findChild<QLineEdit*>();
    ASSERT_NE(search, nullptr);
    search->setFocus();

    // Onto the chosen entry, scrolled into view; nothing is sent, it is already chosen.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list.row(7));
    EXPECT_TRUE(list.received.empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(list.chosen, 8u);

    // Up along the list to its first entry, then back into the search box.
    for (int i = 0; i < 8; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(list.chosen, 0u);
    EXPECT_EQ(QApplication::focusWidget(), list.row(0));
    const std::size_t sent = list.received.size();
    QTest::keyClick(list.row(0), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(list.received.size(), sent);  // leaving the list chooses nothing

    // Down with a modifier, or in a box with nothing below it, stays in the box.
    QTest::keyClick(search, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), search);
}

// Entering from the search box differs from moving within the list: with no row chosen, an arrow
// inside the list only moves the focus, but coming from the box it also presses row 0, so one
// message is sent.
TEST_F(KeyboardTest, DownFromTheSearchBoxPressesTheFirstEntryWhenNoneIsChosen) {
    ListProgram list;
    list.with_choice = false;
    list.host.render(list.view());
    list.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list.host));
    auto* search = list.host.findChild<QLineEdit*>();
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list.row(0));
    ASSERT_EQ(list.received.size(), 1u);
    EXPECT_EQ(list.received[0], ViewerMessage(msg::MemberSelected{0}));
}

TEST_F(KeyboardTest, TabFollowsReadingOrderAfterWidgetsAreInsertedAbove) {
    ElementHost host([](const ViewerMessage&) {});
    // The keys let "a" and "b" keep their widgets when the extra input is put before them, so the
    // tab order has to be put right on widgets that already exist.
    auto tree = [](bool extra) {
        std::vector<Element> children;
        if (extra) children.push_back(with_key(text_input("nou"), "extra"));
        children.push_back(with_key(text_input("a"), "a"));
        children.push_back(with_key(button("b", 12, Look::Secondary, msg::ApplyRange{}, {}), "b"));
        return column(std::move(children));
    };
    host.render(tree(false));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    host.render(tree(true));  // the new input is created last but sits first
    auto order = host.widgets_in_order();
    std::vector<QWidget*> focusable;
    for (QWidget* w : order) {
        // Leaves out labels and containers, which Tab does not stop at.
        if (w->focusPolicy() & Qt::TabFocus) focusable.push_back(w);
    }
    ASSERT_EQ(focusable.size(), 3u);
    focusable[0]->setFocus();
    // Qt's tab order starts out as the order of creation, in which the new input would come after
    // "b". Walking from the first widget shows that the order was set anew to follow the tree.
    for (std::size_t i = 1; i < focusable.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), focusable[i]) << i;
    }
    // Confirms that the order just walked began with the inserted input; without this, a list in
    // creation order would agree with itself and pass.
    EXPECT_EQ(qobject_cast<QLineEdit*>(focusable[0])->text(), QStringLiteral("nou"));
}

}  // namespace
}  // namespace veltora::gui::qt
