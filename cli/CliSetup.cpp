/*
 * Prepares the process state that commands share: the locale, the language, and the global
 * settings read from the store in the data folder. It also turns path arguments into absolute,
 * normalised paths and checks a folder before it is scanned. PrepareCli fills the global settings
 * that commands read later.
 */
#include "CliSetup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>

#include "core/Language.h"
#include "core/SettingsStore.h"
#include "report/KVRProject.h"
#include "platform/AppFolders.h"

namespace {

constexpr const char* kStoreFile = "Folvane.properties";
constexpr const char* kDefaultLanguage = "en_US";

std::string CurrentFolder() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    // When the working folder cannot be read, "/" is used, so relative arguments resolve against
    // the root instead of failing.
    return error ? std::string("/") : current.string();
}

}  // namespace

CliContext PrepareCli() {
    std::setlocale(LC_ALL, "");
    CliContext context;
    context.dataFolder = appfolders::DataFolderPath(appfolders::Environment::FromProcess());
    // With no data folder, historyRoot stays empty and no store is opened.
    if (!context.dataFolder.empty()) context.historyRoot = appfolders::JoinPath(context.dataFolder, "HISTORY");

    SetLanguage(kDefaultLanguage, {appfolders::FindProgramFolder(), context.dataFolder});

    // The store is only read: the desktop program owns it and writes it at its exit.
    DSettingsStore& store = AppSettingsStore();
    if (!context.dataFolder.empty()) store.OpenStore(appfolders::JoinPath(context.dataFolder, kStoreFile));
    // The reset comes before the read, so keys the store lacks keep their reset values.
    ResetGlobalSettings();
    ReadStoreIntoSettings(store, GlobalSettings());
    return context;
}

std::string AbsolutePath(std::string_view argument) {
    std::filesystem::path path(argument);
    if (path.is_relative()) path = std::filesystem::path(CurrentFolder()) / path;
    // In /home, "./a/../b/" becomes "/home/b/", and the loop below trims it to "/home/b". The size
    // > 1 guard keeps "/".
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string EmptyPathProblem(const std::vector<std::string>& paths, std::string_view what) {
    for (const std::string& path : paths)
        if (path.empty()) return std::string(what) + " is empty: name a folder or file (\".\" for the current folder)";
    return {};
}

std::string FolderProblem(const std::string& path) {
    struct stat st {};
    // ENOENT becomes "no such folder"; other errors keep their strerror text. stat follows
    // symbolic links.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such folder" : std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "not a folder";
    // The folder is opened and closed at once, only to prove that it can be listed.
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return std::strerror(errno);
    ::closedir(folder);
    return {};
}

void WaitForBuild(KVRProject& report) { report.WaitUntilFinished(); }
