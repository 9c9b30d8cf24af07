/*
 * Rebuilds a full EntryRecord from a compact record. Implements NamePool, which copies names into
 * 64 KiB blocks and hands out views into them.
 */
#include "DataFileRecord.h"

#include <cstring>

EntryRecord DataFileRecord::ToEntryRecord() const {
    EntryRecord record;
    record.name = std::string(Name());
    record.shortName = record.name;
    record.extension = MakeExtension(record.name);
    record.type = kEntryFile;
    record.size = size;
    record.sizeOnDisk = sizeOnDisk;
    record.modified = modified;
    record.created = created;
    record.SetAttributes(attributes);
    return record;
}

std::string_view NamePool::Add(std::string_view name) {
    if (name.empty()) return {};
    // A name that does not fit starts a new block, and the old block's free tail stays unused. For
    // example, with 100 bytes free, a 200-byte name opens a fresh 65536-byte block.
    if (name.size() > blockFree_) {
        // A name longer than a block gets a block of its own size.
        const std::size_t bytes = std::max(kBlockBytes, name.size());
        blocks_.push_back(std::make_unique<char[]>(bytes));
        next_ = blocks_.back().get();
        blockFree_ = bytes;
    }
    char* copy = next_;
    std::memcpy(copy, name.data(), name.size());
    next_ += name.size();
    blockFree_ -= name.size();
    used_ += name.size();
    return {copy, name.size()};
}

void NamePool::Clear() {
    blocks_.clear();
    blockFree_ = 0;
    next_ = nullptr;
    used_ = 0;
}
