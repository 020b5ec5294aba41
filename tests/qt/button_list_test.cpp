// The virtualised list of buttons (the member list): what its model holds and tells views, that the
// host builds no widget per entry and keeps the list across rebuilds, and the keys and clicks that
// press its entries.
#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/qt/button_list_view.hpp"
#include "gui/qt/element_host.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

using testing::test_application;

// An entry shaped as a member row: two lines of texts and spacers.
Element entry(std::size_t i, bool primary) {
    // For i = 7 the line reads "#1007", "MEMBRU 7" and "0.00 lei". The model tests compare these
    // texts, sizes and gaps piece by piece, so a change here must be carried there.
    Row first;
    first.children = {text("#" + std::to_string(1000 + i), 12), fixed_space_w(6),
                      text("MEMBRU " + std::to_string(i), 13), fill_space(), text("0.00 lei", 11)};
    Row second;
    second.children = {text("CNP: " + std::to_string(i), 10), fill_space(), text("Fără credit", 10)};
    Column lines;
    lines.children = {Element(std::move(first)), Element(std::move(second))};
    lines.spacing = 2;
    Button b;
    b.content.push_back(Element(std::move(lines)));
    b.look = primary ? Look::Primary : Look::Secondary;
    // The message carries the index, so a test can tell from a received message which entry was
    // pressed.
    b.on_press = msg::MemberSelected{i};
    b.padding = {5, 10};
    b.width = Length::fill();
    return Element(std::move(b));
}

// An empty `chosen` equals no index, so no entry becomes primary.
Element entries(std::size_t count, std::optional<std::size_t> chosen) {
    ButtonList list;
    for (std::size_t i = 0; i < count; ++i) list.entries.push_back(entry(i, chosen == i));
    list.spacing = 3;
    list.height = Length::fill();
    return Element(std::move(list));
}

// The same entries in the form the model takes, for tests that need no host. as<Button>() points
// into a temporary Element that lives only until the end of the statement, so the pointer must not
// be kept.
std::vector<ListEntry> model_entries(std::size_t count, std::optional<std::size_t> chosen) {
    std::vector<ListEntry> out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(list_entry_of(*entry(i, chosen == i).as<Button>()));
    return out;
}

TEST(ButtonListModel, EntryTakesTheButtonsLinesLookPaddingAndMessage) {
    test_application();
    const ListEntry e = list_entry_of(*entry(7, true).as<Button>());
    using K = FacePiece::Kind;
    ASSERT_EQ(e.lines.size(), 2u);
    // A text piece carries its size in the third field, a gap its width in the fourth, and a fill
    // has zero in both.
    EXPECT_EQ(e.lines[0], (std::vector<FacePiece>{{K::Text, "#1007", 12, 0},
                                                  {K::Gap, {}, 0, 6},
                                                  {K::Text, "MEMBRU 7", 13, 0},
                                                  {K::Fill, {}, 0, 0},
                                                  {K::Text, "0.00 lei", 11, 0}}));
    EXPECT_EQ(e.lines[1], (std::vector<FacePiece>{
                              {K::Text, "CNP: 7", 10, 0}, {K::Fill, {}, 0, 0}, {K::Text, "Fără credit", 10, 0}}));
    EXPECT_EQ(e.line_spacing, 2);
    EXPECT_EQ(e.padding, (Padding{5, 10}));
    EXPECT_TRUE(e.primary);
    EXPECT_EQ(e.on_press, ViewerMessage(msg::MemberSelected{7}));

    // A plain caption is one line of one text.
    const ListEntry plain = list_entry_of(*button("Închide", 12, Look::Secondary, std::nullopt, {}).as<Button>());
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(plain.lines[0], (std::vector<FacePiece>{{K::Text, "Închide", 12, 0}}));
    EXPECT_FALSE(plain.on_press);
}

TEST(ButtonListModel, UpdatesTellOnlyWhatChanged) {
    test_application();
    ButtonListModel model;
    // Checks the model's signals and indexes against Qt's rules at every change and aborts the
    // program on a breach. It is declared after the model, so it goes away first.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Filling the empty model is announced as one insertion of 120 rows, not one per row.
    model.set_entries(model_entries(120, 0));
    EXPECT_EQ(model.rowCount(), 120);
    EXPECT_EQ(inserted.size(), 1);
    // The display text joins the texts of a line with single spaces, leaves out gaps and fills,
    // and puts a line break between lines.
    EXPECT_EQ(model.data(model.index(3), Qt::DisplayRole).toString(),
              QStringLiteral("#1003 MEMBRU 3 0.00 lei\nCNP: 3 Fără credit"));
    EXPECT_EQ(model.primary_row(), 0);

    // These entries are newly built, so the silence shows that the model compares their contents
    // and not their identity.
    model.set_entries(model_entries(120, 0));  // the same entries: nothing to tell
    EXPECT_EQ(changed.size(), 0);

    model.set_entries(model_entries(120, 5));  // the choice moves: the rows from the old to the new
    ASSERT_EQ(changed.size(), 1);
    // Arguments 0 and 1 of dataChanged are the first and last index. One range from 0 to 5 covers
    // both the row that lost the choice and the row that got it.
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 5);
    EXPECT_TRUE(model.data(model.index(5), ButtonListModel::PrimaryRole).toBool());
    EXPECT_FALSE(model.data(model.index(0), ButtonListModel::PrimaryRole).toBool());

    model.set_entries(model_entries(4, std::nullopt));
    EXPECT_EQ(model.rowCount(), 4);
    ASSERT_EQ(removed.size(), 1);
    // Arguments 1 and 2 of rowsRemoved are the first and last row. Going from 120 to 4 entries
    // removes rows 4 to 119 in one step.
    EXPECT_EQ(removed[0][1].toInt(), 4);
    EXPECT_EQ(removed[0][2].toInt(), 119);
    EXPECT_EQ(model.primary_row(), -1);
    // A reset would make an attached view drop its current entry and selection, so even a large
    // change has to be told as inserted, removed and changed rows.
    EXPECT_EQ(reset.size(), 0);
}

TEST(ButtonListHost, OneListWidgetForEveryEntryKeptAcrossRebuilds) {
    test_application();
    ElementHost host([](const ViewerMessage&) {});
    host.render(entries(120, 0));
    host.resize(350, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* list = host.findChild<ElementButtonList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 120);
    EXPECT_TRUE(host.findChildren<QPushButton*>().isEmpty());
    EXPECT_TRUE(host.findChildren<QLabel*>().isEmpty());

    // Entries are one button high plus the spacing, and fill the list's width.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // Rows follow each other without a gap, so the spacing must be part of the row height.
    EXPECT_EQ(second.top() - first.top(), first.height());
    EXPECT_GT(first.height(), 2 * 5 + 2 * 10);  // paddings and two lines of text
    EXPECT_EQ(first.width(), list->viewport()->width());

    // A rebuild that moves the choice to an entry in sight keeps the widget and where it was
    // scrolled; a choice out of sight is scrolled to.
    list->verticalScrollBar()->setValue(400);
    const int in_sight = list->indexAt(list->viewport()->rect().center()).row();
    // indexAt gives -1 where there is no row, and a low row would mean the scrolling had no
    // effect. Either would make the checks below meaningless.
    ASSERT_GT(in_sight, 1);
    host.render(entries(120, static_cast<std::size_t>(in_sight)));
    EXPECT_EQ(host.findChild<ElementButtonList*>(), list);
    EXPECT_EQ(list->verticalScrollBar()->value(), 400);
    EXPECT_TRUE(list->model()->index(in_sight, 0).data(ButtonListModel::PrimaryRole).toBool());
    host.render(entries(120, 119));
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

    // A new list with its first entry chosen (a search) is shown from that entry.
    host.render(entries(30, 0));
    EXPECT_EQ(host.findChild<ElementButtonList*>(), list);
    EXPECT_EQ(list->model()->rowCount(), 30);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

TEST(ButtonListHost, PrimaryEntryIsPaintedAsTheCheckedButton) {
    test_application();
    ElementHost host([](const ViewerMessage&) {});
    // Only the middle entry is primary; the secondary ones on both sides serve as the reference.
    host.render(entries(3, 1));
    host.resize(350, 200);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* list = host.findChild<ElementButtonList*>();
    const QImage image = list->viewport()->grab().toImage();
    // A pixel of the button face beside the texts: between the two lines' fills, away from text.
    auto face = [&](int row) {
        // The point lies 4 pixels below the top of the row, within the entry's vertical padding of
        // 5, so it is above the first line of text.
        const QRect r = list->visualRect(list->model()->index(row, 0));
        return image.pixelColor(r.left() + r.width() * 3 / 5, r.top() + 4);
    };
    // Secondary faces alike (hover may shade one a little), the checked face clearly apart.
    auto apart = [](QColor a, QColor b) { return std::abs(a.lightness() - b.lightness()); };
    EXPECT_LE(apart(face(0), face(2)), 3);
    EXPECT_GT(apart(face(0), face(1)), 8);
    EXPECT_GT(apart(face(2), face(1)), 8);
}

// Inside CountedSource the member function entry hides the free function of that name, so the
// class needs this second name to reach it.
Element member_like_entry(std::size_t i, bool primary) { return entry(i, primary); }

// Entries made on demand, counting how many were made.
class CountedSource final : public ButtonSource {
public:
    CountedSource(std::size_t count, std::optional<std::size_t> chosen) : count_(count), chosen_(chosen) {}
    std::size_t size() const override { return count_; }
    // Each call builds the button afresh and counts it, so asking twice for one row counts two.
    Button entry(std::size_t i) const override {
        ++made;
        return *member_like_entry(i, chosen_ == i).as<Button>();
    }
    // Answers without making an entry, so the chosen row can be found without going through the
    // whole list.
    std::optional<std::size_t> primary_entry() const override { return chosen_; }
    // Mutable because entry() is const and the lists hold the source as a pointer to const.
    mutable std::size_t made = 0;

private:
    std::size_t count_;
    std::optional<std::size_t> chosen_;
};

Element sourced(std::shared_ptr<const ButtonSource> source) {
    ButtonList list;
    list.source = std::move(source);
    list.spacing = 3;
    list.height = Length::fill();
    return Element(std::move(list));
}

TEST(ButtonListModel, ASourceIsReadOnlyForTheRowsAskedForAndTheSameSourceTellsNothing) {
    test_application();
    ButtonListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // Starts from entries held whole, so the next step also covers the change from held entries to
    // a source.
    model.set_entries(model_entries(20, 0));
    auto many = std::make_shared<const CountedSource>(50'000, 7);
    model.set_source(many);
    EXPECT_EQ(model.rowCount(), 50'000);
    EXPECT_EQ(model.primary_row(), 7);
    // The last row proves that rows far down can be read directly: 1000 + 49999 gives #50999.
    EXPECT_EQ(model.data(model.index(49'999), Qt::DisplayRole).toString(),
              QStringLiteral("#50999 MEMBRU 49999 0.00 lei\nCNP: 49999 Fără credit"));
    EXPECT_LT(many->made, 100u);  // what the checks above read, never every entry

    // The switch from 20 entries to 50,000 has sent signals of its own. `removed` is not cleared,
    // so its count of one further down also shows that the growth removed no rows.
    changed.clear();
    inserted.clear();
    const std::size_t made = many->made;
    // Passing the same object means "unchanged" and the entries are not even read to compare them.
    // A source whose content differs must therefore be a new object.
    model.set_source(many);  // the same source: the same entries
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(many->made, made);

    model.set_source(std::make_shared<const CountedSource>(30, std::nullopt));  // another, shorter
    EXPECT_EQ(model.rowCount(), 30);
    ASSERT_EQ(removed.size(), 1);
    // From 50,000 to 30 rows: row 30 onwards is removed, and the rows kept are reported as changed
    // up to row 29, because a different source may hold different entries.
    EXPECT_EQ(removed[0][1].toInt(), 30);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 29);
    EXPECT_EQ(model.primary_row(), -1);

    model.set_entries(model_entries(40, 3));  // back to entries held whole
    EXPECT_EQ(model.rowCount(), 40);
    EXPECT_EQ(model.primary_row(), 3);
}

TEST(ButtonListHost, AListOfFiftyThousandMakesOnlyTheEntriesInSight) {
    test_application();
    ElementHost host([](const ViewerMessage&) {});
    auto source = std::make_shared<const CountedSource>(50'000, 0);
    host.render(sourced(source));
    host.resize(350, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto* list = host.findChild<ElementButtonList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->rowCount(), 50'000);
    // Rows of this shape are more than 30 pixels high, so a window of 300 shows about ten. The
    // bound leaves room for the same row being read several times.
    EXPECT_LT(source->made, 500u);

    // The same source again (a redraw for something else): nothing made, nothing moved.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    const int scrolled = list->verticalScrollBar()->value();
    // Counted after the scrolling, which may itself have read rows, so the comparison covers the
    // second render alone.
    const std::size_t made = source->made;
    host.render(sourced(source));
    EXPECT_EQ(source->made, made);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);

    // A new choice far down is brought into view.
    host.render(sourced(std::make_shared<const CountedSource>(50'000, 49'000)));
    EXPECT_EQ(host.findChild<ElementButtonList*>(), list);
    // Row 49,000 lies far outside the view at its old position, so its rectangle meets the
    // viewport only if the list has scrolled to it.
    const QRect chosen = list->visualRect(list->model()->index(49'000, 0));
    EXPECT_TRUE(list->viewport()->rect().intersects(chosen));
    EXPECT_TRUE(list->model()->index(49'000, 0).data(ButtonListModel::PrimaryRole).toBool());
}

// A search box above a list, the chosen entry primary, as the members view is.
struct ListProgram {
    std::optional<std::size_t> chosen = 0;
    std::vector<ViewerMessage> received;
    // The callback captures `this`, so a ListProgram must stay where it was constructed. `host` is
    // declared last because it uses the two fields above: it is built after them and destroyed
    // before them.
    ElementHost host{[this](const ViewerMessage& m) {
        received.push_back(m);
        // Only a selection changes the state; a search edit is recorded and the view redrawn, but
        // the 40 entries stay the same.
        if (auto* selected = std::get_if<msg::MemberSelected>(&m)) chosen = selected->position;
        // Redraws while the list is still handling the key or click that sent the message, so the
        // list widget has to survive a rebuild it caused itself.
        host.render(view());
    }};

    Element view() const {
        TextInput search;
        search.placeholder = "Căutare";
        search.on_edit = [](std::string t) { return ViewerMessage(msg::MemberSearchChanged{std::move(t)}); };
        Column c;
        c.children = {Element(std::move(search)), entries(40, chosen)};
        return Element(std::move(c));
    }
    ElementButtonList* list() { return host.findChild<ElementButtonList*>(); }
    int current() { return list()->currentIndex().row(); }
    void show() {
        host.render(view());
        host.resize(350, 250);
        host.show();
        // Key presses and focus need an active window. A failed ASSERT returns only from show(),
        // and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
};

class ButtonListKeys : public ::testing::Test {
protected:
    void SetUp() override { test_application(); }
    static QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(ButtonListKeys, DownFromTheSearchBoxEntersOnTheChosenEntryAndCarriesTheChoice) {
    ListProgram program;
    program.chosen = 7;
    program.show();
    auto* search = program.host.findChild<QLineEdit*>();
    search->setFocus();

    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(focused(), program.list());
    EXPECT_EQ(program.current(), 7);
    EXPECT_TRUE(program.received.empty());  // already chosen

    // Starting at 7, twenty presses end at 27, and each sends one message because the choice moves
    // along with the current entry. The focus is looked up anew for each press, so a focus lost in
    // a redraw would show.
    for (int i = 0; i < 20; ++i) QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(program.chosen, 27u);
    EXPECT_EQ(program.current(), 27);
    EXPECT_EQ(program.received.size(), 20u);
    // The current entry was scrolled into view.
    EXPECT_TRUE(
        program.list()->viewport()->rect().intersects(program.list()->visualRect(program.list()->currentIndex())));

    // 27 steps up from entry 27 reach entry 0 exactly; one more would already leave the list.
    for (int i = 0; i < 27; ++i) QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(program.chosen, 0u);
    const std::size_t sent = program.received.size();
    QTest::keyClick(focused(), Qt::Key_Up);  // from the first entry back to the box, choosing nothing
    EXPECT_EQ(focused(), search);
    EXPECT_EQ(program.received.size(), sent);

    // The last entry stays the last.
    program.list()->setFocus();
    // Index 39 is the last of the 40 entries view() builds.
    program.list()->setCurrentIndex(program.list()->model()->index(39, 0));
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(program.current(), 39);
}

TEST_F(ButtonListKeys, DownFromTheSearchBoxPressesTheFirstEntryWhenNoneIsChosen) {
    ListProgram program;
    program.chosen.reset();
    program.show();
    auto* search = program.host.findChild<QLineEdit*>();
    search->setFocus();
    // With a choice present, entering the list sends nothing. Without one, the first entry is
    // pressed, so exactly one message is expected.
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(focused(), program.list());
    ASSERT_EQ(program.received.size(), 1u);
    EXPECT_EQ(program.received[0], ViewerMessage(msg::MemberSelected{0}));
    EXPECT_EQ(program.current(), 0);
}

TEST_F(ButtonListKeys, WithoutAChoiceArrowsOnlyMoveAndEnterOrSpacePresses) {
    ListProgram program;
    program.chosen.reset();
    program.show();
    // Focus is set directly here, because entering with Down from the search box would press the
    // first entry and so create a choice.
    program.list()->setFocus();
    program.list()->setCurrentIndex(program.list()->model()->index(5, 0));
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(program.current(), 6);
    EXPECT_TRUE(program.received.empty());
    QTest::keyClick(focused(), Qt::Key_Space);
    ASSERT_EQ(program.received.size(), 1u);
    EXPECT_EQ(program.received[0], ViewerMessage(msg::MemberSelected{6}));
    // The Space press has already made entry 6 the choice, and Return still sends a second
    // message: pressing an entry is not suppressed when it is already chosen.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(program.received.size(), 2u);
}

TEST_F(ButtonListKeys, ClickPressesTheEntryUnderThePointer) {
    ListProgram program;
    program.show();
    ElementButtonList* list = program.list();
    const QRect third = list->visualRect(list->model()->index(2, 0));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // widget around it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    ASSERT_EQ(program.received.size(), 1u);
    EXPECT_EQ(program.received[0], ViewerMessage(msg::MemberSelected{2}));
    // The choice started at entry 0. The callback has redrawn the list before mouseClick returns,
    // so the new primary entry can be checked without waiting.
    EXPECT_TRUE(list->model()->index(2, 0).data(ButtonListModel::PrimaryRole).toBool());
}

}  // namespace
}  // namespace veltora::gui::qt
