#pragma once
// Lists one folder for the scanner: every file (types 1 and 4) goes into the folder's
// totals and its statistics, every subfolder is counted and, when asked, named. Files are
// never copied: the finder's record is read in place.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextUtil.h"
#include "engine/DFSPosix.h"
#include "engine/DFindPosix.h"
#include "model/DItem.h"
#include "engine/FolderTotals.h"
#include "engine/HardLinks.h"

class DThread;
class KVRRules;

// A subfolder as its folder's listing found it.
struct ListedSubfolder {
    std::string name;
    OwnFolderEntry entry;
};

struct FolderListing {
    // Sizes, sizes on disk, latest modified time and number of the folder's own files; the
    // folders count holds the subfolder entries listed. Type and the other times stay 0.
    EntryTotals record;
    // The subfolders in listing order (only when they were asked for).
    std::vector<ListedSubfolder> subfolders;
    // The listing's error code (0: none).
    int error = 0;
};

class FolderLister {
public:
    FolderLister();

    // Lists path with mask. Each file is counted into item's statistics through rules
    // (may be null). A stop of stopSource (may be null) ends the listing after the current
    // entry.
    void List(const std::string& path, std::string_view mask, DItem* item, KVRRules* rules,
              bool nameSubfolders, const DThread* stopSource, FolderListing& out);

    DFileSystem& FileSystem() { return fileSystem_; }
    // Every name of a file with more than one listed so far (see HardLinks.h).
    HardLinkNotes& LinkNotes() { return linkNotes_; }

private:
    DFSPosix fileSystem_;
    DFindPosix finder_{&fileSystem_};
    HardLinkNotes linkNotes_;
};

// Marks an item whose folder could not be listed: it answers "error" (the code) and
// "error.text" (its message).
void MarkListingError(DItem& item, int errorCode);


// The last component of a path ("/" for the root itself).
std::string_view LastPathComponent(std::string_view path);
