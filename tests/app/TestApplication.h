#pragma once
// The one QApplication of the test process (offscreen unless the environment names another
// platform), made on first use and deleted after the last test, so the libraries under it
// free their caches before the leak checker looks.
#include <QApplication>

QApplication& TestApplication();
