#pragma once
// How modal dialogs are run. The program runs them with exec(); tests install a runner that
// shows the dialog, acts on it like a user and answers its result, so no test ever waits
// for a person.
#include <QDialog>

class IDialogRunner {
public:
    virtual ~IDialogRunner() = default;
    // Runs the dialog to its end and answers the value it was closed with (QDialog::done).
    virtual int Run(QDialog& dialog) = 0;
};

class ModalDialogRunner : public IDialogRunner {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};
