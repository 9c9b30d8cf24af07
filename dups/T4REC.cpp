/*
 * Copies records and builds paths by walking parent pointers up to a root.
 */
#include "dups/T4REC.h"

#include <vector>

#include "core/TextUtil.h"

T4REC::T4REC(const T4REC& other)
    : key(other.key),
      flags(other.flags),
      parent(other.parent),
      hash(other.hash),
      content(other.content),
      group(other.group),
      device(other.device),
      inode(other.inode),
      links(other.links) {}

std::unique_ptr<T4REC> T4REC::TakeOver(T4REC& source) {
    // The copy constructor leaves name, entry and otherNames behind; they are moved in here, and
    // the source's strings are emptied.
    auto copy = std::make_unique<T4REC>(source);
    copy->name = std::move(source.name);
    copy->entry = std::move(source.entry);
    copy->otherNames = std::move(source.otherNames);
    source.name.clear();
    source.otherNames.clear();
    return copy;
}

std::string RecordPath(const T4REC& record) {
    std::vector<const T4REC*> chain;
    for (const T4REC* at = &record; at; at = at->parent) chain.push_back(at);
    // The last record in the chain is the root, whose name is a full path: root "/data", folder
    // "x" and file "a.txt" give "/data/x/a.txt".
    std::string path = chain.back()->name;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) path = JoinPath(path, (*it)->name);
    return path;
}

std::string FolderPath(const T4REC& file) { return file.parent ? RecordPath(*file.parent) : std::string{}; }
