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

// Leaves out every folder that lies inside another listed folder (whole path components:
// "/data" holds "/data/x" but not "/database"), and every repetition of a folder (a
// trailing "/" does not make a folder different). The rest keeps its order and spelling.
std::vector<std::string> ReduceSearchFolders(const std::vector<std::string>& folders);

// True when path is one of the system folders or lies inside one of them.
bool IsSystemFolder(std::string_view path, const DProps& systemFolders);

// The system folders of this machine, as the program collects them at start-up.
DProps CollectSystemFoldersOfProcess();
