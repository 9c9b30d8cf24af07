#include "dups/SearchFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/AppFolders.h"
#include "platform/SystemFolders.h"

namespace {

// A folder as the file system knows it.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};

std::optional<FolderIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderIdentity{st.st_dev, st.st_ino};
}

// The folder itself and every folder above it, links resolved (empty when it cannot be
// read): a folder lies inside another when the other is among these.
std::vector<FolderIdentity> SelfAndAncestors(const std::string& path) {
    std::vector<FolderIdentity> chain;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return chain;
    std::string at(resolved);
    std::free(resolved);
    for (;;) {
        if (auto identity = IdentityOf(at)) chain.push_back(*identity);
        if (at == "/") break;
        const size_t slash = at.rfind('/');
        at = slash == 0 ? "/" : at.substr(0, slash);
    }
    return chain;
}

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
    std::vector<std::vector<FolderIdentity>> chains;
    chains.reserve(folders.size());
    for (const std::string& folder : folders) chains.push_back(SelfAndAncestors(folder));
    // Whether folder i is folder j (0), lies inside it (1), or neither (-1).
    auto relation = [&](std::size_t i, std::size_t j) {
        if (!chains[i].empty() && !chains[j].empty()) {
            const auto found = std::find(chains[i].begin(), chains[i].end(), chains[j].front());
            if (found == chains[i].end()) return -1;
            return found == chains[i].begin() ? 0 : 1;
        }
        if (!IsSameOrInside(folders[i], folders[j])) return -1;
        return IsSameOrInside(folders[j], folders[i]) ? 0 : 1;
    };
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        bool covered = false;
        for (std::size_t j = 0; j < folders.size() && !covered; ++j) {
            if (i == j) continue;
            const int r = relation(i, j);
            // Of two names of one folder the first stays.
            covered = r == 1 || (r == 0 && j < i);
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
