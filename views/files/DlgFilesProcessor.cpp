/*
 * Keeps the selected file as a copy of its row and mirrors its record number, names and path into
 * the dialog's settings, so the areas that read the settings and those that read Selected() agree.
 * Each change of selection ends with a selection notification to the window. The other commands
 * are forwarded to the window's OnNotify. Handled commands return 1 and unknown ones return 0.
 */
#include "views/files/DlgFilesProcessor.h"

#include "core/NotifyCodes.h"

DlgFilesProcessor::DlgFilesProcessor(KVRDataFiles* provider, DProps& settings, INotifyReceiver& window)
    : provider_(provider), settings_(settings), window_(window) {}

std::intptr_t DlgFilesProcessor::OnCommand(std::string_view command, DProps* props) {
    if (command == "data.provider") {
        if (props) props->PutPointer("data", provider_);
        return 1;
    }
    if (command == "show.files" || command == "show.names") {
        window_.OnNotify(command == "show.files" ? notify::kDialogShowList : notify::kDialogShowTree, 0, 0);
        return 1;
    }
    if (command == "select.file") {
        // Without props, or without "item", the selection is forgotten, but the window is still
        // notified.
        const auto* row = props ? static_cast<const FileRow*>(props->GetPointer("item")) : nullptr;
        if (row) {
            selected_ = *row;
            settings_.Put("file.item", std::to_string(row->record.number));
            settings_.Put("file.name", props->GetString("name"));
            settings_.Put("file.altn", props->GetString("altn"));
            settings_.Put("file.path", props->GetString("path"));
        } else {
            ForgetSelection();
        }
        window_.OnNotify(notify::kDialogSelect, 0, 0);
        return 1;
    }
    if (command == cmd::kNotify) {
        // Without props nothing is forwarded, yet the command still counts as handled.
        if (props) window_.OnNotify(props->GetInt("code"), props->GetInt64("param1"), props->GetInt64("param2"));
        return 1;
    }
    return 0;
}

std::string DlgFilesProcessor::SelectedPath() const { return selected_ ? selected_->Path() : std::string(); }

void DlgFilesProcessor::ForgetSelection() {
    selected_.reset();
    // The keys are set to empty rather than removed, so readers get an empty string.
    for (const char* key : {"file.item", "file.name", "file.altn", "file.path"}) settings_.Put(key, "");
}
