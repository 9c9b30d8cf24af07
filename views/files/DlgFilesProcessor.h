#pragma once
// The file list dialog's command receiver: the areas ask it for the provider, switch the
// lists, report the selected file and pass notifications on to the dialog's window.
//
//   "data.provider"            answers the provider as "data"
//   "show.files" / "show.names"  notification 5002 / 5001 to the window
//   "select.file"              "item" (the row), "name", "altn", "path": stores them as
//                              "file.item" (the record number), "file.name", "file.altn" and
//                              "file.path" in the dialog's settings, then notification 5003;
//                              without "item" the selection is forgotten
//   "notify"                   "code", "param1", "param2" to the window
#include <optional>

#include "core/Command.h"
#include "views/files/FileRows.h"

class KVRDataFiles;

class DlgFilesProcessor : public DPropsCommand {
public:
    DlgFilesProcessor(KVRDataFiles* provider, DProps& settings, INotifyReceiver& window);

    std::intptr_t OnCommand(std::string_view command, DProps* props) override;

    KVRDataFiles* Provider() const { return provider_; }
    // The selected file as it was when it was selected; none after a reload.
    const std::optional<FileRow>& Selected() const { return selected_; }
    // The selected file's full path, or empty.
    std::string SelectedPath() const;
    void ForgetSelection();

private:
    KVRDataFiles* provider_;
    DProps& settings_;
    INotifyReceiver& window_;
    std::optional<FileRow> selected_;
};
