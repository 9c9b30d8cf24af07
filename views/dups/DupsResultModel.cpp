#include "views/dups/DupsResultModel.h"

#include <unordered_map>

#include "dups/KVRDuplicates.h"

namespace {

// Folder paths are built once per folder record, not once per file.
class FolderPaths {
public:
    const std::string& Of(const T4REC* folder) {
        auto found = paths_.find(folder);
        if (found != paths_.end()) return found->second;
        return paths_.emplace(folder, folder ? RecordPath(*folder) : std::string{}).first->second;
    }

private:
    std::unordered_map<const T4REC*, std::string> paths_;
};

}  // namespace

std::unique_ptr<DupsResultModel> DupsResultModel::FromEngine(const KVRDuplicates& engine) {
    std::vector<const T4GROUP*> groups;
    groups.reserve(static_cast<std::size_t>(engine.GroupCount()));
    for (int i = 0; i < engine.GroupCount(); ++i) groups.push_back(engine.GroupAt(i));
    std::vector<const T4GROUP*> folders;
    folders.reserve(static_cast<std::size_t>(engine.FolderCount()));
    for (int i = 0; i < engine.FolderCount(); ++i) folders.push_back(engine.FolderAt(i));

    auto model = FromLists(groups, folders);
    model->SetContentCompared(engine.Options().content);
    model->SetType(engine.State().GetString("type"));
    model->SetSearchedFolders(engine.SearchedFolders());
    return model;
}

std::unique_ptr<DupsResultModel> DupsResultModel::FromLists(const std::vector<const T4GROUP*>& groups,
                                                            const std::vector<const T4GROUP*>& folders) {
    auto model = std::make_unique<DupsResultModel>();
    std::size_t fileCount = 0;
    for (const T4GROUP* group : groups) fileCount += group->files.size();
    model->files_.reserve(fileCount);
    model->groups_.reserve(groups.size());
    model->folders_.reserve(folders.size());

    FolderPaths folderPaths;
    std::unordered_map<const T4REC*, int> indexOf;
    indexOf.reserve(fileCount);
    for (const T4GROUP* source : groups) {
        DupsGroup group;
        group.id = source->id;
        group.name = source->name;
        group.extension = source->secondText;
        group.size = source->size;
        group.files.reserve(source->files.size());
        const int groupIndex = static_cast<int>(model->groups_.size());
        for (const T4REC* record : source->files) {
            DupsFile file;
            file.path = JoinRecordPath(folderPaths.Of(record->parent), record->name);
            file.nameStart = file.path.size() - record->name.size();
            file.size = record->Size();
            file.modified = record->entry ? record->entry->modified : 0;
            file.content = record->content;
            file.hash = record->hash;
            file.group = groupIndex;
            const int fileIndex = static_cast<int>(model->files_.size());
            indexOf.emplace(record, fileIndex);
            group.files.push_back(fileIndex);
            model->files_.push_back(std::move(file));
        }
        model->groups_.push_back(std::move(group));
    }

    for (const T4GROUP* source : folders) {
        DupsFolder folder;
        folder.path = source->name;
        folder.size = source->size;
        const int folderIndex = static_cast<int>(model->folders_.size());
        for (const T4REC* record : source->files) {
            auto found = indexOf.find(record);
            if (found == indexOf.end()) continue;
            folder.files.push_back(found->second);
            model->files_[static_cast<std::size_t>(found->second)].folder = folderIndex;
        }
        model->folders_.push_back(std::move(folder));
    }
    return model;
}

int DupsResultModel::OtherCopies(int file) const {
    const DupsFile& record = File(file);
    if (record.group < 0) return 0;
    return static_cast<int>(Group(record.group).files.size()) - 1;
}

int DupsResultModel::RemainingInGroup(int group) const {
    int remaining = 0;
    for (int file : Group(group).files) remaining += File(file).trashed ? 0 : 1;
    return remaining;
}

void DupsResultModel::MarkTrashed(int file) { files_[static_cast<std::size_t>(file)].trashed = true; }

void DupsResultModel::SetReadHash(int file, const ContentHash& hash) {
    files_[static_cast<std::size_t>(file)].readHash = hash;
}
