/*
 * Reads the 128-byte ID3 version 1 tag at the end of a file into named text entries. The tag
 * starts with "TAG" and holds fixed-width text fields, followed by a genre byte at its last
 * position. Each field is trimmed, cut at its first zero byte, decoded and put only when something
 * remains. The file reader hands ReadId3v1 the tag plus the byte before it, so a file holding
 * nothing but a tag is not read as one.
 */
#include "preview/readers/Id3v1.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "preview/readers/ByteSource.h"
#include "preview/readers/CodePage.h"

namespace {

constexpr std::size_t kTagSize = 128;

// Genres 0 to 125; the spellings of 104, 107, 117, 118 and 123 are the ones this program has
// always shown.
constexpr std::array<const char*, 126> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel",
    "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
    "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock",
    "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde",
    "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
    "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Musi", "Sonata", "Symphony",
    "Booty Brass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Poweer Ballad", "Rhytmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A Capela", "Euro-House",
    "Dance Hall",
};

struct Field {
    std::size_t offset, length;
    const char* name;
};
// The fields lie end to end from byte 3 to byte 126; byte 127, the genre, follows the comment.
constexpr Field kFields[] = {
    {3, 30, "title"}, {33, 30, "artist"}, {63, 30, "album"}, {93, 4, "year"}, {97, 30, "comment"},
};

// Zero bytes, control characters, spaces and byte 160 all count as padding.
bool IsPadding(unsigned char byte) { return byte <= 32 || byte == 160; }

// The field trimmed of padding at both ends, then cut at its first remaining 0 byte.
std::string_view FieldText(std::span<const std::uint8_t> tag, const Field& field) {
    std::string_view text(reinterpret_cast<const char*>(tag.data()) + field.offset, field.length);
    while (!text.empty() && IsPadding(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && IsPadding(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // Zero bytes at either end were trimmed above, so only a zero inside the text cuts it:
    // "Abc\0junk  " gives "Abc".
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::string Id3v1GenreName(int genre) {
    if (genre >= 0 && genre < static_cast<int>(kGenres.size())) return kGenres[genre];
    // The genre byte goes to 255; 129 to 255 give an empty name, and so no genre entry.
    if (genre >= 126 && genre <= 128) return "unknown";
    return {};
}

int ReadId3v1(std::span<const std::uint8_t> tail, int codePage, DProps& out) {
    // A tail of exactly 128 bytes is refused, so there must be at least one byte before the tag.
    if (tail.size() <= kTagSize) return 0;
    std::span<const std::uint8_t> tag = tail.last(kTagSize);
    if (tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') return 0;
    int count = 0;
    for (const Field& field : kFields) {
        std::string_view text = FieldText(tag, field);
        if (text.empty()) continue;
        // Each field that survives trimming adds one entry and one to the count.
        out.Put(field.name, DecodeLegacyText(text, codePage));
        ++count;
    }
    // The genre byte is read as unsigned, so it is never negative here.
    std::string genre = Id3v1GenreName(tag[127]);
    if (!genre.empty()) {
        out.Put("genre", genre);
        ++count;
    }
    return count;
}

int ReadSongTagFromFile(const std::string& path, int codePage, DProps& out) {
    try {
        std::unique_ptr<FileSource> file = FileSource::Open(path);
        // A file of 128 bytes or fewer is refused here, before any read.
        if (!file || file->Size() <= kTagSize) return 0;
        // One byte before the tag tells ReadId3v1 the file is longer than the tag.
        std::vector<std::uint8_t> tail;
        // For a 1000-byte file this reads 129 bytes from offset 871: the byte before the tag, then
        // the tag.
        if (!file->ReadBlock(file->Size() - kTagSize - 1, kTagSize + 1, tail)) return 0;
        return ReadId3v1(tail, codePage, out);
    } catch (const std::exception&) {
        return 0;
    }
}
