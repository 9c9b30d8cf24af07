/*
 * Reads a compound file in a fixed order. Open resets the object and loads the header, the sector
 * allocation table, the directory and the mini allocation table in turn; each step uses what the
 * previous one stored, and the first failure leaves its message in error_. Streams of the root
 * storage are then found by walking the root's child tree. They are read sector by sector from the
 * file or, below the cutoff, in 64-byte pieces of the mini stream, whose own chain is looked up
 * once and cached. Each sector number is checked against the sectors wholly inside the file before
 * it is read.
 */
#include "preview/readers/CompoundFile.h"

#include <algorithm>

namespace {

// Compared with the first eight bytes of the file.
constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
// 109 four-byte entries starting at offset 76 end exactly at byte 512, the end of the header.
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
// Real directories hold a few dozen entries; this bounds what a damaged chain can cost.
constexpr std::size_t kMaxDirectoryBytes = 16u << 20;

constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;

// Only a to z are folded; all other characters must match exactly.
char16_t FoldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool NamesMatch(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldAscii(x) == FoldAscii(y); });
}

}  // namespace

// Keeps the message and returns false, so each loader can end with return Fail(...).
bool CompoundFile::Fail(std::string text) {
    error_ = std::move(text);
    return false;
}

// The object is reset first, so nothing of an earlier file survives a second Open; the && chain
// below stops at the first failing step.
bool CompoundFile::Open(std::unique_ptr<ByteSource> source) {
    *this = CompoundFile();
    source_ = std::move(source);
    if (!source_) return Fail("no file");
    return ReadHeader() && LoadFat() && LoadDirectory() && LoadMiniFat();
}

bool CompoundFile::ReadHeader() {
    std::vector<std::uint8_t> bytes;
    if (!source_->ReadBlock(0, kHeaderSize, bytes)) return Fail("too short for a compound file");
    ByteView header(bytes);
    if (!std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return Fail("not a compound file");
    if (header.U16(28) != 0xFFFE) return Fail("bad byte order mark");
    majorVersion_ = header.U16(26);
    sectorShift_ = header.U16(30);
    miniSectorShift_ = header.U16(32);
    // Version 3 uses 512-byte sectors (shift 9) and version 4 uses 4096-byte sectors (shift 12);
    // any other pair is refused.
    if (!((majorVersion_ == 3 && sectorShift_ == 9) || (majorVersion_ == 4 && sectorShift_ == 12)))
        return Fail("unsupported version or sector size");
    if (miniSectorShift_ != 6) return Fail("unsupported mini sector size");
    fatSectorCount_ = header.U32(44);
    firstDirectorySector_ = header.U32(48);
    miniStreamCutoff_ = header.U32(56);
    if (miniStreamCutoff_ != 4096) return Fail("unsupported mini stream cutoff");
    firstMiniFatSector_ = header.U32(60);
    miniFatSectorCount_ = header.U32(64);
    firstDifatSector_ = header.U32(68);
    difatSectorCount_ = header.U32(72);
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i) headerDifat_.push_back(header.U32(76 + 4 * i));

    // Sector n lies at (n + 1) * sector size; only sectors wholly inside the file count.
    std::uint64_t sectorSize = std::uint64_t{1} << sectorShift_;
    // Example: 512-byte sectors in a 1600-byte file give (1600 - 512) / 512 = 2 sectors, and the
    // last 64 bytes are ignored.
    fileSectors_ = source_->Size() >= sectorSize ? (source_->Size() - sectorSize) / sectorSize : 0;
    return true;
}

bool CompoundFile::ReadSector(std::uint32_t sector, std::uint8_t* dest) const {
    if (sector >= fileSectors_) return false;
    // Sector 3 with 512-byte sectors starts at (3 + 1) << 9 = 2048, just past the header and
    // sectors 0 to 2.
    std::uint64_t offset = (static_cast<std::uint64_t>(sector) + 1) << sectorShift_;
    return source_->ReadAt(offset, dest, std::size_t{1} << sectorShift_);
}

bool CompoundFile::LoadFat() {
    const std::size_t sectorSize = std::size_t{1} << sectorShift_;
    const std::size_t entriesPerSector = sectorSize / 4;
    // Each allocation sector is itself a sector of the file, so a larger count can only come from
    // damage.
    if (fatSectorCount_ > fileSectors_) return Fail("more allocation sectors than the file holds");

    // Where the allocation table's sectors are: 109 in the header, the rest in a chain of
    // DIFAT sectors whose last entry points to the next one.
    std::vector<std::uint32_t> fatSectors(headerDifat_.begin(),
                                          headerDifat_.begin() + std::min<std::size_t>(fatSectorCount_, kHeaderDifatEntries));
    std::vector<std::uint8_t> buffer(sectorSize);
    std::uint32_t difat = firstDifatSector_;
    // Sized on first use, which happens only when the table reaches past the header's 109 entries.
    std::vector<bool> seen;
    for (std::uint32_t k = 0; k < difatSectorCount_ && fatSectors.size() < fatSectorCount_; ++k) {
        if (difat >= fileSectors_) return Fail("bad DIFAT sector");
        if (seen.empty()) seen.resize(fileSectors_);
        if (seen[difat]) return Fail("DIFAT chain loops");
        seen[difat] = true;
        if (!ReadSector(difat, buffer.data())) return Fail("cannot read a DIFAT sector");
        ByteView view(buffer);
        // The last entry of a DIFAT sector is the link to the next one, so a 512-byte sector gives
        // 127 sector numbers.
        for (std::size_t i = 0; i + 1 < entriesPerSector && fatSectors.size() < fatSectorCount_; ++i)
            fatSectors.push_back(view.U32(4 * i));
        difat = view.U32(sectorSize - 4);
    }
    if (fatSectors.size() < fatSectorCount_) return Fail("allocation table incomplete");

    // Entries past the file's last sector can never be followed, so they are not kept.
    for (std::uint32_t sector : fatSectors) {
        // Example: in a file of 10 sectors, only 10 entries of the first 128-entry sector are
        // kept; Chain then refuses any sector number of 10 or more.
        if (fat_.size() >= fileSectors_) break;
        if (!ReadSector(sector, buffer.data())) return Fail("cannot read an allocation sector");
        ByteView view(buffer);
        for (std::size_t i = 0; i < entriesPerSector && fat_.size() < fileSectors_; ++i) fat_.push_back(view.U32(4 * i));
    }
    return true;
}

bool CompoundFile::Chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t maxSectors,
                         std::vector<std::uint32_t>& sectors) const {
    sectors.clear();
    // Numbers past the table, such as kNoStream, and repeated sectors end the walk with false.
    std::vector<bool> seen(table.size());
    std::uint32_t sector = start;
    // Reaching maxSectors stops the walk with true, so callers that need an exact length compare
    // the count themselves; a start of kEndOfChain gives an empty chain.
    while (sector != kEndOfChain && sectors.size() < maxSectors) {
        if (sector >= table.size() || seen[sector]) return false;
        seen[sector] = true;
        sectors.push_back(sector);
        sector = table[sector];
    }
    return true;
}

bool CompoundFile::LoadDirectory() {
    const std::size_t sectorSize = std::size_t{1} << sectorShift_;
    // The chain is capped at 16 MiB of directory: 32768 sectors of 512 bytes or 4096 sectors of
    // 4096 bytes.
    std::vector<std::uint32_t> sectors;
    if (!Chain(fat_, firstDirectorySector_, kMaxDirectoryBytes / sectorSize, sectors) || sectors.empty())
        return Fail("bad directory chain");
    std::vector<std::uint8_t> buffer(sectorSize);
    for (std::uint32_t sector : sectors) {
        if (!ReadSector(sector, buffer.data())) return Fail("cannot read a directory sector");
        // Entries are 128 bytes: 4 per 512-byte sector and 32 per 4096-byte sector.
        for (std::size_t at = 0; at + kDirectoryEntrySize <= sectorSize; at += kDirectoryEntrySize) {
            ByteView raw = ByteView(buffer).Sub(at, kDirectoryEntrySize);
            Entry entry;
            // The field at 64 gives the name length in bytes. Capping it at 64 limits the name to
            // 32 UTF-16 units, and the first zero unit ends the name earlier.
            std::size_t nameUnits = std::min<std::size_t>(raw.U16(64), 64) / 2;
            for (std::size_t i = 0; i < nameUnits; ++i) {
                char16_t c = raw.U16(2 * i);
                if (c == 0) break;
                entry.name += c;
            }
            entry.type = raw.U8(66);
            entry.left = raw.U32(68);
            entry.right = raw.U32(72);
            entry.child = raw.U32(76);
            entry.startSector = raw.U32(116);
            // Version 3 files use only the low 32 bits of the size.
            entry.size = majorVersion_ == 3 ? raw.U32(120) : raw.U64(120);
            directory_.push_back(std::move(entry));
        }
    }
    // Entry 0 must be the root, because ReadMiniStream takes the mini stream from it.
    if (directory_.empty() || directory_[0].type != kTypeRoot) return Fail("no root entry");
    return true;
}

bool CompoundFile::LoadMiniFat() {
    // A file without a mini table still opens; its small streams that hold data then fail to read,
    // since Chain finds no table entries.
    if (miniFatSectorCount_ == 0 || firstMiniFatSector_ == kEndOfChain) return true;
    const std::size_t sectorSize = std::size_t{1} << sectorShift_;
    std::vector<std::uint32_t> sectors;
    if (!Chain(fat_, firstMiniFatSector_, miniFatSectorCount_, sectors)) return Fail("bad mini allocation chain");
    std::vector<std::uint8_t> buffer(sectorSize);
    for (std::uint32_t sector : sectors) {
        if (!ReadSector(sector, buffer.data())) return Fail("cannot read a mini allocation sector");
        ByteView view(buffer);
        // A 512-byte sector gives 128 entries, one per 64-byte mini sector.
        for (std::size_t i = 0; i < sectorSize / 4; ++i) miniFat_.push_back(view.U32(4 * i));
    }
    return true;
}

bool CompoundFile::ReadRegularStream(const Entry& entry, std::vector<std::uint8_t>& out) const {
    const std::size_t sectorSize = std::size_t{1} << sectorShift_;
    // Rounded up: a 1000-byte stream in 512-byte sectors needs 2 sectors, and the second one gives
    // 488 bytes.
    std::size_t needed = (static_cast<std::size_t>(entry.size) + sectorSize - 1) / sectorSize;
    std::vector<std::uint32_t> sectors;
    // A chain that ends early is damage; a longer one is cut at needed by Chain.
    if (!Chain(fat_, entry.startSector, needed, sectors) || sectors.size() < needed) return false;
    out.resize(static_cast<std::size_t>(entry.size));
    std::vector<std::uint8_t> buffer(sectorSize);
    std::size_t at = 0;
    for (std::uint32_t sector : sectors) {
        if (!ReadSector(sector, buffer.data())) return false;
        std::size_t take = std::min(sectorSize, out.size() - at);
        std::copy_n(buffer.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(at));
        at += take;
    }
    return true;
}

bool CompoundFile::ReadMiniStream(const Entry& entry, std::vector<std::uint8_t>& out) {
    const std::size_t sectorSize = std::size_t{1} << sectorShift_;
    const std::size_t miniSize = std::size_t{1} << miniSectorShift_;
    if (!miniStreamLoaded_) {
        // The mini stream is the root entry's own stream; its sectors hold the small streams.
        const Entry& root = directory_[0];
        // The root's size is clipped to the file's bytes, so a damaged size cannot demand a chain
        // longer than the file.
        std::uint64_t rootSize = std::min<std::uint64_t>(root.size, fileSectors_ * sectorSize);
        std::size_t needed = static_cast<std::size_t>((rootSize + sectorSize - 1) / sectorSize);
        // On failure the cache stays empty and is not retried; every small read that holds data
        // then fails at the index check below.
        if (!Chain(fat_, root.startSector, needed, miniStreamSectors_)) miniStreamSectors_.clear();
        miniStreamLoaded_ = true;
    }
    std::size_t needed = (static_cast<std::size_t>(entry.size) + miniSize - 1) / miniSize;
    std::vector<std::uint32_t> miniSectors;
    if (!Chain(miniFat_, entry.startSector, needed, miniSectors) || miniSectors.size() < needed) return false;
    out.resize(static_cast<std::size_t>(entry.size));
    std::size_t at = 0;
    for (std::uint32_t mini : miniSectors) {
        std::uint64_t offsetInMiniStream = static_cast<std::uint64_t>(mini) << miniSectorShift_;
        // Example: mini sector 10 lies 640 bytes into the mini stream, which is in its sector 1
        // (640 >> 9) at 128 bytes in; the file offset is (miniStreamSectors_[1] + 1) * 512 + 128.
        std::uint64_t index = offsetInMiniStream >> sectorShift_;
        if (index >= miniStreamSectors_.size()) return false;
        std::uint64_t fileOffset = ((static_cast<std::uint64_t>(miniStreamSectors_[index]) + 1) << sectorShift_) +
                                   (offsetInMiniStream & (sectorSize - 1));
        std::size_t take = std::min(miniSize, out.size() - at);
        if (!source_->ReadAt(fileOffset, out.data() + at, take)) return false;
        at += take;
    }
    return true;
}

std::vector<std::uint32_t> CompoundFile::ChildrenOf(std::uint32_t storage) const {
    // In-order walk of the storage's sibling tree; each entry is visited at most once, so a
    // damaged tree that points back into itself ends the walk.
    std::vector<std::uint32_t> order;
    if (storage >= directory_.size()) return order;
    std::vector<bool> seen(directory_.size());
    std::vector<std::uint32_t> stack;
    std::uint32_t node = directory_[storage].child;
    // Indexes past the directory, such as kNoStream, and entries already visited count as no node.
    auto usable = [&](std::uint32_t n) { return n < directory_.size() && !seen[n]; };
    while (usable(node) || !stack.empty()) {
        while (usable(node)) {
            seen[node] = true;
            stack.push_back(node);
            node = directory_[node].left;
        }
        if (stack.empty()) break;
        node = stack.back();
        stack.pop_back();
        // Each node comes after its left subtree and before its right subtree.
        order.push_back(node);
        node = directory_[node].right;
    }
    return order;
}

std::vector<std::u16string> CompoundFile::RootStreamNames() const {
    std::vector<std::u16string> names;
    for (std::uint32_t index : ChildrenOf(0))
        if (directory_[index].type == kTypeStream) names.push_back(directory_[index].name);
    return names;
}

bool CompoundFile::ReadRootStream(std::u16string_view name, std::size_t maxBytes, std::vector<std::uint8_t>& out) {
    out.clear();
    // The directory is empty until an Open succeeds.
    if (directory_.empty()) return false;
    for (std::uint32_t index : ChildrenOf(0)) {
        const Entry& entry = directory_[index];
        if (entry.type != kTypeStream || !NamesMatch(entry.name, name)) continue;
        // The size is checked before any allocation, and the first stream whose name matches
        // decides the result.
        if (entry.size > maxBytes) return false;
        // Streams under the cutoff of 4096 bytes are stored in the mini stream.
        bool ok = entry.size < miniStreamCutoff_ ? ReadMiniStream(entry, out) : ReadRegularStream(entry, out);
        // A failed read leaves out empty rather than partly filled.
        if (!ok) out.clear();
        return ok;
    }
    return false;
}
