#pragma once
// One QApplication for the widget tests of this executable (offscreen platform).
#include <QApplication>
#include <gtest/gtest.h>

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "ui_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};
