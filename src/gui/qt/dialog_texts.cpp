/*
 * Replaces the five label texts of a file dialog, taking the accept caption as UTF-8 bytes; the
 * name label follows the dialog's file mode at the time of the call, so the mode must be set
 * first.
 */
#include "gui/qt/dialog_texts.hpp"

#include <QFileDialog>

namespace veltora::gui::qt {

void label_in_romanian(QFileDialog& dialog, const char* accept) {
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Caută în:"));
    dialog.setLabelText(QFileDialog::FileName, dialog.fileMode() == QFileDialog::Directory
                                                   ? QStringLiteral("Director:")
                                                   : QStringLiteral("Nume fișier:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tip fișier:"));
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(accept));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Anulează"));
}

}  // namespace veltora::gui::qt
