#pragma once
// The two small dialogs of the statements: the C.A.R.'s identity (Fișier → "Date instituție…")
// and the sections of the statement about to be saved or printed. Both window-modal and
// non-blocking; each answers once, with a message (none chosen when cancelled).
#include <QDialog>
#include <QString>

#include <functional>
#include <string_view>

#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui::qt {

using Dispatch = std::function<void(const ViewerMessage&)>;
using Caption = std::function<QString(std::string_view key)>;

// Answers InstitutionEdited. Named "institution-dialog"; its fields "institution-name",
// "institution-address", "institution-fiscal-code".
QDialog* open_institution_dialog(QWidget* parent, const OpenInstitutionDialog& request, const Caption& caption,
                                 Dispatch dispatch);

// Answers StatementOptionsChosen. Named "statement-options"; one tick per section, named
// "statement-option-<n>" in the order of StatementPart.
QDialog* open_statement_options(QWidget* parent, const OpenStatementOptions& request, const Caption& caption,
                                Dispatch dispatch);

}  // namespace veltora::gui::qt
