#pragma once
// "Build list of files": collects the files of a statistics category in a folder again from
// disk and shows them in the file list dialog. Used by the statistics tab and by the
// diagrams' category segments.
//
// The run is modal: the main window is disabled from the first question to the end, a
// progress display shows for large categories, and the collection runs on its own thread
// while the interface keeps serving events. Should the report be closed all the same (the
// view hears notification 11), Cancel stops the collection and waits for it before the
// report's tree goes; the run then ends without touching the report again.
#include <cstdint>
#include <string>

class IViewHost;
class KVRDataFiles;
class KVRProject;
class QWidget;
class DItem;

struct CategoryFilesRequest {
    KVRProject* report = nullptr;
    const DItem* folder = nullptr;  // the folder whose files are listed (with its subfolders)
    std::string key;                // the category's key
    std::string title;              // the category's title
    std::string description;        // the category's "desc"
    std::int64_t files = 0;         // the category's file count in the folder
    std::string dialogTitle;        // the file list dialog's title
};

class CategoryFilesJob {
public:
    // Above these the collection shows a progress display.
    static constexpr std::int64_t kProgressCategoryFiles = 199;
    static constexpr std::int64_t kProgressFolderFiles = 1999;

    CategoryFilesJob(IViewHost& host, QWidget* owner);
    ~CategoryFilesJob();
    CategoryFilesJob(const CategoryFilesJob&) = delete;
    CategoryFilesJob& operator=(const CategoryFilesJob&) = delete;

    // Runs the whole procedure; answers true when the file list dialog was opened.
    bool Run(const CategoryFilesRequest& request);
    // The report is going away: stops the collection, waits for it and keeps the run from
    // using the report again.
    void Cancel();
    bool Running() const { return running_; }
    bool Cancelled() const { return cancelled_; }

private:
    // Asks whether to go on with a report whose folder changed since it was built.
    bool ConfirmChangedReport(const std::string& reportPath);
    // Serves events until the collection has ended or the run was cancelled.
    void WaitForCollection();

    IViewHost& host_;
    QWidget* owner_;
    KVRDataFiles* provider_ = nullptr;  // while running
    bool running_ = false;
    bool cancelled_ = false;
};
