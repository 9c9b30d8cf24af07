/*
 * Asks for one existing folder in Qt's folder dialog and returns its path in the local file-name
 * encoding, or an empty string on cancel.
 */
#include "FolderBrowser.h"

#include <QFileDialog>

#include "ui/UiResources.h"

std::string QtFolderBrowser::Browse(QWidget* owner, const std::string& caption, const std::string& prompt,
                                    const std::string& initialFolder) {
    QFileDialog dialog(owner, ToQString(caption), ToQString(initialFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The prompt says what the folder is for; the caption alone is too terse.
    if (!prompt.empty()) dialog.setLabelText(QFileDialog::LookIn, ToQString(prompt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // encodeName converts to the local file-name encoding rather than plain UTF-8.
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}
