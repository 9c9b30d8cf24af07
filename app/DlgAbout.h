#pragma once
// The About box: the program's icon, name, version, what it does and its notice, with texts
// from the language section "dialog.about".
#include <QDialog>

class DlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit DlgAbout(QWidget* owner);
};
