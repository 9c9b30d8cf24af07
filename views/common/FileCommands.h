#pragma once
// The file commands every list of files offers (the file list, the duplicates, the file list
// dialog): open with the default application, open the containing folder, and move to the
// trash after a confirmation, reporting what happened. Callers capture the files when the
// command starts (FileActions.h), never row numbers.
#include <string>
#include <vector>

#include "views/common/FileActions.h"

class IViewHost;
class QWidget;

// Opening more files than this at once asks first.
inline constexpr std::size_t kOpenWithoutAsking = 5;

// Opens each file with its default application; more than kOpenWithoutAsking files ask
// first. A file that could not be opened is reported with the reason. Answers how many
// were opened.
int OpenFiles(IViewHost& host, QWidget* owner, const std::vector<std::string>& paths);
// Tells the person that a file, folder or page could not be opened, and why.
void ReportNotOpened(IViewHost& host, QWidget* owner, const std::string& path, const std::string& error);
// Opens the folder in the file manager; reports a failure.
bool OpenFolder(IViewHost& host, QWidget* owner, const std::string& folder);

struct TrashRequest {
    std::vector<CapturedFile> files;
    // An extra check just before each file goes (FileActions.h).
    TrashCheck check;
    // A warning shown under the question (markup, already escaped), for example that no copy
    // of a file will be left.
    std::string warning;
};

// Asks "Move … to the Trash?" (the file's name, or the number of files), then trashes the
// files that are unchanged. Shows "done.del.bin.file"/"done.del.bin.files" for 5 seconds,
// logs "File <path> deleted" for each, and reports skipped and failed files with their
// count and names; a partly failed run never says it succeeded. An empty outcome when the
// person declined or there was nothing to do.
TrashOutcome ConfirmAndTrash(IViewHost& host, QWidget* owner, const TrashRequest& request);
