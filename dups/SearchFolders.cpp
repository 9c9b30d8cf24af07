#include "dups/SearchFolders.h"

#include "platform/AppFolders.h"
#include "platform/SystemFolders.h"

namespace {

// The path without trailing "/" ("/" itself stays).
std::string_view WithoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// True when inner is outer or lies below it.
bool IsSameOrInside(std::string_view inner, std::string_view outer) {
    inner = WithoutTrailingSlash(inner);
    outer = WithoutTrailingSlash(outer);
    if (!inner.starts_with(outer)) return false;
    return inner.size() == outer.size() || outer == "/" || inner[outer.size()] == '/';
}

}  // namespace

std::vector<std::string> SplitSearchPath(std::string_view path) {
    std::vector<std::string> folders;
    while (!path.empty()) {
        const std::size_t bar = path.find('|');
        const std::string_view field = path.substr(0, bar);
        if (!field.empty()) folders.emplace_back(field);
        if (bar == std::string_view::npos) break;
        path.remove_prefix(bar + 1);
    }
    return folders;
}

std::string JoinSearchPath(const std::vector<std::string>& folders) {
    std::string path;
    for (const std::string& folder : folders) {
        if (!path.empty()) path += '|';
        path += folder;
    }
    return path;
}

std::vector<std::string> ReduceSearchFolders(const std::vector<std::string>& folders) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        bool covered = false;
        for (std::size_t j = 0; j < folders.size() && !covered; ++j) {
            if (i == j || !IsSameOrInside(folders[i], folders[j])) continue;
            // Of two spellings of one folder the first stays.
            const bool same = IsSameOrInside(folders[j], folders[i]);
            covered = !same || j < i;
        }
        if (!covered) kept.push_back(folders[i]);
    }
    return kept;
}

bool IsSystemFolder(std::string_view path, const DProps& systemFolders) {
    return IsInSystemFolder(WithoutTrailingSlash(path), systemFolders);
}

DProps CollectSystemFoldersOfProcess() {
    DProps folders;
    CollectSystemFolders(folders, appfolders::Environment::FromProcess());
    return folders;
}
