#pragma once
// The grouping key of a file: which files may be equal under the chosen criteria.
//
// The key text is the size in decimal, then "#" and the extension, "#" and the modification
// time, "#" and the name, each only when its criterion is chosen. Its 64-bit key mixes two
// 32-bit checksums of that text and only orders the files: different texts can share a key,
// so files are "equal" only when their criteria are equal (SameCriteria), never by the key
// alone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dups/DupsOptions.h"
#include "model/EntryRecord.h"

// The Adler-style checksum: a = low 16 bits of seed, b = high 16 bits; each byte taken as a
// signed 8-bit value is added to a, a to b (32-bit arithmetic), both reduced modulo 65521
// after every block of at most 5552 bytes; the result is b * 65536 + a. Null data gives 1,
// empty data the seed.
std::uint32_t AdditiveChecksum(std::uint32_t seed, const void* data, std::size_t length);

// The CRC-32 of IEEE 802.3 continued from seed (zlib's crc32(seed, data, length)). Null
// data gives 0.
std::uint32_t Crc32(std::uint32_t seed, const void* data, std::size_t length);

std::string GroupingKeyText(const EntryRecord& file, const DupsOptions& options);

// Both checksums of the key text seeded with the low 32 bits of the size: low half =
// (NOT crc) OR additive; high half = all ones when the crc's top bit is clear, OR all ones
// when the additive checksum's top bit is set, else zero.
std::int64_t GroupingKey(const EntryRecord& file, const DupsOptions& options);
std::int64_t GroupingKeyOfText(const std::string& keyText, std::uint64_t size);

// Equal size and, as chosen, equal extension, modification time and name.
bool SameCriteria(const EntryRecord& a, const EntryRecord& b, const DupsOptions& options);
// A strict order consistent with SameCriteria (used after the key to sort the files).
bool CriteriaLess(const EntryRecord& a, const EntryRecord& b, const DupsOptions& options);
