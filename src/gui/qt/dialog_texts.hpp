#pragma once
// Qt's own file dialogs with Romanian labels. Qt translates its dialogs from qtbase_<lang>.qm, and
// Debian 12's Qt 6.4 (qt6-translations-l10n) carries no Romanian one, so the dialog's labels are
// set here; the folder and file names it lists are the system's.
class QFileDialog;

namespace veltora::gui::qt {

// The labels of the dialog drawn by Qt (its "Look in", "File name", "Files of type", Accept and
// Cancel); `accept` is the accept button's caption ("Salvează", "Alege").
void label_in_romanian(QFileDialog& dialog, const char* accept);

}  // namespace veltora::gui::qt
