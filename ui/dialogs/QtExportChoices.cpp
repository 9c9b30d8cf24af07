/*
 * Qt side of the export choices: a two-entry pop-up menu and a save dialog. Both are shown through
 * runner functions that tests can replace. The save dialog starts in the folder of the last
 * accepted export, which every instance in the process shares. The filter in effect when the
 * dialog is accepted decides the format of the answer.
 */
#include "ui/dialogs/QtExportChoices.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {

// The folder of the last export, for the next save dialog of any view.
QString& LastExportFolder() {
    // The folder is created on first use and stays empty until a save dialog is accepted.
    static QString folder;
    return folder;
}

// The conversion uses the explicit size instead of stopping at a null byte.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Qt reads the patterns between the parentheses, separated by blanks.
const QString QtExportChoices::kHtmlFilter = QStringLiteral("HTML (*.htm *.html)");
const QString QtExportChoices::kTextFilter = QStringLiteral("Text (*.txt)");

QtExportChoices::QtExportChoices(QWidget* parent)
    : parent_(parent),
      menuRunner_([](QMenu& menu, const QPoint& at) { return menu.exec(at); }),
      dialogRunner_([](QFileDialog& dialog) { return dialog.exec(); }) {}

int QtExportChoices::ChooseRows(const std::vector<std::string>& entries, std::optional<ScreenPoint> at) {
    QMenu menu(parent_);
    // A missing entry gives an empty label, so a short vector still yields two actions and the 1/2
    // mapping holds.
    QAction* selectedRows = menu.addAction(FromUtf8(entries.size() > 0 ? entries[0] : std::string()));
    QAction* allRows = menu.addAction(FromUtf8(entries.size() > 1 ? entries[1] : std::string()));
    // Without a point, the menu opens at the current mouse position.
    QAction* chosen = menuRunner_(menu, at ? QPoint(at->x, at->y) : QCursor::pos());
    if (chosen == selectedRows) return 1;
    if (chosen == allRows) return 2;
    // Any other result, such as the null a dismissed menu gives, yields 0.
    return 0;
}

bool QtExportChoices::ChooseFile(const ExportDialogRequest& request, ExportDialogAnswer& answer) {
    QFileDialog dialog(parent_, FromUtf8(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The procedure asks itself whether to replace or append.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({kHtmlFilter, kTextFilter});
    dialog.selectNameFilter(request.format == ExportFormat::Text ? kTextFilter : kHtmlFilter);
    const QString& last = LastExportFolder();
    // A remembered folder that no longer exists falls back to the home folder.
    dialog.setDirectory(!last.isEmpty() && QDir(last).exists() ? last : QDir::homePath());
    dialog.selectFile(FromUtf8(request.fileName));
    if (dialogRunner_(dialog) != QDialog::Accepted) return false;

    const QStringList files = dialog.selectedFiles();
    // An accepted dialog with no file is treated as a cancel, and the answer is left untouched.
    if (files.isEmpty() || files.first().isEmpty()) return false;
    // Names on disk are bytes: take them as the file system encodes them.
    const QByteArray path = QFile::encodeName(files.first());
    answer.path.assign(path.constData(), static_cast<size_t>(path.size()));
    // The format follows the filter, not the typed name: "a.txt" saved under the HTML filter gives
    // Html.
    answer.format = dialog.selectedNameFilter() == kTextFilter ? ExportFormat::Text : ExportFormat::Html;
    // The folder is remembered only after acceptance, so a cancelled dialog keeps the previous
    // one.
    LastExportFolder() = QFileInfo(files.first()).absolutePath();
    return true;
}
