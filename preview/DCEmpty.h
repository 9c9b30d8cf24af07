#pragma once
// The view the host shows when no other view shows the file: a short note in the middle of
// the window (why the file is not shown), or nothing at all when no file is selected.
#include "preview/DCViewBase.h"

class QLabel;

class DCEmpty : public DCViewBase {
public:
    DCEmpty();

    // The empty view shows no file; Load only clears it.
    int Load(const std::string& path, bool background) override;
    void SetNote(const QString& note);
    QString Note() const;

protected:
    QWidget* CreateWindow(QWidget* parent) override;
    void ClearContent() override;

private:
    QLabel* label_ = nullptr;
};
