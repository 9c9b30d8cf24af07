// folvane: the desktop program.
#include <QApplication>
#include <string>
#include <vector>

#include "InterfacePump.h"
#include "QELApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Folvane");
    QApplication::setOrganizationName("Marlith");
    // The window's close ends the program through the application's shutdown, not by itself.
    QApplication::setQuitOnLastWindowClosed(false);

    QELApp::Setup setup;
    // Qt has taken its own options (-platform ...) out of the list already.
    const QStringList arguments = QApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) setup.arguments.push_back(arguments[i].toLocal8Bit().toStdString());

    QELApp app(std::move(setup));
    InstallInterfacePump();
    if (!app.InitInstance()) return app.StartExitCode();
    const int code = QApplication::exec();
    RemoveInterfacePump();
    return code;
}
