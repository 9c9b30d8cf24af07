#pragma once
// Zip archives: the catalogue of entries and the content of single entries. One archive is
// open at a time.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/readers/CodePage.h"

// One entry of the catalogue. An entry that could not be read has valid false and every
// other field 0; the attribute word is kept as stored (zips made on Unix often store 0).
struct DZIPEntry {
    bool valid = false;
    std::string name;  // UTF-8; "/" separates folders; folders end with "/"
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;
    std::uint32_t attributes = 0;
};

class DZIP {
public:
    // Names stored without the UTF-8 flag that are not valid UTF-8 are decoded with this
    // DOS code page (437 for Western, 866 for Cyrillic archives).
    explicit DZIP(int oemCodePage = codepage::kDosUs);
    ~DZIP();
    DZIP(const DZIP&) = delete;
    DZIP& operator=(const DZIP&) = delete;

    // Closes a previous archive, opens path and reads its catalogue. Answers the number of
    // entries, or -1 when the archive cannot be opened.
    int Open(const std::string& path);
    void Close();

    int Count() const { return static_cast<int>(entries_.size()); }
    // The entry at index; an invalid entry (all fields 0) for a bad index.
    DZIPEntry EntryAt(int index) const;
    // Index of the first entry whose name equals name ignoring ASCII case, or -1.
    int FindEntry(std::string_view name) const;

    // Reads the entry's content into memory. False when the entry cannot be read, is a
    // folder, fails its checksum or holds more than maxBytes.
    bool ReadEntry(int index, std::size_t maxBytes, std::string& content);

    // Writes the entry below targetFolder, at the path its name gives (folders created as
    // needed). Refuses absolute names, names with a ".." part and any path that would leave
    // the folder through a symbolic link; never replaces a symbolic link. A failed or
    // damaged entry leaves no partial file behind.
    bool Extract(const std::string& targetFolder, int index);

private:
    // Where an entry's record lies in the central directory, to go back to it.
    struct Position {
        std::uint64_t directoryOffset = 0;
        std::uint64_t number = 0;
    };
    void ReadCatalogue();
    bool SelectEntry(int index);
    // Streams the selected entry's content to sink; false on a read, size, checksum or sink failure.
    bool ReadSelected(std::uint64_t maxBytes, const std::function<bool(const char*, std::size_t)>& sink);

    int oemCodePage_;
    void* archive_ = nullptr;  // the zip library's handle
    std::vector<DZIPEntry> entries_;
    std::vector<Position> positions_;
};
