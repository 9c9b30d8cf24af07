#pragma once
// Where the program asks a person for a folder (a new report, a folder to compare with).
// The program uses the desktop's folder dialog; tests answer without one.
#include <string>

class QWidget;

class IFolderBrowser {
public:
    virtual ~IFolderBrowser() = default;
    // The chosen folder, or empty when the person cancelled. initialFolder, when not empty,
    // is where the dialog opens.
    virtual std::string Browse(QWidget* owner, const std::string& caption, const std::string& prompt,
                               const std::string& initialFolder) = 0;
};

// Qt's folder dialog: folders only, existing ones only.
class QtFolderBrowser : public IFolderBrowser {
public:
    std::string Browse(QWidget* owner, const std::string& caption, const std::string& prompt,
                       const std::string& initialFolder) override;
};
