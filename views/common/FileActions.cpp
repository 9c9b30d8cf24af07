/*
 * Captures files as plain stat snapshots and acts on them later only if they still match.
 * TrashFiles checks each file in turn: first that it is unchanged, then the caller's check, then
 * the shell's trash call. Each file lands in exactly one of the outcome's trashed, skipped or
 * failed lists.
 */
#include "views/common/FileActions.h"

#include <sys/stat.h>

#include "core/Props.h"
#include "core/Settings.h"
#include "platform/DesktopShell.h"

CapturedFile CaptureFile(const std::string& path) {
    CapturedFile file;
    file.path = path;
    struct stat info {};
    // lstat looks at a symbolic link itself, not its target. A directory, an empty path or a
    // failed stat all leave exists false.
    if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        file.exists = true;
        file.size = static_cast<std::uint64_t>(info.st_size);
        // For example, 5 seconds plus 250 nanoseconds gives 5000000250.
        file.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return file;
}

std::vector<CapturedFile> CaptureFiles(const std::vector<std::string>& paths) {
    std::vector<CapturedFile> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) files.push_back(CaptureFile(path));
    return files;
}

bool IsUnchanged(const CapturedFile& file) {
    // A file missing at capture is never unchanged, so TrashFiles skips it as "not found".
    if (!file.exists) return false;
    const CapturedFile now = CaptureFile(file.path);
    return now.exists && now.size == file.size && now.modifiedNs == file.modifiedNs;
}

TrashOutcome TrashFiles(const std::vector<CapturedFile>& files, IDesktopShell& shell, const TrashCheck& check) {
    TrashOutcome outcome;
    for (const CapturedFile& file : files) {
        if (!IsUnchanged(file)) {
            outcome.skipped.emplace_back(file.path, file.exists ? "changed since the list was made" : "not found");
            continue;
        }
        // The caller's check runs only after the stat comparison passes, so it only ever sees
        // files still as captured.
        if (check) {
            std::string refusal = check(file);
            if (!refusal.empty()) {
                outcome.skipped.emplace_back(file.path, std::move(refusal));
                continue;
            }
        }
        std::string error;
        if (shell.MoveToTrash(file.path, &error)) {
            outcome.trashed.push_back(file.path);
        } else {
            // A shell that fails without a reason still yields a readable reason in the outcome.
            outcome.failed.emplace_back(file.path, error.empty() ? "cannot move to the trash" : error);
        }
    }
    return outcome;
}

std::string NameList(const std::vector<std::string>& paths, std::size_t shown, const std::string& moreText) {
    std::string text;
    for (std::size_t i = 0; i < paths.size() && i < shown; ++i) {
        if (!text.empty()) text += '\n';
        text += paths[i];
    }
    if (paths.size() > shown) {
        DProps variables;
        // Example: 12 paths with shown 10 gives ten lines, then moreText with count 2.
        variables.Put("count", std::to_string(paths.size() - shown));
        text += '\n';
        text += DParser(variables).ExpandVariables(moreText);
    }
    return text;
}
