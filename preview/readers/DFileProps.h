#pragma once
// What a file says about itself, read into one property list per kind: the version strings
// of a program, the property set of a compound document, the tags of a picture and the tag
// of a song. Each kind's entries can be renamed to the user's language through a label list.
#include <array>
#include <string>
#include <string_view>

#include "core/Props.h"

enum class FilePropsKind : int {
    Clear = 1,           // nothing is read; the list is only cleared
    VersionStrings = 2,  // names of the version resource ("ProductName", ...)
    PropertySets = 4,    // property names ("Title", "Author", ...)
    ImageTags = 8,       // "0x" and the tag number in four lower-case hex digits
    SongTag = 16,        // "title", "artist", "album", "year", "comment", "genre"
};

class DFileProps {
public:
    explicit DFileProps(std::string_view path = {});
    virtual ~DFileProps();

    // Stores path as "file", then reads the kinds whose bits are set, in the order 1, 2, 4,
    // 8, 16, each followed by its label step. Answers the sum of the counts of kinds 2, 4, 8
    // and 16.
    int ReadKinds(std::string_view path, int kinds);

    // Readers of the file in "file"; each clears its list, fills it, applies its labels and
    // answers its count.
    int ReadVersionStrings();
    int ReadPropertySets();
    int ReadImageTags();
    int ReadSongTag();

    // "file": the path read; "codepage": the Windows code page of 8-bit texts that carry
    // none of their own (default 1252; see AnsiCodePageOf).
    DProps& Settings() { return settings_; }
    DProps& Result(FilePropsKind kind) { return results_[Slot(kind)]; }
    const DProps& Result(FilePropsKind kind) const { return results_[Slot(kind)]; }
    // Entry name to label. When a kind's label list is not empty, only the labelled entries
    // remain after reading, under their labels; two names with one label keep the later value.
    DProps& Labels(FilePropsKind kind) { return labels_[Slot(kind)]; }

private:
    static constexpr int kKinds = 5;
    static std::size_t Slot(FilePropsKind kind);
    void ApplyLabels(FilePropsKind kind);
    // Clears the kind's list, fills it with read, applies the kind's labels.
    int ReadKind(FilePropsKind kind, int (*read)(const std::string& path, int codePage, DProps& out));
    std::string File() const { return settings_.GetString("file"); }
    int CodePage() const;

    DProps settings_;
    std::array<DProps, kKinds> results_;
    std::array<DProps, kKinds> labels_;
};

// Renames the entries of list through labels as DFileProps does: unchanged when labels is
// empty, else only labelled entries remain, under their labels.
void ApplyLabelList(const DProps& labels, DProps& list);
