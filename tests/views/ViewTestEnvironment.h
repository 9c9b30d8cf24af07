#pragma once
// The environment of a view test executable: one QApplication on the offscreen platform, and
// a home with its own trash and data folder in a temporary folder on the fixtures' file
// system (GIO reads the data folder once, so it is set before any test runs). Include it in
// exactly one source file of the executable.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "core/TempFolder.h"

class ViewTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<TempFolder>();
        std::filesystem::create_directories(home_->Path() + "/data");
        std::filesystem::create_directories(home_->Path() + "/runtime");
        std::filesystem::permissions(home_->Path() + "/runtime", std::filesystem::perms::owner_all);
        ::setenv("HOME", home_->Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_->Path() + "/data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (home_->Path() + "/runtime").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete app_;
        app_ = nullptr;
        home_.reset();
    }
    static std::string DataHome() { return std::getenv("XDG_DATA_HOME"); }
    static std::string TrashFiles() { return DataHome() + "/Trash/files"; }

private:
    std::unique_ptr<TempFolder> home_;
    int argc_ = 1;
    char name_[16] = "view_tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* app_ = nullptr;
};

inline const auto* const g_viewTestEnvironment = ::testing::AddGlobalTestEnvironment(new ViewTestEnvironment);
