/*
 * Builds the dialog's result copy from the engine's group and folder lists. FromEngine gathers the
 * engine's lists and settings. FromLists indexes each listed folder by its record pointer in
 * FolderTable, then walks the groups in order, giving each file its full path, group and folder
 * and appending it to both. Folders reached only through files are appended at the end and get
 * their size summed from their files; later, the dialog marks files trashed and sets read
 * checksums by file index.
 */
#include "views/dups/DupsResultModel.h"

#include "dups/KVRDuplicates.h"

namespace {

// Folder records to folder indices: an open-addressing table, small enough to stay in the
// cache while every file of the results looks its folder up.
class FolderTable {
public:
    // A power-of-two size of at least 16 and at least twice the folders lets the mask in Start and
    // in probing work and keeps the table at most half full: 20 folders give 64 slots.
    explicit FolderTable(std::size_t folders) {
        std::size_t size = 16;
        while (size < folders * 2) size *= 2;
        slots_.assign(size, {nullptr, -1});
    }
    int Find(const T4REC* folder) const {
        // Linear probing wraps with the mask. An empty slot ends the search with -1, and one
        // always exists because Add keeps the table at most half full.
        for (std::size_t at = Start(folder);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].first == folder) return slots_[at].second;
            if (slots_[at].second < 0) return -1;
        }
    }
    void Add(const T4REC* folder, int index) {
        // Growth happens before an insert that would fill more than half the slots.
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        std::size_t at = Start(folder);
        while (slots_[at].second >= 0 && slots_[at].first != folder) at = (at + 1) & (slots_.size() - 1);
        // Adding a record already present replaces its index without changing the count.
        if (slots_[at].second < 0) ++count_;
        slots_[at] = {folder, index};
    }

private:
    std::size_t Start(const T4REC* folder) const {
        // The pointer's bits are folded and multiplied, and the bits from the 20th up pick the
        // first slot.
        auto bits = reinterpret_cast<std::uintptr_t>(folder);
        bits ^= bits >> 17;
        bits *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(bits >> 20) & (slots_.size() - 1);
    }
    void Grow() {
        // count_ is rebuilt by re-adding the old entries into a table twice as large.
        std::vector<std::pair<const T4REC*, int>> old = std::move(slots_);
        slots_.assign(old.size() * 2, {nullptr, -1});
        count_ = 0;
        for (const auto& [folder, index] : old)
            if (index >= 0) Add(folder, index);
    }

    std::vector<std::pair<const T4REC*, int>> slots_;
    std::size_t count_ = 0;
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
    // FromLists alone leaves the content flag, type and searched folders at their defaults.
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

    // Folders by their record: far fewer than files, so the table stays small and each
    // folder's path is built once.
    FolderTable folderOf(folders.size());
    for (const T4GROUP* source : folders) {
        DupsFolder folder;
        folder.path = source->name;
        folder.size = source->size;
        folder.files.reserve(source->files.size());
        // Keyed by the entry's folder record, which each file's parent pointer is later looked up
        // by.
        folderOf.Add(source->folder, static_cast<int>(model->folders_.size()));
        model->folders_.push_back(std::move(folder));
    }
    auto folderIndex = [&](const T4REC* parent) {
        const int found = folderOf.Find(parent);
        if (found >= 0) return found;
        // A folder the folder list does not name (not from the engine): listed at the end.
        DupsFolder folder;
        // A null parent gets an empty path, so its files' paths are their bare names.
        folder.path = parent ? RecordPath(*parent) : std::string{};
        const int index = static_cast<int>(model->folders_.size());
        model->folders_.push_back(std::move(folder));
        folderOf.Add(parent, index);
        return index;
    };

    for (const T4GROUP* source : groups) {
        DupsGroup group;
        group.id = source->id;
        group.name = source->name;
        group.extension = source->secondText;
        group.size = source->size;
        group.files.reserve(source->files.size());
        const int groupIndex = static_cast<int>(model->groups_.size());
        for (const T4REC* record : source->files) {
            const int folder = folderIndex(record->parent);
            // Taken after folderIndex, which may grow folders_, so a reference taken earlier could
            // dangle.
            DupsFolder& holder = model->folders_[static_cast<std::size_t>(folder)];
            DupsFile file;
            // One allocation per path: the folder, a "/" unless it ends with one, the name.
            const bool slash = !holder.path.empty() && holder.path.back() != '/';
            file.path.reserve(holder.path.size() + (slash ? 1 : 0) + record->name.size());
            file.path += holder.path;
            if (slash) file.path += '/';
            file.path += record->name;
            file.nameStart = static_cast<std::uint32_t>(file.path.size() - record->name.size());
            file.size = record->Size();
            // A record without an entry gets time 0.
            file.modified = record->entry ? record->entry->modified : 0;
            file.content = record->content;
            file.hash = record->hash;
            file.group = groupIndex;
            file.folder = folder;
            const int fileIndex = static_cast<int>(model->files_.size());
            group.files.push_back(fileIndex);
            holder.files.push_back(fileIndex);
            model->files_.push_back(std::move(file));
        }
        model->groups_.push_back(std::move(group));
    }
    // Sizes of folders the folder list did not name.
    for (DupsFolder& folder : model->folders_) {
        // Any folder still of size 0, such as one appended by folderIndex, gets the sum of its
        // files' sizes.
        if (folder.size != 0) continue;
        for (int file : folder.files) folder.size += static_cast<std::int64_t>(model->files_[static_cast<std::size_t>(file)].size);
    }
    return model;
}

int DupsResultModel::OtherCopies(int file) const {
    const DupsFile& record = File(file);
    if (record.group < 0) return 0;
    // Trashed copies are counted too; a file in no group has none.
    return static_cast<int>(Group(record.group).files.size()) - 1;
}

int DupsResultModel::RemainingInGroup(int group) const {
    int remaining = 0;
    for (int file : Group(group).files) remaining += File(file).trashed ? 0 : 1;
    return remaining;
}

void DupsResultModel::MarkTrashed(int file) { files_[static_cast<std::size_t>(file)].trashed = true; }

void DupsResultModel::SetReadHash(int file, const ContentHash& hash) {
    // Only the shown 32 bits are kept, and Checksum prefers them over the search's hash.
    files_[static_cast<std::size_t>(file)].readChecksum = hash.Shown();
}
