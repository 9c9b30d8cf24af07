/*
 * Reads what a file says about itself into one property list per kind, and renames each list's
 * entries through that kind's label list. settings_ holds the path under "file" and the code page
 * under "codepage"; each per-kind reader reads both when it runs. ReadKinds and the four Read
 * methods all go through ReadKind, which clears the kind's list, calls a reader function, then
 * applies the labels. Slot turns a kind's single bit into the index that results_ and labels_
 * share.
 */
#include "preview/readers/DFileProps.h"

#include <bit>
#include <exception>
#include <utility>
#include <vector>

#include "preview/readers/CodePage.h"
#include "preview/readers/Id3v1.h"
#include "preview/readers/ImageTags.h"
#include "preview/readers/PropertySet.h"
#include "preview/readers/VersionResource.h"

void ApplyLabelList(const DProps& labels, DProps& list) {
    // With no labels the list is left as it is, names and all.
    if (labels.Count() == 0) return;
    std::vector<std::pair<std::string, std::string>> entries;
    {
        // The entries are copied out under the list's lock, so the label lookups and the rebuild
        // below run without holding it.
        DAutoLock guard(list.LockObject());
        for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.NameAt(i), list.ValueAt(i));
    }
    DProps renamed;
    for (const auto& [name, value] : entries) {
        std::string label = labels.GetString(name);
        // A name with no label, or with an empty one, is dropped here.
        if (!label.empty()) renamed.Set(label, value, {}, true);
    }
    list.Clear();
    list.CopyFrom(&renamed);
}

DFileProps::DFileProps(std::string_view path) {
    // An empty path stores no "file" setting at all.
    if (!path.empty()) settings_.Put("file", path);
}

DFileProps::~DFileProps() = default;

std::size_t DFileProps::Slot(FilePropsKind kind) {
    auto bits = static_cast<unsigned>(kind);
    // Any value that is not one of the five kinds maps to the first list.
    if (!std::has_single_bit(bits) || bits > 16) return 0;
    // A single bit maps to its position: VersionStrings (2) gives 1 and SongTag (16) gives 4.
    return static_cast<std::size_t>(std::countr_zero(bits));
}

int DFileProps::CodePage() const {
    return settings_.GetInt("codepage", codepage::kWindowsWestern);
}

void DFileProps::ApplyLabels(FilePropsKind kind) {
    ApplyLabelList(Labels(kind), Result(kind));
}

int DFileProps::ReadKinds(std::string_view path, int kinds) {
    settings_.Put("file", path);
    int count = 0;
    // This only empties the kind 1 list; its label step then has nothing to rename.
    if (kinds & static_cast<int>(FilePropsKind::Clear)) {
        Result(FilePropsKind::Clear).Clear();
        ApplyLabels(FilePropsKind::Clear);
    }
    if (kinds & static_cast<int>(FilePropsKind::VersionStrings)) count += ReadVersionStrings();
    if (kinds & static_cast<int>(FilePropsKind::PropertySets)) count += ReadPropertySets();
    if (kinds & static_cast<int>(FilePropsKind::ImageTags)) count += ReadImageTags();
    if (kinds & static_cast<int>(FilePropsKind::SongTag)) count += ReadSongTag();
    return count;
}

int DFileProps::ReadKind(FilePropsKind kind, int (*read)(const std::string& path, int codePage, DProps& out)) {
    DProps& list = Result(kind);
    list.Clear();
    try {
        // Labels are applied only after the reader returns; if it throws, the partial list keeps
        // its original names.
        int count = read(File(), CodePage(), list);
        ApplyLabels(kind);
        return count;
    } catch (const std::exception&) {
        return 0;  // only running out of memory gets here; the list keeps what was read
    }
}

int DFileProps::ReadVersionStrings() {
    // The version reader takes no code page, so this capture-less lambda drops it and still
    // converts to the function pointer ReadKind expects.
    return ReadKind(FilePropsKind::VersionStrings,
                    [](const std::string& path, int, DProps& out) { return ReadVersionStringsFromFile(path, out); });
}

int DFileProps::ReadPropertySets() {
    return ReadKind(FilePropsKind::PropertySets, ReadPropertySetsFromFile);
}

int DFileProps::ReadImageTags() {
    return ReadKind(FilePropsKind::ImageTags, ReadImageTagsFromFile);
}

int DFileProps::ReadSongTag() {
    return ReadKind(FilePropsKind::SongTag, ReadSongTagFromFile);
}
