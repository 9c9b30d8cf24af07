#pragma once
// The one QApplication of the test process (offscreen unless the environment names another
// platform), made on first use.
#include <QApplication>
#include <cstdlib>

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}
