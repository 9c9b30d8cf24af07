#pragma once
// What every command shares: the desktop program's folders and settings, read the way the
// program reads them (so a cron job and the program agree on history and options), and the
// folder arguments made into report paths.
#include <string>
#include <string_view>
#include <vector>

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
// "/" itself. Symbolic links are not resolved here; the engine names a folder given through
// a link by the folder it leads to.
std::string AbsolutePath(std::string_view argument);
// The usage problem of path arguments (what names them in the message: "FOLDER", "FILE",
// "--folder"): an empty one ("" from an empty variable in a script) would silently mean
// the current folder. Empty when every path is given.
std::string EmptyPathProblem(const std::vector<std::string>& paths, std::string_view what);

// Empty when path is a folder that can be listed; else why not ("no such folder",
// "not a folder", "Permission denied" ...).
std::string FolderProblem(const std::string& path);

// Waits for a report's build started without waiting.
void WaitForBuild(KVRProject& report);
