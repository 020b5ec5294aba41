#include "gui/qt/viewer_window.hpp"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "config/viewer_config.hpp"
#include "gui/qt/async_effect_pool.hpp"
#include "gui/qt/dialog_texts.hpp"
#include "gui/qt/element_host.hpp"
#include "gui/qt/menu_bar.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/statement_dialogs.hpp"
#include "gui/qt/statement_preview.hpp"
#include "gui/qt/table_view.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui::qt {

namespace {

// An empty path is the answer of a cancelled dialog and is sent on like a chosen one, so the
// program learns that the question was closed. Every target other than Woc is answered as
// FirFolderPicked.
ViewerMessage picked(PathTarget target, std::optional<std::filesystem::path> path) {
    if (target == PathTarget::Woc) return msg::WocFolderPicked{std::move(path)};
    return msg::FirFolderPicked{std::move(path)};
}

// A folder the dialog gave, and a path shown in it, through the program's one path conversion.
std::filesystem::path native_path(const QString& path) { return platform::path_from_utf8(to_utf8(path)); }

QString display_path(const std::filesystem::path& path) { return to_qstring(platform::utf8_from_path(path)); }

}  // namespace

ViewerWindow::ViewerWindow(ViewerProgram program, QWidget* parent)
    : QWidget(parent),
      program_(std::move(program)),
      host_(new ElementHost([this](const ViewerMessage& message) { dispatch(message); }, this)),
      effects_(new EffectPool([this](EffectDelivery delivery) { apply(std::move(delivery)); }, this)) {
    if (program_.attach) program_.attach(*effects_);
    setWindowTitle(QString::fromUtf8(window_title));
    resize(window_width, window_height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window keeps the size it was given even when the content needs more: the content then
    // scrolls instead of being squeezed until its widgets overlap.
    auto* frame = new QScrollArea(this);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setWidgetResizable(true);
    frame->setWidget(host_);
    layout->addWidget(frame);
    if (program_.menus) {
        auto* bar = new QMenuBar(this);
        layout->setMenuBar(bar);
        menu_bar_ = new MenuBarHost(
            *bar, [this](const ViewerMessage& message) { dispatch(message); },
            [this](HostCommand command) { run_command(command); });
    } else {
        // Ctrl+F goes to the first text input in reading order: the search box of the current mode.
        auto* find = new QShortcut(QKeySequence::Find, this);
        connect(find, &QShortcut::activated, this, [this] { run_command(HostCommand::Find); });
    }
    // Escape leaves the help page or the path panel; a dialog over the window keeps its own Escape.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { dispatch(msg::EscapePressed{}); });
    // A template or a folder changed on disk shows while it is on screen, without an operator action.
    auto* disk_timer = new QTimer(this);
    disk_timer->setInterval(disk_tick_interval);
    connect(disk_timer, &QTimer::timeout, this, [this] {
        if (isVisible() && !isMinimized()) dispatch(msg::DiskTick{});
    });
    disk_timer->start();
    rebuild();
}

// Left to Qt, child objects would be deleted only in the QWidget base destructor, after program_
// is already gone. That is why the pool is deleted by hand here and the dialogs' connections to
// this window are cut first.
ViewerWindow::~ViewerWindow() {
    // Running effects end before the program they answer to; what they would still deliver is dropped.
    delete effects_;
    // An open dialog dies with the window and must not answer into a window half destroyed.
    for (QFileDialog* dialog : findChildren<QFileDialog*>()) dialog->disconnect(this);
}

// run_window leaves its event loop on closed(), and HostCommand::Quit arrives here too, through
// close().
void ViewerWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

// menu_bar_ is set only when program_.menus is, so the menus can be asked for without a second
// check.
void ViewerWindow::rebuild() {
    host_->render(program_.view());
    if (menu_bar_) menu_bar_->show(program_.menus());
}

void ViewerWindow::run_command(HostCommand command) {
    QWidget* focused = focusWidget();
    auto* table = qobject_cast<ElementTableView*>(focused);
    auto* edit = qobject_cast<QLineEdit*>(focused);
    switch (command) {
        case HostCommand::None: return;
        case HostCommand::Quit: close(); return;
        case HostCommand::Copy:
            if (table) table->copy_selection();
            if (edit) edit->copy();
            return;
        case HostCommand::SelectAll:
            if (table) table->selectAll();
            if (edit) edit->selectAll();
            return;
        case HostCommand::Find:
            // The path panel is left first where it may be; its fields are never the search box.
            dispatch(msg::FindAsked{});
            focus_first_input();
            return;
        case HostCommand::About: show_about(); return;
        // The focused table, or the current mode's main table when the focus is elsewhere.
        case HostCommand::ExportTable:
            dispatch(msg::ExportTableAsked{table ? table->table_id() : TableId::None});
            return;
    }
}

void ViewerWindow::show_about() {
    if (!program_.about) return;
    // The title is the menu entry's caption without its mnemonic mark: "&About" becomes "About".
    // text() returns a copy, so the entry itself keeps the mark. Without a menu bar the title is
    // empty.
    const QString title = menu_bar_ && menu_bar_->action("help.about")
                              ? menu_bar_->action("help.about")->text().remove(QLatin1Char('&'))
                              : QString();
    auto* box = new QMessageBox(QMessageBox::Information, title,
                                to_qstring(program_.about(VELTORA_VERSION, qVersion())), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("about"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);  // folder names are shown as they are
    box->open();
}

void ViewerWindow::dispatch(const ViewerMessage& message) {
    // The message is copied into the step because the step may wait in the queue after the
    // caller's message is gone.
    apply([this, message] { return program_.update(message); });
}

// Runs steps strictly one after another. If rendering step A makes a widget dispatch B, the nested
// call only queues B and returns; the outer loop runs B after A's dialogs and requests are opened.
// Without this, B would update the program and rebuild the widgets in the middle of A's render.
void ViewerWindow::apply(Step step) {
    pending_.push_back(std::move(step));
    if (dispatching_) return;
    dispatching_ = true;
    while (!pending_.empty()) {
        const Step next = std::move(pending_.front());
        pending_.pop_front();
        const std::vector<OpenFolderDialog> dialogs = next();
        // While holding() is true the old picture stays, yet dialogs and requests are still
        // handled. The next step that finds it false renders the program's current state,
        // including what the held steps changed.
        if (!program_.holding || !program_.holding()) rebuild();
        for (const OpenFolderDialog& dialog : dialogs) open_folder_dialog(dialog);
        if (program_.host_requests) {
            for (const HostRequest& request : program_.host_requests()) run_host_request(request);
        }
    }
    dispatching_ = false;
}

void ViewerWindow::open_folder_dialog(const OpenFolderDialog& effect) {
    auto* dialog = new QFileDialog(this, to_qstring(effect.title));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    label_in_romanian(*dialog, "Alege");
    // The field's path, when it exists: the dialog's own start otherwise.
    if (effect.start_directory && path_exists(*effect.start_directory)) {
        dialog->setDirectory(display_path(*effect.start_directory));
    }
    const PathTarget target = effect.target;
    // fileSelected and rejected end the dialog exactly once; the answer is guarded anyway so a
    // dialog closed twice cannot send two answers.
    auto answered = std::make_shared<bool>(false);
    connect(dialog, &QFileDialog::fileSelected, this, [this, target, answered](const QString& folder) {
        if (std::exchange(*answered, true)) return;
        dispatch(picked(target, native_path(folder)));
    });
    connect(dialog, &QDialog::rejected, this, [this, target, answered] {
        if (std::exchange(*answered, true)) return;
        dispatch(picked(target, std::nullopt));
    });
    dialog->open();
}

// Without a text function the key itself is shown.
QString ViewerWindow::caption(std::string_view key) const {
    return program_.text ? to_qstring(program_.text(key)) : to_qstring(key);
}

void ViewerWindow::run_host_request(const HostRequest& request) {
    if (const auto* save = std::get_if<OpenSaveDialog>(&request)) open_save_dialog(*save);
    if (const auto* preview = std::get_if<ShowPrintPreview>(&request)) show_print_preview(*preview);
    const auto text = [this](std::string_view key) { return caption(key); };
    const auto send = [this](const ViewerMessage& message) { dispatch(message); };
    if (const auto* identity = std::get_if<OpenInstitutionDialog>(&request)) {
        open_institution_dialog(this, *identity, text, send);
    }
    if (const auto* options = std::get_if<OpenStatementOptions>(&request))
        open_statement_options(this, *options, text, send);
}

void ViewerWindow::open_save_dialog(const OpenSaveDialog& effect) {
    auto* dialog = new QFileDialog(this, to_qstring(effect.title));
    dialog->setObjectName(QStringLiteral("save-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog asks before it lets an existing file be chosen: the only way the viewer overwrites.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    label_in_romanian(*dialog, "Salvează");
    const SavePurpose purpose = effect.purpose;
    // Filter caption -> (extension, CSV separator).
    struct Choice {
        QString filter;
        QString suffix;
        char separator;
    };
    std::vector<Choice> choices;
    if (purpose == SavePurpose::TableExport) {
        choices = {{caption("output_filter_xlsx"), QStringLiteral("xlsx"), ';'},
                   {caption("output_filter_csv_semicolon"), QStringLiteral("csv"), ';'},
                   {caption("output_filter_csv_comma"), QStringLiteral("csv"), ','}};
    } else if (purpose == SavePurpose::ArchiveDatabase) {
        choices = {{caption("output_filter_sqlite"), QStringLiteral("sqlite"), ';'}};
    } else {
        choices = {{caption("output_filter_pdf"), QStringLiteral("pdf"), ';'}};
    }
    QStringList filters;
    for (const Choice& choice : choices) filters << choice.filter;
    dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(choices.front().suffix);
    if (!last_save_folder_.isEmpty()) dialog->setDirectory(last_save_folder_);
    dialog->selectFile(to_qstring(effect.suggested_name));
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, choices](const QString& filter) {
        for (const Choice& choice : choices) {
            if (choice.filter == filter) dialog->setDefaultSuffix(choice.suffix);
        }
    });
    auto answered = std::make_shared<bool>(false);
    connect(dialog, &QFileDialog::fileSelected, this, [this, dialog, purpose, choices, answered](const QString& file) {
        if (std::exchange(*answered, true)) return;
        last_save_folder_ = QFileInfo(file).absolutePath();
        char separator = ';';
        for (const Choice& choice : choices) {
            if (choice.filter == dialog->selectedNameFilter()) separator = choice.separator;
        }
        dispatch(msg::SaveTargetPicked{purpose, native_path(file), separator});
    });
    connect(dialog, &QDialog::rejected, this, [this, purpose, answered] {
        if (std::exchange(*answered, true)) return;
        dispatch(msg::SaveTargetPicked{purpose, std::nullopt, ';'});
    });
    dialog->open();
}

void ViewerWindow::show_print_preview(const ShowPrintPreview& effect) {
    if (!effect.statement) return;
    open_statement_preview(this, effect.statement, caption("output_print_title"));
}

void ViewerWindow::focus_first_input() {
    for (QWidget* widget : host_->widgets_in_order()) {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        const auto* element_edit = qobject_cast<ElementLineEdit*>(widget);
        if (element_edit && element_edit->holds_path()) return;
        if (edit && edit->isVisibleTo(this) && !edit->isReadOnly()) {
            edit->setFocus(Qt::ShortcutFocusReason);
            edit->selectAll();
            return;
        }
    }
}

}  // namespace veltora::gui::qt
