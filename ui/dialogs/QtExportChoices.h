#pragma once
// The selection menu and the save dialog of the view save procedure, as Qt shows them.
#include <QPointer>
#include <QString>
#include <functional>

#include "ui/export/ExportSaveUi.h"

class QAction;
class QFileDialog;
class QMenu;
class QPoint;
class QWidget;

class QtExportChoices : public IExportChoices {
public:
    // The filters of the save dialog; the chosen one decides the format.
    static const QString kHtmlFilter;
    static const QString kTextFilter;

    explicit QtExportChoices(QWidget* parent);

    // How the menu and the dialog are run (exec by default); tests act on them instead, so
    // nothing waits for a person.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;
    using DialogRunner = std::function<int(QFileDialog& dialog)>;
    void SetMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }
    void SetDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

    int ChooseRows(const std::vector<std::string>& entries, std::optional<ScreenPoint> at) override;
    // Opens in the folder of the last export of this process, else the home folder.
    bool ChooseFile(const ExportDialogRequest& request, ExportDialogAnswer& answer) override;

private:
    QPointer<QWidget> parent_;
    MenuRunner menuRunner_;
    DialogRunner dialogRunner_;
};
