/*
 * Builds the one QApplication of the tests on first call and frees it after the last test.
 */
#include "TestApplication.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// QApplication keeps argc and argv, so they must outlive it.
int argc = 1;
char name[] = "app_tests";
char* argv[] = {name, nullptr};
QApplication* application = nullptr;

class ApplicationEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (!application) return;
        // Objects queued with deleteLater are destroyed first, while the application still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete application;
        application = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

QApplication& TestApplication() {
    // Set before construction; an existing value wins.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!application) application = new QApplication(argc, argv);
    return *application;
}
