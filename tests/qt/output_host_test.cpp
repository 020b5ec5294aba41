// The statements and exports in the real window (offscreen, the real program with its worker
// pool): the context menu of a table, the save dialog, the CSV of a sorted table read back in the
// order shown, the PDF written from the menu, the print preview's pages. Every wait is on a
// condition, with room for a loaded machine.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "export/csv_writer.hpp"
#include "gui/app_state.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/menu_bar.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/table_view.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/viewer_fixture.hpp"
#include "qt_test_app.hpp"
#include "support/csv_records.hpp"
#include "support/temp_folder.hpp"

namespace veltora::gui::qt {
namespace {

namespace fs = std::filesystem;
using namespace veltora::gui::testing;

// Takes exports, statements, printing and the institution's details from the user's action to the
// result: a menu, shortcut or message opens a dialog, the test answers it, and the file, state or
// widget is checked. Statements pass through the options dialog before the save dialog or the
// preview, while tables and the database go straight to the save dialog. Work runs in the
// background, so a test first settles, then waits for each dialog, and reads a written file only
// after a notice has appeared and nothing is pending. The test and the program share one
// ViewerApp, which is how the test sees that progress.
constexpr int kPatience = 60000;  // milliseconds: the machine may be loaded

class OutputHost : public ::testing::Test {
protected:
    // The archive is written before the application starts, with the working directory already at
    // its root. GoogleTest's fatal assertions cannot be used in a constructor, so a window that
    // fails to become active is recorded and the test body still runs.
    OutputHost() : cwd_(archive_.root()) {
        ::veltora::gui::qt::testing::test_application();
        write_sample_archive(archive_);
        app_ = std::make_shared<ViewerApp>(start_viewer_app());
        window_ = std::make_unique<ViewerWindow>(async_viewer_program(app_));
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // True when none of the four kinds of background work is running. A new kind of pending work
    // has to be added here, or settle() would return too early.
    bool idle() const {
        const PendingEffects& p = app_->pending;
        return !p.dataset.busy() && !p.member.busy() && !p.sheet.busy() && !p.output.busy();
    }
    // A timeout is fatal for this helper alone: it returns from settle(), the failure is recorded,
    // and the calling test continues.
    void settle() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, kPatience));
    }

    ElementTableView* table(TableId id) {
        for (auto* view : window_->findChildren<ElementTableView*>()) {
            // Views on pages that are not shown remain children of the window, so visibility is
            // checked along with the id.
            if (view->isVisibleTo(window_.get()) && view->table_id() == id) return view;
        }
        return nullptr;
    }

    // Polls until a dialog with this object name is visible and returns null on timeout, so
    // callers assert on the result. The lookup yields a single match, so it does not tell two save
    // dialogs apart.
    QFileDialog* save_dialog() {
        QFileDialog* found = nullptr;
        const bool open = QTest::qWaitFor(
            [&] {
                found = window_->findChild<QFileDialog*>(QStringLiteral("save-dialog"));
                return found && found->isVisible();
            },
            kPatience);
        return open ? found : nullptr;
    }

    // The statement options dialog every statement opens first.
    QDialog* statement_options() {
        QDialog* found = nullptr;
        const bool open = QTest::qWaitFor(
            [&] {
                found = window_->findChild<QDialog*>(QStringLiteral("statement-options"));
                return found && found->isVisible();
            },
            kPatience);
        return open ? found : nullptr;
    }
    std::vector<QCheckBox*> ticks_of(QDialog& dialog) {
        std::vector<QCheckBox*> ticks;
        for (int i = 0;; ++i) {
            // The names count up from 0 and the first missing number ends the list, so a gap would
            // hide the ticks after it. The position in the vector equals the number in the name,
            // which the tests rely on for ticks[1] and ticks[5].
            auto* tick = dialog.findChild<QCheckBox*>(QStringLiteral("statement-option-%1").arg(i));
            if (!tick) return ticks;
            ticks.push_back(tick);
        }
    }
    void accept_statement_options() {
        QDialog* options = statement_options();
        ASSERT_NE(options, nullptr);
        options->accept();
    }

    // Picks `target` in the open save dialog, with the filter whose caption starts with `filter`.
    void pick(QFileDialog& dialog, const fs::path& target, const QString& filter) {
        // If no caption starts with the given text, the dialog keeps the filter it had.
        for (const QString& f : dialog.nameFilters()) {
            if (f.startsWith(filter)) dialog.selectNameFilter(f);
        }
        dialog.selectFile(to_qstring(target.string()));
        // QFileDialog makes accept() protected, while QDialog has it public and virtual: through
        // the base reference the call is allowed and still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
    }

    // The order of these members matters: cwd_ is initialised from the archive's root, so the
    // archive must come first. On destruction the window goes before the state, and cwd_ ends
    // while the archive object still exists.
    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    std::shared_ptr<ViewerApp> app_;
    std::unique_ptr<ViewerWindow> window_;
    // Kept apart from the archive, so that a test can count the files an export left behind.
    test_support::TempFolder out_{"veltora-host-output"};
};

TEST_F(OutputHost, ContextMenuExportsTheSortedTableInTheOrderShown) {
    settle();
    window_->dispatch(msg::DetailTabSelected{DetailTab::FundDeposits});
    window_->dispatch(msg::TableSortClicked{TableId::FundDeposits, 4});  // by amount, ascending
    settle();
    ElementTableView* view = table(TableId::FundDeposits);
    ASSERT_NE(view, nullptr);
    // A copy of the rows, so a later refresh of the model cannot change what the file is compared
    // with.
    const auto shown = view->table_model().rows();
    // With fewer than two rows the order in the file would prove nothing.
    ASSERT_GE(shown.size(), 2u);

    // Made without a parent, so the pointer here owns the menu.
    std::unique_ptr<QMenu> menu(view->make_context_menu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);  // the card's tabs have no search input to filter
    // The menu's captions, with their Alt mnemonics.
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("&Copiază"));
    EXPECT_EQ(menu->actions().back()->text(), QStringLiteral("&Exportă tabelul…"));
    menu->actions().back()->trigger();

    QFileDialog* dialog = save_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // With this option off, Qt's dialog asks before an existing file is replaced.
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    // Qt's own labels, in Romanian.
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Salvează"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("Anulează"));
    EXPECT_EQ(dialog->labelText(QFileDialog::FileName), QStringLiteral("Nume fișier:"));
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(
        QStringLiteral("Depuneri la fondul social 101 POPESCU ION 2016-2021.xlsx")))
        << to_utf8(dialog->selectedFiles().value(0));
    const fs::path target = out_.path() / "depuneri.csv";
    pick(*dialog, target, QStringLiteral("CSV, separator punct"));

    // No notice is set when the test starts, so its arrival marks the end of this export; idle()
    // is also required before the file is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->output.notice.has_value() && idle(); }, kPatience));
    // Fatal, so that a failed export shows its own message and not a confusing parse error on a
    // missing file.
    ASSERT_FALSE(app_->output.notice_is_error) << *app_->output.notice;
    const auto written = test_support::parse_csv(read_text(target), ';');
    // Record 0 is the header, so row r of the table is record r + 1: five rows shown make six
    // records, and shown[0] is compared with written[1].
    ASSERT_EQ(written.size(), shown.size() + 1);
    for (std::size_t r = 0; r < shown.size(); ++r) EXPECT_EQ(written[r + 1], shown[r]) << "row " << r;
    EXPECT_TRUE(fs::exists(provenance_sidecar_path(target)));

    // The next save dialog opens where the last file went, with its own suggested name.
    window_->dispatch(msg::SaveStatementPdfAsked{});
    accept_statement_options();
    QFileDialog* next = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The first dialog may still exist under the same name, so save_dialog() could find
            // the wrong one; this search skips it explicitly.
            for (QFileDialog* d : window_->findChildren<QFileDialog*>(QStringLiteral("save-dialog"))) {
                if (d != dialog && d->isVisible()) next = d;
            }
            return next != nullptr;
        },
        kPatience));
    EXPECT_EQ(to_utf8(next->directory().absolutePath()), out_.path().string());
    next->reject();
}

TEST_F(OutputHost, ShortcutExportsTheFocusedTableAndACancelledDialogWritesNothing) {
    settle();
    window_->dispatch(msg::ModeSelected{ViewMode::AccountsGuarantors});
    window_->dispatch(msg::RegistryToggled{true});
    settle();
    ElementTableView* view = table(TableId::Guarantors);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    // The shortcut acts on the focused table, so the focus must have arrived before the keys are
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->hasFocus(); }, kPatience));
    QTest::keySequence(window_.get(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    QFileDialog* dialog = save_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("Registru giranți.xlsx")));
    dialog->reject();
    // The cleared request shows that the cancel has been handled. Checking for a missing notice
    // before that would pass too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->output.table_asked.has_value(); }, kPatience));
    EXPECT_FALSE(app_->output.notice.has_value());
    EXPECT_TRUE(fs::is_empty(out_.path()));
}

TEST_F(OutputHost, StatementPdfIsWrittenFromTheMenuOffTheWindowsThread) {
    settle();
    QAction* save = window_->menu_bar()->action("file.save_pdf");
    ASSERT_NE(save, nullptr);
    save->trigger();
    // The options dialog comes first; until it is accepted there is no save dialog to wait for.
    accept_statement_options();
    QFileDialog* dialog = save_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("101 POPESCU ION 2016-2021.pdf")))
        << to_utf8(dialog->selectedFiles().value(0));
    const fs::path target = out_.path() / "extras.pdf";
    pick(*dialog, target, QStringLiteral("Document PDF"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->output.notice.has_value() && idle(); }, kPatience));
    ASSERT_FALSE(app_->output.notice_is_error) << *app_->output.notice;
    const std::string pdf = read_text(target);
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    // Searching the raw bytes works because the metadata is stored uncompressed in the file;
    // compressing it would break this check.
    EXPECT_NE(pdf.find("veltora:provenienta"), std::string::npos);  // the provenance in the XMP metadata
    // The PDF and its full provenance beside it, no temporary left.
    EXPECT_TRUE(fs::exists(out_.path() / "extras.proveniență.txt"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), fs::directory_iterator()), 2);
}

TEST_F(OutputHost, ArchiveDatabaseIsWrittenFromTheMenuWithItsOwnFilter) {
    settle();
    QAction* export_database = window_->menu_bar()->action("file.export_database");
    ASSERT_NE(export_database, nullptr);
    EXPECT_EQ(export_database->text(), QStringLiteral("Exportă arhiva ca &bază de date…"));
    export_database->trigger();
    QFileDialog* dialog = save_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Bază de date SQLite (*.sqlite)")});
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("arhiva 2015-2021.sqlite")))
        << to_utf8(dialog->selectedFiles().value(0));
    const fs::path target = out_.path() / "arhiva.sqlite";
    pick(*dialog, target, QStringLiteral("Bază de date"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->output.notice.has_value() && idle(); }, kPatience));
    ASSERT_FALSE(app_->output.notice_is_error) << *app_->output.notice;
    // The length is given because the SQLite header is 16 bytes long, 15 characters and a zero
    // byte; without it the string would end before the zero.
    EXPECT_TRUE(read_text(target).starts_with(std::string("SQLite format 3\0", 16)));
    // One entry only: unlike the CSV and the PDF, the database gets no provenance file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(out_.path()), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(OutputHost, PrintPreviewShowsTheStatementsPages) {
    settle();
    QAction* print = window_->menu_bar()->action("file.print");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    print->trigger();
    accept_statement_options();
    QPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            preview = window_->findChild<QPrintPreviewDialog*>(QStringLiteral("print-preview"));
            return preview && preview->isVisible();
        },
        kPatience));
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    // A visible dialog does not mean that its pages are laid out yet, so the page count has its
    // own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages->pageCount() > 0; }, kPatience));
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Tipărește extrasul"));
    // Every button of the toolbar is on it, the Print button (the last) included, none behind "»".
    const QToolBar* bar = preview->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, kPatience));
    int buttons = 0;
    for (QAction* action : bar->actions()) {
        // Separators, and actions without a widget on the bar, are no buttons and are not counted.
        if (action->isSeparator() || !bar->widgetForAction(action)) continue;
        ++buttons;
        // A button that does not fit is hidden by the toolbar, so its visibility tells whether it
        // went behind the extension arrow.
        EXPECT_TRUE(bar->widgetForAction(action)->isVisible()) << to_utf8(action->text());
    }
    // Guards against a loop that passes because it found next to nothing to check.
    EXPECT_GE(buttons, 10);
    preview->close();
    // Closing has to remove the dialog from the window as well as hide it, and this may take a
    // turn of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->findChild<QPrintPreviewDialog*>() == nullptr; }, kPatience));
}

// The Extras ticks are shown in the dialog before every statement: one unticked in the menu is
// unticked there, one unticked there is unticked in the menu after it, and a cancel keeps them.
TEST_F(OutputHost, TheStatementsSectionsAreShownBeforeItIsWritten) {
    settle();
    QAction* aids = window_->menu_bar()->action("statement.aids");
    ASSERT_NE(aids, nullptr);
    aids->trigger();
    // The menu action toggles the section, so one trigger turns it off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->statement_sections.aids; }, kPatience));

    window_->menu_bar()->action("file.print")->trigger();
    QDialog* options = statement_options();
    ASSERT_NE(options, nullptr);
    std::vector<QCheckBox*> ticks = ticks_of(*options);
    ASSERT_EQ(ticks.size(), 6u);
    std::vector<bool> shown;
    for (QCheckBox* tick : ticks) shown.push_back(tick->isChecked());
    // Only index 1, the section just unticked in the menu, is off. The other five show that the
    // dialog starts from the state and not from a fixed default.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, true, true, true}));
    EXPECT_EQ(ticks[1]->text(), QStringLiteral("&Ajutoare primite"));
    ticks[5]->setChecked(false);  // "Rânduri de jurnal"
    options->accept();
    // Accepting is what carries the dialog's ticks into the state; the menu's check mark is read
    // after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app_->statement_sections.journal; }, kPatience));
    EXPECT_FALSE(window_->menu_bar()->action("statement.journal")->isChecked());
    QPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            preview = window_->findChild<QPrintPreviewDialog*>(QStringLiteral("print-preview"));
            return preview && preview->isVisible();
        },
        kPatience));
    preview->close();
    // The preview must be gone before the next statement is asked for, so that the second half
    // starts with no dialog left over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->findChild<QPrintPreviewDialog*>() == nullptr; }, kPatience));

    // Cancelled: no save dialog, the ticks as they were.
    window_->menu_bar()->action("file.save_pdf")->trigger();
    options = statement_options();
    ASSERT_NE(options, nullptr);
    // The ticks are collected again because the earlier pointers belong to the first dialog.
    ticks = ticks_of(*options);
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_FALSE(ticks[5]->isChecked());
    // Changed on purpose before the cancel: index 5 goes from off to on in the dialog, and the
    // state must still say off afterwards.
    ticks[5]->setChecked(true);
    options->reject();
    // The checks below look for things that must not happen, so they wait until the dialog has
    // gone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window_->findChild<QDialog*>(QStringLiteral("statement-options")) == nullptr; }, kPatience));
    EXPECT_FALSE(app_->statement_sections.journal);
    EXPECT_EQ(window_->findChild<QFileDialog*>(QStringLiteral("save-dialog")), nullptr);
}

// Fișier → "Date instituție…": a small dialog filled with the identity in use; what is typed there
// is kept beside config.ini and named by the next statement.
TEST_F(OutputHost, InstitutionIsEditedInItsDialog) {
    settle();
    QAction* edit = window_->menu_bar()->action("file.institution");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("&Date instituție…"));
    edit->trigger();
    QDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            dialog = window_->findChild<QDialog*>(QStringLiteral("institution-dialog"));
            return dialog && dialog->isVisible();
        },
        kPatience));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("institution-name"));
    auto* code = dialog->findChild<QLineEdit*>(QStringLiteral("institution-fiscal-code"));
    ASSERT_TRUE(name && code);
    EXPECT_EQ(name->text(), QStringLiteral("Factura normala / Chitanta C.A.R."));
    // Selects the name in use so that the typed one replaces it.
    name->selectAll();
    ::veltora::gui::qt::testing::type_text(name, QStringLiteral("C.A.R. Speranța"));
    ::veltora::gui::qt::testing::type_text(code, QStringLiteral("RO 42"));
    dialog->accept();
    // The fiscal code and the notice are read below without another wait, so they have to be set
    // in the same step as the name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app_->institution.name == "C.A.R. Speranța"; }, kPatience));
    EXPECT_EQ(app_->institution.fiscal_code, "RO 42");
    ASSERT_TRUE(app_->output.notice.has_value());
    EXPECT_FALSE(app_->output.notice_is_error) << *app_->output.notice;
    // The newline is part of the search, so the stored value must end right after the typed name.
    EXPECT_NE(read_text(archive_.root() / "institutie.ini").find("denumire = C.A.R. Speranța\n"), std::string::npos);
}

}  // namespace
}  // namespace veltora::gui::qt
