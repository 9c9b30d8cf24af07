#pragma once
// One QApplication on the offscreen platform for the preview tests, with the English
// language active (the views read their labels from it).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

#include "core/Language.h"

class PreviewTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // unless a display was asked for
        SetLanguage("en_US");
        if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app_;
        app_ = nullptr;
    }

private:
    int argc_ = 1;
    char name_[16] = "preview_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};
