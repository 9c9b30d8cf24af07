#pragma once
// The pane that previews one file, as the details areas of the main window, the duplicates
// dialog and the file list dialog host it.
#include <memory>
#include <string>

class QWidget;

class IPreviewPane {
public:
    virtual ~IPreviewPane() = default;
    // The pane's widget (a child of the parent it was created with).
    virtual QWidget* Widget() = 0;
    // Shows the file at path; an empty path shows nothing. A new call cancels a load that
    // is still running; the interface thread never waits for a file.
    virtual void ShowFile(const std::string& path) = 0;
    // Forgets the file shown.
    virtual void Clear() = 0;
};

// A preview pane following the program's settings ("preview.hide.pdf", "preview.hide.htm");
// null when this build has no previews.
std::unique_ptr<IPreviewPane> CreatePreviewPane(QWidget* parent);
