#pragma once
// Reader of compound files (the structured-storage container of .doc, .xls, .ppt and .vsd
// files): the header, the sector allocation tables, the directory and the streams of the
// root storage. Everything is read through a bounds-checked source; sector chains are
// followed at most once per sector, so damaged or hostile files end the reading instead of
// looping or reading outside the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "preview/readers/ByteSource.h"

class CompoundFile {
public:
    // One directory entry, as far as the readers need it.
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;  // 1 storage, 2 stream, 5 root
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t startSector = 0;
        std::uint64_t size = 0;
    };

    // False when the source is not a compound file or its header, allocation tables or
    // directory are damaged; Error() then says which.
    bool Open(std::unique_ptr<ByteSource> source);
    const std::string& Error() const { return error_; }

    // Reads the stream of the root storage whose name equals name ignoring ASCII case.
    // False when there is none, when it is damaged or when it is longer than maxBytes.
    bool ReadRootStream(std::u16string_view name, std::size_t maxBytes, std::vector<std::uint8_t>& out);

    // Names of the streams directly in the root storage, in directory order.
    std::vector<std::u16string> RootStreamNames() const;

private:
    static constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
    static constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

    bool Fail(std::string text);
    bool ReadHeader();
    bool LoadFat();
    bool LoadDirectory();
    bool LoadMiniFat();
    // The sectors of a chain in order; false on a bad sector number, a repeated sector or
    // a chain longer than maxSectors.
    bool Chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t maxSectors,
               std::vector<std::uint32_t>& sectors) const;
    bool ReadSector(std::uint32_t sector, std::uint8_t* dest) const;
    bool ReadRegularStream(const Entry& entry, std::vector<std::uint8_t>& out) const;
    bool ReadMiniStream(const Entry& entry, std::vector<std::uint8_t>& out);
    // Indexes of the entries of a storage's child tree, in tree order.
    std::vector<std::uint32_t> ChildrenOf(std::uint32_t storage) const;

    std::unique_ptr<ByteSource> source_;
    std::string error_;
    std::uint32_t sectorShift_ = 9;
    std::uint32_t miniSectorShift_ = 6;
    std::uint32_t majorVersion_ = 3;
    std::uint32_t fatSectorCount_ = 0;
    std::uint32_t firstDirectorySector_ = 0;
    std::uint32_t miniStreamCutoff_ = 4096;
    std::uint32_t firstMiniFatSector_ = 0;
    std::uint32_t miniFatSectorCount_ = 0;
    std::uint32_t firstDifatSector_ = 0;
    std::uint32_t difatSectorCount_ = 0;
    std::vector<std::uint32_t> headerDifat_;
    std::uint64_t fileSectors_ = 0;  // sectors that start inside the file

    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<Entry> directory_;
    std::vector<std::uint32_t> miniStreamSectors_;  // the root entry's chain, loaded on demand
    bool miniStreamLoaded_ = false;
};
