/*
 * Runs the category file collection as a nested modal procedure. Run checks the request, asks
 * about a changed report, sets up a KVRDataFiles provider over the folder and the report's
 * statistics, may attach a progress display, then serves events until the provider ends or Cancel
 * is called. Cancel can arrive from inside that event loop; it sets cancelled_ and blocks in
 * StopAndWait, after which Run opens no dialog. The file list dialog receives the provider and
 * progress by pointer, and both live as locals of Run until RunFilesDialog returns.
 */
#include "CategoryFiles.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "core/FileTime.h"
#include "core/LangFormat.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "report/KVRDataFiles.h"
#include "report/KVRProject.h"
#include "stats/KVRStats.h"
#include "ui/Markup.h"
#include "ui/dialogs/DlgProgress.h"
#include "views/ViewHost.h"
#include "views/files/FilesDialog.h"

CategoryFilesJob::CategoryFilesJob(IViewHost& host, QWidget* owner) : host_(host), owner_(owner) {}

CategoryFilesJob::~CategoryFilesJob() { Cancel(); }

void CategoryFilesJob::Cancel() {
    // Outside a run there is nothing to stop, which lets the destructor call this unconditionally.
    if (!running_) return;
    cancelled_ = true;
    if (provider_) provider_->StopAndWait();
}

bool CategoryFilesJob::ConfirmChangedReport(const std::string& reportPath) {
    DProps variables;
    variables.Put("path", MarkupEscape(reportPath));
    const std::string changed = DParser(variables).ExpandVariables(
        LangText("messages", "proj.changed", "Folder ${path} or its subfolders are changed"));
    const std::string warning = MarkupEscape(LangText("panel.right", "list.changed", "List may be incorrect"));
    DProps message;
    message.Put("text", changed + ".<br/>" + warning);
    message.Put("icon", "warning");
    // Index 1 is the second entry, Continue, so only that answer goes on; Cancel or any other
    // answer makes Run return false.
    message.Put("buttons", LangText("messages", "menu.gocancel", "{ \"Cancel\", \"Continue\" }"));
    message.Put("buttons.hints", LangText("messages", "menu.gocancel.hint", "{ \"Cancel\", \"Continue\" }"));
    return host_.ShowMessage(owner_, message) == 1;
}

void CategoryFilesJob::WaitForCollection() {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    // The loop is quit only from this 10 ms poll, because neither Cancel nor the provider's end
    // quits it directly.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancelled_ || !provider_ || !provider_->IsRunning()) loop.quit();
    });
    poll.start();
    // Skips the loop entirely when the run is already cancelled or the provider has already ended.
    if (!cancelled_ && provider_->IsRunning()) loop.exec();
}

bool CategoryFilesJob::Run(const CategoryFilesRequest& request) {
    if (running_ || !request.report || !request.folder || request.key.empty()) return false;
    running_ = true;
    cancelled_ = false;
    // RunEnd clears provider_ and running_ on every return, the early ones included, so a later
    // Cancel finds no run and a new Run is accepted.
    struct RunEnd {
        CategoryFilesJob& job;
        ~RunEnd() {
            job.provider_ = nullptr;
            job.running_ = false;
        }
    } runEnd{*this};
    // The main window stays disabled for the whole run, so nothing can close the report
    // from there while the collection reads its tree.
    ModalSection modal(host_);

    KVRProject& report = *request.report;
    const std::string reportPath = report.Props().GetString("path");
    if (report.Props().GetInt("changed", 0) != 0 && !ConfirmChangedReport(reportPath)) return false;
    // Cancel may have been called while the question was showing; then the report must not be read
    // any further.
    if (cancelled_) return false;

    const DItem& folder = *request.folder;
    const std::string folderPath = folder.props.GetString("path");
    auto provider = std::make_unique<KVRDataFiles>();
    provider->Props().PutLong("mode", 0);
    provider->Props().Put("rule", request.key);
    provider->Props().Put("basepath", reportPath);
    provider->Props().PutInt64("time", CurrentLocalFileTime());
    provider->SetSource(&folder, &report.Statistics());

    std::unique_ptr<DlgProgress> progress;
    // Worked case: 150 category files in a folder of 2500 files exceeds 1999 and gets a progress
    // display; 150 in a folder of 1000 gets none.
    const std::int64_t folderFiles = folder.HasRecord() ? folder.Record()->Files() : 0;
    if (request.files > kProgressCategoryFiles || folderFiles > kProgressFolderFiles) {
        progress = std::make_unique<DlgProgress>();
        progress->SetValue("modal", "1");
        // At least 1, so a category with no files still gives the progress display a non-zero
        // range.
        progress->SetValue("range", std::to_string(std::max<std::int64_t>(1, request.files)));
        progress->SetValue("title", LangText("messages", "job.files", "Building file list..."));
        progress->SetValue("status1", LangText("messages", "msg.processing", "Processing..."));
        progress->SetValue("dpos", "0");
        progress->StartProgress(owner_ ? owner_->window() : nullptr, provider.get());
        provider->SetProgressDisplay(progress.get());
    }

    // Published before Start so that a Cancel during the collection reaches this provider.
    provider_ = provider.get();
    bool shown = false;
    if (provider->Start()) {
        WaitForCollection();
        // Cancel has stopped and waited for it already; otherwise it has ended by itself.
        provider->StopAndWait();
        // Result 1 is the only outcome that opens the file list; a cancelled run or any other
        // result just cleans up and returns false.
        if (!cancelled_ && provider->Result() == 1) {
            if (progress) progress->HideProgress();
            DProps inputs;
            inputs.PutPointer("data.provider", provider.get());
            inputs.PutPointer("progress", progress.get());
            inputs.PutInt64("time", provider->Props().GetInt64("time", 0));
            inputs.Put("text1", FormatLang("%s %s", "%s %s",
                                           {LangText("globals", "folder.name", "Folder: "), folderPath}));
            inputs.Put("hint1", folderPath);
            std::string typeText =
                FormatLang("%s %s", "%s %s", {LangText("globals", "filter.type", "File type: "), request.title});
            if (!request.description.empty() && request.description != request.title)
                typeText += FormatLang(" (%s)", " (%s)", {request.description});
            inputs.Put("text2", typeText);
            inputs.Put("hint2", request.description);
            inputs.Put("title", request.dialogTitle);
            inputs.Put("basepath", folderPath);
            inputs.Put("suffix", "_statfiles");
            RunFilesDialog(host_, owner_, inputs);
            shown = true;
        }
    }
    // Repeated here so the path where Start failed also stops and waits before the provider is
    // destroyed.
    provider->StopAndWait();
    provider_ = nullptr;
    if (progress) progress->HideProgress();
    return shown;
}
