#pragma once
// Where the program keeps its files, found once at start-up:
//
//   program folder           the folder of /proc/self/exe
//   application data folder  $XDG_DATA_HOME/Marlith/Folvane (~/.local/share/Marlith/Folvane)
//   temporary folder         $XDG_RUNTIME_DIR/Marlith/Folvane, else /tmp/Marlith-Folvane-<uid>
//
// The temporary folder is private: created with mode 0700 and refused when it is a symbolic
// link, not a folder, or owned by someone else, because other users can write to /tmp and
// could otherwise make the program write into (or delete from) a place of their choosing.
#include <string>
#include <string_view>

#include "core/TextUtil.h"

namespace appfolders {

// The environment variables the folders are derived from (empty when unset), so tests and
// callers can supply their own.
struct Environment {
    std::string home;          // HOME
    std::string dataHome;      // XDG_DATA_HOME
    std::string runtimeDir;    // XDG_RUNTIME_DIR
    unsigned uid = 0;          // the real user id

    static Environment FromProcess();
};

// The running program's folder without a trailing "/" ("/" itself stays); empty when the
// system does not tell.
std::string FindProgramFolder();

// The application data folder's path (not created); empty when neither XDG_DATA_HOME nor a
// home folder is known. Relative XDG paths are ignored, as the XDG rules require.
std::string DataFolderPath(const Environment& env);

// The private temporary folder's path (not created).
std::string TempFolderPath(const Environment& env);

// Creates the folder and any missing parents (new ones with mode 0700). True when the path
// is a folder afterwards.
bool CreateFolderPath(const std::string& path);

// Creates the folder (and, below a trusted parent, any missing parents) with mode 0700 and
// checks it: a folder, not a link, owned by uid. An existing folder of ours with wider
// permissions is narrowed to 0700. On failure answers false with the reason in error.
bool CreatePrivateFolder(const std::string& path, unsigned uid, std::string* error = nullptr);

// Removes every entry of the folder that is not itself a folder (files, links, sockets),
// working through the folder's own descriptor: links are removed, never followed, and
// nothing outside the folder is touched. Answers how many entries were removed, or -1 when
// the folder cannot be opened or is not a private folder of uid.
int CleanFolderFiles(const std::string& path, unsigned uid);

// The one path joining rule of the program (core/TextUtil.h), under the name this
// namespace's callers use.
using ::JoinPath;

}  // namespace appfolders
