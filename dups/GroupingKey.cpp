/*
 * Computes the grouping key of a file: a text of its chosen criteria, two 32-bit checksums of that
 * text seeded with the size, and their mix into one signed 64-bit number. Also gives the equality
 * and order on the criteria themselves, which decide what the key alone cannot.
 */
#include "dups/GroupingKey.h"

#include <zlib.h>

#include <algorithm>

std::uint32_t AdditiveChecksum(std::uint32_t seed, const void* data, std::size_t length) {
    // Null data returns 1 before the seed is read, so it matches an empty text hashed with seed 1.
    if (!data) return 1;
    constexpr std::uint32_t kModulus = 65521;
    constexpr std::size_t kBlock = 5552;  // the longest run whose sums cannot overflow
    std::uint32_t a = seed & 0xFFFFu;
    std::uint32_t b = seed >> 16;
    const auto* bytes = static_cast<const signed char*>(data);
    while (length > 0) {
        const std::size_t block = std::min(length, kBlock);
        for (std::size_t i = 0; i < block; ++i) {
            // Bytes count as signed: a byte 0xFF adds 0xFFFFFFFF to a, which wraps round to
            // subtracting 1.
            a += static_cast<std::uint32_t>(static_cast<std::int32_t>(bytes[i]));
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        bytes += block;
        length -= block;
    }
    // With empty data no reduction runs, and this line rebuilds the seed from its two halves.
    return (b << 16) + a;
}

std::uint32_t Crc32(std::uint32_t seed, const void* data, std::size_t length) {
    if (!data) return 0;
    uLong crc = seed;
    const auto* bytes = static_cast<const Bytef*>(data);
    // zlib takes lengths in unsigned int pieces.
    while (length > 0) {
        // Pieces of at most 2^30 bytes fit in uInt; a 3 GiB buffer goes as three calls, each
        // continuing the previous crc.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        crc = ::crc32(crc, bytes, piece);
        bytes += piece;
        length -= piece;
    }
    return static_cast<std::uint32_t>(crc);
}

std::string GroupingKeyText(const EntryRecord& file, const DupsOptions& options) {
    // With size 1024, extension txt, time 5 and the name off, the text is 1024#txt#5.
    std::string text = std::to_string(static_cast<std::int64_t>(file.size));
    if (options.extension) text += "#" + file.extension;
    if (options.time) text += "#" + std::to_string(file.modified);
    if (options.name) text += "#" + file.name;
    return text;
}

std::int64_t GroupingKeyOfText(const std::string& keyText, std::uint64_t size) {
    // Only the low 32 bits of the size seed the checksums; the full size is already in the text.
    const auto seed = static_cast<std::uint32_t>(size);
    const std::uint32_t additive = AdditiveChecksum(seed, keyText.data(), keyText.size());
    const std::uint32_t crc = Crc32(seed, keyText.data(), keyText.size());
    const std::uint32_t low = ~crc | additive;
    // A clear crc top bit makes high all ones and the key negative; a set crc top bit with a clear
    // additive top bit makes high zero and the key non-negative.
    const std::uint32_t high = ((crc & 0x80000000u) == 0 ? 0xFFFFFFFFu : 0u) |
                               ((additive & 0x80000000u) != 0 ? 0xFFFFFFFFu : 0u);
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

std::int64_t GroupingKey(const EntryRecord& file, const DupsOptions& options) {
    return GroupingKeyOfText(GroupingKeyText(file, options), file.size);
}

bool SameCriteria(const EntryRecord& a, const EntryRecord& b, const DupsOptions& options) {
    return a.size == b.size && (!options.extension || a.extension == b.extension) &&
           (!options.time || a.modified == b.modified) && (!options.name || a.name == b.name);
}

bool CriteriaLess(const EntryRecord& a, const EntryRecord& b, const DupsOptions& options) {
    if (a.size != b.size) return a.size < b.size;
    if (options.extension && a.extension != b.extension) return a.extension < b.extension;
    if (options.time && a.modified != b.modified) return a.modified < b.modified;
    if (options.name && a.name != b.name) return a.name < b.name;
    // Equal criteria give false both ways, so a stable sort keeps such files in listing order.
    return false;
}
