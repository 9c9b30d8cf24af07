// folvane-demo FOLDER [--log]: lists a folder's entries with their sizes (folders with
// everything below them) and modification times, then the totals. With --log it also writes
// a line to a log in a new temporary folder and prints where.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/FileTime.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/Log.h"
#include "core/Product.h"
#include "core/Settings.h"

namespace fs = std::filesystem;

namespace {

// One listed name. For a folder, size and files are summed over everything below it; for any other
// entry they are its own size and 1.
struct Entry {
    std::string name;
    bool isFolder = false;
    std::int64_t size = 0;
    std::int64_t files = 0;
    FileTime modified = 0;
};

struct Totals {
    std::int64_t size = 0;
    std::int64_t files = 0;
};

// Everything below a folder, without following links or entering other file systems.
Totals SumFolder(const fs::path& folder, dev_t device) {
    Totals totals;
    std::error_code error;
    // When the folder cannot be opened, the error ends the loop at once and the totals stay zero.
    // Unreadable subfolders are skipped instead of ending the walk.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        struct stat st {};
        // lstat does not follow links, so a link counts with its own size. Entries that fail to
        // stat are left out.
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // A folder on another device is a mount point and is not entered. Folders themselves
            // add nothing to size or file count.
            if (st.st_dev != device) it.disable_recursion_pending();
            continue;
        }
        totals.size += st.st_size;
        ++totals.files;
    }
    return totals;
}

std::vector<Entry> ListFolder(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        Entry entry;
        entry.name = it->path().filename().string();
        entry.modified = LocalFileTimeFromTimespec(st.st_mtim);
        if (S_ISDIR(st.st_mode)) {
            struct stat parent {};
            // An entry on another device than the listed folder is a mount point; it is listed
            // with zero size and files rather than walked.
            const bool mountPoint = ::stat(folder.c_str(), &parent) == 0 && parent.st_dev != st.st_dev;
            const Totals totals = mountPoint ? Totals{} : SumFolder(it->path(), st.st_dev);
            entry.isFolder = true;
            entry.size = totals.size;
            entry.files = totals.files;
        } else {
            entry.size = st.st_size;
            entry.files = 1;
        }
        entries.push_back(std::move(entry));
    }
    // Plain byte order of the names, not the locale's order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::string ProgramFolder() {
    std::error_code error;
    // Empty when /proc/self/exe cannot be read.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string AppDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Uses XDG_DATA_HOME when it is set and not empty, otherwise HOME plus /.local/share. With
    // neither set, the base is /.local/share.
    std::string base = dataHome && *dataHome ? dataHome : std::string(home ? home : "") + "/.local/share";
    return base + "/" + product::kMaker + "/" + product::kWord;
}

std::string WriteDemoLog(const std::string& folder, std::size_t entryCount) {
    // mkdtemp replaces the trailing XXXXXX in place, so the template lives in a writable string.
    // An empty return tells the caller the log could not be written.
    std::string temp = (fs::temp_directory_path() / "folvane-demo-XXXXXX").string();
    if (!::mkdtemp(temp.data())) return {};
    const std::string path = temp + "/" + product::kWord + ".log";
    ULog& log = AppLog();
    if (!log.Open(path, false, "")) return {};
    log.SetLevel(2);
    log.Message(EnvironmentSummary());
    log.Message(">> Listed " + folder + " (" + std::to_string(entryCount) + ")");
    log.Close();
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    SetLanguage("en_US", {ProgramFolder(), AppDataFolder()});

    std::string folderArgument;
    bool writeLog = false;
    // The first argument that is not --log is the folder. Later ones are ignored, and --log may
    // stand anywhere.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--log") {
            writeLog = true;
        } else if (folderArgument.empty()) {
            folderArgument = argument;
        }
    }
    if (folderArgument.empty()) {
        std::fprintf(stderr, "usage: folvane-demo FOLDER [--log]\n");
        return 1;
    }
    std::error_code error;
    // The error_code form keeps an unreadable path from throwing; it is reported like a missing
    // folder.
    if (!fs::is_directory(folderArgument, error)) {
        std::fprintf(stderr, "%s\n", FormatLang("Folder %s not found.", {}, {folderArgument}).c_str());
        return 1;
    }

    const std::vector<Entry> entries = ListFolder(folderArgument);
    // Column titles of the folder tree: "Folders,Size,Modified".
    const std::string titles = LangText("panel.left", "tree.fields", "Folders,Size,Modified");
    // Size and Modified lead the table, so fields 1 and 2 are printed before field 0, the name
    // column.
    std::printf("%12s  %-19s  %s\n", GetField(titles, 1).c_str(), GetField(titles, 2).c_str(),
                GetField(titles, 0).c_str());

    Totals totals;
    std::int64_t folders = 0;
    // Folder sizes already include their subtrees, so the totals cover the whole tree except what
    // lies past mount points.
    for (const Entry& entry : entries) {
        std::printf("%12s  %-19s  %s%s\n", FormatValue(valuekind::kSize, entry.size).c_str(),
                    FormatValue(valuekind::kDateTime, entry.modified).c_str(), entry.name.c_str(),
                    entry.isFolder ? "/" : "");
        totals.size += entry.size;
        totals.files += entry.files;
        folders += entry.isFolder ? 1 : 0;
    }
    static constexpr const char* kProgress = "Processed %ld files, %ld folders";
    std::printf("%12s  %s\n", FormatValue(valuekind::kSize, totals.size).c_str(),
                FormatLang(LangText("messages", "proj.progress", kProgress), kProgress, {totals.files, folders}).c_str());

    if (writeLog) {
        const std::string logPath = WriteDemoLog(folderArgument, entries.size());
        if (logPath.empty()) {
            std::fprintf(stderr, "Cannot write the log.\n");
            return 1;
        }
        std::printf("Log: %s\n", logPath.c_str());
    }
    return 0;
}
