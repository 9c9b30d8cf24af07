#pragma once
// Moving files of duplicate groups to the trash without surprises.
//
// People delete the copies a duplicate search shows, and the results may be stale by then.
// So, besides the general rules of the file commands (the files captured when the command
// starts, each checked unchanged since then, the trash only), every file is checked just
// before it goes:
//   - it is still what the search listed: a regular file of the same size and time;
//   - after a content search, its content still has its group's hash;
//   - another copy of it stays: a file of its group that is not being deleted, still as the
//     search listed it (and of the same content after a content search), and not the same
//     directory entry seen through another path. Only when the person chose every copy of a
//     group, and said so twice, may the group's last copy go.
// A file that fails a check stays, and the reason is reported. No window system involved.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "views/dups/DupsContentHash.h"
#include "views/dups/DupsResultModel.h"

struct DupsDeletionPlan {
    // The chosen files that are not in the trash yet, in the order chosen, once each.
    std::vector<int> files;
    // Groups of which every file still there is chosen.
    std::vector<int> groupsLosingEveryCopy;
};

DupsDeletionPlan PlanDeletion(const DupsResultModel& model, const std::vector<int>& chosen);

class DupsDeletionCheck {
public:
    // everyCopyConfirmed: the person confirmed that the plan's groupsLosingEveryCopy lose
    // every copy. hasher reads a file's whole content (a content search's check).
    DupsDeletionCheck(const DupsResultModel& model, const DupsDeletionPlan& plan, bool everyCopyConfirmed,
                      DupsFileHasher hasher);

    // Empty lets the file at path go; otherwise the reason it stays.
    std::string Check(const std::string& path);

private:
    bool StillAsListed(const DupsFile& file) const;
    // The content check of a content search; true for other searches.
    bool ContentStillMatches(const DupsFile& file, const ContentHash& groupHash);
    bool HasRemainingCopy(int fileIndex);

    const DupsResultModel& model_;
    DupsFileHasher hasher_;
    std::unordered_map<std::string, int> chosen_;  // path -> file index
    std::unordered_set<int> groupsMayGo_;           // every copy confirmed
    std::unordered_map<int, bool> remainingCopy_;   // group -> a copy that stays was found
};

// Whether two paths name the same directory entry (the same name in the same folder, the
// folder reached through different paths): trashing one takes the other with it. Hard
// links in different places are different entries.
bool SameDirectoryEntry(const std::string& a, const std::string& b);
