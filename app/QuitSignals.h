#pragma once
// Ends the program in order when the session or a user asks it to (SIGTERM, SIGINT,
// SIGHUP): the signal only writes a byte to a pipe, and the interface thread runs the
// normal shutdown when it reads it, so settings are written as on a menu exit.
#include <QObject>
#include <QSocketNotifier>
#include <memory>

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // Installs the handlers; false when the pipe cannot be made.
    bool Install();

signals:
    void quitRequested(int signalNumber);

private:
    void ReadSignal();

    std::unique_ptr<QSocketNotifier> notifier_;
};
