#pragma once
// What every command shares: the desktop program's folders and settings, read the way the
// program reads them (so a cron job and the program agree on history and options), and the
// folder arguments made into report paths.
#include <string>
#include <string_view>

class KVRProject;

struct CliContext {
    std::string dataFolder;   // the application data folder; empty when none is known
    std::string historyRoot;  // its "HISTORY" folder
};

// Sets the user's locale, loads the language (with the user's override file) and reads
// the settings store into the global settings. Nothing is written.
CliContext PrepareCli();

// A path argument as the engine names folders and files: absolute (relative to the working
// folder), without "." and ".." parts or doubled "/", and without a trailing "/" except for
// "/" itself. Symbolic links are not resolved: a report is named as the user named it.
std::string AbsolutePath(std::string_view argument);

// Empty when path is a folder that can be listed; else why not ("no such folder",
// "not a folder", "Permission denied" ...).
std::string FolderProblem(const std::string& path);

// Waits for a report's build started without waiting. The report's own wait looks every
// 100 ms, which is most of the time a small folder takes from the command line.
void WaitForBuild(KVRProject& report);
