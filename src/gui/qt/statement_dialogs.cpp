/*
 * Builds two window-modal dialogs and turns the operator's choice into one message. Each open
 * function fills its fields from the request, connects the outcome through answer_once, calls
 * open, and returns while the dialog is still showing. The answer therefore arrives later through
 * dispatch, with the entered values on acceptance and an empty optional on cancel. The callbacks
 * hold copies of what they need, since the request may be gone by then.
 */
#include "gui/qt/statement_dialogs.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "config/institution.hpp"
#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt {
namespace {

// Pairs a section with the key of its caption, so one table drives the tick boxes, their initial
// state and the answer.
struct SectionTick {
    StatementPart part;
    std::string_view caption_key;  // the Extras menu's caption of the same section
};

// The position in this table sets both the order on screen and the number in the object name
// "statement-option-<n>"; reordering it renames the boxes.
constexpr std::array<SectionTick, 6> kSectionTicks{{
    {StatementPart::Deposits, "menu_statement_deposits"},
    {StatementPart::Aids, "menu_statement_aids"},
    {StatementPart::Cash, "menu_statement_cash"},
    {StatementPart::Receipts, "menu_statement_receipts"},
    {StatementPart::Loans, "menu_statement_loans"},
    {StatementPart::Journal, "menu_statement_journal"},
}};

// The dialog deletes itself when it closes, so the pointer the open functions return must not be
// used after that.
QDialog* new_dialog(QWidget* parent, const QString& name, const QString& title) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // A label otherwise guesses whether its text is markup; plain text shows it literally.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Accepted or rejected, the dialog answers exactly once.
template <class Accepted, class Rejected>
void answer_once(QDialog* dialog, Accepted accepted, Rejected rejected) {
    // Both handlers share this flag through the pointer they capture. It is set before the
    // callback runs, so a signal raised during the callback finds the question already answered.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::accepted, dialog, [answered, accepted] {
        if (!std::exchange(*answered, true)) accepted();
    });
    QObject::connect(dialog, &QDialog::rejected, dialog, [answered, rejected] {
        if (!std::exchange(*answered, true)) rejected();
    });
}

QDialogButtonBox* ok_cancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

QDialog* open_institution_dialog(QWidget* parent, const OpenInstitutionDialog& request, const Caption& caption,
                                 Dispatch dispatch) {
    QDialog* dialog = new_dialog(parent, QStringLiteral("institution-dialog"), caption("institution_title"));
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    // Every field is a child of the dialog and is read back through the returned pointer on
    // acceptance. setMaxLength also cuts a current value that is longer than the limit.
    const auto field = [&](const char* name, const std::string& value, std::string_view label) {
        auto* edit = new QLineEdit(to_qstring(value), dialog);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(static_cast<int>(kInstitutionFieldLimit));
        edit->setMinimumWidth(360);
        form->addRow(caption(label), edit);
        return edit;
    };
    QLineEdit* name = field("institution-name", request.current.name, "institution_name");
    QLineEdit* address = field("institution-address", request.current.address, "institution_address");
    QLineEdit* code = field("institution-fiscal-code", request.current.fiscal_code, "institution_fiscal_code");
    layout->addLayout(form);
    layout->addWidget(note(caption("institution_note"), dialog));
    layout->addWidget(ok_cancel(dialog));
    // The raw field pointers are valid inside the callback because the fields live as long as the
    // dialog that emits the signal.
    answer_once(
        dialog,
        [dispatch, name, address, code] {
            dispatch(msg::InstitutionEdited{Institution{.name = to_utf8(name->text()),
                                                        .address = to_utf8(address->text()),
                                                        .fiscal_code = to_utf8(code->text())}});
        },
        [dispatch] { dispatch(msg::InstitutionEdited{std::nullopt}); });
    // open returns at once instead of waiting for an answer, so the connections have to be in
    // place before it.
    dialog->open();
    return dialog;
}

QDialog* open_statement_options(QWidget* parent, const OpenStatementOptions& request, const Caption& caption,
                                Dispatch dispatch) {
    QDialog* dialog = new_dialog(parent, QStringLiteral("statement-options"), caption("statement_options_title"));
    auto* layout = new QVBoxLayout(dialog);
    std::vector<std::pair<StatementPart, QCheckBox*>> ticks;
    for (std::size_t i = 0; i < kSectionTicks.size(); ++i) {
        auto* tick = new QCheckBox(caption(kSectionTicks[i].caption_key), dialog);
        tick->setObjectName(QStringLiteral("statement-option-%1").arg(i));
        // statement_part_tick gives a pointer to the member for a part. The same mapping reads the
        // initial state here and writes the answer below, so the two cannot disagree about which
        // box belongs to which section.
        tick->setChecked(request.sections.*statement_part_tick(kSectionTicks[i].part));
        layout->addWidget(tick);
        ticks.emplace_back(kSectionTicks[i].part, tick);
    }
    layout->addWidget(note(caption("statement_options_note"), dialog));
    layout->addWidget(ok_cancel(dialog));
    // Copied because the callbacks outlive the request; it goes back with the answer, also on
    // cancel, so the receiver knows which use was meant.
    const StatementUse use = request.use;
    answer_once(
        dialog,
        [dispatch, use, ticks] {
            StatementSections chosen;
            for (const auto& [part, tick] : ticks) chosen.*statement_part_tick(part) = tick->isChecked();
            dispatch(msg::StatementOptionsChosen{use, chosen});
        },
        [dispatch, use] {
            dispatch(msg::StatementOptionsChosen{use, std::nullopt});
        });
    dialog->open();
    return dialog;
}

}  // namespace veltora::gui::qt
