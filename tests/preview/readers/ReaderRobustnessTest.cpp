// Runs each of our own binary readers over truncated and mutated copies of valid fixtures.
// The readers must neither crash, hang nor read outside their input; the sanitizer build
// turns any out-of-bounds read into a failure.
#include <gtest/gtest.h>

#include <functional>

#include "Fixtures.h"
#include "ReaderHarness.h"

namespace {

// A small deterministic generator, so every run and every platform sees the same inputs.
class Random {
public:
    // A seed of 0 would stay 0 forever, since every shift-and-xor of zero is zero; each test here
    // passes a nonzero seed.
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // One xorshift step with shifts 13, 7 and 17; it updates the state and returns it.
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // For n of 0 it answers 0 instead of taking a remainder by zero; otherwise the value lies in 0
    // to n-1.
    std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(Next() % n) : 0; }

private:
    std::uint64_t state_;
};

// Values that tend to break length, offset and chain handling.
constexpr std::uint32_t kNasty[] = {0, 1, 2, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0x80000000,
                                    0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFF, 0x200, 0x1000};

Bytes Mutate(const Bytes& input, Random& random) {
    Bytes out = input;
    // Each copy gets one to four edits; an empty input gets none, because the loop checks for
    // emptiness.
    std::size_t edits = 1 + random.Below(4);
    for (std::size_t e = 0; e < edits && !out.empty(); ++e) {
        std::size_t at = random.Below(out.size());
        switch (random.Below(3)) {
        // Xor with a value from 1 to 255 always changes the byte.
        case 0: out[at] ^= static_cast<std::uint8_t>(1 + random.Below(255)); break;
        case 1:
            // Rounds down to a multiple of 4, so an at of 13 becomes 12; the 32-bit write is
            // skipped when fewer than 4 bytes remain from there.
            at &= ~std::size_t{3};
            if (at + 4 <= out.size()) SetLe32(out, at, kNasty[random.Below(std::size(kNasty))]);
            break;
        // Only the low byte of the value is stored, so 0x1000 writes 0x00 and 0xFFFFFFFE writes
        // 0xFE.
        default: out[at] = static_cast<std::uint8_t>(kNasty[random.Below(std::size(kNasty))]); break;
        }
    }
    return out;
}

using Reader = std::function<void(const std::uint8_t*, std::size_t)>;

// Every truncation (stepping through long inputs) and `mutations` mutated copies; answers how
// many inputs were run.
int Exercise(const Reader& read, const std::vector<Bytes>& seeds, std::size_t mutations, std::uint64_t seed) {
    Random random(seed);
    int runs = 0;
    for (const Bytes& input : seeds) {
        // The whole seed is read once first, and that read is not counted in runs.
        read(input.data(), input.size());
        // Inputs under 600 bytes are cut at every length. A 900-byte seed steps by 3 and gives 300
        // prefixes, from 0 up to 897 bytes.
        std::size_t step = std::max<std::size_t>(1, input.size() / 300);
        for (std::size_t length = 0; length < input.size(); length += step, ++runs) {
            Bytes cut(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));  // exact size for ASan
            read(cut.data(), cut.size());
        }
        for (std::size_t i = 0; i < mutations; ++i, ++runs) {
            Bytes mutated = Mutate(input, random);
            read(mutated.data(), mutated.size());
        }
    }
    return runs;
}

constexpr const char* kSummary = "F29F85E0-4FF9-1068-AB91-08002B27B3D9";
constexpr const char* kDocSummary = "D5CDD502-2E9C-101B-9397-08002B2CF9AE";
constexpr const char* kUserDefined = "D5CDD505-2E9C-101B-9397-08002B2CF9AE";

// Two property set seeds: one with a single section of assorted value types, and one with two
// sections where the second has a dictionary and a 40-character string.
std::vector<Bytes> PropertySetSeeds() {
    return {BuildPropertySetStream({{kSummary,
                                     {PropCodePage(1252), PropString(2, "Title"), PropWString(4, u"Author"),
                                      PropFileTime(10, 54000000000), PropI4(14, 3), PropRaw(6, 6, Bytes(8, 1))}}}),
            BuildPropertySetStream({{kDocSummary, {PropCodePage(1200), PropWString(15, u"Company")}},
                                    {kUserDefined, {PropCodePage(1252), PropDictionary({{2, "Name"}, {3, "Other"}}),
                                                    PropString(2, "value"), PropString(3, std::string(40, 'x'))}}})};
}

TEST(ReaderRobustness, CompoundFiles) {
    std::vector<Bytes> seeds;
    for (const Bytes& set : PropertySetSeeds()) {
        // Each set goes into two compound files: once beside a 700-byte other stream, and once
        // alone under the other stream name.
        seeds.push_back(BuildCompoundFile({{u"WordDocument", Bytes(700, 7)}, {u"\x05SummaryInformation", set}}));
        seeds.push_back(BuildCompoundFile({{u"\x05" u"DocumentSummaryInformation", set}}));
    }
    Bytes large = PropertySetSeeds()[0];
    // Padding with zeros to 5000 bytes makes one stream far longer than the rest, and gives a seed
    // whose truncations step by more than one byte.
    large.resize(5000, 0);
    seeds.push_back(BuildCompoundFile({{u"\x05SummaryInformation", large}}));
    // The bound only proves that the truncations and mutations ran; the sanitizer build judges the
    // outcome.
    EXPECT_GT(Exercise(RunCompoundFileReader, seeds, 300, 0x5EED0001), 2000);
}

TEST(ReaderRobustness, PropertySets) {
    EXPECT_GT(Exercise(RunPropertySetReader, PropertySetSeeds(), 500, 0x5EED0002), 1000);
}

TEST(ReaderRobustness, VersionResources) {
    Bytes info = BuildVersionInfo({{u"040904b0", {{u"ProductName", u"Folvane"}, {u"FileVersion", u"1.4"}}},
                                   {u"041904e3", {{u"CompanyName", u"Marlith"}}}},
                                  {{0x0409, 0x04B0}, {0x0419, 0x04E3}});
    // The PE file and the bare block are two seeds, matching the two ways RunVersionResourceReader
    // reads its input.
    EXPECT_GT(Exercise(RunVersionResourceReader, {BuildPeWithVersion(info), info}, 500, 0x5EED0003), 1000);
}

TEST(ReaderRobustness, SongTags) {
    Bytes song(200, 0xFF);
    Bytes tag = BuildId3v1({.title = "Song", .artist = "Band", .comment = "Nice", .genre = 17});
    song.insert(song.end(), tag.begin(), tag.end());
    // The seed is 200 + 128 = 328 bytes, so 328 prefixes plus 300 mutations make 628 counted runs.
    EXPECT_GT(Exercise(RunId3v1Reader, {song}, 300, 0x5EED0004), 400);
}

}  // namespace
