#pragma once
// Lists a folder with large directory reads (getdents64) and reads each entry's data
// relative to the folder's descriptor (statx), never following links. The entries of one
// folder come in byte order of their names, so reports do not depend on the order the
// file system happens to keep.
//
// The mask ("*.*", "*" or empty: everything) is matched against the whole name without
// regard to ASCII case.
//
// Folders of any depth can be listed: a path longer than the system takes in one call is
// opened in steps, each relative to the folder the step before opened.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/DFileSystem.h"

class DFindPosix : public DFindFile {
public:
    // fileSystem fills the records when given (not owned); otherwise the finder fills them
    // with its own "cluster" (4096).
    explicit DFindPosix(DFileSystem* fileSystem = nullptr);
    ~DFindPosix() override;

    const EntryRecord& First() override;
    // Open(path, mask, typeMask) and First() in one step, for a caller that lists folder
    // after folder: the property list is left as it is.
    const EntryRecord& FirstIn(const std::string& path, std::string_view mask, int typeMask);
    const EntryRecord& Next() override;
    // Closes the folder and removes "current".
    void Close() override;
    FileIdentity LastIdentity() const override { return identity_; }

private:
    struct NameEntry {
        std::uint32_t offset;   // of the name in names_
        std::uint16_t length;   // of the name, in bytes
        unsigned char dirType;  // DT_* as the folder read told it
    };

    bool ReadNames(const std::string& path);
    bool MaskAccepts(const char* name) const;
    std::optional<dev_t> DirDevice();
    const EntryRecord& Advance();
    // Ends the listing with the error code (0: none) and answers the cleared record.
    const EntryRecord& Finish(int errorCode);

    DFileSystem* fileSystem_;
    int dirFd_ = -1;
    std::optional<dev_t> dirDevice_;  // the folder's own device, read when first needed
    std::string mask_;
    int typeMask_ = kFindAll;
    std::int64_t cluster_ = 4096;
    std::vector<char> buffer_;       // getdents64 batches
    std::string names_;              // the folder's names, each ended by a NUL
    std::vector<NameEntry> entries_; // in byte order of the names
    std::size_t next_ = 0;
    FileIdentity identity_;
};
