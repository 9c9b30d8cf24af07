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
    if (labels.Count() == 0) return;
    std::vector<std::pair<std::string, std::string>> entries;
    {
        DAutoLock guard(list.LockObject());
        for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.NameAt(i), list.ValueAt(i));
    }
    DProps renamed;
    for (const auto& [name, value] : entries) {
        std::string label = labels.GetString(name);
        if (!label.empty()) renamed.Set(label, value, {}, true);
    }
    list.Clear();
    list.CopyFrom(&renamed);
}

DFileProps::DFileProps(std::string_view path) {
    if (!path.empty()) settings_.Put("file", path);
}

DFileProps::~DFileProps() = default;

std::size_t DFileProps::Slot(FilePropsKind kind) {
    auto bits = static_cast<unsigned>(kind);
    // Any value that is not one of the five kinds maps to the first list.
    if (!std::has_single_bit(bits) || bits > 16) return 0;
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

int DFileProps::ReadVersionStrings() {
    DProps& list = Result(FilePropsKind::VersionStrings);
    list.Clear();
    int count = ReadVersionStringsFromFile(File(), list);
    ApplyLabels(FilePropsKind::VersionStrings);
    return count;
}

int DFileProps::ReadPropertySets() {
    DProps& list = Result(FilePropsKind::PropertySets);
    list.Clear();
    int count = ReadPropertySetsFromFile(File(), CodePage(), list);
    ApplyLabels(FilePropsKind::PropertySets);
    return count;
}

int DFileProps::ReadImageTags() {
    DProps& list = Result(FilePropsKind::ImageTags);
    list.Clear();
    int count = ReadImageTagsFromFile(File(), CodePage(), list);
    ApplyLabels(FilePropsKind::ImageTags);
    return count;
}

int DFileProps::ReadSongTag() {
    DProps& list = Result(FilePropsKind::SongTag);
    list.Clear();
    int count = ReadSongTagFromFile(File(), CodePage(), list);
    ApplyLabels(FilePropsKind::SongTag);
    return count;
}
