#pragma once
// Unpacks a zip archive into a folder, entry by entry, without ever writing outside it.
//
// Entry names are untrusted paths: an absolute name, a ".." part or a folder that is (or
// becomes) a symbolic link could place a file anywhere the user can write. Every name is
// therefore checked, folders are opened one by one without following links, symbolic-link
// entries are skipped, and each file is written to a temporary name and renamed into place,
// so a damaged entry leaves no partial file.
#include <cstddef>
#include <string>
#include <string_view>

struct ZipExtractResult {
    int extracted = 0;  // files written
    int refused = 0;    // entries with unsafe names or link entries, skipped
    int failed = 0;     // entries that could not be read or written
    bool opened = false;
};

class ZipExtractor {
public:
    // Entries larger than this are not unpacked (a damaged or hostile archive must not fill
    // the disk).
    static constexpr std::size_t kMaxEntryBytes = 64u * 1024 * 1024;

    // Unpacks every entry of the archive at zipPath into targetFolder (which must exist).
    static ZipExtractResult ExtractAll(const std::string& zipPath, const std::string& targetFolder);

    // The entry name as a relative path below the target, or empty when it must be refused:
    // empty, absolute ("/x", "\\x", "C:..."), with a ".." part, or with control characters.
    // Backslashes count as separators; "." parts and repeated separators are dropped.
    static std::string SafeRelativePath(std::string_view entryName);
};
