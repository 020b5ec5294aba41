// How the host lays rows and columns out when the window is smaller than the view: rows are never
// cut (a sideways scroll area takes the overflow), eliding texts and captions give way first, and
// a list that scrolls itself never makes the window tall.
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <string>
#include <vector>

#include "gui/qt/element_host.hpp"
#include "gui/qt/element_widgets.hpp"
#include "qt_test_app.hpp"

namespace veltora::gui::qt {
namespace {

Element column_of(std::vector<Element> children) {
    Column c;
    c.children = std::move(children);
    return Element(std::move(c));
}

Element row_of(std::vector<Element> children) {
    Row r;
    r.children = std::move(children);
    return Element(std::move(r));
}

Element wide_button(std::string caption) {
    Element b = button(std::move(caption), 12, Look::Secondary, msg::ApplyRange{}, {6, 14});
    b.as<Button>()->width = Length::fixed(200);
    return b;
}

Element five_wide_buttons() {
    std::vector<Element> buttons;
    for (int i = 0; i < 5; ++i) buttons.push_back(wide_button("buton " + std::to_string(i)));
    return row_of(std::move(buttons));
}

Element scroll_of(Element content, bool sideways) {
    Scroll s;
    s.content.push_back(std::move(content));
    s.height = Length::fill();
    s.sideways = sideways;
    return Element(std::move(s));
}

ElementButton* button_captioned(QWidget& root, const QString& caption) {
    for (ElementButton* b : root.findChildren<ElementButton*>()) {
        if (b->text() == caption) return b;
    }
    return nullptr;
}

ElementLabel* label_with(QWidget& root, const QString& content) {
    for (auto* label : root.findChildren<ElementLabel*>()) {
        if (label->text() == content) return label;
    }
    return nullptr;
}

class FlexLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { testing::test_application(); }
};

TEST_F(FlexLayoutTest, ARowAsksForItsWidthAndASidewaysAreaScrollsOverIt) {
    // Alone, the row's least width is all its buttons: a window frame around it scrolls instead
    // of cutting the last ones.
    ElementHost plain([](const ViewerMessage&) {});
    plain.render(column_of({five_wide_buttons()}));
    EXPECT_GE(plain.minimumSizeHint().width(), 5 * 200);

    // In a sideways area the host stays narrow and the area scrolls; every button keeps its width.
    ElementHost host([](const ViewerMessage&) {});
    host.render(column_of({text("Antet", 12), scroll_of(five_wide_buttons(), true)}));
    EXPECT_LT(host.minimumSizeHint().width(), 400);
    host.resize(400, 200);
    host.show();
    QCoreApplication::processEvents();
    auto* area = host.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->width(), 400);
    EXPECT_GE(area->horizontalScrollBar()->maximum(), 5 * 200 - 400);
    ElementButton* last = button_captioned(host, QStringLiteral("buton 4"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->width(), 200);
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect seen = area->viewport()->rect();
    EXPECT_TRUE(seen.contains(QRect(last->mapTo(area->viewport(), QPoint(0, 0)), last->size())));
}

// A wrapping row: buttons that do not fit go on to further lines, each keeps its whole width, a
// space that would open a line is dropped, and the row is as tall as its lines; wide enough, it is
// one line again.
TEST_F(FlexLayoutTest, AWrappingRowPutsWhatDoesNotFitOnFurtherLines) {
    std::vector<Element> children;
    for (int i = 0; i < 5; ++i) {
        if (i > 0) children.push_back(fixed_space_w(10));
        children.push_back(wide_button("buton " + std::to_string(i)));
    }
    Element wrapping = row_of(std::move(children));
    wrapping.as<Row>()->wrap = true;
    ElementHost host([](const ViewerMessage&) {});
    host.render(column_of({std::move(wrapping), text("sub", 12)}));
    EXPECT_LE(host.minimumSizeHint().width(), 200 + 10);  // one button a line at the least
    host.resize(450, 400);                                // two buttons and their gap a line
    host.show();
    QCoreApplication::processEvents();
    std::vector<QRect> places;
    for (int i = 0; i < 5; ++i) {
        ElementButton* b = button_captioned(host, QStringLiteral("buton %1").arg(i));
        ASSERT_NE(b, nullptr);
        places.push_back(QRect(b->mapTo(&host, QPoint(0, 0)), b->size()));
        EXPECT_EQ(b->width(), 200);
        EXPECT_FALSE(b->elided());
        EXPECT_LE(places.back().right(), 450);
    }
    const int line = places[0].height();
    EXPECT_EQ(places[0].y(), places[1].y());
    EXPECT_EQ(places[1].x(), 210);
    EXPECT_GE(places[2].y(), places[0].y() + line);
    EXPECT_EQ(places[2].x(), 0);  // the gap before it did not move it off the line's start
    EXPECT_EQ(places[4].x(), 0);
    ElementLabel* below = label_with(host, QStringLiteral("sub"));
    ASSERT_NE(below, nullptr);
    EXPECT_GE(below->mapTo(&host, QPoint(0, 0)).y(), places[4].bottom());

    host.resize(5 * 200 + 4 * 10 + 20, 400);
    QCoreApplication::processEvents();
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(button_captioned(host, QStringLiteral("buton %1").arg(i))->mapTo(&host, QPoint(0, 0)).y(),
                  places[0].y());
    }
}

TEST_F(FlexLayoutTest, AnAreaThatOnlyScrollsDownGivesItsContentTheViewportWidth) {
    ElementHost host([](const ViewerMessage&) {});
    Box narrow;  // a panel of fixed width, as the member list is
    narrow.content.push_back(scroll_of(column_of({five_wide_buttons(), text("sub", 12)}), false));
    narrow.width = Length::fixed(300);
    narrow.height = Length::fill();
    host.render(column_of({Element(std::move(narrow))}));
    host.resize(600, 300);
    host.show();
    QCoreApplication::processEvents();
    auto* area = host.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->width(), 300);
    EXPECT_EQ(area->widget()->width(), area->viewport()->width());  // the row is cut inside
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
}

TEST_F(FlexLayoutTest, AListFillingTheHeightDoesNotMakeTheWindowTall) {
    ElementHost host([](const ViewerMessage&) {});
    std::vector<Element> rows;
    for (int i = 0; i < 200; ++i) rows.push_back(Element(Text{"rând " + std::to_string(i), 12, {}}, std::to_string(i)));
    Box panel;  // bordered list panel filling the height, as the member list is
    panel.content.push_back(scroll_of(column_of(std::move(rows)), false));
    panel.bordered = true;
    panel.height = Length::fill();
    host.render(column_of({text("Antet", 14), row_of({Element(std::move(panel))}), text("Subsol", 10)}));
    // A window frame asks this to decide whether it must scroll: two short lines and a small list.
    QLayout* frame = host.root_widget()->layout();
    ASSERT_TRUE(frame->hasHeightForWidth());
    EXPECT_LT(frame->heightForWidth(400), 300);
    host.resize(400, 500);
    host.show();
    QCoreApplication::processEvents();
    auto* area = host.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->height(), 350);  // takes what the two lines leave
    EXPECT_GT(area->widget()->height(), 200 * 12);
}

TEST_F(FlexLayoutTest, ElidingTextsGiveWayFirstThenTheWidestCaptions) {
    ElementHost host([](const ViewerMessage&) {});
    auto tab = [](std::string caption) {
        Element b = button(std::move(caption), 13, Look::Secondary, msg::ApplyRange{}, {6, 14});
        b.as<Button>()->content.front().as<Text>()->elide = true;
        return b;
    };
    Text note{"WOC: /foarte/lung/woc/2021/07 | FIR: /foarte/lung/FIR", 11};
    note.elide = true;
    const std::string long_caption = "Fișă de Cont & Căutare Arhive în Toate Directoarele";
    host.render(column_of({row_of({tab(long_caption), tab("Scurt"), fill_space(), Element(note)})}));
    host.show();
    auto* wide = button_captioned(host, QStringLiteral("Fișă de Cont && Căutare Arhive în Toate Directoarele"));
    auto* narrow = button_captioned(host, QStringLiteral("Scurt"));
    auto* path = label_with(host, QString::fromUtf8(note.content));
    ASSERT_TRUE(wide && narrow && path);
    const int everything = wide->sizeHint().width() + narrow->sizeHint().width() + path->sizeHint().width();
    // Nothing here must widen the window: all three may give way.
    EXPECT_LT(host.minimumSizeHint().width(), everything / 2);

    // A little short: only the note gives way, whole captions.
    host.resize(everything - 20, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(wide->width(), wide->sizeHint().width());
    EXPECT_EQ(narrow->width(), narrow->sizeHint().width());
    EXPECT_TRUE(path->elided());
    EXPECT_EQ(path->toolTip(), path->text());
    EXPECT_EQ(path->text(), QString::fromUtf8(note.content));  // shortened only on screen

    // Short by more than the note: the widest caption gives way, the short one stays whole.
    host.resize(narrow->sizeHint().width() * 4, 100);
    QCoreApplication::processEvents();
    EXPECT_LT(wide->width(), wide->sizeHint().width());
    EXPECT_EQ(narrow->width(), narrow->sizeHint().width());
    EXPECT_TRUE(wide->elided());
    EXPECT_FALSE(narrow->elided());
    EXPECT_EQ(wide->toolTip(), QString::fromUtf8(long_caption));
    EXPECT_TRUE(narrow->toolTip().isEmpty());
    EXPECT_EQ(wide->width() + narrow->width() + path->width(), host.width());
}

// What a tool tip shows: Qt renders it as rich text when it looks like markup, else as it is.
QString shown_tool_tip(const QString& tip) {
    QTextDocument document;
    if (Qt::mightBeRichText(tip)) {
        document.setHtml(tip);
    } else {
        document.setPlainText(tip);
    }
    return document.toPlainText();
}

// Legacy texts with markup show literally: labels are plain text, and the tool tips of elided
// labels and captions show the characters, not what the markup would draw.
TEST_F(FlexLayoutTest, MarkupInTextsShowsLiterally) {
    ElementHost host([](const ViewerMessage&) {});
    const std::string markup = "<b>POPESCU</b> <img src=\"file:///etc/passwd\"> & <a href=\"x\">ION</a>";
    Text note{markup, 11};
    note.elide = true;
    Element caption = button(markup, 13, Look::Secondary, msg::ApplyRange{}, {6, 14});
    caption.as<Button>()->content.front().as<Text>()->elide = true;
    host.render(column_of({row_of({Element(note)}), row_of({std::move(caption)}), text("<i>plain</i>", 12)}));
    host.resize(120, 200);
    host.show();
    QCoreApplication::processEvents();

    const QString literal = QString::fromUtf8(markup);
    auto* label = label_with(host, literal);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->elided());
    EXPECT_EQ(shown_tool_tip(label->toolTip()).toStdString(), markup);
    auto* button = host.findChild<ElementButton*>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->elided());
    EXPECT_EQ(shown_tool_tip(button->toolTip()).toStdString(), markup);
    for (QLabel* any : host.findChildren<QLabel*>()) {
        EXPECT_EQ(any->textFormat(), Qt::PlainText) << any->text().toStdString();
    }
    EXPECT_NE(label_with(host, QStringLiteral("<i>plain</i>")), nullptr);
}

TEST_F(FlexLayoutTest, AWrappingTextIsNeverNarrowerThanItsLongestWord) {
    ElementHost host([](const ViewerMessage&) {});
    const std::string rule(60, '=');
    host.render(column_of({text("Chitanță\n" + rule + "\nSemnătură", 11)}));
    auto* label = host.findChild<ElementLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->minimumSizeHint().width(), label->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('='))));
    EXPECT_LT(label->minimumSizeHint().width(), label->sizeHint().width() + 1);
    EXPECT_GE(host.minimumSizeHint().width(), label->minimumSizeHint().width());
}

// Two labelled inputs (a small caption above each) and a button beside them.
Element labelled_form(bool align_bottom) {
    auto labelled = [](std::string caption, int width) {
        TextInput input;
        input.size = 12;
        input.padding = Padding::all(6);
        input.width = Length::fixed(width);
        input.on_edit = [](std::string t) -> ViewerMessage { return msg::MemberSearchChanged{std::move(t)}; };
        return column_of({text(std::move(caption), 10), Element(std::move(input))});
    };
    Row form;
    form.align_bottom = align_bottom;
    form.center_y = !align_bottom;
    form.children = {labelled("Simbol", 150), fixed_space_w(10), labelled("Partener", 220), fixed_space_w(10),
                     button("Caută", 12, Look::Primary, msg::SearchAllArchives{}, {6, 12})};
    return column_of({Element(std::move(form))});
}

TEST_F(FlexLayoutTest, ARowAlignedAtTheBottomLinesUpInputsUnderCaptionsWithAButton) {
    for (const bool align_bottom : {true, false}) {
        ElementHost host([](const ViewerMessage&) {});
        host.render(labelled_form(align_bottom));
        host.resize(600, 200);
        host.show();
        QCoreApplication::processEvents();
        auto bottom = [&](QWidget* w) { return w->mapTo(&host, QPoint(0, w->height())).y(); };
        const auto inputs = host.findChildren<QLineEdit*>();
        ElementButton* search = button_captioned(host, QStringLiteral("Caută"));
        ASSERT_EQ(inputs.size(), 2);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(bottom(inputs[0]), bottom(inputs[1]));
        // Centred, the shorter button would stand above the inputs' bottom edge.
        EXPECT_EQ(bottom(inputs[0]) == bottom(search), align_bottom) << bottom(inputs[0]) << " / " << bottom(search);
    }
}

}  // namespace
}  // namespace veltora::gui::qt
