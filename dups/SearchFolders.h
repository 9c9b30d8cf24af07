#pragma once
// The folders a duplicate search walks: the "|"-joined text form the dialog stores, the
// reduction of nested folders, and the system folder test.
#include <string>
#include <string_view>
#include <vector>

#include "core/Props.h"

// The folders of a "|"-joined list, empty fields left out.
std::vector<std::string> SplitSearchPath(std::string_view path);
std::string JoinSearchPath(const std::vector<std::string>& folders);

// Leaves out every folder that is or lies inside another listed folder, and keeps the rest
// in its order and spelling. Folders are compared as what they are on disk (device and
// inode, links followed: "/data" and a link to it are one folder, a link into "/data" lies
// inside it), and by their text where they cannot be read ("/data" holds "/data/x" but not
// "/database"; a trailing "/" does not make a folder different). Of two names of one folder
// the first stays.
std::vector<std::string> ReduceSearchFolders(const std::vector<std::string>& folders);

// True when path is one of the system folders or lies inside one of them.
bool IsSystemFolder(std::string_view path, const DProps& systemFolders);

// The system folders of this machine, as the program collects them at start-up.
DProps CollectSystemFoldersOfProcess();
